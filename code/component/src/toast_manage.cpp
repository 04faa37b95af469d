#include "component/toast_manage.h"

#include <QCursor>
#include <QGuiApplication>

#include "component/toast_form.h"

namespace {
constexpr int kFirstY = 30;
constexpr int kGap = 10;
}  // namespace

// Created at load and never deleted, so toasts destroyed late in the process can still leave.
std::mutex* ToastManage::mtx_toasts_ = new std::mutex;

void ToastManage::append(ToastForm* toast) {
  if (toast == nullptr) return;
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  int y = kFirstY;
  for (const ToastForm* shown : toasts_) y += shown->height() + kGap;
  toasts_.append(toast);
  if (toast->parentWidget() == nullptr && QGuiApplication::screenAt(QCursor::pos()) == nullptr) return;
  toast->move(toast->x(), y);
}

void ToastManage::remove(ToastForm* toast) {
  std::lock_guard<std::mutex> lock(*mtx_toasts_);
  const int index = toasts_.indexOf(toast);
  if (toast == nullptr || index < 0) return;
  toasts_.removeAt(index);
  const int shift = toast->height() + kGap;
  for (int i = index; i < toasts_.size(); ++i) {
    ToastForm* below = toasts_.at(i);
    below->move(below->x(), below->y() - shift);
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
