#pragma once
// Small builders for forms laid out in code, and the host keyboard lookup the forms share.
// GUI thread only.

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/user_interaction.h>

namespace form_ui {

// A new child widget of that object name.
template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

// A new child label showing `text` translated in `context`.
inline QLabel* label(QWidget* parent, const char* context, const char* name, const char* text) {
    auto* l = named<QLabel>(parent, name);
    l->setText(QCoreApplication::translate(context, text));
    return l;
}

// The host's keyboard manager, or none when the host offers no user interaction.
inline telm::pendio::KeyboardManagerPtr keyboardManager(const telm::pendio::ViewApiProviderPtr& provider) {
    const auto ui_api = provider ? provider->getUserInterfaceApi() : nullptr;
    const auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    return interaction ? interaction->getKeyboardManager() : nullptr;
}

}  // namespace form_ui
