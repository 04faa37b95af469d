#pragma once
// Small builders shared by the welding-machine page's and the IO dialog's widget set-up, and the
// host keyboard lookup both use.

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/user_interaction.h>

namespace machine_ui {

template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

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

}  // namespace machine_ui
