/*
 * The node box of a row: a rounded rectangle in the kind's fill colour, with the kind's translated
 * label. When highlighted, it is drawn inside a red dash-dot frame with a darker fill. Every press
 * emits sigClicked. topCenter, bottomCenter and leftCenter give scene points where edges and
 * brackets attach.
 */
#include "tree/witem_main.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include "painter_scope.h"
#include "tree/wtree_global.h"

MainItem::MainItem(WeldNodeType type, QGraphicsItem* parent)
    : QGraphicsObject(parent),
      text_(WTree::nodeLabel(type)),
      color_(WTree::nodeColor(type).first),
      fill_color_(WTree::nodeColor(type).second) {}

// The content area plus h_margin_ on the left and right and v_margin_ above and below.
QRectF MainItem::boundingRect() const {
  return QRectF(0, 0, content_size_.width() + 2 * h_margin_, content_size_.height() + 2 * v_margin_);
}

QRectF MainItem::contentRect() const { return QRectF(QPointF(h_margin_, v_margin_), content_size_); }

void MainItem::setHighlighted(bool highlighted) {
  if (highlight_ == highlighted) return;
  highlight_ = highlighted;
  update();
}

// The top and bottom centres lie on the content edge, v_margin_ inside the bounding rect, so edges
// meet the drawn box and not the empty margin. The left centre lies on the bounding rect's own
// left edge.
QPointF MainItem::topCenter() const {
  const QRectF b = boundingRect();
  return mapToScene(QPointF(b.x() + b.width() / 2, b.y() + v_margin_));
}

QPointF MainItem::bottomCenter() const {
  const QRectF b = boundingRect();
  return mapToScene(QPointF(b.x() + b.width() / 2, b.y() + b.height() - v_margin_));
}

QPointF MainItem::leftCenter() const {
  const QRectF b = boundingRect();
  return mapToScene(QPointF(b.x(), b.y() + b.height() / 2));
}

// A press with any button emits sigClicked.
void MainItem::mousePressEvent(QGraphicsSceneMouseEvent*) { emit sigClicked(); }

namespace {

// The label's font, 10 pt; a fallback family too wide for the box is scaled down to fit.
QFont labelFont(const QString& text, qreal room) {
  // Example: a label measuring 80 wide in a room of 66 has 60 usable and gets 10 · 60 / 80 = 7.5
  // pt. The size never goes below 6 pt.
  QFont font(QStringLiteral("Microsoft YaHei"), 10, QFont::Normal);
  font.setStyleStrategy(QFont::PreferQuality);
  const qreal width = QFontMetricsF(font).horizontalAdvance(text);
  const qreal usable = room - 6;
  if (width > usable) font.setPointSizeF(std::max(6.0, font.pointSizeF() * usable / width));
  return font;
}

}  // namespace

void MainItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  WTree::PainterScope scope(painter);
  const QRectF box = contentRect();
  // The red frame is drawn 2 outside the box with a 6-wide pen, before the box itself, so the box
  // paints over the frame's inner part.
  if (highlight_) {
    painter->setPen(QPen(QBrush(Qt::red), 6, Qt::DashDotLine, Qt::SquareCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(-2, -2, 2, 2), 22, 22);
    painter->setPen(QPen(QBrush(Qt::white), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(fill_color_.darker(200));
  } else {
    painter->setPen(QPen(Qt::black));
    painter->setBrush(fill_color_);
  }
  painter->drawRoundedRect(box, 20, 20);

  // The font is fitted to the content width on every paint, so a resized box refits its label.
  painter->setFont(labelFont(text_, box.width()));
  painter->setPen(Qt::white);
  painter->drawText(box, Qt::AlignCenter, text_);
}
