/*
 * Paints the stored glyph centred in the target rectangle with the stored family, size and colour.
 * pixmap draws through paint onto a transparent pixmap, and clone copies all four settings.
 */
#include "qiconfont/qfont_icon_engine.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <cmath>

namespace telm::pendio {

void QFontIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
  QFont font(font_family_);
  // Example: with no size set, a 22-pixel-high rect gives floor(17.6 + 0.5) = 18. A set 16x24 size
  // gives 16.
  const bool sized = icon_size_.width() >= 0 && icon_size_.height() >= 0;
  // Halves round up: std::floor(x + 0.5).
  const int pixel_size = sized ? qMin(icon_size_.width(), icon_size_.height())
                               : static_cast<int>(std::floor(rect.height() * 0.8 + 0.5));
  // A zero size keeps the family's default pixel size.
  if (pixel_size > 0) font.setPixelSize(pixel_size);

  QColor pen_color = color_;
  // Without a colour, the palette's button-text colour is used, taken from the disabled group in
  // Disabled mode.
  if (!pen_color.isValid()) {
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    pen_color = QApplication::palette("QWidget").color(group, QPalette::ButtonText);
  }

  painter->save();
  painter->setPen(pen_color);
  painter->setFont(font);
  painter->drawText(rect, Qt::AlignCenter, QString(code_));
  painter->restore();
}

QPixmap QFontIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  QPixmap pm(size);
  // An empty size returns the unfilled pixmap without painting.
  if (size.isEmpty()) return pm;
  pm.fill(Qt::transparent);
  QPainter painter(&pm);
  paint(&painter, QRect(QPoint(0, 0), size), mode, state);
  return pm;
}

QIconEngine* QFontIconEngine::clone() const {
  auto* copy = new QFontIconEngine;
  copy->setFontFamily(font_family_);
  copy->setCode(code_);
  copy->setColor(color_);
  copy->setSize(icon_size_);
  return copy;
}

}  // namespace telm::pendio
