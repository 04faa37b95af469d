#pragma once
// "No.<n>" of a tree row with the row's role tag below it; nothing for numbers below 1.
#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QString>

class RowNumberItem : public QGraphicsItem {
 public:
  explicit RowNumberItem(QGraphicsItem* parent = nullptr);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  void setNumber(int number);
  void setTag(const QString& tag);
  int number() const { return number_; }
  const QString& tag() const { return tag_; }

 private:
  int number_ = 0;
  bool is_new_ = false;
  QString tag_;
  QColor number_color_{Qt::black};
  QColor tag_color_{Qt::darkGray};
  QFont number_font_;
  QFont tag_font_;
};
