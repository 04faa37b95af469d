#include "editor_toast.h"

#include <QApplication>
#include <QWidget>

#include "component/toast_form.h"

namespace editor_ui {

void warn(const QString& text) {
  QWidget* main_window = qvariant_cast<QWidget*>(qApp->property("MainWindow"));
  ToastForm::showTip(ToastForm::Warning, text, 3000, main_window);
}

}  // namespace editor_ui
