#pragma once
// Bounded waits that keep the Qt event loop turning.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace frame_test {

template <typename Condition>
bool waitFor(Condition condition, int timeout_ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.hasExpired(timeout_ms)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

}  // namespace frame_test
