#pragma once
// Small builders shared by the page's and the editor's widget set-up.

#include <QLabel>
#include <QString>
#include <QWidget>

#include "component/form_builders.h"

namespace ui_helpers {

using form_ui::named;

inline QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = named<QLabel>(parent, name);
    l->setText(text);
    return l;
}

}  // namespace ui_helpers
