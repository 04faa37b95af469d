/*
 * Shows a pass or fail picture on a lamp widget, and shows a toast over the main window for a
 * given page that disappears after 3000 ms.
 */
#include "line_laser_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include "global/main_window.h"

namespace line_laser {

void showLamp(bool ok, QWidget* wd) {
    // A null widget is ignored, so callers may pass a lamp that was never built.
    if (!wd) return;
    // The property is set for every widget; a widget that is neither a label nor a button gets
    // only the property and no picture.
    wd->setProperty("state", ok);
    const QString picture = ok ? QStringLiteral(":/icons/approve.png") : QStringLiteral(":/icons/fatal_normal.png");
    if (auto* label = qobject_cast<QLabel*>(wd)) {
        // Scaling makes the icon fill the label's size, such as the 24 x 24 lamps that
        // line_laser_ui::lamp makes.
        label->setScaledContents(true);
        label->setPixmap(QPixmap(picture));
    } else if (auto* button = qobject_cast<QAbstractButton*>(wd)) {
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(28, 28));
    }
}

void showToast(QWidget* page, ToastForm::Type type, const QString& text) {
    auto* main_window = welding::mainWindow();
    ToastForm::showTip(type, text, 3000, main_window, page);
}

}  // namespace line_laser
