/*
 * Registers the rigport enum and message types with Qt's meta-type system so queued signal
 * connections can carry them. The static initializer runs the registration once, even with
 * concurrent callers. Mode and runtime types get both short and qualified names, so signal
 * signatures spelled either way resolve.
 */
#include "rigport/meta_types.h"

namespace telm::orvo_sdk {

void registerRigportMetaTypes() {
    static const bool registered = [] {
        using namespace telm::common_interface;
        qRegisterMetaType<OperationalModeType>("OperationalModeType");
        qRegisterMetaType<RobotModeType>("RobotModeType");
        qRegisterMetaType<SafetyModeType>("SafetyModeType");
        qRegisterMetaType<RuntimeState>("RuntimeState");
        qRegisterMetaType<RobotMsg>("RobotMsg");
        qRegisterMetaType<OperationalModeType>("telm::common_interface::OperationalModeType");
        qRegisterMetaType<RobotModeType>("telm::common_interface::RobotModeType");
        qRegisterMetaType<SafetyModeType>("telm::common_interface::SafetyModeType");
        qRegisterMetaType<RuntimeState>("telm::common_interface::RuntimeState");
        return true;
    }();
    (void)registered;
}

}  // namespace telm::orvo_sdk
