#pragma once
// The node box of a tree row: a rounded box in the node kind's colour with its label.
// Only a press on this box selects a row.
#include <QColor>
#include <QGraphicsObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "common/metatype/weld_flow.h"

class MainItem : public QGraphicsObject {
  Q_OBJECT
 public:
  explicit MainItem(WeldNodeType type, QGraphicsItem* parent = nullptr);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  const QString& text() const { return text_; }
  bool isHighlighted() const { return highlight_; }
  // Repaints only when the flag changes.
  void setHighlighted(bool highlighted);

  // Anchors in scene coordinates: the middle of the box's top and bottom edges, and the middle
  // of the item's left side (margin included).
  QPointF topCenter() const;
  QPointF bottomCenter() const;
  QPointF leftCenter() const;

 signals:
  void sigClicked();

 protected:
  // Any mouse button; the press is taken here and goes no further.
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  QRectF contentRect() const;

  QString text_;
  QSizeF content_size_{100, 40};
  int h_margin_ = 8;
  int v_margin_ = 10;
  QColor color_;
  QColor fill_color_;
  bool highlight_ = false;
};
