#pragma once
// Runs a step of a slot or signal connection so that no exception leaves it: a failure is logged.
#include <QDebug>

#include <exception>

#include "global/welding_log.h"

namespace WTree {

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

}  // namespace WTree
