#pragma once
// RobotProxy: the Qt-side facade over one robot controller. It owns the SDK's
// RPC, realtime and script clients (TCP, ports from one base port: script
// base + 2, RPC base + 4, realtime base + 10) and the RealtimeRobotState they
// feed; it connects and logs them in, subscribes every robot's message topic
// and turns robot messages, script events and SDK events into Qt signals.
//
// Threads: connect, login, selectRobot, disconnectFromServer and the getters
// run on the caller's thread (the pendant's GUI thread). Signals are emitted
// on the SDK clients' threads (robot messages and state on the realtime
// receive thread, script events on the script client's thread, RPC events on
// the thread whose call noticed them); receivers in other threads get them
// queued. Destroying the proxy waits for a running nonblock_connect and no
// event reaches it once its destruction began.

#include <QMap>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "orvo/rpc.h"
#include "orvo_sdk/rtde.h"
#include "orvo_sdk/script.h"
#include "rigport/meta_types.h"
#include "rigport/realtime_robot_state.h"

namespace telm::orvo_sdk {

using ScriptClientPtr = std::shared_ptr<ScriptClient>;
using RealtimeRobotStatePtr = std::shared_ptr<RealtimeRobotState>;

class RobotProxy : public QObject {
    Q_OBJECT

public:
    static constexpr int kScriptPortOffset = 2;
    static constexpr int kRpcPortOffset = 4;
    static constexpr int kRealtimePortOffset = 10;
    static constexpr int kRequestTimeoutMs = 100;
    static constexpr double kMessageRate = 200.0;  // Hz of the "R%1_message" topics

    explicit RobotProxy(QObject* parent = nullptr);
    ~RobotProxy() override;

    // Connects the RPC, realtime and script clients from base port `port`.
    // 0 when all three are connected; otherwise the first failure (later steps
    // still run). Emits connected(ip, port) only when all three are connected.
    int connect(const QString& ip, int port);
    // How long an RPC request waits for its answer (kRequestTimeoutMs unless set).
    void setRequestTimeout(int ms);
    // Runs connect on a thread of its own and returns 0; the callback (may be
    // empty) gets true when connect returned 0, on that thread.
    int nonblock_connect(const std::string& ip, int port, std::function<void(bool)> callback);
    // The same; the callback gets connect's result.
    int nonblock_connect2(const std::string& ip, int port, std::function<void(int)> callback);
    // 0; -1 not connected (silent), RPC login failed or a message topic got no
    // channel; -2 realtime login failed; -3 script login failed.
    int login(const QString& user, const QString& password);
    int disconnectFromServer();
    bool hasConnected();
    bool hasLogined();

    int selectRobot(int index);
    QString getRobotName();
    int getRobotIndex();
    std::vector<std::string> getRobotNames();

    RpcClientPtr getRpcClient();
    RtdeClientPtr getRtdeClient();
    ScriptClientPtr getScriptClient();
    RealtimeRobotStatePtr getRealTimeState();
    common_interface::SystemInfoPtr getSystemInfo();
    common_interface::RuntimeMachinePtr getRuntimeMachine();
    common_interface::RegisterControlPtr getRegisterControl();
    // Interfaces of the selected robot; with none selected the SDK's
    // OrvoException (-1, "No candidate robot names") reaches the caller.
    common_interface::RobotConfigPtr getRobotConfig();
    common_interface::MotionControlPtr getMotionControl();
    common_interface::ForceControlPtr getForceControl();
    common_interface::IoControlPtr getIoControl();
    common_interface::SyncMovePtr getSyncMove();
    common_interface::RobotAlgorithmPtr getRobotAlgorithm();
    common_interface::RobotManagePtr getRobotManage();
    common_interface::RobotStatePtr getRobotState();
    common_interface::TracePtr getTrace();
    common_interface::RobotInterfacePtr getRobotInterface(const std::string& name);
    common_interface::RobotInterfacePtr currentRobotRpcInterface();

    // 1 for an empty text; else stores it for the selected robot and sends it (0 sent, -1 failed).
    int sendScript(const std::string& script);
    std::string getScript();
    // The selected robot's kinematic parameters (real or theoretical); five zero rows on failure.
    DhParameters getDH(bool real);
    QString getErrorCodeMsg(int code);
    bool icmIsConnected();
    std::vector<std::vector<std::uint8_t>> getPnAddressData();

    // Internal: the PN address cache, disconnection and the robot message handler.
    void initPNCacheData();
    void pnValueChanged(const std::vector<std::string>& args);
    void sendDisconnectedSignal();
    void robotMessageCallback(int robot_index, InputParser& parser);

Q_SIGNALS:
    void connected(QString ip, int port);
    void disconnected();
    void logined(bool has_login);
    void popup(int robot_index, int level, QString title, QString msg, int mode);
    void popupDismiss(QString src);
    void systemHalt(QString src);
    void scriptError(QString);
    void scriptError(int lineno, QString error);
    void scriptError2(QString, QString);
    void variableUpdate(QString, QString);
    void runtimeStateChanged(telm::common_interface::RuntimeState state);
    void freedriveEnabled(int robot_index, bool enabled);
    void robotMessageRecieved(int robot_index, QString src, int level, int code, QString msg);
    void robotMessageRecieved(int robot_index, QString src, int level,
                              telm::common_interface::RobotMsg msg);
    void operationalModeChanged(int robot_index, telm::common_interface::OperationalModeType mode);
    void linkModeChanged(int robot_index, bool enable);
    void safetyModeChanged(int robot_index, telm::common_interface::SafetyModeType mode);
    void robotModeChanged(int robot_index, telm::common_interface::RobotModeType mode);
    void robotTypeChanged(QString type, QString subtype);
    void slowDownChanged(int robot_index, int level);
    void runtimeContextUpdated(int tid, int lineno, int index, QString comment);
    void interpContextUpdated(int tid, int lineno, int index, QString comment);
    void icmStatusChanged(bool status);

private:
    void clearSelection();
    void handleMessage(int robot_index, const RobotMsg& message);
    void applyModeMessage(int robot_index, const RobotMsg& message);
    // Runs f on a detached thread that the destructor waits for.
    void runDetached(std::function<void()> f);

    QString name_;
    int robot_index_ = -1;
    std::vector<std::string> robot_names_;
    RpcClientPtr rpc_client_;
    RtdeClientPtr rtde_client_;
    ScriptClientPtr script_client_;
    RealtimeRobotStatePtr rt_state_;
    bool initiallized_ = false;
    QMap<int, QString> script_;
    std::atomic<bool> icm_connected_{false};
    std::shared_mutex mtx_pn_address_;
    std::vector<std::vector<std::uint8_t>> cache_pn_address_;

    std::shared_ptr<LifeGuard> guard_;  // every SDK callback reaches the proxy through it
    std::recursive_mutex state_mutex_;  // name_, robot_index_, robot_names_, initiallized_, script_
    std::mutex pending_mutex_;
    std::condition_variable pending_done_;
    int pending_connects_ = 0;
};

}  // namespace telm::orvo_sdk
