/*
 * The parameter panel of a row: up to two centred lines of 8 pt black text on a white panel, with
 * a grey rule between them when there is a lower line. Nothing is painted while both texts are
 * empty. The text rects are recomputed on each paint from the fixed height, margin, rule thickness
 * and spacing.
 */
#include "tree/witem_param.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include "painter_scope.h"

ParamItem::ParamItem(WeldNodeType type, QGraphicsItem* parent) : QGraphicsItem(parent), type_(type) {}

QRectF ParamItem::boundingRect() const { return QRectF(0, 0, max_width_, fixed_height_); }

void ParamItem::setTexts(const QString& up, const QString& down) {
  // Unchanged texts skip the repaint.
  if (up == up_text_ && down == down_text_) return;
  up_text_ = up;
  down_text_ = down;
  update();
}

void ParamItem::drawTextInRect(QPainter* painter, const QRectF& rect, const QString& text, const QColor& color) {
  painter->setFont(QFont(QStringLiteral("Sans"), 8, QFont::Normal));
  painter->setPen(color);
  painter->drawText(rect, Qt::AlignCenter, text);
}

void ParamItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (up_text_.isEmpty() && down_text_.isEmpty()) return;
  WTree::PainterScope scope(painter);
  painter->setPen(Qt::NoPen);
  painter->fillRect(boundingRect(), Qt::white);

  // Each text rect gets half of the height left after both margins, the rule and the spacing,
  // using integer division. Example: height 60, margin 4, rule 1 and spacing 3 give (60 − 8 − 1 −
  // 3) / 2 = 24.
  const int h = (fixed_height_ - 2 * margin_ - line_height_ - spacing_) / 2;
  up_rect_ = QRectF(margin_, margin_, max_width_ - 2 * margin_, h);
  down_rect_ = QRectF(margin_, margin_ + h + line_height_ + spacing_, max_width_ - 2 * margin_, h);
  drawTextInRect(painter, up_rect_, up_text_, Qt::black);
  if (down_text_.isEmpty()) return;
  painter->setPen(QPen(QBrush(Qt::gray), line_height_, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  // The rule sits spacing_ below the upper text rect, truncated to a whole coordinate.
  const int y = static_cast<int>(up_rect_.bottom() + spacing_);
  painter->drawLine(margin_, y, max_width_ - margin_, y);
  drawTextInRect(painter, down_rect_, down_text_, Qt::black);
}
