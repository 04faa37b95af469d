#include "component/combo_box.h"

#include <QFontMetrics>
#include <QListView>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {
constexpr int kSortedDataRole = Qt::UserRole + 1;
constexpr int kPopupExtraWidth = 76;

// The current text as the label of `option` shows it: cut in the middle to the room the style
// gives it beside the icon, less the pixel the common style keeps on either side.
QString labelText(const QComboBox* box, const QStyleOptionComboBox& option) {
  if (box->isEditable()) return option.currentText;
  QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  if (!option.currentIcon.isNull()) room.setLeft(room.left() + option.iconSize.width() + 4);
  return box->fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, room.width() - 2);
}
}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) { setView(new QListView(this)); }

void ComboBox::addItem(const QString& text, const QVariant& userData) { addItem(QIcon(), text, userData); }

void ComboBox::addItem(const QIcon& icon, const QString& text, const QVariant& userData) {
  if (!sorting_enabled_) {
    QComboBox::addItem(icon, text, userData);
    return;
  }
  auto* item = new QStandardItem(icon, text);
  item->setData(userData, kSortedDataRole);
  item_model_->appendRow(item);
}

void ComboBox::addItems(const QStringList& texts) {
  for (const QString& text : texts) addItem(text);
}

void ComboBox::setSortingEnabled(bool enabled) {
  if (enabled == sorting_enabled_) return;
  if (enabled) {
    auto* items = new QStandardItemModel(this);
    for (int i = 0; i < count(); ++i) {
      auto* item = new QStandardItem(itemIcon(i), itemText(i));
      item->setData(itemData(i, Qt::UserRole), kSortedDataRole);
      items->appendRow(item);
    }
    auto* proxy = new QSortFilterProxyModel(this);
    proxy->setSourceModel(items);
    proxy->sort(0, Qt::AscendingOrder);
    item_model_ = items;
    proxy_model_ = proxy;
    sorting_enabled_ = true;
    setModel(proxy);
    return;
  }
  // Back to a plain model of our own, filled in the order the proxy shows.
  auto* plain = new QStandardItemModel(this);
  for (int row = 0; row < proxy_model_->rowCount(); ++row) {
    const QModelIndex index = proxy_model_->index(row, 0);
    auto* item = new QStandardItem(index.data(Qt::DecorationRole).value<QIcon>(), index.data(Qt::DisplayRole).toString());
    item->setData(index.data(kSortedDataRole), Qt::UserRole);
    plain->appendRow(item);
  }
  // setModel may delete a model the box owns itself, so the released ones are watched.
  QPointer<QSortFilterProxyModel> proxy = proxy_model_;
  QPointer<QStandardItemModel> items = item_model_;
  proxy_model_ = nullptr;
  item_model_ = nullptr;
  sorting_enabled_ = false;
  setModel(plain);
  if (proxy) proxy->deleteLater();
  if (items) items->deleteLater();
}

void ComboBox::showPopup() {
  if (adaptive_width_) {
    auto* list = qobject_cast<QListView*>(view());
    if (list == nullptr) return;
    const QFontMetrics metrics(font());
    int width = this->width();
    for (int i = 0; i < count(); ++i) {
      const QVariant datum = itemData(i, kSortedDataRole);
      if (!datum.isValid() || datum.isNull()) continue;
      width = qMax(width, metrics.horizontalAdvance(itemText(i) + datum.toString()) + kPopupExtraWidth);
    }
    list->setFixedWidth(width);
  }
  QComboBox::showPopup();
}

QString ComboBox::shownText() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return labelText(this, option);
}

void ComboBox::paintEvent(QPaintEvent*) {
  // QComboBox's own drawing, with the label's text cut to its room.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  }
  option.currentText = labelText(this, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
