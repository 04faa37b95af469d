#pragma once
// The parameter box of a tree row: up to two centred lines of text on white, split by a rule.
#include <QColor>
#include <QGraphicsItem>
#include <QString>

#include "common/metatype/weld_flow.h"

class ParamItem : public QGraphicsItem {
 public:
  explicit ParamItem(WeldNodeType type, QGraphicsItem* parent = nullptr);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // Repaints only when a text changes.
  void setTexts(const QString& up, const QString& down);
  const QString& upText() const { return up_text_; }
  const QString& downText() const { return down_text_; }
  // One line of text, centred in the rectangle, in the box's small font.
  void drawTextInRect(QPainter* painter, const QRectF& rect, const QString& text, const QColor& color);

 private:
  WeldNodeType type_;
  QString up_text_;
  QString down_text_;
  int max_width_ = 180;
  int margin_ = 10;
  int line_height_ = 1;
  int spacing_ = 4;
  int fixed_height_ = 60;
  QRectF up_rect_;
  QRectF down_rect_;
};
