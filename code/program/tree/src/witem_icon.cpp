/*
 * Two small row decorations; each repaints when its value is set. StateItem paints a status disc:
 * nothing for Normal, and for the other states a halo, a coloured inner disc and a symbol.
 * IconItem paints a coloured square with a centred white name, but only while it has text. Both
 * paint inside a PainterScope, so the painter's state is restored afterwards.
 */
#include "tree/witem_icon.h"

#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include "painter_scope.h"

namespace {

const QRectF kDiscRect(0, 0, 28, 28);
const QRectF kIconRect(0, 0, 32, 32);

// Error is red and Running is light blue; Indicate and any other status fall through to dark
// green.
QColor discColour(WTree::ItemStatus status) {
  switch (status) {
    case WTree::Error:
      return QColor(255, 80, 80, 220);
    case WTree::Running:
      return QColor(80, 180, 255, 220);
    default:
      return QColor(0, 100, 0, 220);
  }
}

}  // namespace

StateItem::StateItem(QGraphicsItem* parent)
    : QGraphicsItem(parent),
      running_icon_(QStringLiteral(":/icons/approve.png")),
      error_icon_(QStringLiteral(":/icons/cancel.png")) {
  // A z of 1 draws the disc above sibling items left at the default z of 0.
  setZValue(1);
}

QRectF StateItem::boundingRect() const { return kDiscRect; }

void StateItem::setStatus(WTree::ItemStatus status) {
  status_ = status;
  update();
}

void StateItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (status_ == WTree::Normal) return;
  WTree::PainterScope scope(painter);
  // The halo fades from translucent white at the centre to a faint dark edge at radius 14, half
  // the disc's width.
  QRadialGradient halo(kDiscRect.center(), kDiscRect.width() / 2);
  halo.setColorAt(0, QColor(255, 255, 255, 180));
  halo.setColorAt(1, QColor(0, 0, 0, 30));
  painter->setPen(Qt::NoPen);
  painter->setBrush(halo);
  painter->drawEllipse(kDiscRect);

  const QColor colour = discColour(status_);
  painter->setBrush(colour);
  painter->setPen(QPen(Qt::gray, 1, Qt::SolidLine));
  // The inner disc is inset by 3 on every side, giving 22 by 22.
  painter->drawEllipse(kDiscRect.adjusted(3, 3, -3, -3));

  // Indicate uses indicate_icon_. When the chosen pixmap is null, a 10 by 10 dot in the status
  // colour is drawn at the disc centre instead.
  const QPixmap& symbol =
      status_ == WTree::Error ? error_icon_ : status_ == WTree::Running ? running_icon_ : indicate_icon_;
  if (!symbol.isNull()) {
    // The symbol fills the disc inset by 6, giving 16 by 16.
    painter->drawPixmap(kDiscRect.adjusted(6, 6, -6, -6).toRect(), symbol);
  } else {
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawEllipse(QRectF(9, 9, 10, 10));
  }
}

IconItem::IconItem(QGraphicsItem* parent) : QGraphicsItem(parent) {}

QRectF IconItem::boundingRect() const { return kIconRect; }

void IconItem::setText(const QString& text) {
  text_ = text;
  update();
}

void IconItem::setRectColor(const QColor& color) {
  rect_color_ = color;
  update();
}

void IconItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  // No text means no square either.
  if (text_.isEmpty()) return;
  WTree::PainterScope scope(painter);
  painter->setPen(Qt::NoPen);
  painter->fillRect(kIconRect, rect_color_);
  painter->setPen(Qt::white);
  painter->drawText(kIconRect, Qt::AlignCenter, text_);
}
