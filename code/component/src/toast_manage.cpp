#include "component/toast_manage.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>

#include "component/toast_form.h"

namespace {
constexpr int kFirstY = 30;
constexpr int kGap = 10;

bool isControl(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// The visible controls inside `widget`, in the coordinates of the widget at `offset`. The walk reads
// the child lists itself and skips their empty places, so that it is safe while a page deletes its
// children (and with them, one by one, its toasts).
void collectControls(const QWidget* widget, QPoint offset, QList<QRect>& controls) {
  for (const QObject* object : widget->children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (child == nullptr || child->isWindow() || child->isHidden() || qobject_cast<const ToastForm*>(child)) continue;
    const QRect area = child->geometry().translated(offset);
    if (isControl(child)) controls << area;
    collectControls(child, area.topLeft(), controls);
  }
}

// The first y at or below `y` where the toast covers none of its parent's controls; `y` itself when
// the parent has no such room left.
int freeY(const ToastForm* toast, int y) {
  const QWidget* parent = toast->parentWidget();
  if (parent == nullptr) return y;
  QList<QRect> controls;
  collectControls(parent, QPoint(0, 0), controls);
  QRect place(toast->x(), y, toast->width(), toast->height());
  for (bool moved = true; moved;) {
    moved = false;
    for (const QRect& control : controls) {
      if (!place.intersects(control)) continue;
      place.moveTop(control.bottom() + 1 + kGap);
      moved = true;
    }
    if (place.bottom() >= parent->height()) return y;
  }
  return place.y();
}

}  // namespace

// Created at load and never deleted, so toasts destroyed late in the process can still leave.
std::mutex* ToastManage::mtx_toasts_ = new std::mutex;

void ToastManage::append(ToastForm* toast) {
  if (toast == nullptr) return;
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  toasts_.append(toast);
  restack(toasts_.size() - 1);
}

void ToastManage::remove(ToastForm* toast) {
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  const int index = toasts_.indexOf(toast);
  if (toast == nullptr || index < 0) return;
  toasts_.removeAt(index);
  restack(index);
}

void ToastManage::restack(int first) {
  int y = kFirstY;
  for (int i = 0; i < toasts_.size(); ++i) {
    ToastForm* toast = toasts_.at(i);
    // A toast without a parent is moved only when a screen lies under the mouse cursor.
    const bool placeable = toast->parentWidget() != nullptr || QGuiApplication::screenAt(QCursor::pos()) != nullptr;
    if (placeable && i >= first) toast->move(toast->x(), freeY(toast, y));
    y = (placeable ? toast->y() : y) + toast->height() + kGap;
  }
}

int ToastManage::count() const {
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  return toasts_.size();
}

void ToastManage::clear() {
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  toasts_.clear();
}

ToastForm* ToastManage::find(const QWidget* parent, const QString& text) const {
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  for (ToastForm* toast : toasts_)
    if (toast->parentWidget() == parent && toast->text() == text) return toast;
  return nullptr;
}

void ToastManage::replace(ToastForm* toast) {
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  const int index = toasts_.indexOf(toast);
  if (toast != nullptr && index >= 0) restack(index);
}
