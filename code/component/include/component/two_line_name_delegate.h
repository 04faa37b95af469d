#pragma once
// Draws a column of names: a name too long for its cell takes a second line, and only that line
// is cut in the middle (table_text::nameOnTwoLines). One line, cut in the middle, when the row is
// too low for two.
#include <QStyledItemDelegate>

class QAbstractItemView;

class TwoLineNameDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TwoLineNameDelegate(QAbstractItemView* view);

  // What the cell of `index` shows, its lines joined by '\n'. Invokable by name, for checks that
  // see the view but not this kit.
  Q_INVOKABLE QString shownText(const QModelIndex& index) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  QAbstractItemView* view_;
};
