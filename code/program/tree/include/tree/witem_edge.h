#pragma once
// The lines of a weld tree: the straight edge between two node boxes and the bracket beside a
// finished arc group. Both sit behind the rows and never change once made.
#include <QGraphicsPathItem>
#include <QPointF>

class WeldTreeEdge : public QGraphicsPathItem {
 public:
  WeldTreeEdge(const QPointF& from, const QPointF& to, QGraphicsItem* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  QPointF from() const { return from_; }
  QPointF to() const { return to_; }

 private:
  QPointF from_;
  QPointF to_;
  bool arrow_enabled_ = false;
};

// A dark blue curve bulging 10 units left of its two end points.
class WeldGroupEdge : public QGraphicsPathItem {
 public:
  WeldGroupEdge(const QPointF& from, const QPointF& to, QGraphicsItem* parent = nullptr);

  QPointF from() const { return from_; }
  QPointF to() const { return to_; }

 private:
  QPointF from_;
  QPointF to_;
};
