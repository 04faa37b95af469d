#pragma once
// Runs one step of a slot, handler or timer so that no exception leaves it: a failure is logged
// with the plug-in's prefix and the step does nothing further.
#include <QDebug>

#include <exception>

#include "global/welding_log.h"

namespace welding {

template <class F>
void guarded(const char* where, F&& step) noexcept {
  try {
    step();
  } catch (const std::exception& e) {
    qWarning() << kWeldingLog << where << "failed:" << e.what();
  } catch (...) {
    qWarning() << kWeldingLog << where << "failed.";
  }
}

}  // namespace welding
