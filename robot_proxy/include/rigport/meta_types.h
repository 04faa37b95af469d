#pragma once
// The SDK types that the proxy's signals carry across threads, known to Qt's
// meta-type system. registerRigportMetaTypes() registers them under their short
// and their qualified names; the proxy and the state object call it.

#include <QMetaType>

#include "orvo/api_types.h"

Q_DECLARE_METATYPE(telm::common_interface::RuntimeState)
Q_DECLARE_METATYPE(telm::common_interface::RobotModeType)
Q_DECLARE_METATYPE(telm::common_interface::SafetyModeType)
Q_DECLARE_METATYPE(telm::common_interface::OperationalModeType)
Q_DECLARE_METATYPE(telm::common_interface::RobotMsg)

namespace telm::orvo_sdk {

// Idempotent and thread-safe.
void registerRigportMetaTypes();

}  // namespace telm::orvo_sdk
