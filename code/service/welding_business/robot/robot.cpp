/*
 * Wraps one shared robot-controller backend behind a process-wide Robot singleton: it logs in,
 * selects the first robot the controller names, and then runs kinematics, standard and tool IO and
 * Modbus calls through that backend. Robot calls need a selected robot, Modbus calls only a
 * backend; both go through recovering, which on a link error logs in again with the last
 * successful settings (at most once per relogin_interval_) and retries once. mutex_ guards the
 * login state and is recursive because loginAgain calls login while holding it; backend_mutex_ and
 * names_mutex_ guard the backend pointer and the cached signal names. useBackend resets all of
 * this state when the backend is replaced.
 */
#include "robot/robot.h"

#include <algorithm>
#include <iostream>

#include "logger/logger.h"
#include "robot/controller_backend.h"

namespace {

// Refusal of a call that has no controller to go to.
[[noreturn]] void throwNotLinked() { throw RobotLinkError(-1, "robot link: not logged in to the controller"); }

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Runs one IO or Modbus exchange: a controller failure becomes `failed`.
template <typename R, typename F>
R guarded(R failed, F&& call) {
    // Only RobotLinkError is turned into `failed`; an exception of any other type passes through
    // to the caller.
    try {
        return call();
    } catch (const RobotLinkError&) {
        return failed;
    }
}

}  // namespace

// Works on its own copy and turns every comma into a colon; the device status checks in
// setModbusSignal and modbusSendCommand, and AbstractWelder::isConnected, look devices up in this
// form.
std::string modbusDeviceName(std::string device) {
    std::replace(device.begin(), device.end(), ',', ':');
    return device;
}

Robot& Robot::instance() {
    // Function-local static: built on first use, when the constructor installs the backend from
    // makeControllerBackend.
    static Robot robot;
    return robot;
}

Robot::Robot() { useBackend(makeControllerBackend()); }

void Robot::useBackend(std::shared_ptr<RobotBackend> backend) {
    // The timeout is set before the backend is published, so no caller gets it without one. The
    // resets below make a swapped backend start unselected, with an empty input cache, no
    // remembered login (so loginAgain refuses) and no cached Modbus names.
    if (backend) backend->setRequestTimeout(kRequestTimeoutMs);
    {
        std::lock_guard<std::mutex> lock(backend_mutex_);
        backend_ = std::move(backend);
    }
    robot_selected_ = false;
    standard_digital_input_bits_ = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        logged_in_once_ = false;
        last_relogin_ = {};
    }
    std::lock_guard<std::mutex> lock(names_mutex_);
    modbus_signal_names_.clear();
}

std::shared_ptr<RobotBackend> Robot::backend() const {
    std::lock_guard<std::mutex> lock(backend_mutex_);
    return backend_;
}

// Null unless a login got as far as selecting a robot; robot calls use this, Modbus calls use
// backend().
std::shared_ptr<RobotBackend> Robot::robotBackend() const { return robot_selected_ ? backend() : nullptr; }

Robot::ErrorCode Robot::login(const std::string& ip, int base_port, const std::string& username,
                              const std::string& password) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const auto link = backend();
    if (!link) return ConnectionFailed;
    // Cleared first, so while a login runs or after it fails, robot calls find no robot instead of
    // the old selection.
    robot_selected_ = false;
    // A refused or broken exchange is a failure of its step, never an
    // exception out of start-up.
    try {
        if (link->connect(ip, base_port) != 0) return ConnectionFailed;
    } catch (const std::exception&) {
        return ConnectionFailed;
    }
    try {
        if (link->login(username, password) != 0) return LoginFailed;
    } catch (const std::exception&) {
        return LoginFailed;
    }
    try {
        const auto names = link->getRobotNames();
        // The first name the controller reports is the one used; an empty list counts as a
        // selection failure.
        if (names.empty() || !link->selectRobot(names.front())) return SelectionFailed;
    } catch (const std::exception&) {
        return SelectionFailed;
    }
    robot_selected_ = true;
    // Kept only once the robot is selected, so loginAgain always replays the last login that fully
    // succeeded.
    last_login_ = {ip, base_port, username, password};
    logged_in_once_ = true;

    // The realtime link only feeds the input cache: its failure leaves the
    // cache at its last value and the login a success.
    try {
        // Disconnecting first drops a realtime link left by an earlier login before the new one
        // opens.
        link->rtdeDisconnect();
        link->rtdeConnect(ip, realtime_port_);
        link->rtdeLogin(username, password);
    } catch (const std::exception&) {
    }
    subscribeRealtimeState();
    return Success;
}

bool Robot::hasLogined() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const auto link = backend();
    // No backend and a RobotLinkError during the query both read as not logged in.
    return link && guarded(false, [&] { return link->hasLogined(); });
}

int Robot::logout() {
    const auto link = backend();
    if (!link) return -1;
    // Selection is dropped before the disconnect, so robot calls stop even when the disconnect
    // throws and -1 comes back. Unlike login, this takes no lock on mutex_.
    robot_selected_ = false;
    return guarded(-1, [&] { return link->disconnect(); });
}

void Robot::subscribeRealtimeState() {
    const auto link = backend();
    if (!link) return;
    try {
        const int channel = link->rtdeSetTopic(false, {kInputBitsTopic}, 10.0, 5);
        if (channel < 0) return;  // no records will come; the cache keeps its value
        // Each record replaces the cached mask whole; readers of the input bits see it through the
        // atomic.
        link->rtdeSubscribe(channel, [this](std::int64_t bits) {
            standard_digital_input_bits_.store(static_cast<std::uint64_t>(bits));
        });
    } catch (const std::exception&) {
    }
}

bool Robot::loginAgain() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // The attempt time is stored before trying, so a failed login also holds off the next try
    // until relogin_interval_ has passed since this one.
    if (!logged_in_once_ || now - last_relogin_ < relogin_interval_) return false;
    last_relogin_ = now;
    const auto link = backend();
    if (!link) return false;
    // The old connections may still look open; the new login starts afresh.
    guarded(-1, [&] { return link->disconnect(); });
    const LoginSettings settings = last_login_;
    const ErrorCode result = login(settings.ip, settings.base_port, settings.username, settings.password);
    if (result != Success) {
        LOG_ERROR("Logging in to the robot controller again failed ({})", static_cast<int>(result));
        return false;
    }
    LOG_WARNING("Logged in to the robot controller again");
    return true;
}

// Runs call on the robot backend (needs_robot) or the plain backend. A missing link or a
// RobotLinkError leads to one loginAgain and one retry; a refused or failed relogin, a missing
// link after it, or a failing retry throws a RobotLinkError carrying kLostLinkText and the failure
// text. Exceptions of other types are not caught here.
template <typename Call>
auto Robot::recovering(bool needs_robot, Call&& call) -> decltype(call(std::declval<RobotBackend&>())) {
    std::string failure = "not logged in to the controller";
    if (const auto link = needs_robot ? robotBackend() : backend()) {
        try {
            return call(*link);
        } catch (const RobotLinkError& e) {
            failure = e.what();
        }
    }
    if (!loginAgain()) throw RobotLinkError(-1, std::string(kLostLinkText) + " (" + failure + ")");
    const auto link = needs_robot ? robotBackend() : backend();
    if (!link) throw RobotLinkError(-1, std::string(kLostLinkText) + " (" + failure + ")");
    try {
        return call(*link);
    } catch (const RobotLinkError& e) {
        throw RobotLinkError(e.code(), std::string(kLostLinkText) + " (" + e.what() + ")");
    }
}

int Robot::ik(const std::vector<double>& qnear, const std::vector<double>& pose, std::vector<double>& target_q) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // With no robot and no earlier login there is nothing to recover, so no relogin is tried;
    // after an earlier login a missing robot still goes through recovering. Link errors that
    // survive recovering leave this method as exceptions.
    if (!robotBackend() && !logged_in_once_) return -1;
    auto [solution, code] =
        recovering(true, [&](RobotBackend& link) { return link.inverseKinematics(qnear, pose); });
    if (code != 0) return code;
    // A solution for another number of joints is no solution.
    if (solution.size() != qnear.size()) {
        std::cerr << "Error: vector size does not match array size!" << std::endl;
        return -1;
    }
    target_q = std::move(solution);
    return 0;
}

int Robot::ik(const std::array<double, 6>& qnear, const std::array<double, 6>& pose,
              std::array<double, 6>& target_q) {
    std::vector<double> solution;
    const int code = ik(std::vector<double>(qnear.begin(), qnear.end()),
                        std::vector<double>(pose.begin(), pose.end()), solution);
    if (code != 0) return code;
    // The vector overload succeeds only when the solution has qnear's size, 6 here, so the copy
    // fills target_q exactly.
    std::copy(solution.begin(), solution.end(), target_q.begin());
    return 0;
}

std::vector<double> Robot::interpolatePose(const std::vector<double>& p1, const std::vector<double>& p2,
                                           double alpha) {
    // Recovery uses the plain backend: interpolation needs a login but not a selected robot, and
    // failures throw instead of returning a code.
    if (!robotBackend() && !logged_in_once_) throwNotLinked();
    return recovering(false, [&](RobotBackend& link) { return link.interpolatePose(p1, p2, alpha); });
}

// ---- standard and tool IO ----

namespace {


}  // namespace

bool Robot::setStandardDigitalOutput(const int& index, const bool& value) {
    return robotIo(index, [&](RobotBackend& l) { return l.setStandardDigitalOutput(index, value) == 0; });
}

bool Robot::getStandardDigitalOutput(const int& index, bool& value) {
    return robotIo(index, [&](RobotBackend& l) { value = l.getStandardDigitalOutput(index); return true; });
}

bool Robot::getStandardDigitalInput(const int& index, bool& value) {
    return robotIo(index, [&](RobotBackend& l) { value = l.getStandardDigitalInput(index); return true; });
}

bool Robot::setStandardAnalogOutput(const int& index, const double& value) {
    return robotIo(index, [&](RobotBackend& l) { return l.setStandardAnalogOutput(index, value) == 0; });
}

bool Robot::getStandardAnalogOutput(const int& index, double& value) {
    return robotIo(index, [&](RobotBackend& l) { value = l.getStandardAnalogOutput(index); return true; });
}

bool Robot::getStandardAnalogInput(const int& index, double& value) {
    return robotIo(index, [&](RobotBackend& l) { value = l.getStandardAnalogInput(index); return true; });
}

bool Robot::setToolDigitalOutput(const int& index, const bool& value) {
    return robotIo(index, [&](RobotBackend& l) { return l.setToolDigitalOutput(index, value) == 0; });
}

bool Robot::getToolIoConfig(std::vector<bool>& io_config) {
    return robotIo(0, [&](RobotBackend& l) {
        const int count = l.getToolDigitalOutputNum();
        std::vector<bool> flags;
        for (int i = 0; i < count; ++i) flags.push_back(l.isToolIoInput(i));
        // The flags go after whatever io_config already holds: one per tool digital output, true
        // where the controller reports that IO as an input.
        io_config.insert(io_config.end(), flags.begin(), flags.end());
        return true;
    });
}

// ---- Modbus signals ----

namespace {


}  // namespace

template <typename F>
bool Robot::robotIo(int index, F&& call) {
    // A negative index fails before any call; so does having no robot and no earlier login, which
    // skips the relogin. Every RobotLinkError, including the one recovering throws, becomes false.
    if (index < 0 || (!robotBackend() && !logged_in_once_)) return false;
    return guarded(false, [&] { return recovering(true, call); });
}

template <typename R, typename F>
R Robot::modbus(R failed, F&& call) {
    // Only a backend is needed, not a selected robot; every link failure, a failed relogin
    // included, becomes `failed`.
    if (!backend()) return failed;
    return guarded(failed, [&] { return recovering(false, call); });
}

bool Robot::signalListed(RobotBackend& link, const std::string& name) {
    return contains(link.modbusGetSignalNames(), name);
}

bool Robot::modbusIsConnected(const std::string& device) {
    return modbus(false, [&](RobotBackend& l) { return l.getModbusDeviceStatus(device) == 0; });
}

bool Robot::addModbusSignal(const std::string& device, const int& id, const std::string& name, const int& addr,
                            const ModbusSignalType& type) {
    return modbus(false, [&](RobotBackend& l) {
        // An existing signal of the same name is deleted first, so adding again replaces its
        // device, id, address and type.
        if (signalListed(l, name)) l.modbusDeleteSignal(name);
        return l.modbusAddSignal(device, id, addr, static_cast<int>(type), name, false) == 0;
    });
}

bool Robot::setModbusSignal(const std::string& device, const std::string& name, const int& value) {
    return modbus(false, [&](RobotBackend& l) {
        // A device whose status is not 0, or a signal the controller does not list, is refused
        // without writing; the value is cut to 16 bits, so 65536 becomes 0 and -1 becomes 65535.
        if (l.getModbusDeviceStatus(modbusDeviceName(device)) != 0) return false;
        if (!signalListed(l, name)) return false;
        return l.modbusSetOutputSignal(name, static_cast<std::uint16_t>(value)) == 0;
    });
}

int Robot::getModbusSignalStatus(const std::string& name) {
    return modbus(-1, [&](RobotBackend& l) {
        if (!signalListed(l, name)) return -1;
        const int status = l.modbusGetSignalStatus(name);
        // Unlisted names and negative statuses both give -1, so -1 always means no status.
        return status >= 0 ? status : -1;
    });
}

bool Robot::modbusSendCommand(const std::string& device_info, const int& slave_number, const int& function_code,
                              const std::vector<std::uint8_t>& data) {
    return modbus(false, [&](RobotBackend& l) {
        if (l.getModbusDeviceStatus(modbusDeviceName(device_info)) != 0) return false;
        return l.modbusSendCustomCommand(device_info, slave_number, function_code, data) == 0;
    });
}

bool Robot::getSignalNames() {
    return modbus(false, [&](RobotBackend& l) {
        auto names = l.modbusGetSignalNames();
        std::lock_guard<std::mutex> lock(names_mutex_);
        // The lock is taken only after the controller has answered, so getSignalIndex never waits
        // on the network.
        modbus_signal_names_ = std::move(names);
        return true;
    });
}

// The index is the name's position in the list cached by the last getSignalNames: with names {"a",
// "b"}, "b" gives 1. A name not in the cache gives -1 and false even if the controller has it now.
bool Robot::getSignalIndex(const std::string& name, int& index) const {
    std::lock_guard<std::mutex> lock(names_mutex_);
    const auto it = std::find(modbus_signal_names_.begin(), modbus_signal_names_.end(), name);
    if (it == modbus_signal_names_.end()) {
        index = -1;
        return false;
    }
    index = static_cast<int>(it - modbus_signal_names_.begin());
    return true;
}
