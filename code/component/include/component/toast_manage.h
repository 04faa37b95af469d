#pragma once
// The stack of visible toasts: each new one sits below the others (y = 30 + sum of height + 10),
// and the gap closes when one leaves. A toast never covers a button, field or list of the page it
// is shown over: where it would, it moves down below that control. One per process:
// telm::pendio::Singleton<ToastManage>. Every operation holds the stack's own mutex.
#include <QList>
#include <QString>

#include <mutex>

#include <pendio/singleton.h>

class QWidget;
class ToastForm;

class ToastManage {
 public:
  void append(ToastForm* toast);
  // A null or unlisted toast changes nothing.
  void remove(ToastForm* toast);
  int count() const;
  // Empties the list without touching the toasts.
  void clear();
  // The listed toast over `parent` that shows this text, or null.
  ToastForm* find(const QWidget* parent, const QString& text) const;
  // Places a listed toast, and those below it, again against the controls its page shows now.
  void replace(ToastForm* toast);

 private:
  // Places the toasts from `first` on, each below the one before it.
  void restack(int first);

  static std::mutex* mtx_toasts_;
  QList<ToastForm*> toasts_;
};
