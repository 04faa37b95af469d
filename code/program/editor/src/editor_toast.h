#pragma once
// The seam editor's notices to the operator: a warning toast for 3000 ms over the host's main
// window (the application's "MainWindow" property; no parent when it holds no widget).
#include <QString>

namespace editor_ui {

void warn(const QString& text);

}  // namespace editor_ui
