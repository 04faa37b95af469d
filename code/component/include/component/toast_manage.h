#pragma once
// The stack of visible toasts: each new one sits below the others (y = 30 + sum of height + 10),
// and the gap closes when one leaves. One per process: telm::pendio::Singleton<ToastManage>.
// Every operation holds the stack's own mutex.
#include <QList>

#include <mutex>

#include <pendio/singleton.h>

class ToastForm;

class ToastManage {
 public:
  void append(ToastForm* toast);
  // A null or unlisted toast changes nothing.
  void remove(ToastForm* toast);
  int count() const;
  // Empties the list without touching the toasts.
  void clear();

 private:
  static std::mutex* mtx_toasts_;
  QList<ToastForm*> toasts_;
};
