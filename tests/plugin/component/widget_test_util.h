#pragma once
// Helpers of the widget tests: synthetic mouse input, captured log lines, pictures to look at.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace widget_test {

// Sends one mouse event straight to the widget (press, move, release or double click).
inline void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Collects every Qt message while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const QStringList& lines() const { return lines_; }
    int count(const QString& part) const;

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg);
    QStringList lines_;
    QtMessageHandler previous_;
};

// Whether the picture holds more than one colour.
bool hasSeveralColours(const QImage& image);

// Writes the widget's picture to the screenshot folder (TELM_SCREENSHOT_DIR, or screenshots/ beside
// the test) for a person to look at, and returns it.
QImage snapshot(QWidget* w, const QString& name);

}  // namespace widget_test
