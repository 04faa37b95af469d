#pragma once
// The seam editor's notices to the operator: a warning toast for 3000 ms over the host's main
// window (the application's "MainWindow" property; no parent when it holds no widget), gone when
// the editor page that raised it is left.
#include <QString>

class QWidget;

namespace editor_ui {

void warn(QWidget* page, const QString& text);

}  // namespace editor_ui
