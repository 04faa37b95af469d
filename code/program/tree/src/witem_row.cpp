/*
 * Draws a row's label column in a 100 by 36 area: "No." and the line number in 10 pt bold, with
 * the arc tag below in 8 pt when set. Both are left-aligned.
 */
#include "tree/witem_row.h"

#include <QPainter>

#include "painter_scope.h"

RowNumberItem::RowNumberItem(QGraphicsItem* parent)
    : QGraphicsItem(parent),
      number_font_(QStringLiteral("Arial"), 10, QFont::Bold),
      tag_font_(QStringLiteral("Arial"), 8, QFont::Normal) {}

QRectF RowNumberItem::boundingRect() const { return QRectF(0, 0, 100, 36); }

void RowNumberItem::setNumber(int number) {
  number_ = number;
  update();
}

void RowNumberItem::setTag(const QString& tag) {
  tag_ = tag;
  update();
}

void RowNumberItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  // A number of 0 or below hides the number and the tag alike.
  if (number_ <= 0) return;
  WTree::PainterScope scope(painter);
  painter->setFont(number_font_);
  painter->setPen(number_color_);
  painter->drawText(QRectF(0, 2, 100, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No.%1").arg(number_));
  if (tag_.isEmpty()) return;
  painter->setFont(tag_font_);
  painter->setPen(tag_color_);
  painter->drawText(QRectF(0, 18, 100, 16), Qt::AlignLeft | Qt::AlignVCenter, tag_);
}
