#pragma once
// What the line-laser page and the identification form share: the lamp and
// done-mark picture, and the page's toasts. GUI thread only.

#include <QString>

#include "component/toast_form.h"

class QWidget;

namespace line_laser {

// ":/icons/approve.png" when ok, ":/icons/fatal_normal.png" otherwise: a label
// shows it as its pixmap scaled to the label, a push button as its 28 x 28
// icon; other widgets get no picture. The dynamic property "state" = ok
// is set on every widget.
void showLamp(bool ok, QWidget* wd);

// A 3000 ms toast over the pendant's main window (the application's
// "MainWindow" property), or without parent when there is none; gone when
// `page` is left.
void showToast(QWidget* page, ToastForm::Type type, const QString& text);

}  // namespace line_laser
