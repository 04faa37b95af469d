#pragma once
// The kit's drop-down list: a combo box with a list-view popup, optional alphabetical sorting and
// a popup that widens to fit its entries. A current text too long for the box is cut in the middle
// with "…", so that both ends of a name show and the cut is seen.
#include <QComboBox>

class QSortFilterProxyModel;
class QStandardItemModel;

class ComboBox : public QComboBox {
  Q_OBJECT
  // What the box shows of its current text; read by name by checks that do not link this kit.
  Q_PROPERTY(QString shownText READ shownText)

 public:
  explicit ComboBox(QWidget* parent = nullptr);

  // Sorting off: the datum sits under Qt::UserRole; on: under Qt::UserRole + 1.
  void addItem(const QString& text, const QVariant& userData = QVariant());
  void addItem(const QIcon& icon, const QString& text, const QVariant& userData = QVariant());
  void addItems(const QStringList& texts);

  // Switching off puts the entries back into the box's own model in the order shown.
  void setSortingEnabled(bool enabled);
  bool isSortingEnabled() const { return sorting_enabled_; }
  void setPopupWidthAdaptive(bool adaptive) { adaptive_width_ = adaptive; }
  bool isPopupWidthAdaptive() const { return adaptive_width_; }

  void showPopup() override;
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool adaptive_width_ = false;
  bool sorting_enabled_ = false;
  QSortFilterProxyModel* proxy_model_ = nullptr;
  QStandardItemModel* item_model_ = nullptr;
};
