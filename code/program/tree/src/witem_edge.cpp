/*
 * Path items drawn behind the rows at z −1. WeldTreeEdge is a dark grey straight line between two
 * scene points. WeldGroupEdge is a dark blue curve bowing left, used as the bracket beside an arc
 * group.
 */
#include "tree/witem_edge.h"

#include <QPainterPath>
#include <QPen>

WeldTreeEdge::WeldTreeEdge(const QPointF& from, const QPointF& to, QGraphicsItem* parent)
    : QGraphicsPathItem(parent), from_(from), to_(to) {
  setZValue(-1);
  QPainterPath path(from_);
  path.lineTo(to_);
  setPath(path);
  setPen(QPen(QBrush(Qt::darkGray), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

void WeldTreeEdge::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
  QGraphicsPathItem::paint(painter, option, widget);
}

WeldGroupEdge::WeldGroupEdge(const QPointF& from, const QPointF& to, QGraphicsItem* parent)
    : QGraphicsPathItem(parent), from_(from), to_(to) {
  setZValue(-1);
  QPainterPath path(from_);
  // Both control points sit 10 left of the ends. For from (100,0) and to (100,80), the curve's
  // midpoint is at x = (100 + 3·90 + 3·90 + 100) / 8 = 92.5.
  path.cubicTo(QPointF(from_.x() - 10, from_.y()), QPointF(from_.x() - 10, to_.y()), to_);
  setPath(path);
  setPen(QPen(QBrush(Qt::darkBlue), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}
