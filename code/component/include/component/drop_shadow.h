#pragma once
// The soft shadow of a floating card: ten rounded outlines, darkest ten pixels in, fading towards
// the widget's edge. Painted first in a translucent widget's paintEvent. GUI thread only.

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QSize>

namespace drop_shadow {

inline void paint(QPainter& painter, const QSize& size) {
    constexpr int kWidth = 10;
    painter.setBrush(Qt::NoBrush);
    for (int n = kWidth; n >= 1; --n) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(n, n, size.width() - 2 * n, size.height() - 2 * n, 19, 19);
        QColor color(Qt::black);
        color.setAlphaF(0.15 * (1.0 - (kWidth - n) / static_cast<double>(kWidth)));
        painter.setPen(color);
        painter.drawPath(path);
    }
}

}  // namespace drop_shadow
