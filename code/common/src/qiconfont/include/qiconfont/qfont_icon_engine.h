#pragma once
// Icon engine that paints one glyph of an icon font.
#include <QColor>
#include <QIconEngine>
#include <QSize>
#include <QString>

namespace telm::pendio {

class QFontIconEngine : public QIconEngine {
 public:
  QFontIconEngine() = default;

  void setFontFamily(const QString& family) { font_family_ = family; }
  void setCode(QChar code) { code_ = code; }
  void setColor(const QColor& color) { color_ = color; }
  // An unset size (-1 x -1) paints at 80 % of the target rectangle's height.
  void setSize(const QSize& size) { icon_size_ = size; }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;

 private:
  QString font_family_;
  QChar code_{0};
  QColor color_;
  QSize icon_size_{-1, -1};
};

}  // namespace telm::pendio
