#include "editor_toast.h"

#include "component/toast_form.h"
#include "global/main_window.h"

namespace editor_ui {

void warn(const QString& text) {
  ToastForm::showTip(ToastForm::Warning, text, 3000, welding::mainWindow());
}

}  // namespace editor_ui
