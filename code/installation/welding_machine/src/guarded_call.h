#pragma once
// Runs a slot's, timer's or keyboard callback's body of the conversion-curve editor so that no
// exception leaves it.

#include <QtGlobal>
#include <exception>

#include "global/welding_log.h"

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
