/*
 * Reports kit calls made off the Qt GUI thread, or before any application exists, to a replaceable
 * handler, or to qWarning when none is set.
 */
#include "pendio/host/gui_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>
#include <mutex>

namespace telm::pendio::host {

namespace {
std::mutex handlerMutex;
OffThreadHandler handler;
}  // namespace

void checkGuiThread(const char* what) {
  const auto* app = QCoreApplication::instance();
  if (app != nullptr && QThread::currentThread() == app->thread()) return;
  OffThreadHandler h;
  {
    std::lock_guard<std::mutex> lock(handlerMutex);
    // The handler is copied under the lock and called outside it, so it may itself call
    // setOffThreadHandler.
    h = handler;
  }
  const std::string text = std::string("kit call off the GUI thread: ") + what;
  if (h)
    h(text);
  else
    qWarning("%s", text.c_str());
}

OffThreadHandler setOffThreadHandler(OffThreadHandler next) {
  std::lock_guard<std::mutex> lock(handlerMutex);
  std::swap(handler, next);
  return next;
}

}  // namespace telm::pendio::host
