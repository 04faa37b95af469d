/*
 * Base for welder drivers: keeps the supported communication modes, the device and Modbus unit id,
 * and a per-family map from each named signal to a register address and kind. connect registers
 * those signals with the robot controller under the names in kSignalNames, and writeSignal then
 * sets one by name through Robot; in IO mode connect does no Modbus work.
 */
#include "welder/abstract_welder.h"

#include <algorithm>

#include "logger/logger.h"

namespace {

// Indexed by the Signal enum, so the order must follow it; these are the names the controller
// registers and looks up.
constexpr const char* kSignalNames[AbstractWelder::kSignalCount] = {
    "working_mode", "ready_control", "welding_control", "gas_control", "wire_feed_control",
    "wire_feed_back_control", "given_current", "given_voltage", "error_reset", "emer_stop",
    "ready_state", "welding_state", "gas_state", "wire_feed_state", "wire_feed_back_state",
    "welding_current", "welding_voltage",
};

constexpr int kFirstUnitId = 1;
constexpr int kLastUnitId = 247;

}  // namespace

const char* AbstractWelder::signalName(Signal signal) { return kSignalNames[signal]; }

AbstractWelder::AbstractWelder(const WelderType& type)
    : AbstractWelder(type, SignalMap{}, {}, WelderCommMode_Unknown) {}

AbstractWelder::AbstractWelder(const WelderType& type, const SignalMap& signals, std::vector<WelderCommMode> modes,
                               WelderCommMode current)
    : workspace_(serviceHomeDirectory() + "/telm_ws/extensions/Welding/"),
      comm_mode_list_(std::move(modes)),
      current_comm_mode_(current),
      signals_(signals),
      type_(type) {
    LOG_INFO("[Welding services]Workspace is: {}", workspace_);
}

std::string AbstractWelder::device() const {
    std::lock_guard<std::mutex> lock(device_mutex_);
    return device_;
}

int AbstractWelder::setCommMode(const WelderCommMode& mode, const std::string& device, const int& modbus_id) {
    // An unsupported mode leaves mode, device and id unchanged.
    if (std::find(comm_mode_list_.begin(), comm_mode_list_.end(), mode) == comm_mode_list_.end())
        return ErrorCode_UnsupportedCommMode;
    current_comm_mode_ = mode;
    {
        std::lock_guard<std::mutex> lock(device_mutex_);
        device_ = device;
    }
    modbus_id_ = modbus_id;
    return ErrorCode_OK;
}

bool AbstractWelder::isConnected() {
    // Only Modbus TCP asks the controller; other modes always report connected. The converted name
    // is stored back into device_, so later device() calls return it.
    if (current_comm_mode_ != WelderCommMode_ModbusTcp) return true;
    std::string name;
    {
        std::lock_guard<std::mutex> lock(device_mutex_);
        device_ = modbusDeviceName(device_);
        name = device_;
    }
    return Robot::instance().modbusIsConnected(name);
}

int AbstractWelder::connect() {
    if (current_comm_mode_ == WelderCommMode_IO) return ErrorCode_OK;
    const std::string where = device();
    // An empty device or a unit id outside 1..247 fails before any signal is registered.
    if (where.empty() || modbus_id_ < kFirstUnitId || modbus_id_ > kLastUnitId) return ErrorCode_ConnectionFailure;
    for (int s = 0; s < kSignalCount; ++s) {
        const SignalSpec& spec = signals_[s];
        // A signal the family does not have is not registered.
        if (spec.address < 0) continue;
        // Registration stops at the first failure; signals registered before it stay with the
        // controller.
        if (!Robot::instance().addModbusSignal(where, modbus_id_, kSignalNames[s], spec.address, spec.kind))
            return ErrorCode_CreateModbusSignal;
    }
    return ErrorCode_OK;
}

int AbstractWelder::writeSignal(Signal signal, int value) {
    // Any refusal, such as an unlisted signal or a device whose status is not 0, comes back as
    // ErrorCode_ModbusSendError.
    return Robot::instance().setModbusSignal(device(), kSignalNames[signal], value) ? ErrorCode_OK
                                                                                    : ErrorCode_ModbusSendError;
}
