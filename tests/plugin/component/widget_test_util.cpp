/*
 * Implements the widget-test helpers. LogCapture installs its own Qt message handler while it
 * lives, records messages through a file-scope pointer and restores the earlier handler when it
 * ends. hasSeveralColours scans an image's pixels, and snapshot grabs a widget and saves it as a
 * PNG.
 */
#include "widget_test_util.h"

#include <QDir>

namespace widget_test {

namespace {
// Holds only the most recently constructed capture. Any capture's destructor resets it to null, so
// captures must not overlap.
LogCapture* g_capture = nullptr;
}

LogCapture::LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handler)) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous_);
    g_capture = nullptr;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    if (g_capture) g_capture->lines_ << msg;
}

int LogCapture::count(const QString& part) const {
    int n = 0;
    for (const QString& line : lines_) n += line.contains(part) ? 1 : 0;
    return n;
}

// Returns false for a null image. Otherwise it compares every pixel with the top-left one and
// returns true at the first one that differs.
bool hasSeveralColours(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

QImage snapshot(QWidget* w, const QString& name) {
    const QImage image = w->grab().toImage();
    // TELM_SCREENSHOT_DIR wins when it is set, otherwise the build-time default is used; mkpath
    // creates the folder if it is missing.
    const QString dir = qEnvironmentVariableIsSet("TELM_SCREENSHOT_DIR")
                            ? qEnvironmentVariable("TELM_SCREENSHOT_DIR")
                            : QStringLiteral(TELM_SCREENSHOT_DEFAULT_DIR);
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    return image;
}

}  // namespace widget_test
