// ServiceInterface: construction, record initialisers, login and logout, the
// power-on handshake, push registrations, the log adapter and the getters.

#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::common_interface::RobotModeType;
using telm::legacy::legacyCall;
using telm::legacy::legacyRobotCall;

namespace {

// The controller's RPC link listens on the given port plus 4 and its realtime link on the port
// plus 10. For example, a login on port 30000 connects to 30004 and 30010. Login rejects ports
// above 65525 so that the larger offset still fits in 65535.
constexpr int kRpcPortOffset = 4;
constexpr int kRealtimePortOffset = 10;
// This timeout is set on the RPC client before it connects, so both the connect and the login
// requests use it.
constexpr int kLoginRequestTimeoutMs = 1000;
// This temperature is passed to getKinematicsCompensate when the DH parameters are read after
// login.
constexpr double kCompensationTemperature = 20.0;
// This is the number of times the handshake checks for Idle mode. Each failed check sleeps for
// handshake_retry_interval_ before the next one.
constexpr int kHandShakeTries = 10;
constexpr char kVersion[] = "0.25.0";

// The controller's robot type names and their legacy numbers (see RobotType).
const std::pair<const char*, int> kRobotTypes[] = {
    {"arm3", RobotType_Arm3},       {"arm5", RobotType_Arm5},       {"arm7", RobotType_Arm7},
    {"arm10", RobotType_Arm10},     {"arm12", RobotType_Arm12},     {"arm16", RobotType_Arm16},
    {"arm20", RobotType_Arm20},     {"arm3h", RobotType_Arm3H},     {"arm5h", RobotType_Arm5H},
    {"arm7h", RobotType_Arm7H},     {"arm10h", RobotType_Arm10H},   {"arm12h", RobotType_Arm12H},
    {"arm16h", RobotType_Arm16H},   {"arm5l", RobotType_Arm5L},     {"cobot5", RobotType_Cobot5},
    {"cobot10", RobotType_Cobot10}, {"cobot16", RobotType_Cobot16}, {"sim6", RobotType_Sim6},
    {"sim6ext", RobotType_Sim6Ext},
};

// FATAL, ERROR, WARNING and INFO map to their legacy levels. Any other number, including the SDK's
// debug level, becomes LL_DEBUG.
LOG_LEVEL legacyLevelOf(int sdk_level) {
  switch (sdk_level) {
    case telm::LOGLEVEL_FATAL: return LL_FATAL;
    case telm::LOGLEVEL_ERROR: return LL_ERROR;
    case telm::LOGLEVEL_WARNING: return LL_WARN;
    case telm::LOGLEVEL_INFO: return LL_INFO;
    default: return LL_DEBUG;
  }
}

void say(const char* text) { std::cout << text << std::endl; }

// Stores a callback pair under the realtime lock; a null callback changes nothing.
template <typename Callback>
int registerPair(ServiceInterface::PrivateData& pd, std::pair<Callback, void*>& slot, Callback cb, void* arg) {
  if (cb != nullptr) {
    std::lock_guard<std::mutex> lock(pd.rtde_mtx_);
    slot = {cb, arg};
  }
  return ErrnoSucc;
}

// Only a false `enable` clears the slot. A true value leaves any registered callback in place and
// sends nothing to the controller. Both this helper and registerPair always return ErrnoSucc.
template <typename Callback>
int clearPair(ServiceInterface::PrivateData& pd, std::pair<Callback, void*>& slot, bool enable) {
  if (!enable) {
    std::lock_guard<std::mutex> lock(pd.rtde_mtx_);
    slot = {nullptr, nullptr};
  }
  return ErrnoSucc;
}

}  // namespace

// This is a linear, exact and case-sensitive match against kRobotTypes. On a miss `type` is left
// untouched and the result is false, so callers must keep their own default.
bool telm::legacy::legacyRobotTypeOf(const std::string& name, int& type) {
  for (const auto& [row_name, number] : kRobotTypes) {
    if (name == row_name) {
      type = number;
      return true;
    }
  }
  return false;
}

// ---- PrivateData ----

ServiceInterface::PrivateData::PrivateData()
    : rpc_client_(std::make_shared<telm::orvo_sdk::RpcClient>()),
      rtde_client_(std::make_shared<telm::orvo_sdk::RtdeClient>()),
      rtde_gate_(std::make_shared<telm::legacy::RealtimeGate>()),
      rtde_mtx_(rtde_gate_->mutex),
      wait_limit_ms_(telm::legacy::defaultWaitLimit().count()) {}

// The try block keeps any exception thrown by detachPushes from leaving the destructor.
ServiceInterface::PrivateData::~PrivateData() {
  try {
    detachPushes();
  } catch (...) {
    // the gate is closed before anything can throw; the clients end with their last owner
  }
}

// ---- ServiceInterface ----

ServiceInterface::ServiceInterface() : pd_(new PrivateData()), fast_stop_(false) {}

// Deleting pd_ destroys the PrivateData, whose destructor detaches the pushes first. The clients
// themselves live on while anything returned by getRpcClient or getRtdeClient still holds them.
ServiceInterface::~ServiceInterface() {
  delete pd_;
  pd_ = nullptr;
}

void ServiceInterface::initPosDataType(Pos& pos) { pos = Pos{0.0, 0.0, 0.0}; }

void ServiceInterface::initOriDataType(Ori& ori) { ori = Ori{1.0, 0.0, 0.0, 0.0}; }

// Zeroing the whole record would leave an all-zero quaternion, which is no rotation. So the
// relative orientation is then set to the identity (w = 1).
void ServiceInterface::initMoveRelativeDataType(MoveRelative& moveRelative) {
  std::memset(&moveRelative, 0, sizeof moveRelative);
  moveRelative.ena = false;
  moveRelative.relativeOri = Ori{1.0, 0.0, 0.0, 0.0};
}

// Only the joint positions are cleared. The cartesian position and the orientation of the way
// point keep whatever they held.
void ServiceInterface::initWayPointDataType(wayPoint_S& wayPoint) {
  for (double& q : wayPoint.jointpos) q = 0.0;
}

void ServiceInterface::initToolInEndDescDataType(ToolInEndDesc& tool) {
  initPosDataType(tool.toolInEndPosition);
  initOriDataType(tool.toolInEndOrientation);
}

// After zeroing, the frame is the base frame and the tool is the identity tool: zero position and
// identity orientation.
void ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(CoordCalibrateByJointAngleAndTool& coord) {
  std::memset(&coord, 0, sizeof coord);
  coord.coordType = BaseCoordinate;
  initToolInEndDescDataType(coord.toolDesc);
}

void ServiceInterface::initToolInertiaDataType(ToolInertia& inertia) { inertia = ToolInertia{}; }

void ServiceInterface::initToolDynamicsParamDataType(ToolDynamicsParam& param) { param = ToolDynamicsParam{}; }

// Both links are always tried, even when the RPC side fails, and the pushes are subscribed either
// way. The result is ErrnoSucc only when the RPC connect and login, the robot lookup and the
// realtime connect and login all succeed. A failed push subscription turns the result into -1.
int ServiceInterface::robotServiceLogin(const char* host, int port, const char* userName, const char* password) {
  if (host == nullptr || userName == nullptr || password == nullptr || port < 0 ||
      port > 65535 - kRealtimePortOffset) {
    return ErrCode_ParamError;
  }
  PrivateData& pd = *pd_;
  const std::string secret = password;
  return legacyCall(
      [&]() {
        pd.rpc_client_->setRequestTimeout(kLoginRequestTimeoutMs);
        bool rpc_ok = pd.rpc_client_->connect(host, port + kRpcPortOffset) == 0 &&
                      pd.rpc_client_->login(userName, password) == 0;
        if (rpc_ok) {
          // Only the first robot the controller names is used for every later legacy call.
          const auto names = pd.rpc_client_->getRobotNames();
          rpc_ok = !names.empty();  // a controller without a robot cannot serve the legacy calls
          if (rpc_ok) pd.setRobot(pd.rpc_client_->getRobotInterface(names.front()));
        }
        // 1 is "already connected": a second login on the same object keeps its link.
        const int rtde_connect = pd.rtde_client_->connect(host, port + kRealtimePortOffset);
        const bool rtde_ok = (rtde_connect == 0 || rtde_connect == 1) &&
                             pd.rtde_client_->login(userName, password) == 0;
        if (pd.subscribePushes() != 0) return -1;
        return rpc_ok && rtde_ok ? static_cast<int>(ErrnoSucc) : static_cast<int>(ErrCode_ConnectSocketFailed);
      },
      secret);
}

// The DH rows are read only after a successful login. If any of a, d, alpha or theta does not hold
// ARM_DOF values, the call returns -1 before robotDhPara is written. An unknown robot type name
// still returns success and leaves robotType as the caller passed it.
int ServiceInterface::robotServiceLogin(const char* host, int port, const char* userName, const char* password,
                                        RobotType& robotType, RobotDhPara& robotDhPara) {
  const int login = robotServiceLogin(host, port, userName, password);
  if (login != ErrnoSucc) return login;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const auto config = robot.getRobotConfig();
    auto dh = config->getKinematicsCompensate(kCompensationTemperature);
    for (const char* key : {"a", "d", "alpha", "theta"}) {
      if (dh[key].size() != ARM_DOF) return -1;
    }
    const std::string type_name = config->getRobotType();
    for (int i = 0; i < ARM_DOF; ++i) {
      robotDhPara.a[i] = dh["a"][i];
      robotDhPara.d[i] = dh["d"][i];
      robotDhPara.alpha[i] = dh["alpha"][i];
      robotDhPara.theta[i] = dh["theta"][i];
    }
    int type = 0;
    if (telm::legacy::legacyRobotTypeOf(type_name, type)) robotType = static_cast<RobotType>(type);
    return static_cast<int>(ErrnoSucc);
  });
}

// The status reflects only the RPC client's login state. The realtime link is not consulted.
void ServiceInterface::robotServiceGetConnectStatus(bool& connectStatus) {
  legacyCall([&]() {
    const bool logged_in = pd_->rpc_client_->hasLogined();
    connectStatus = logged_in;
  });
}

// The result of the RPC logout is discarded. The caller sees only the realtime client's logout
// result.
int ServiceInterface::robotServiceLogout() {
  return legacyCall([&]() {
    pd_->rpc_client_->logout();
    return pd_->rtde_client_->logout();
  });
}

// poweron is sent once, and the loop then polls up to kHandShakeTries times for Idle mode. When
// not blocking, the startup result is ignored and the call returns 0 at the first Idle. When
// blocking, a failed startup is retried on the next pass after the sleep. After the last try the
// call returns `ret`, which holds either the poweron result or the last startup result.
int ServiceInterface::robotServiceRobotHandShake(bool isBlock) {
  PrivateData& pd = *pd_;
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    const auto manage = robot.getRobotManage();
    const auto state = robot.getRobotState();
    int ret = manage->poweron();
    for (int attempt = 0; attempt < kHandShakeTries; ++attempt) {
      if (ret == 0 && state->getRobotModeType() == RobotModeType::Idle) {
        if (!isBlock) {
          manage->startup();
          return 0;
        }
        say("power on success!");
        ret = manage->startup();
        if (ret == 0) {
          say("Robot start up success!");
          return 0;
        }
        say("Robot start up failed!");
      } else if (isBlock) {
        say("Robot power on failed!");
      }
      std::this_thread::sleep_for(pd.handshake_retry_interval_);
    }
    return ret;
  });
}

// These push switches never start a push. They only drop the callback when `enable` is false,
// which is the same as registering a null callback but with the slot actually cleared.
int ServiceInterface::robotServiceSetRealTimeJointStatusPush(bool enable) {
  return clearPair(*pd_, pd_->joint_status_cb_, enable);
}

int ServiceInterface::robotServiceSetRealTimeRoadPointPush(bool enable) {
  return clearPair(*pd_, pd_->road_point_cb_, enable);
}

int ServiceInterface::robotServiceSetRealTimeEndSpeedPush(bool enable) {
  return clearPair(*pd_, pd_->end_speed_cb_, enable);
}

int ServiceInterface::robotServiceRegisterRealTimeJointStatusCallback(RealTimeJointStatusCallback ptr, void* arg) {
  return registerPair(*pd_, pd_->joint_status_cb_, ptr, arg);
}

int ServiceInterface::robotServiceRegisterRealTimeRoadPointCallback(RealTimeRoadPointCallback ptr, void* arg) {
  return registerPair(*pd_, pd_->road_point_cb_, ptr, arg);
}

int ServiceInterface::robotServiceRegisterRealTimeEndSpeedCallback(RealTimeEndSpeedCallback ptr, void* arg) {
  return registerPair(*pd_, pd_->end_speed_cb_, ptr, arg);
}

int ServiceInterface::robotServiceRegisterRobotEventInfoCallback(RobotEventCallback ptr, void* arg) {
  return registerPair(*pd_, pd_->robot_event_cb_, ptr, arg);
}

int ServiceInterface::robotServiceRegisterMovepStepNumNotifyCallback(RealTimeMovepStepNumNotifyCallback ptr,
                                                                      void* arg) {
  return registerPair(*pd_, pd_->movep_step_num_cb_, ptr, arg);
}

// Unlike the other registrations, a null callback here is rejected with ErrCode_ParamError. The
// file and line arguments of the SDK log handler are dropped, and the level goes through
// legacyLevelOf.
int ServiceInterface::robotServiceRegisterLogPrintCallback(RobotLogPrintCallback ptr, void* arg) {
  if (ptr == nullptr) return ErrCode_ParamError;
  pd_->rpc_client_->setLogHandler([ptr, arg](int level, const char*, int, const std::string& message) {
    try {
      ptr(legacyLevelOf(level), message.c_str(), arg);
    } catch (...) {
      // a logging callback must not break the call that logged
    }
  });
  return ErrnoSucc;
}

std::string ServiceInterface::getVersion() { return kVersion; }

// The returned pointers share ownership of the clients, so a caller may keep using them after this
// object is destroyed.
std::shared_ptr<telm::orvo_sdk::RpcClient> ServiceInterface::getRpcClient() { return pd_->rpc_client_; }

std::shared_ptr<telm::orvo_sdk::RtdeClient> ServiceInterface::getRtdeClient() { return pd_->rtde_client_; }
