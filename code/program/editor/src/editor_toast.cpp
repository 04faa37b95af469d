/*
 * Forwards editor warnings to ToastForm::showTip as Warning tips, passing the page through
 * unchanged.
 */
#include "editor_toast.h"

#include "component/toast_form.h"
#include "global/main_window.h"

namespace editor_ui {

void warn(QWidget* page, const QString& text) {
  ToastForm::showTip(ToastForm::Warning, text, 3000, welding::mainWindow(), page);
}

}  // namespace editor_ui
