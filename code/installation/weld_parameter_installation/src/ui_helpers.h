#pragma once
// Small builders shared by the page's and the editor's widget set-up.

#include <QLabel>
#include <QString>
#include <QWidget>

namespace ui_helpers {

template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

inline QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = named<QLabel>(parent, name);
    l->setText(text);
    return l;
}

}  // namespace ui_helpers
