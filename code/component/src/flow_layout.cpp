/*
 * Lays items out left to right and starts a new row when the next item would pass the right edge.
 * doLayout does both the real placement (from setGeometry) and the height measurement (from
 * heightForWidth, with testOnly set), so the two always agree. A spacing of -1 defers to the
 * parent's style or layout, and then to the style's push-button spacing for each item.
 */
#include "component/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), h_space_(hSpacing), v_space_(vSpacing) {
  setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing) : h_space_(hSpacing), v_space_(vSpacing) {
  setContentsMargins(margin, margin, margin, margin);
}

// The layout owns its items, so every one still held is deleted here.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { itemList.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < itemList.size() ? itemList.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  return index >= 0 && index < itemList.size() ? itemList.takeAt(index) : nullptr;
}

void FlowLayout::setMargins(int h_value, int v_value) {
  h_space_ = h_value;
  v_space_ = v_value;
}

void FlowLayout::set_h_space(int value) {
  h_space_ = value;
  update();
  emit sig_h_space_changed(value);
}

void FlowLayout::set_v_space(int value) {
  v_space_ = value;
  update();
  emit sig_v_space_changed(value);
}

int FlowLayout::horizontalSpacing() const {
  return h_space_ >= 0 ? h_space_ : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const {
  return v_space_ >= 0 ? v_space_ : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

// A parent widget gives the style's metric and a parent layout gives that layout's spacing.
// Without a parent the result is -1, which itemSpacing then settles per item.
int FlowLayout::smartSpacing(QStyle::PixelMetric pm) const {
  QObject* parent = this->parent();
  if (parent == nullptr) return -1;
  if (parent->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(parent);
    return widget->style()->pixelMetric(pm, nullptr, widget);
  }
  return static_cast<QLayout*>(parent)->spacing();
}

// The spacing after an item: the layout's, or, when that is left to the style (-1), the style's
// push-button spacing for the item's widget. An item without a widget (a spacer) has no style to
// ask and takes the layout's spacing, none when that is left to the style.
int FlowLayout::itemSpacing(QLayoutItem* item, Qt::Orientation orientation) const {
  const int spacing = orientation == Qt::Horizontal ? horizontalSpacing() : verticalSpacing();
  if (spacing != -1) return spacing;
  QWidget* widget = item->widget();
  if (widget == nullptr) return 0;
  return widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  getContentsMargins(&left, &top, &right, &bottom);
  const QRect area = rect.adjusted(left, top, -right, -bottom);
  int x = area.x();
  int y = area.y();
  int line_height = 0;
  for (QLayoutItem* item : itemList) {
    const QWidget* widget = item->widget();
    if (widget != nullptr && widget->isHidden()) continue;
    const int space_x = itemSpacing(item, Qt::Horizontal);
    const int space_y = itemSpacing(item, Qt::Vertical);
    const QSize hint = item->sizeHint();
    // A row wraps only when it already holds an item, so an item wider than the area sits alone on
    // its row instead of leaving an empty row above it. Example: the area spans x 0..99, items are
    // 60 wide and spacing is 6. The first item goes at x 0 and x becomes 66; 66 + 60 > 100, so the
    // second item goes to the next row.
    if (x + hint.width() > area.right() + 1 && line_height > 0) {
      x = area.x();
      y += line_height + space_y;
      line_height = 0;
    }
    if (!testOnly) item->setGeometry(QRect(QPoint(x, y), hint));
    x += hint.width() + space_x;
    line_height = qMax(line_height, hint.height());
  }
  // The height measured from rect's top, with both margins included, since y started below the top
  // margin.
  return y + line_height - rect.y() + bottom;
}

int FlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), true); }

QSize FlowLayout::minimumSize() const {
  QSize size(-1, -1);
  for (const QLayoutItem* item : itemList) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  doLayout(rect, false);
}
