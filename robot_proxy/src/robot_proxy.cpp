// RobotProxy: construction, connection, login, selection, the SDK objects,
// scripts, kinematics and the PN address cache. The robot message handler is
// in robot_messages.cpp.

#include "rigport/robot_proxy.h"

#include <QString>
#include <thread>

#include "error_code/error_translator.h"
#include "life_guard.h"
#include "orvo/orvo_exception.h"
#include "qt_log.h"
#include "script_text.h"

namespace telm::orvo_sdk {
namespace {

using common_interface::OrvoException;

// Per-robot message topic; login fills %1 with the 1-based robot number, so robot index 0
// subscribes "R1_message".
constexpr char kMessageTopic[] = "R%1_message";
constexpr int kMessageChannel = 0;
// Register holding how many PN slots exist; initPNCacheData reads it before reading each slot's
// own registers.
constexpr char kPnSlots[] = "__internal.pn_server.slot_number";

// Fallback kinematics for getDH: five rows, each six zeros, returned when reading the real table
// throws.
DhParameters zeroDhRows() {
    DhParameters dh;
    for (const char* key : {"a", "d", "alpha", "theta", "beta"})
        dh[key] = std::vector<double>(6, 0.0);
    return dh;
}

}  // namespace

// guard_ is created in the initializer list because every callback below captures its own copy of
// it, so the guard object lives on inside the SDK clients even after the proxy is destroyed. The
// translation map is built first so that message texts can be looked up from the first callback
// on.
RobotProxy::RobotProxy(QObject* parent) : QObject(parent), guard_(std::make_shared<LifeGuard>()) {
    ErrorCode::buildTransMap();
    registerRigportMetaTypes();

    rpc_client_ = std::make_shared<RpcClient>(0);
    rtde_client_ = std::make_shared<RtdeClient>(0);
    script_client_ = std::make_shared<ScriptClient>(0);
    rpc_client_->setRequestTimeout(kRequestTimeoutMs);
    rpc_client_->setLogHandler(forwardSdkLog);
    rtde_client_->setLogHandler(forwardSdkLog);
    script_client_->setLogHandler(forwardSdkLog);

    // The same handler is installed on the RPC and RTDE clients; only a Disconnected event acts,
    // and one from either client sends the disconnected signals.
    const auto on_event = [this, guard = guard_](int event) {
        if (event == RpcClient::Disconnected) guard->run([this] { sendDisconnectedSignal(); });
    };
    rpc_client_->setEventHandler(on_event);
    rtde_client_->setEventHandler(on_event);

    // Script error texts arrive escaped and quoted; they are unescaped first and unquoted second
    // before being emitted.
    script_client_->subscribeScriptError([this, guard = guard_](const std::string& data) {
        guard->run([&] {
            Q_EMIT scriptError(unquoteScriptText(unescapeScriptText(QString::fromStdString(data))));
        });
    });
    script_client_->subscribeScriptError2(
        [this, guard = guard_](const std::string& data, const std::string& traceback) {
            guard->run([&] {
                Q_EMIT scriptError2(
                    unquoteScriptText(unescapeScriptText(QString::fromStdString(data))),
                    unquoteScriptText(unescapeScriptText(QString::fromStdString(traceback))));
            });
        });
    script_client_->subscribeVariableUpdate(
        [this, guard = guard_](const std::string& name, const std::string& value) {
            guard->run([&] {
                Q_EMIT variableUpdate(QString::fromStdString(name), QString::fromStdString(value));
            });
        });

    // rt_state_ shares the RPC and RTDE clients; its three signals are forwarded as the proxy's
    // own, so robotModeChanged and safetyModeChanged can also come from the message handler and
    // from sendDisconnectedSignal.
    rt_state_ = std::make_shared<RealtimeRobotState>(rpc_client_, rtde_client_);
    QObject::connect(rt_state_.get(), &RealtimeRobotState::runtimeStateChanged, this,
                     &RobotProxy::runtimeStateChanged);
    QObject::connect(rt_state_.get(), &RealtimeRobotState::safetyModeChanged, this,
                     &RobotProxy::safetyModeChanged);
    QObject::connect(rt_state_.get(), &RealtimeRobotState::robotModeChanged, this,
                     &RobotProxy::robotModeChanged);
}

// Teardown order matters: detached connect threads still call into this object, so they are
// awaited first; then the guard is closed, the event handlers are cleared, and the Qt links to
// rt_state_ are cut before the objects are released.
RobotProxy::~RobotProxy() {
    {
        // A running nonblock_connect uses this object: wait for it (bounded by the connect
        // time-outs).
        std::unique_lock<std::mutex> lock(pending_mutex_);
        // runDetached decrements the counter and notifies under pending_mutex_, so this wait
        // cannot miss the last thread.
        pending_done_.wait(lock, [this] { return pending_connects_ == 0; });
    }
    guard_->close();  // waits for callbacks running now; later events find the proxy gone
    rpc_client_->setEventHandler(nullptr);
    rtde_client_->setEventHandler(nullptr);
    QObject::disconnect(rt_state_.get(), nullptr, this, nullptr);
    rtde_client_.reset();
    script_client_.reset();
    rpc_client_.reset();
    rt_state_.reset();
}

// ---- connection ----

void RobotProxy::clearSelection() {
    // Drops the cached robot state and the selection; connect calls it before each link it still
    // has to open.
    rt_state_->reset();
    std::lock_guard<std::recursive_mutex> lock(state_mutex_);
    name_.clear();
    robot_index_ = -1;
}

// Opens the RPC, RTDE and script links in that order, on port plus each link's offset. Links
// already up are skipped, so a repeated call only reopens dropped ones. The first nonzero status
// is returned: if RTDE fails with -2 and the script link then succeeds, the result is -2 and no
// connected signal is sent.
int RobotProxy::connect(const QString& ip, int port) {
    const std::string address = ip.toStdString();
    const QString where = ip + ":" + QString::number(port);
    struct Step {
        const char* name;
        std::function<bool()> connected;
        std::function<int()> connect;
    };
    // The connect lambdas capture address and port by reference, which holds only because the
    // array lives just for this call.
    const Step steps[] = {
        {"RPC", [this] { return rpc_client_->hasConnected(); },
         [&] { return rpc_client_->connect(address, port + kRpcPortOffset); }},
        {"RTDE", [this] { return rtde_client_->hasConnected(); },
         [&] { return rtde_client_->connect(address, port + kRealtimePortOffset); }},
        {"SCRIPT", [this] { return script_client_->hasConnected(); },
         [&] { return script_client_->connect(address, port + kScriptPortOffset); }},
    };
    int result = 0;
    for (const Step& step : steps) {
        if (step.connected()) continue;
        clearSelection();
        int status;
        try {
            status = step.connect();
        } catch (const std::exception& e) {  // a malformed address or handshake
            RIGPORT_LOG(critical) << e.what();
            status = -1;
        }
        if (status != 0) {
            RIGPORT_LOG(critical) << "Connected to " << step.name << " Server " << where
                                  << " FAILED";
            // Only the first failure is kept; later failures are logged but not returned.
            if (result == 0) result = status;
            if (step.name == std::string("RPC"))
                return result;  // nothing else is tried without RPC
            continue;
        }
        RIGPORT_LOG(info) << "Connected to " << step.name << " Server " << where;
    }
    // Also requires that all three links report connected, not just that every attempt returned 0.
    if (result == 0 && hasConnected()) Q_EMIT connected(ip, port);
    return result;
}

// Runs f on a detached thread and counts it in pending_connects_. The counter is raised before the
// thread starts, so the destructor never misses it. Exceptions are caught here, because one
// escaping a std::thread function would end the process.
void RobotProxy::runDetached(std::function<void()> f) {
    {
        std::lock_guard<std::mutex> lock(pending_mutex_);
        ++pending_connects_;
    }
    std::thread([this, f = std::move(f)] {
        try {
            f();
        } catch (const std::exception& e) {
            RIGPORT_LOG(critical) << "nonblock_connect: " << e.what();
        } catch (...) {
            RIGPORT_LOG(critical) << "nonblock_connect failed";
        }
        std::lock_guard<std::mutex> lock(pending_mutex_);
        --pending_connects_;
        pending_done_.notify_all();
    }).detach();
}

// Returns 0 at once. The callback runs on the worker thread and gets true only when connect
// returned 0.
int RobotProxy::nonblock_connect(const std::string& ip, int port,
                                 std::function<void(bool)> callback) {
    runDetached([this, ip, port, callback = std::move(callback)] {
        const int result = connect(QString::fromStdString(ip), port);
        if (callback) callback(result == 0);
    });
    return 0;
}

// Like nonblock_connect, but the callback gets connect's raw status.
int RobotProxy::nonblock_connect2(const std::string& ip, int port,
                                  std::function<void(int)> callback) {
    runDetached([this, ip, port, callback = std::move(callback)] {
        const int result = connect(QString::fromStdString(ip), port);
        if (callback) callback(result);
    });
    return 0;
}

// Logs in on RPC, RTDE and script in turn, stopping at the first failure: -1 for not connected, an
// RPC failure (a thrown OrvoException included) or an unassigned topic channel, -2 for RTDE and -3
// for script. Only after all three succeed are the robot names read and the message topics
// subscribed.
int RobotProxy::login(const QString& user, const QString& password) {
    if (!hasConnected()) return -1;
    const std::string name = user.toStdString();
    const std::string secret = password.toStdString();
    int status;
    try {
        status = rpc_client_->login(name, secret);
    } catch (const OrvoException& e) {
        RIGPORT_LOG(debug) << e.what();
        status = -1;
    }
    if (status != 0) {
        RIGPORT_LOG(critical) << "Login to RPC Server FAILED";
        return -1;
    }
    if (rtde_client_->login(name, secret) != 0) {
        RIGPORT_LOG(critical) << "Login to RTDE Server FAILED";
        return -2;
    }
    if (script_client_->login(name, secret) != 0) {
        RIGPORT_LOG(critical) << "Login to Script Server FAILED";
        return -3;
    }
    // Refreshes the robot information first, because the name list below is read from rt_state_.
    rt_state_->updateRobotInformationOnLogin();
    const std::vector<std::string> names = rt_state_->getRobotNames();
    {
        std::lock_guard<std::recursive_mutex> lock(state_mutex_);
        robot_names_ = names;
    }
    // Robots beyond RealtimeRobotState::kSlots get no message subscription; they are only named in
    // the warning.
    const int followed = std::min(static_cast<int>(names.size()), RealtimeRobotState::kSlots);
    if (followed < static_cast<int>(names.size())) {
        QStringList rest;
        for (std::size_t i = static_cast<std::size_t>(followed); i < names.size(); ++i)
            rest << QString::fromStdString(names[i]);
        RIGPORT_LOG(warning) << "Only the first " << followed
                             << " robots are followed; not followed: " << rest.join(", ");
    }
    // Robot i (0-based) subscribes topic R{i+1}_message, and its callback passes i to
    // robotMessageCallback.
    for (int i = 0; i < followed; ++i) {
        const QString topic = QString(kMessageTopic).arg(i + 1);
        const int channel =
            rtde_client_->setTopic(false, {topic.toStdString()}, kMessageRate, kMessageChannel);
        // An unassigned channel ends the login with -1, before configSubscribe, the logined signal
        // and the PN cache load.
        if (channel < 0) {
            RIGPORT_LOG(critical) << "Subscribe to robot" << i + 1
                                  << " message FAILED: channel not assigned.";
            return -1;
        }
        const int subscribed =
            rtde_client_->subscribe(channel, [this, guard = guard_, i](InputParser& parser) {
                guard->run([&] { robotMessageCallback(i, parser); });
            });
        // A failed subscribe only leaves this robot without messages; the login goes on.
        if (subscribed != 0) {
            RIGPORT_LOG(critical) << "Subscribe to robot" << i + 1 << " message FAILED";
            continue;
        }
        RIGPORT_LOG(info) << "Subscribe " << topic << " channel: " << channel;
    }
    // The logined signal comes before the PN cache is loaded, so a handler reacting to it may
    // still read an empty PN cache.
    rt_state_->configSubscribe();
    Q_EMIT logined(true);
    initPNCacheData();
    return 0;
}

// Closes RTDE and script first and returns only the RPC disconnect's result. It clears the
// selection, the initialised flag and the stored scripts, then emits the same signals as a dropped
// link.
int RobotProxy::disconnectFromServer() {
    rtde_client_->disconnect();
    script_client_->disconnect();
    const int result = rpc_client_->disconnect();
    {
        std::lock_guard<std::recursive_mutex> lock(state_mutex_);
        name_.clear();
        robot_index_ = -1;
        initiallized_ = false;
        script_.clear();
    }
    sendDisconnectedSignal();
    return result;
}

// True only when all three links are up.
bool RobotProxy::hasConnected() {
    return rpc_client_->hasConnected() && script_client_->hasConnected() &&
           rtde_client_->hasConnected();
}

// Also needs initiallized_, which only a successful selectRobot with a valid index sets; logging
// in alone leaves hasLogined false.
bool RobotProxy::hasLogined() {
    bool initialised;
    {
        std::lock_guard<std::recursive_mutex> lock(state_mutex_);
        initialised = initiallized_;
    }
    return rpc_client_->hasLogined() && script_client_->hasLogined() &&
           rtde_client_->hasLogined() && initialised;
}

// Uses the current index, which is -1 when no robot is selected; the cache is set to
// NoController/Undefined before the signals go out.
void RobotProxy::sendDisconnectedSignal() {
    const int index = getRobotIndex();
    rt_state_->setRobotModes(index, RobotModeType::NoController, SafetyModeType::Undefined);
    Q_EMIT robotModeChanged(index, RobotModeType::NoController);
    Q_EMIT safetyModeChanged(index, SafetyModeType::Undefined);
    Q_EMIT logined(false);
    Q_EMIT disconnected();
}

// ---- selection ----

int RobotProxy::selectRobot(int index) {
    // A negative index deselects: the old index is reported as Disconnected and Stopped, while
    // initiallized_ keeps its value.
    if (index < 0) {
        rt_state_->reset();
        int old_index;
        {
            std::lock_guard<std::recursive_mutex> lock(state_mutex_);
            name_.clear();
            old_index = robot_index_;
            robot_index_ = -1;
        }
        Q_EMIT runtimeStateChanged(RuntimeState::Stopped);
        Q_EMIT robotModeChanged(old_index, RobotModeType::Disconnected);
        Q_EMIT safetyModeChanged(old_index, SafetyModeType::Undefined);
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(state_mutex_);
        // Robot indices run from 0 to the number of names from the last login, minus one.
        if (index >= static_cast<int>(robot_names_.size())) {
            RIGPORT_LOG(warning) << "RobotProxy select robot of " << index << " out of range(0, "
                                 << robot_names_.size() << ")";
            return -1;
        }
        const QString name = QString::fromStdString(robot_names_[static_cast<std::size_t>(index)]);
        // Reselecting the robot already chosen returns 0 and emits nothing.
        if (name_ == name) return 0;
        name_ = name;
        robot_index_ = index;
        initiallized_ = true;
    }
    // Called outside state_mutex_; the signals that follow replay the cached state of the newly
    // selected robot.
    rt_state_->selectRobot(index);
    Q_EMIT runtimeStateChanged(rt_state_->getRuntimeState());
    Q_EMIT robotModeChanged(index, rt_state_->getRobotModeType());
    Q_EMIT safetyModeChanged(index, rt_state_->getSafetyModeType());
    Q_EMIT operationalModeChanged(index, rt_state_->getOperationalMode());
    Q_EMIT linkModeChanged(index, rt_state_->isLinkModeEnabled());
    Q_EMIT freedriveEnabled(index, rt_state_->isFreedriveEnabled());
    Q_EMIT slowDownChanged(index, rt_state_->getSlowDownLevel());
    return 0;
}

QString RobotProxy::getRobotName() {
    std::lock_guard<std::recursive_mutex> lock(state_mutex_);
    return name_;
}

int RobotProxy::getRobotIndex() {
    std::lock_guard<std::recursive_mutex> lock(state_mutex_);
    return robot_index_;
}

std::vector<std::string> RobotProxy::getRobotNames() {
    std::lock_guard<std::recursive_mutex> lock(state_mutex_);
    return robot_names_;
}

// ---- SDK objects ----

RpcClientPtr RobotProxy::getRpcClient() { return rpc_client_; }
RtdeClientPtr RobotProxy::getRtdeClient() { return rtde_client_; }
ScriptClientPtr RobotProxy::getScriptClient() { return script_client_; }
RealtimeRobotStatePtr RobotProxy::getRealTimeState() { return rt_state_; }

// Both the proxy's RPC client and rt_state_ get the new time-out.
void RobotProxy::setRequestTimeout(int ms) {
    rpc_client_->setRequestTimeout(ms);
    rt_state_->setRequestTimeout(ms);
}
common_interface::SystemInfoPtr RobotProxy::getSystemInfo() { return rpc_client_->getSystemInfo(); }
common_interface::RuntimeMachinePtr RobotProxy::getRuntimeMachine() {
    return rpc_client_->getRuntimeMachine();
}
common_interface::RegisterControlPtr RobotProxy::getRegisterControl() {
    return rpc_client_->getRegisterControl();
}

common_interface::RobotInterfacePtr RobotProxy::getRobotInterface(const std::string& name) {
    return rpc_client_->getRobotInterface(name);
}

// Looked up by the current name at each call, so the interfaces returned by the getters below
// follow the selection at the moment they are fetched.
common_interface::RobotInterfacePtr RobotProxy::currentRobotRpcInterface() {
    return rpc_client_->getRobotInterface(getRobotName().toStdString());
}

#define RIGPORT_ROBOT_GETTER(Type, Name)                  \
    common_interface::Type##Ptr RobotProxy::get##Name() { \
        return currentRobotRpcInterface()->get##Name();   \
    }
RIGPORT_ROBOT_GETTER(RobotConfig, RobotConfig)
RIGPORT_ROBOT_GETTER(MotionControl, MotionControl)
RIGPORT_ROBOT_GETTER(ForceControl, ForceControl)
RIGPORT_ROBOT_GETTER(IoControl, IoControl)
RIGPORT_ROBOT_GETTER(SyncMove, SyncMove)
RIGPORT_ROBOT_GETTER(RobotAlgorithm, RobotAlgorithm)
RIGPORT_ROBOT_GETTER(RobotManage, RobotManage)
RIGPORT_ROBOT_GETTER(RobotState, RobotState)
RIGPORT_ROBOT_GETTER(Trace, Trace)
#undef RIGPORT_ROBOT_GETTER

// ---- scripts, kinematics, texts ----

int RobotProxy::sendScript(const std::string& script) {
    // An empty script returns 1 and is neither stored nor sent. Any other script is stored under
    // the current robot index before sending, even if sending then fails.
    if (script.empty()) return 1;
    {
        std::lock_guard<std::recursive_mutex> lock(state_mutex_);
        script_[robot_index_] = QString::fromStdString(script);
    }
    return script_client_->sendString(script);
}

std::string RobotProxy::getScript() {
    std::lock_guard<std::recursive_mutex> lock(state_mutex_);
    // With no script stored for the current index, this is an empty string.
    return script_.value(robot_index_).toStdString();
}

DhParameters RobotProxy::getDH(bool real) {
    try {
        // Any std::exception is logged, and the zero table is returned in its place.
        return getRobotConfig()->getKinematicsParam(real);
    } catch (const std::exception& e) {
        RIGPORT_LOG(critical) << e.what();
    }
    return zeroDhRows();
}

QString RobotProxy::getErrorCodeMsg(int code) { return ErrorCode::mytr(code); }

// Set by the message handler when code 40 arrives.
bool RobotProxy::icmIsConnected() { return icm_connected_; }

// ---- PN address cache ----

std::vector<std::vector<std::uint8_t>> RobotProxy::getPnAddressData() {
    // Readers share the lock and get a copy, so later updates do not change what they hold.
    std::shared_lock<std::shared_mutex> lock(mtx_pn_address_);
    return cache_pn_address_;
}

void RobotProxy::initPNCacheData() {
    // The exclusive lock is held for the whole reload, so pnValueChanged waits until it is
    // finished.
    std::unique_lock<std::shared_mutex> lock(mtx_pn_address_);
    cache_pn_address_.clear();
    // On an OrvoException, the slots read before the failure stay in the cache.
    try {
        auto registers = rpc_client_->getRegisterControl();
        const int slot_count = registers->getInt32(kPnSlots, 0);
        // Slots are numbered from 1 in the registers and from 0 in the cache; pnValueChanged
        // subtracts 1 to match.
        for (int s = 1; s <= slot_count; ++s) {
            const std::string slot = "__internal.pn_server.slot" + std::to_string(s);
            const int count = registers->getInt32(slot + "_index_number", 0);
            std::vector<std::uint8_t> values;
            for (int k = 0; k < count; ++k) {
                // Each value is truncated to a byte: a register holding 300 is cached as 44.
                values.push_back(static_cast<std::uint8_t>(
                    registers->getInt32(slot + ".index" + std::to_string(k), 0)));
            }
            cache_pn_address_.push_back(std::move(values));
        }
    } catch (const OrvoException& e) {
        RIGPORT_LOG(warning) << "initPNCacheData " << e.what();
    }
}

}  // namespace telm::orvo_sdk
