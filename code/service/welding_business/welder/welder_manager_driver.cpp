// The welder manager's link to its current power-source driver.

#include <thread>

#include "config/config.h"
#include "welder/welder_manager.h"

namespace welding_service {

namespace {

// Result of any forwarded call while no driver is set.
constexpr int kNoDriver = -1;
// Upper bound on the ready and error-reset attempts after connecting.
constexpr int kReadyRounds = 11;

}  // namespace

// Hook for control operations, called with the operation name and result. It does nothing here.
void WelderManager::callWelderInterface(const std::string&, int) {}

// Runs op on the current driver. Only operations flagged as control report to callWelderInterface.
template <typename Op>
int WelderManager::forward(const char* operation, bool control, Op&& op) {
    if (!welder_) return kNoDriver;
    const int result = op(*welder_);
    if (control) callWelderInterface(operation, result);
    return result;
}

std::vector<WelderCommMode> WelderManager::getCommModeList() const {
    return welder_ ? welder_->getCommModeList() : std::vector<WelderCommMode>{};
}

int WelderManager::setCommMode(const WelderCommMode& mode, const std::string& device, int modbus_id) {
    return forward("setCommMode", true, [&](AbstractWelder& w) { return w.setCommMode(mode, device, modbus_id); });
}

int WelderManager::connect() {
    return forward("connect", true, [](AbstractWelder& w) { return w.connect(); });
}

bool WelderManager::isConnected() { return welder_ && welder_->isConnected(); }

// A local copy of the shared pointer keeps the driver alive while it connects. Only Modbus TCP
// connects; IO counts as connected. The method returns true on every path once a driver exists,
// and connect_status_ is set true only when the link holds.
bool WelderManager::async_connect() {
    const AbstractWelderPtr driver = welder_;
    if (!driver) return false;
    connect_status_ = false;
    const bool modbus = driver->currentCommMode() == WelderCommMode_ModbusTcp;
    const int connected = modbus ? connect() : 0;
    std::this_thread::sleep_for(connect_pauses_.settle);
    if (connected != 0) return true;
    // welder_ is checked again because it may have been swapped during the pause.
    if (!welder_) return true;
    if (modbus && !welder_->isConnected()) return true;
    connect_status_ = true;
    // Each round raises ready, resets source errors and waits. As soon as the source reports
    // ready, the configured working mode is applied and the loop ends.
    for (int round = 0; round < kReadyRounds; ++round) {
        robotReady(true);
        sourceErrorReset();
        std::this_thread::sleep_for(connect_pauses_.round);
        bool ready = false;
        if (welder_ && welder_->robotIsReady(ready) == 0 && ready) {
            const int mode = Config::instance()->getWelderConfigPtr()->getWorkingMode();
            welder_->setWorkingMode(static_cast<WelderWorkingMode>(mode));
            break;
        }
    }
    return true;
}

// Runs the reset on the calling thread and returns false only when no driver is set.
bool WelderManager::async_sourceErrorReset() {
    if (!welder_) return false;
    welder_->sourceErrorReset();
    return true;
}

// Defines a manager method that forwards to the driver method of the same name. The name is passed
// as a string for callWelderInterface.
#define TORCHD_FORWARD(name, control, params, args) \
    int WelderManager::name params { \
        return forward(#name, control, [&](AbstractWelder& w) { return w.name args; }); \
    }

// Mode setting, status queries and the set-point readers pass false, so they are not reported to
// callWelderInterface.
TORCHD_FORWARD(setWorkingMode, false, (const WelderWorkingMode& mode), (mode))
TORCHD_FORWARD(robotReady, true, (bool ready), (ready))
TORCHD_FORWARD(robotIsReady, false, (bool& ready), (ready))
TORCHD_FORWARD(startWelding, true, (), ())
TORCHD_FORWARD(stopWelding, true, (), ())
TORCHD_FORWARD(arcStable, false, (bool& stable), (stable))
TORCHD_FORWARD(startGas, true, (), ())
TORCHD_FORWARD(stopGas, true, (), ())
TORCHD_FORWARD(gasDetection, false, (bool& on), (on))
TORCHD_FORWARD(startWireFeed, true, (), ())
TORCHD_FORWARD(stopWireFeed, true, (), ())
TORCHD_FORWARD(wireFeedDetection, false, (bool& on), (on))
TORCHD_FORWARD(startWireFeedBack, true, (), ())
TORCHD_FORWARD(stopWireFeedBack, true, (), ())
TORCHD_FORWARD(wireFeedBackDetection, false, (bool& on), (on))
TORCHD_FORWARD(FeedbackCurrent, true, (const double& current), (current))
TORCHD_FORWARD(FeedbackVoltage, true, (const double& voltage), (voltage))
TORCHD_FORWARD(SetCurrent, false, (double& current), (current))
TORCHD_FORWARD(SetVoltage, false, (double& voltage), (voltage))
TORCHD_FORWARD(sourceErrorReset, true, (), ())

#undef TORCHD_FORWARD

}  // namespace welding_service
