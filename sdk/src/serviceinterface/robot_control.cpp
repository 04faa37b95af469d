// ServiceInterface: power, brakes, start-up and shutdown, the tool, modes,
// the program's runtime state and the records kept in the object.

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "orvo/orvo_api.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::common_interface::RobotModeType;
using telm::common_interface::RuntimeState;
using telm::legacy::legacyRobotCall;
using Vec = std::vector<double>;

// Each LEGACY_FIXED entry in the included list becomes a method body that returns value and does
// nothing else.
#define LEGACY_FIXED(type, value, name, params) \
  type ServiceInterface::name params { return value; }
#include "serviceinterface_fixed.def"
#undef LEGACY_FIXED

namespace {

// Upper bound on mode reads while waiting. The longest wait is kModePolls times
// pd.mode_poll_interval_, plus the reads themselves.
constexpr int kModePolls = 10000;

// The line start-up prints for the final robot mode, and the service state it
// implies (nullptr / -1: none).
struct ModeLine {
  RobotModeType mode;
  const char* line;
  int state;
};
// Entries with state -1 print their line but leave the caller's result unchanged. A mode with no
// entry, such as PowerOffing, prints nothing.
constexpr ModeLine kModeLines[] = {
    {RobotModeType::NoController, "Robot mode is NoController", ROBOT_SETVICE_FAULT_NO_ROBOT},
    {RobotModeType::Disconnected, "Robot mode is disconnected", -1},
    {RobotModeType::ConfirmSafety, "Robot mode is ConfirmSafety", -1},
    {RobotModeType::Booting, "Robot mode is Booting", ROBOT_SERVICE_STARTING},
    {RobotModeType::PowerOff, "Robot mode is PowerOff", ROBOT_SERVICE_CLOSED},
    {RobotModeType::PowerOn, "Robot mode is PowerOn", -1},
    {RobotModeType::Idle, "Robot mode is Idle", ROBOT_SERVICE_READY},
    {RobotModeType::BrakeReleasing, "Robot mode is BrakeReleasing", -1},
    {RobotModeType::BackDrive, "Robot mode is BackDrive", -1},
    {RobotModeType::Running, "Robot mode is Running", ROBOT_SERVICE_WORKING},
    {RobotModeType::Maintaince, "Robot mode is Maintaince", -1},
    {RobotModeType::Error, "Robot mode is error", -1},
};

// Modes in which waiting for Running stops early, because start-up has already failed or ended.
bool endsStartUp(RobotModeType mode) {
  switch (mode) {
    case RobotModeType::PowerOff:
    case RobotModeType::NoController:
    case RobotModeType::Disconnected:
    case RobotModeType::Error:
    case RobotModeType::PowerOffing:
      return true;
    default:
      return false;
  }
}

// Truncation toward zero; narrower fields keep the low bits.
template <typename Field>
Field truncated(double v) {
  // Conversion goes through long long. For a uint16 field, 300.7 gives 300 and 70000.0 gives 70000
  // mod 65536 = 4464.
  return static_cast<Field>(static_cast<long long>(v));
}

// The number of joints every list answers (the shortest list).
std::size_t jointsAnswered(std::initializer_list<const Vec*> lists) {
  // Starts at SIZE_MAX so that the first list sets the minimum.
  std::size_t n = SIZE_MAX;
  for (const Vec* l : lists) n = std::min(n, l->size());
  return n;
}

void writeDecimal(char* field, std::size_t width, int number) {
  // snprintf writes at most width-1 digits and always terminates the field when width is non-zero.
  std::snprintf(field, width, "%d", number);
}

int sendToolDynamics(RobotInterface& robot, const ToolDynamicsParam& p) {
  const ToolInertia& i = p.toolInertia;
  // The inertia terms are passed in the order xx, xy, xz, yy, yz, zz.
  return robot.getRobotConfig()->setPayload(p.payload, {p.positionX, p.positionY, p.positionZ}, Vec(3, 0.0),
                                            {i.xx, i.xy, i.xz, i.yy, i.yz, i.zz});
}

void sendCollisionClass(RobotInterface& robot, int grade) { robot.getRobotConfig()->setCollisionLevel(grade); }

// The link to the controller failed, as opposed to the controller refusing the call.
bool linkLost(int sdk_code) {
  switch (sdk_code) {
    case telm::common_interface::EC_DISCONNECTED:
    case telm::common_interface::EC_NOT_LOGINED:
    case telm::common_interface::EC_INVAL_SOCKET:
    case telm::common_interface::EC_SEND_FAILED:
    case telm::common_interface::EC_RECV_TIMEOUT:
    case telm::common_interface::EC_RECV_ERROR:
      return true;
    default:
      return false;
  }
}

// A start-up step whose answer is not examined. A refusal is reported and start-up goes on; a
// lost link ends start-up there, so that a robot whose tool or collision setting never arrived
// is not powered on and started.
template <typename Call>
void startupStep(Call&& call) {
  // Only OrvoException is examined. Any other exception propagates and also ends start-up.
  try {
    call();
  } catch (const telm::common_interface::OrvoException& e) {
    if (linkLost(e.code())) throw;
    telm::legacy::reportSdkFailure(e);
  }
}

}  // namespace

// ---- Power, brakes, start-up, shutdown ----

int ServiceInterface::rootServiceRobotControl(RobotControlCommand cmd) {
  PrivateData& pd = *pd_;
  // Commands that only set local flags, or do nothing, return here without contacting the
  // controller. Any command not listed returns -1.
  switch (cmd) {
    case EnableReadPose:
    case DisableReadPose:
      pd.read_pose_ = cmd == EnableReadPose;
      return ErrnoSucc;
    case EnableStaticCollisionDetect:
    case DisableStaticCollisionDetect:
      pd.static_collision_detect_ = cmd == EnableStaticCollisionDetect;
      return ErrnoSucc;
    case OverspeedWarning:
    case OverspeedRecover:
    case OrpeOpen:
    case OrpeClose:
    case MountingPoseChanged:
    case MountingPoseUnChanged:
    case ClearSingularityOverSpeedAlarm:
    case ClearRobotCurrentAlarm:
    case ClearRobotShutdown:
      return ErrnoSucc;
    case RobotBrake:
      // A brake first runs the fast stop, then locks the brake through the call below.
      robotMoveFastStop();
      break;
    case RobotRelease:
    case DisableForceControl:
    case EnableForceControl:
    case EnterDragAndTeachMode:
    case ExitDragAndTeachMode:
    case RobotShutdown:
      break;
    default:
      return -1;
  }
  // The controller's answers are not passed on; only a failed link is.
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    switch (cmd) {
      case RobotRelease: robot.getRobotManage()->releaseRobotBrake(); break;
      case RobotBrake: robot.getRobotManage()->lockRobotBrake(); break;
      case DisableForceControl: robot.getForceControl()->fcDisable(); break;
      case EnableForceControl: robot.getForceControl()->fcEnable(); break;
      case EnterDragAndTeachMode: robot.getRobotManage()->freedrive(true); break;
      case ExitDragAndTeachMode: robot.getRobotManage()->freedrive(false); break;
      // Only RobotShutdown can reach this default, since the first switch lets through only the
      // commands handled here.
      default: robot.getRobotManage()->poweroff(); break;  // RobotShutdown
    }
  });
}

int ServiceInterface::robotServicePowerControl(bool value) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    return value ? robot.getRobotManage()->poweron() : robot.getRobotManage()->poweroff();
  });
}

int ServiceInterface::robotServiceReleaseBrake() {
  return legacyRobotCall(*pd_, [](RobotInterface& robot) { return robot.getRobotManage()->releaseRobotBrake(); });
}

int ServiceInterface::rootServiceRobotStartup(const ToolDynamicsParam& toolDynamicsParam, uint8 collisionClass,
                                              bool readPose, bool staticCollisionDetect, int boardBaxAcc,
                                              ROBOT_SERVICE_STATE& result, bool /*IsBolck: always waits*/) {
  PrivateData& pd = *pd_;
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    // The record is stored before sending, so the getter returns these values even if the
    // controller refused them.
    pd.tool_dynamics_param_ = toolDynamicsParam;
    startupStep([&] { sendToolDynamics(robot, toolDynamicsParam); });
    pd.collisionGrade_ = collisionClass;
    startupStep([&] { sendCollisionClass(robot, collisionClass); });
    startupStep([&] { robot.getRobotManage()->poweron(); });
    // A throw from startup() is not caught by startupStep.
    int ret = robot.getRobotManage()->startup() == 0 ? ErrnoSucc : ErrCode_Failed;
    if (ret == ErrnoSucc) {
      ret = ErrCode_Failed;
      auto state = robot.getRobotState();
      // Polls until Running succeeds, until a mode in endsStartUp fails early, or until kModePolls
      // reads run out. The last two leave ret as ErrCode_Failed.
      for (int poll = 0; poll < kModePolls; ++poll) {
        const RobotModeType mode = state->getRobotModeType();
        if (mode == RobotModeType::Running) {
          ret = ErrnoSucc;
          break;
        }
        if (endsStartUp(mode)) break;
        std::this_thread::sleep_for(pd.mode_poll_interval_);
      }
    }
    // These flags are stored and the move profile is initialised whether or not start-up
    // succeeded.
    pd.read_pose_ = readPose;
    pd.static_collision_detect_ = staticCollisionDetect;
    pd.board_bax_acc_ = boardBaxAcc;
    robotServiceInitGlobalMoveProfile();
    const RobotModeType mode = robot.getRobotState()->getRobotModeType();
    for (const ModeLine& m : kModeLines) {
      if (m.mode != mode) continue;
      std::printf("%s\n", m.line);
      std::fflush(stdout);
      // For example, if Idle is reached after the polls run out, this prints "Robot mode is Idle",
      // sets result to ROBOT_SERVICE_READY and still returns ErrCode_Failed.
      if (m.state >= 0) result = static_cast<ROBOT_SERVICE_STATE>(m.state);
    }
    return ret;
  });
}

int ServiceInterface::robotServiceRobotShutdown(bool IsBolck) {
  PrivateData& pd = *pd_;
  const int rc = legacyRobotCall(pd, [&](RobotInterface& robot) {
    // The running program is stopped before power is cut.
    pd.rpc_client_->getRuntimeMachine()->stop();
    robot.getRobotManage()->poweroff();
    // Non-blocking shutdown returns right after the power-off request. Blocking shutdown waits for
    // PowerOff for at most kModePolls reads, and the outcome does not change rc.
    if (!IsBolck) return;
    auto state = robot.getRobotState();
    for (int poll = 0; poll < kModePolls && state->getRobotModeType() != RobotModeType::PowerOff; ++poll) {
      std::this_thread::sleep_for(pd.mode_poll_interval_);
    }
  });
  return rc;
}

// ---- Tool ----

int ServiceInterface::robotServiceSetNoneToolDynamicsParam() {
  return legacyRobotCall(*pd_, [](RobotInterface& robot) {
    // Zero mass, a zero centre of mass and zero inertia.
    return robot.getRobotConfig()->setToolInertial(0.0, Vec(3, 0.0), Vec(6, 0.0));
  });
}

int ServiceInterface::robotServiceSetToolDynamicsParam(const ToolDynamicsParam& p) {
  pd_->tool_dynamics_param_ = p;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) { return sendToolDynamics(robot, p); });
}

int ServiceInterface::robotServiceGetToolDynamicsParam(ToolDynamicsParam& p) {
  // Returns the copy kept in this object; the controller is not read.
  p = pd_->tool_dynamics_param_;
  return ErrnoSucc;
}

int ServiceInterface::robotServiceSetNoneToolKinematicsParam() {
  return legacyRobotCall(*pd_, [](RobotInterface& robot) { return robot.getRobotConfig()->setTcpOffset(Vec(6, 0.0)); });
}

int ServiceInterface::robotServiceSetToolKinematicsParam(const ToolKinematicsParam& p) {
  PrivateData& pd = *pd_;
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    Rpy rpy{};
    // The quaternion is converted to roll, pitch and yaw, because setTcpOffset takes six values.
    quaternionToRPY(p.toolInEndOrientation, rpy);
    const Pos& at = p.toolInEndPosition;
    robot.getRobotConfig()->setTcpOffset({at.x, at.y, at.z, rpy.rx, rpy.ry, rpy.rz});
    pd.tool_kinematics_param_ = p;
    constexpr int kReads = 7;
    auto runtime = pd.rpc_client_->getRuntimeMachine();
    // Reads the execution status up to seven times, sleeping 5 ms between reads (six sleeps, about
    // 30 ms). It succeeds once the runtime reports setTcpOffset FINISHED, and otherwise returns
    // -1. The record was already stored in either case.
    for (int read = 1; read <= kReads; ++read) {
      const auto [command, state] = runtime->getExecutionStatus();
      if (command == "setTcpOffset" && state == "FINISHED") return static_cast<int>(ErrnoSucc);
      if (read < kReads) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  });
}

int ServiceInterface::robotServiceGetToolKinematicsParam(ToolKinematicsParam& p) {
  p = pd_->tool_kinematics_param_;
  return ErrnoSucc;
}

// ---- Modes, collision, speed ----

int ServiceInterface::robotServiceGetRobotWorkMode(RobotWorkMode& mode) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    mode = robot.getRobotManage()->isSimulationEnabled() ? RobotModeSimulator : RobotModeReal;
  });
}

int ServiceInterface::robotServiceSetRobotWorkMode(RobotWorkMode mode) {
  // Any other mode is ignored and reported as success.
  if (mode != RobotModeSimulator && mode != RobotModeReal) return ErrnoSucc;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) { robot.getRobotManage()->setSim(mode == RobotModeSimulator); });
}

int ServiceInterface::robotServiceGetRobotCollisionCurrentService(int& collisionGrade) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    // The kept grade is refreshed from the controller on each read.
    pd_->collisionGrade_ = robot.getRobotConfig()->getCollisionLevel();
    collisionGrade = pd_->collisionGrade_;
  });
}

int ServiceInterface::robotServiceSetRobotCollisionClass(int grade) {
  // Stored before sending, so a failed send still changes what is kept.
  pd_->collisionGrade_ = grade;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) { sendCollisionClass(robot, grade); });
}

int ServiceInterface::robotServiceCollisionRecover() {
  return legacyRobotCall(*pd_, [](RobotInterface& robot) { return robot.getRobotManage()->setUnlockProtectiveStop(); });
}

int ServiceInterface::robotServiceEnableRegulateSpeedMode(bool enbaleFlag) {
  // Disabling does nothing. Enabling sets the speed fraction to joint 0's current speed over its
  // configured maximum: 0.5 over 2.0 gives 0.25.
  if (!enbaleFlag) return ErrnoSucc;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const Vec speeds = robot.getRobotState()->getJointSpeeds();
    if (speeds.empty()) return static_cast<int>(ErrCode_ResolveResponseFailed);
    const double v = speeds[0];
    const double m = pd_->regulate_speed_mode_config_p.maxJointVelocity[0];
    // A non-positive maximum, or a speed above it, gives ErrCode_ParamError without changing the
    // fraction.
    if (m <= 0.0 || v > m) return static_cast<int>(ErrCode_ParamError);
    robot.getMotionControl()->setSpeedFraction(v / m);
    return static_cast<int>(ErrnoSucc);
  });
}

// ---- Program runtime ----

int ServiceInterface::robotServiceSetRobotOrpePause(uint8 /*data*/) {
  return legacyRobotCall(*pd_, [&](RobotInterface&) { return pd_->rpc_client_->getRuntimeMachine()->pause(); });
}

int ServiceInterface::robotServiceSetRobotOrpeStop(uint8 data) {
  // 0 starts the runtime program, 1 stops it, and any other value returns -1.
  if (data > 1) return -1;
  return legacyRobotCall(*pd_, [&](RobotInterface&) {
    auto runtime = pd_->rpc_client_->getRuntimeMachine();
    return data == 0 ? runtime->start() : runtime->stop();
  });
}

int ServiceInterface::robotServiceGetRobotCurrentState(orvo_robot_namespace::RobotState& state) {
  return legacyRobotCall(*pd_, [&](RobotInterface&) {
    // A runtime state not listed here leaves state unchanged.
    switch (pd_->rpc_client_->getRuntimeMachine()->getStatus()) {
      case RuntimeState::Running:
      case RuntimeState::Retracting:
      case RuntimeState::Pausing:
      case RuntimeState::Stepping:
        state = RobotRunning;
        break;
      case RuntimeState::Paused:
      case RuntimeState::Stopping:
        state = RobotPaused;
        break;
      case RuntimeState::Stopped:
      case RuntimeState::Aborting:
        state = RobotStopped;
        break;
      default:
        break;
    }
  });
}

// ---- State and information reads ----

int ServiceInterface::robotServiceGetMacCommunicationStatus(bool& value) {
  // Always true; nothing is checked.
  value = true;
  return ErrnoSucc;
}

int ServiceInterface::robotServiceGetIsRealRobotExist(bool& value) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    value = robot.getRobotState()->getRobotModeType() != RobotModeType::Disconnected;
  });
}

int ServiceInterface::robotServiceGetJoint6Rotate360EnableFlag(bool& value) {
  // True only when joint 6's kept range is exactly -180 to 180.
  value = pd_->min_motion_range[5] == -180.0 && pd_->max_motion_range[5] == 180.0;
  return ErrnoSucc;
}

int ServiceInterface::robotServiceGetRobotJointStatus(JointStatus* jointStatus, int size) {
  if (jointStatus == nullptr) return -1;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    auto s = robot.getRobotState();
    const Vec current = s->getJointCurrents(), speed = s->getJointSpeeds(), pos = s->getJointPositions(),
              voltage = s->getJointVoltages(), temp = s->getJointTemperatures(),
              tag_current = s->getJointTargetCurrents(), tag_speed = s->getJointTargetSpeeds(),
              tag_pos = s->getJointTargetPositions();
    // size may not exceed the shortest answered list. For example, if one list has five values,
    // size 6 gives ErrCode_ParamError and nothing is written.
    const std::size_t n = jointsAnswered({&current, &speed, &pos, &voltage, &temp, &tag_current, &tag_speed, &tag_pos});
    if (size < 0 || static_cast<std::size_t>(size) > n) return static_cast<int>(ErrCode_ParamError);
    for (int i = 0; i < size; ++i) {
      JointStatus& j = jointStatus[i];
      j.jointCurrentI = truncated<int>(current[i]);
      j.jointSpeedMoto = truncated<int>(speed[i]);
      j.jointPosJ = static_cast<float>(pos[i]);
      j.jointCurVol = static_cast<float>(voltage[i]);
      j.jointCurTemp = static_cast<float>(temp[i]);
      j.jointTagCurrentI = truncated<int>(tag_current[i]);
      j.jointTagSpeedMoto = static_cast<float>(tag_speed[i]);
      j.jointTagPosJ = static_cast<float>(tag_pos[i]);
    }
    return static_cast<int>(ErrnoSucc);
  });
}

int ServiceInterface::robotServiceGetRobotDiagnosisInfo(RobotDiagnosis& info) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    using telm::common_interface::SafetyModeType;
    auto s = robot.getRobotState();
    // Works on a copy so that fields not set here keep the caller's values. info is written only
    // after every read succeeds.
    RobotDiagnosis d = info;
    d.armPowerCurrent = static_cast<float>(s->getRobotCurrent());
    d.armPowerVoltage = static_cast<float>(s->getRobotVoltage());
    d.contorllerTemp = truncated<char>(s->getControlBoxTemperature());
    const SafetyModeType safety = s->getSafetyModeType();
    d.softEmergency = safety == SafetyModeType::RobotEmergencyStop;
    d.remoteEmergency = safety == SafetyModeType::SystemEmergencyStop;
    d.armPowerStatus = s->isPowerOn();
    const RobotModeType mode = s->getRobotModeType();
    // Reported as set only in BackDrive or Running.
    d.brakeStuats = mode == RobotModeType::BackDrive || mode == RobotModeType::Running;
    info = d;
  });
}

int ServiceInterface::robotServiceGetJointAngleInfo(JointParam& jointParam) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const Vec q = robot.getRobotState()->getJointPositions();
    if (q.size() < ARM_DOF) return static_cast<int>(ErrCode_ResolveResponseFailed);
    std::copy_n(q.begin(), ARM_DOF, jointParam.jointPos);
    return static_cast<int>(ErrnoSucc);
  });
}

int ServiceInterface::robotServiceGetCurrentWaypointInfo(wayPoint_S& wayPoint) {
  JointParam angles{};
  // Any failure while reading the angles is reported as ErrCode_RequestRelatedVariableError. The
  // way point is then computed from those angles by forward kinematics.
  if (robotServiceGetJointAngleInfo(angles) != ErrnoSucc) return ErrCode_RequestRelatedVariableError;
  return robotServiceRobotFk(angles.jointPos, ARM_DOF, wayPoint);
}

int ServiceInterface::robotServerGetToolForceSensorData(ForceSensorData& data) {
  return legacyRobotCall(*pd_, [&](RobotInterface&) { return robotServiceGetRealtimeForceData(data.data); });
}

// forceData must hold six doubles. This read checks the robot handle itself instead of going
// through legacyRobotCall.
int ServiceInterface::robotServiceGetRealtimeForceData(double* forceData) {
  const auto robot = pd_->robot();
  if (!robot) return ErrCode_SocketDisconnect;
  const Vec f = robot->getRobotState()->getTcpForceSensors();
  if (f.size() < 6) return ErrCode_ResolveResponseFailed;
  std::copy_n(f.begin(), 6, forceData);
  return ErrnoSucc;
}

int ServiceInterface::robotServiceGetJointPositionLimit(JointRangeOfMotion& range) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const Vec lo = robot.getRobotConfig()->getJointMinPositions();
    const Vec hi = robot.getRobotConfig()->getJointMaxPositions();
    if (lo.size() < ARM_DOF || hi.size() < ARM_DOF) return static_cast<int>(ErrCode_ResolveResponseFailed);
    for (int i = 0; i < ARM_DOF; ++i) range.rangeValues[i] = RangeOfMotion{lo[i], hi[i]};
    return static_cast<int>(ErrnoSucc);
  });
}

int ServiceInterface::robotServiceGetJointCommonData(JointCommonData* array, int size) {
  if (array == nullptr) return -1;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    if (size < 0) return static_cast<int>(ErrCode_ParamError);
    auto s = robot.getRobotState();
    auto c = robot.getRobotConfig();
    // Entries are filled in a copy, and the caller's array is written only after every index
    // succeeds. Otherwise it is left untouched. The readings are taken again for each index.
    std::vector<JointCommonData> filled(array, array + size);
    for (int i = 0; i < size; ++i) {
      const Vec current = s->getJointCurrents(), temp = s->getJointTemperatures();
      const auto servo = s->getJointServoMode();
      const Vec tag_current = s->getJointTargetCurrents(), tag_speed = s->getJointTargetSpeeds(),
                tag_pos = s->getJointTargetPositions(), max_speed = c->getJointMaxSpeeds(),
                max_acc = c->getJointMaxAccelerations(), min_pos = c->getJointMinPositions(),
                max_pos = c->getJointMaxPositions();
      const std::size_t n = std::min(servo.size(), jointsAnswered({&current, &temp, &tag_current, &tag_speed,
                                                                    &tag_pos, &max_speed, &max_acc, &min_pos, &max_pos}));
      // An index beyond the shortest answered list stops the loop with ErrCode_ParamError.
      if (static_cast<std::size_t>(i) >= n) return static_cast<int>(ErrCode_ParamError);
      JointCommonData& j = filled[i];
      j.JointCurVol = truncated<uint16>(current[i]);
      j.JointCurTemp = truncated<uint16>(temp[i]);
      j.JointWorkMode = static_cast<uint16>(static_cast<int>(servo[i]));
      j.JointTagCurrent = truncated<int>(tag_current[i]);
      j.JointTagSpeed = truncated<int>(tag_speed[i]);
      j.JointTagPos = truncated<int>(tag_pos[i]);
      j.JointMaxSpeed = truncated<uint16>(max_speed[i]);
      j.JointMaxAcc = truncated<uint16>(max_acc[i]);
      j.JointMINPos = truncated<int>(min_pos[i]);
      j.JointMAXPos = truncated<int>(max_pos[i]);
    }
    std::copy(filled.begin(), filled.end(), array);
    return static_cast<int>(ErrCodeInterfaceNotImpleted);
  });
}

int ServiceInterface::robotServiceGetRobotDevInfoService(RobotDevInfo& devInfo) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    auto s = robot.getRobotState();
    const std::vector<int> fw = s->getJointFirmwareVersions();
    const std::vector<int> hw = s->getJointHardwareVersions();
    const int tool_fw = s->getToolFirmwareVersion();
    const int tool_hw = s->getToolHardwareVersion();
    if (fw.size() < ARM_DOF || hw.size() < ARM_DOF) return static_cast<int>(ErrCode_ResolveResponseFailed);
    // The joint type is written as the text "0", and each version number as decimal text.
    devInfo.type = 0;
    writeDecimal(devInfo.joint_type, sizeof devInfo.joint_type, 0);
    for (int i = 0; i < ARM_DOF; ++i) {
      writeDecimal(devInfo.joint_ver[i].sw_version, sizeof devInfo.joint_ver[i].sw_version, fw[i]);
      writeDecimal(devInfo.joint_ver[i].hw_version, sizeof devInfo.joint_ver[i].hw_version, hw[i]);
    }
    // Entry 6 of joint_ver takes the tool's versions.
    writeDecimal(devInfo.joint_ver[6].sw_version, sizeof devInfo.joint_ver[6].sw_version, tool_fw);
    writeDecimal(devInfo.joint_ver[6].hw_version, sizeof devInfo.joint_ver[6].hw_version, tool_hw);
    return static_cast<int>(ErrnoSucc);
  });
}

int ServiceInterface::robotServiceGetServerVersionInfo(std::string& versionInfo) {
  // The control software's version code as decimal text, read straight from rpc_client_.
  versionInfo = std::to_string(pd_->rpc_client_->getSystemInfo()->getControlSoftwareVersionCode());
  return ErrnoSucc;
}

// ---- Records kept in this object ----

int ServiceInterface::robotServiceSetJointRangeOfMotion(const JointRangeOfMotion& range) {
  // Kept only in this object and not sent to the controller. Values are taken as given, with no
  // check that the minimum is at most the maximum.
  for (int i = 0; i < ARM_DOF; ++i) {
    pd_->min_motion_range[i] = range.rangeValues[i].minValue;
    pd_->max_motion_range[i] = range.rangeValues[i].maxValue;
  }
  return ErrnoSucc;
}

int ServiceInterface::robotServiceGetJointRangeOfMotion(JointRangeOfMotion& range) {
  for (int i = 0; i < ARM_DOF; ++i) range.rangeValues[i] = RangeOfMotion{pd_->min_motion_range[i], pd_->max_motion_range[i]};
  return ErrnoSucc;
}

// The setter stores a copy and returns set_result. Any extra arguments become leading getter
// parameters, which the getter ignores.
#define LEGACY_KEPT_RECORD(Type, field, setter, getter, set_result, ...) \
  int ServiceInterface::setter(const Type& param) {                       \
    pd_->field = param;                                                   \
    return set_result;                                                    \
  }                                                                       \
  int ServiceInterface::getter(__VA_ARGS__ Type& param) {                 \
    param = pd_->field;                                                   \
    return ErrnoSucc;                                                     \
  }
// The getter here becomes robotServiceGetRobotRecognitionParam(int, RobotRecongnitionParam&).
// RobotBaseParameters is stored but its setter returns ErrCodeInterfaceNotImpleted.
LEGACY_KEPT_RECORD(RobotRecongnitionParam, robot_recognition_param_, robotServiceSetRobotRecognitionParam,
                   robotServiceGetRobotRecognitionParam, ErrnoSucc, int /*type: not used*/, )
LEGACY_KEPT_RECORD(SeamTracking, seam_track_, robotServiceSetSeamTrackingParameters,
                   robotServiceGetSeamTrackingParameters, ErrnoSucc)
LEGACY_KEPT_RECORD(RobotBaseParameters, base_parameters_, robotServiceSetRobotBaseParameters,
                   robotServiceGetRobotBaseParameters, ErrCodeInterfaceNotImpleted)
LEGACY_KEPT_RECORD(RegulateSpeedModeParamConfig_t, regulate_speed_mode_config_p, robotServiceSetRegulateSpeedModeParam,
                   robotServiceGetRegulateSpeedModeParam, ErrnoSucc)
LEGACY_KEPT_RECORD(RobotJointsParameter, joint_parameter_, robotServiceSetRobotJointsParameter,
                   robotServiceGetRobotJointsParameter, ErrnoSucc)
#undef LEGACY_KEPT_RECORD
