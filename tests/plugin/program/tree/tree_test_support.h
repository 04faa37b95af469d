#pragma once
// Small helpers of the weld tree tests: pictures of a scene region, colour checks, rows of kinds.
#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QList>
#include <QPainter>

#include <initializer_list>

#include "tree/wnode_item.h"
#include "tree/wtree.h"

namespace tree_test {

// The region of the scene drawn 1:1 on white.
inline QImage render(QGraphicsScene& scene, const QRectF& source) {
  QImage image(source.size().toSize(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
  return image;
}

inline bool isWhite(QRgb pixel) { return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250; }

inline bool isRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90; }

// Pixels of the rectangle (in image coordinates) that satisfy the test.
template <class Test>
int countPixels(const QImage& image, const QRect& area, Test test) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
  return n;
}

inline int countNotWhite(const QImage& image, const QRect& area) {
  return countPixels(image, area, [](QRgb p) { return !isWhite(p); });
}

// New rows of the kinds, built for the tree (not yet inserted).
inline QList<WeldTreeItem*> makeRows(WeldTree& tree, std::initializer_list<WeldNodeType> types) {
  QList<WeldTreeItem*> rows;
  for (WeldNodeType type : types) rows << new WeldTreeItem(type, &tree);
  return rows;
}

// A tree holding rows of the kinds, laid out and with its edges.
inline QList<WeldTreeItem*> fill(WeldTree& tree, std::initializer_list<WeldNodeType> types) {
  const QList<WeldTreeItem*> rows = makeRows(tree, types);
  tree.addNodes(rows);
  tree.internalRefresh();
  return rows;
}

}  // namespace tree_test
