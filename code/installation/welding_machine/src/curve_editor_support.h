#pragma once
// Small helpers of the conversion-curve editor: the host keyboard manager, and running a slot's,
// timer's or keyboard callback's body so that no exception leaves it.

#include <QtGlobal>
#include <exception>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/user_interaction.h>

#include "global/welding_log.h"

// The host's keyboard manager, or null when the provider offers none.
inline telm::pendio::KeyboardManagerPtr keyboardOf(const telm::pendio::ViewApiProviderPtr& provider) {
    if (!provider) return nullptr;
    auto ui_api = provider->getUserInterfaceApi();
    auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    return interaction ? interaction->getKeyboardManager() : nullptr;
}

// A failure is logged with the place it happened and the body is abandoned.
template <typename Body>
void guardedCall(const char* where, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        qCritical("%s%s failed: %s", kWeldingLog, where, e.what());
    } catch (...) {
        qCritical("%s%s failed: unknown exception", kWeldingLog, where);
    }
}
