#pragma once
// The small parts of a tree row: the status disc and the coloured text box.
#include <QColor>
#include <QGraphicsItem>
#include <QPixmap>
#include <QString>

#include "tree/wtree_global.h"

// Running (blue, approve picture), failed (red, cancel picture) or indicated (dark green) disc;
// nothing at all in status Normal.
class StateItem : public QGraphicsItem {
 public:
  explicit StateItem(QGraphicsItem* parent = nullptr);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  void setStatus(WTree::ItemStatus status);
  WTree::ItemStatus getStatus() const { return status_; }

 private:
  WTree::ItemStatus status_ = WTree::Normal;
  QPixmap running_icon_;
  QPixmap error_icon_;
  QPixmap normal_icon_;
  QPixmap indicate_icon_;
};

// A 32 x 32 square in a colour with a short white text (a point name); empty without text.
class IconItem : public QGraphicsItem {
 public:
  explicit IconItem(QGraphicsItem* parent = nullptr);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  void setText(const QString& text);
  void setRectColor(const QColor& color);
  const QString& text() const { return text_; }
  const QColor& rectColor() const { return rect_color_; }

 private:
  QPixmap pixmap_;
  QString text_;
  QColor rect_color_{Qt::white};
};
