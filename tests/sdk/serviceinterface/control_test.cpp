// Robot control, start-up, tool, modes, state reads and the methods with a
// fixed answer, against the simulated controller.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixed_args.h"
#include "legacy_fixture.h"

namespace legacy_test {
namespace {

using namespace orvo_robot_namespace;
using nlohmann::json;

// One row per entry of serviceinterface_fixed.def: the method name used in failure messages, a
// call that reaches the method through callWithDefaults, and the answer the test expects. The
// result is cast to int so that methods with different return types can be compared in one table.
struct FixedRow {
  const char* name;
  std::function<int(ServiceInterface&)> call;
  int value;
};
// The table is built once, on the first call, as a function-local static. Each LEGACY_FIXED entry
// expands to one brace-initialised row, and #name supplies both the label and the member pointer.
const std::vector<FixedRow>& fixedRows() {
  static const std::vector<FixedRow> rows = {
#define LEGACY_FIXED(type, value, name, params) \
  {#name, [](ServiceInterface& si) { return static_cast<int>(callWithDefaults(si, &ServiceInterface::name)); }, value},
#include "serviceinterface_fixed.def"
#undef LEGACY_FIXED
  };
  return rows;
}

// A default-constructed ServiceInterface, with no fixture and no login behind it, must still
// return every row's value.
TEST(LegacyFixedAnswers, AnswerAtOnceBeforeLogin) {
  ServiceInterface si;
  int not_provided = 0;
  for (const FixedRow& row : fixedRows()) {
    EXPECT_EQ(row.call(si), row.value) << row.name;
    // Adding the bool counts 1 for each row whose expected answer is 30000.
    not_provided += row.value == 30000;
  }
  // Both counts pin the table: 55 of the 65 rows expect 30000. Adding, dropping or changing a row
  // in the .def file fails here until these numbers are updated.
  EXPECT_EQ(not_provided, 55);
  EXPECT_EQ(fixedRows().size(), 65u);
}

class ControlTest : public LegacyFixture {};

// With the fixture logged in, the same calls must give the same answers and leave the simulated
// controller's request log empty.
TEST_F(ControlTest, FixedAnswersSendNothingWhenLoggedIn) {
  for (const FixedRow& row : fixedRows()) EXPECT_EQ(row.call(si_), row.value) << row.name;
  EXPECT_TRUE(controller_.requests().empty());
}

// Each case gives a command, the result it must return, and the one R1 method it must send exactly
// once. For example, EnterDragAndTeachMode and ExitDragAndTeachMode both send
// RobotManage.freedrive.
TEST_F(ControlTest, ControlCommandTable) {
  struct Case {
    int cmd;
    int result;
    const char* sends;  // R1 method, or nullptr
  };
  // The values 16 and -1 are cast into the command enum and must return -1 without sending
  // anything.
  const Case cases[] = {
      {RobotRelease, 0, "RobotManage.releaseRobotBrake"},   {RobotBrake, 0, "RobotManage.lockRobotBrake"},
      {OverspeedWarning, 0, nullptr},                        {OverspeedRecover, 0, nullptr},
      {DisableForceControl, 0, "ForceControl.fcDisable"},    {EnableForceControl, 0, "ForceControl.fcEnable"},
      {OrpeOpen, 0, nullptr},                                {OrpeClose, 0, nullptr},
      {EnableReadPose, 0, nullptr},                          {DisableReadPose, 0, nullptr},
      {MountingPoseChanged, 0, nullptr},                     {MountingPoseUnChanged, 0, nullptr},
      {EnableStaticCollisionDetect, 0, nullptr},             {DisableStaticCollisionDetect, 0, nullptr},
      {ClearSingularityOverSpeedAlarm, 0, nullptr},          {ClearRobotCurrentAlarm, 0, nullptr},
      {EnterDragAndTeachMode, 0, "RobotManage.freedrive"},   {ExitDragAndTeachMode, 0, "RobotManage.freedrive"},
      {RobotShutdown, 0, "RobotManage.poweroff"},            {ClearRobotShutdown, 0, nullptr},
      {16, -1, nullptr},                                     {-1, -1, nullptr},
  };
  for (const Case& c : cases) {
    // The log is cleared for each case, so the count and emptiness checks see only this command's
    // requests.
    controller_.clearRequests();
    EXPECT_EQ(si_.rootServiceRobotControl(static_cast<RobotControlCommand>(c.cmd)), c.result) << c.cmd;
    if (c.sends != nullptr) {
      EXPECT_EQ(count(std::string("R1.") + c.sends), 1u) << c.cmd;
    } else if (c.cmd != RobotBrake) {
      EXPECT_TRUE(controller_.requests().empty()) << c.cmd;
    }
  }
  // After the loop, the flags are read from the private data through pd(). The table ran
  // RobotRelease before RobotBrake, so the simulated brake ends locked.
  si_.rootServiceRobotControl(EnableReadPose);
  EXPECT_TRUE(pd().read_pose_);
  si_.rootServiceRobotControl(DisableStaticCollisionDetect);
  EXPECT_FALSE(pd().static_collision_detect_);
  EXPECT_FALSE(robot([](auto& r) { return r.settings.brake_released; }));
}

// Scripting two Idle replies makes start-up poll three times before it reads Running.
TEST_F(ControlTest, StartupReachesRunningAtTheThirdPoll) {
  controller_.setResult("R1.RobotState.getRobotModeType", json("Idle"), 2);
  ROBOT_SERVICE_STATE state = ROBOT_SERVICE_CLOSING;
  ToolDynamicsParam tool{};
  tool.payload = 1.5;
  testing::internal::CaptureStdout();
  // The collision level 7 and the payload 1.5 are sent to the controller, and 9 is stored as
  // board_bax_acc_. With both boolean flags false, read_pose_ ends cleared.
  EXPECT_EQ(si_.rootServiceRobotStartup(tool, 7, false, false, 9, state, false), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Robot mode is Running\n"), std::string::npos);
  EXPECT_EQ(state, ROBOT_SERVICE_WORKING);
  EXPECT_EQ(count("R1.RobotState.getRobotModeType"), 4u);  // three polls and the final read
  EXPECT_EQ(sent("RobotConfig.setCollisionLevel").at(0)["level"], 7);
  EXPECT_EQ(sent("RobotConfig.setPayload").at(0)["m"], 1.5);
  EXPECT_FALSE(pd().read_pose_);
  EXPECT_EQ(pd().board_bax_acc_, 9);
}

// With a zero poll interval and Idle returned for every read, start-up runs through all its polls.
// The 10001 mode reads are the polls plus the final read. The state ends READY rather than
// WORKING.
TEST_F(ControlTest, StartupThatStaysIdleFailsAfterAllPolls) {
  pd().mode_poll_interval_ = std::chrono::microseconds(0);
  controller_.setResult("R1.RobotState.getRobotModeType", json("Idle"));
  ROBOT_SERVICE_STATE state = ROBOT_SERVICE_CLOSING;
  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.rootServiceRobotStartup(ToolDynamicsParam{}, 6, true, true, 1, state, true), 10001);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Robot mode is Idle\n"), std::string::npos);
  EXPECT_EQ(state, ROBOT_SERVICE_READY);
  EXPECT_EQ(count("R1.RobotState.getRobotModeType"), 10001u);
}

// A startup reply of 1 skips polling, so only the final mode read is made. Even so, the value 4 is
// stored, and read_pose_ is reset from the true set here, as is static_collision_detect_.
TEST_F(ControlTest, RefusedStartupDoesNotPollButStoresTheFlags) {
  controller_.setResult("R1.RobotManage.startup", json(1));
  pd().read_pose_ = true;
  ROBOT_SERVICE_STATE state = ROBOT_SERVICE_CLOSING;
  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.rootServiceRobotStartup(ToolDynamicsParam{}, 6, false, false, 4, state, true), 10001);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(count("R1.RobotState.getRobotModeType"), 1u);  // the final read only
  EXPECT_FALSE(pd().read_pose_);
  EXPECT_FALSE(pd().static_collision_detect_);
  EXPECT_EQ(pd().board_bax_acc_, 4);
}

// A step whose reply is lost ends start-up there with the link's code; a refused step does not.
TEST_F(ControlTest, StartupEndsAtTheStepThatLosesTheLink) {
  // The steps are listed in the order start-up sends them. The count check below relies on this
  // order, because a lost reply stops every later step.
  const std::vector<std::string> steps = {"RobotConfig.setPayload", "RobotConfig.setCollisionLevel",
                                          "RobotManage.poweron", "RobotManage.startup"};
  struct Case {
    std::size_t step;  // index in `steps`
    bool lost;         // the reply never comes; else the controller answers an error
    int result;
  };
  const Case cases[] = {{0, true, ErrCode_RequestTimeout},
                        {1, true, ErrCode_RequestTimeout},
                        {2, true, ErrCode_RequestTimeout},
                        {0, false, ErrnoSucc},
                        {2, false, ErrnoSucc}};
  // This is the timeout that the lost-reply cases run into.
  pd().rpc_client_->setRequestTimeout(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(steps[c.step] + (c.lost ? " lost" : " refused"));
    // Both the scripts and the request log are reset, so one case's fault or counts do not carry
    // into the next.
    controller_.clearScripts();
    controller_.clearRequests();
    const std::string method = "R1." + steps[c.step];
    if (c.lost)
      controller_.setFault(method, telm::sim::ReplyFault::NoReply, 1);
    else
      controller_.setError(method, -32000, "refused", std::nullopt, 1);
    ROBOT_SERVICE_STATE state = ROBOT_SERVICE_CLOSING;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int result = si_.rootServiceRobotStartup(ToolDynamicsParam{}, 6, false, false, 4, state, true);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    // Lost and refused steps alike write exactly one line to stderr.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (std::size_t i = 0; i < steps.size(); ++i)
      EXPECT_EQ(count("R1." + steps[i]), c.lost && i > c.step ? 0u : 1u) << steps[i];
    // A lost reply also skips every mode poll, prints nothing to stdout and leaves the state as
    // the caller passed it.
    if (c.lost) {
      EXPECT_EQ(count("R1.RobotState.getRobotModeType"), 0u);
      EXPECT_EQ(out, "");
      EXPECT_EQ(state, ROBOT_SERVICE_CLOSING);
    }
  }
}

// Shutdown stops the runtime and powers off, and reads no robot mode.
TEST_F(ControlTest, ShutdownStopsAndPowersOff) {
  EXPECT_EQ(si_.robotServiceRobotShutdown(false), 0);
  EXPECT_EQ(count("RuntimeMachine.stop"), 1u);
  EXPECT_EQ(count("R1.RobotManage.poweroff"), 1u);
  EXPECT_EQ(count("R1.RobotState.getRobotModeType"), 0u);
}

// The first call succeeds and moves the simulated TCP offset to z = 0.2. The execution status is
// then scripted as still running setTcpOffset, so the second call gives up with -1 after 7 status
// queries. The stored parameter nevertheless keeps the new z of 0.3.
TEST_F(ControlTest, ToolKinematicsWaitsForTheExecutionStatus) {
  ToolKinematicsParam tool{};
  tool.toolInEndPosition = Pos{0.0, 0.0, 0.2};
  tool.toolInEndOrientation = Ori{1.0, 0.0, 0.0, 0.0};
  EXPECT_EQ(si_.robotServiceSetToolKinematicsParam(tool), 0);
  EXPECT_DOUBLE_EQ(robot([](auto& r) { return r.tcp_offset[2]; }), 0.2);

  controller_.setResult("RuntimeMachine.getExecutionStatus", json::array({"setTcpOffset", "RUNNING"}));
  controller_.clearRequests();
  tool.toolInEndPosition.z = 0.3;
  EXPECT_EQ(si_.robotServiceSetToolKinematicsParam(tool), -1);
  EXPECT_EQ(count("RuntimeMachine.getExecutionStatus"), 7u);
  ToolKinematicsParam stored{};
  si_.robotServiceGetToolKinematicsParam(stored);
  EXPECT_DOUBLE_EQ(stored.toolInEndPosition.z, 0.3);
}

// The actual speed 0.5 divided by the stored maximum 1.0 gives the speed fraction 0.5.
TEST_F(ControlTest, SpeedRegulationDividesByTheStoredMaximum) {
  robot([](auto& r) { r.joint_readings.actual_speeds[0] = 0.5; });
  RegulateSpeedModeParamConfig_t config{};
  config.maxJointVelocity[0] = 1.0;
  si_.robotServiceSetRegulateSpeedModeParam(config);
  EXPECT_EQ(si_.robotServiceEnableRegulateSpeedMode(true), 0);
  EXPECT_DOUBLE_EQ(robot([](auto& r) { return r.settings.speed_fraction; }), 0.5);

  // The maxima 0.4 (a ratio of 1.25), 0 and -1 are each refused with 10002, and no
  // setSpeedFraction is sent.
  for (double maximum : {0.4, 0.0, -1.0}) {
    config.maxJointVelocity[0] = maximum;
    si_.robotServiceSetRegulateSpeedModeParam(config);
    controller_.clearRequests();
    EXPECT_EQ(si_.robotServiceEnableRegulateSpeedMode(true), 10002) << maximum;
    EXPECT_EQ(count("R1.MotionControl.setSpeedFraction"), 0u);
  }
  // Disabling still succeeds after the refused attempts.
  EXPECT_EQ(si_.robotServiceEnableRegulateSpeedMode(false), 0);
}

// The 0x5a fill marks memory the call did not write. With size 3, entries 0 to 2 are filled, the
// current 1.9 is truncated to 1, and entry 3 keeps the fill pattern. The unary + passes each
// member by value into EXPECT_EQ.
TEST_F(ControlTest, JointStatusTruncatesAndKeepsToTheSize) {
  robot([](auto& r) { r.joint_readings.actual_currents = Vec(6, 1.9); });
  JointStatus status[6];
  std::memset(status, 0x5a, sizeof status);
  EXPECT_EQ(si_.robotServiceGetRobotJointStatus(status, 3), 0);
  EXPECT_EQ(+status[0].jointCurrentI, 1);
  EXPECT_FLOAT_EQ(+status[2].jointCurVol, 48.0F);
  EXPECT_EQ(+status[3].jointCurrentI, 0x5a5a5a5a);

  std::memset(status, 0x5a, sizeof status);
  // Sizes 7 and -1 are refused before anything is written, and a null array gives -1.
  for (int size : {7, -1}) EXPECT_EQ(si_.robotServiceGetRobotJointStatus(status, size), 10002) << size;
  EXPECT_EQ(+status[0].jointCurrentI, 0x5a5a5a5a);
  EXPECT_EQ(si_.robotServiceGetRobotJointStatus(nullptr, 6), -1);
}

// In the simulator's default mode, brake and arm power both read true. robotEndSpeed keeps the 42
// set here, so the call does not write it. Switching the mode to Idle turns the brake status
// false.
TEST_F(ControlTest, DiagnosisFollowsTheRobotMode) {
  RobotDiagnosis d{};
  d.robotEndSpeed = 42.0F;
  EXPECT_EQ(si_.robotServiceGetRobotDiagnosisInfo(d), 0);
  EXPECT_TRUE(d.brakeStuats);
  EXPECT_TRUE(d.armPowerStatus);
  EXPECT_FLOAT_EQ(+d.robotEndSpeed, 42.0F);
  robot([](auto& r) { r.robot_mode = "Idle"; });
  EXPECT_EQ(si_.robotServiceGetRobotDiagnosisInfo(d), 0);
  EXPECT_FALSE(d.brakeStuats);
}

// Target positions of 1.57 truncate to 1, and the servo mode "Unknown" becomes 65535. JointSEVLock
// keeps the 77 set here, and JointMaxSpeed is filled with 3. The call returns 30000 even though it
// filled the array.
TEST_F(ControlTest, JointCommonDataFillsAndAnswersNotProvided) {
  controller_.setResult("R1.RobotState.getJointTargetPositions", json(Vec(6, 1.57)));
  controller_.setResult("R1.RobotState.getJointServoMode", json(std::vector<std::string>(6, "Unknown")));
  JointCommonData data[6]{};
  data[0].JointSEVLock = 77;
  EXPECT_EQ(si_.robotServiceGetJointCommonData(data, 6), 30000);
  EXPECT_EQ(+data[0].JointTagPos, 1);
  EXPECT_EQ(+data[5].JointWorkMode, 65535);
  EXPECT_EQ(+data[0].JointSEVLock, 77);
  EXPECT_EQ(+data[0].JointMaxSpeed, 3);

  // A size of 7 is refused with 10002 before any element is written.
  JointCommonData untouched[7]{};
  EXPECT_EQ(si_.robotServiceGetJointCommonData(untouched, 7), 10002);
  EXPECT_EQ(+untouched[0].JointTagPos, 0);
  EXPECT_EQ(si_.robotServiceGetJointCommonData(nullptr, 6), -1);
}

// Entries 0 to 5 take the joint firmware versions, and entry 6 takes the tool version, each as
// decimal text. joint_type becomes "0", and desc is not written.
TEST_F(ControlTest, DeviceInformationAsDecimalTexts) {
  controller_.setResult("R1.RobotState.getJointFirmwareVersions", json(std::vector<int>(6, 30802)));
  controller_.setResult("R1.RobotState.getToolFirmwareVersion", json(123456789));
  RobotDevInfo info{};
  std::strcpy(info.desc, "kept");
  EXPECT_EQ(si_.robotServiceGetRobotDevInfoService(info), 0);
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(info.joint_ver[i].sw_version, "30802") << i;
  EXPECT_STREQ(info.joint_ver[6].sw_version, "123456789");
  EXPECT_STREQ(info.joint_type, "0");
  EXPECT_STREQ(info.desc, "kept");
}

// The version code comes back as its own decimal digits.
TEST_F(ControlTest, VersionText) {
  controller_.setResult("SystemInfo.getControlSoftwareVersionCode", json(2001003));
  std::string version;
  EXPECT_EQ(si_.robotServiceGetServerVersionInfo(version), 0);
  EXPECT_EQ(version, "2001003");
}

// Each runtime status is scripted for one reply. The state starts as RobotResumed, which no case
// expects, so a call that writes nothing fails.
TEST_F(ControlTest, RuntimeStateMapping) {
  const std::pair<const char*, RobotState> cases[] = {
      {"Running", RobotRunning}, {"Stepping", RobotRunning}, {"Paused", RobotPaused},
      {"Stopping", RobotPaused}, {"Stopped", RobotStopped},  {"Aborting", RobotStopped}};
  for (const auto& [runtime, expected] : cases) {
    controller_.setResult("RuntimeMachine.getStatus", json(runtime), 1);
    RobotState state = RobotResumed;
    EXPECT_EQ(si_.robotServiceGetRobotCurrentState(state), 0);
    EXPECT_EQ(state, expected) << runtime;
  }
  // An argument of 2 is refused with -1. An argument of 0 succeeds and sends RuntimeMachine.start
  // once.
  EXPECT_EQ(si_.robotServiceSetRobotOrpeStop(2), -1);
  EXPECT_EQ(si_.robotServiceSetRobotOrpeStop(0), 0);
  EXPECT_EQ(count("RuntimeMachine.start"), 1u);
}

// Only Disconnected counts as no real robot. value starts opposite to the expected answer, so the
// call must write it.
TEST_F(ControlTest, RealRobotExistsUnlessDisconnected) {
  const std::pair<const char*, bool> cases[] = {{"Disconnected", false}, {"NoController", true}, {"Idle", true}};
  for (const auto& [mode, exists] : cases) {
    robot([m = mode](auto& r) { r.robot_mode = m; });
    bool value = !exists;
    EXPECT_EQ(si_.robotServiceGetIsRealRobotExist(value), 0);
    EXPECT_EQ(value, exists) << mode;
  }
}

// Work mode and collision class both read back what was set.
TEST_F(ControlTest, ModesAndCollisionLevel) {
  EXPECT_EQ(si_.robotServiceSetRobotWorkMode(RobotModeSimulator), 0);
  RobotWorkMode mode = RobotModeReal;
  EXPECT_EQ(si_.robotServiceGetRobotWorkMode(mode), 0);
  EXPECT_EQ(mode, RobotModeSimulator);
  EXPECT_EQ(si_.robotServiceSetRobotCollisionClass(8), 0);
  int grade = 0;
  EXPECT_EQ(si_.robotServiceGetRobotCollisionCurrentService(grade), 0);
  EXPECT_EQ(grade, 8);
}

// Replies that are too short, two force values or one joint position, give 10010 and leave the
// outputs as they were. With the same one-value joint reply, the current way point gives 10006.
TEST_F(ControlTest, ShortAnswersLeaveTheOutputsUntouched) {
  controller_.setResult("R1.RobotState.getTcpForceSensors", json(Vec{1.0, 2.0}));
  controller_.setResult("R1.RobotState.getJointPositions", json(Vec{1.0}));
  ForceSensorData force{};
  force.data[0] = 9.0;
  EXPECT_EQ(si_.robotServerGetToolForceSensorData(force), 10010);
  EXPECT_EQ(si_.robotServiceGetRealtimeForceData(force.data), 10010);
  EXPECT_EQ(force.data[0], 9.0);
  JointParam joints{};
  joints.jointPos[0] = 9.0;
  EXPECT_EQ(si_.robotServiceGetJointAngleInfo(joints), 10010);
  EXPECT_EQ(joints.jointPos[0], 9.0);
  wayPoint_S w{};
  EXPECT_EQ(si_.robotServiceGetCurrentWaypointInfo(w), 10006);
}

// The joint-6 flag turns true once joint 5's range is set to -180 to 180. The base parameters are
// stored and read back, even though setting them returns 30000, and neither call sends a request.
TEST_F(ControlTest, KeptRecords) {
  bool flag = true;
  EXPECT_EQ(si_.robotServiceGetJoint6Rotate360EnableFlag(flag), 0);
  EXPECT_FALSE(flag);
  JointRangeOfMotion range{};
  range.rangeValues[5] = RangeOfMotion{-180.0, 180.0};
  EXPECT_EQ(si_.robotServiceSetJointRangeOfMotion(range), 0);
  EXPECT_EQ(si_.robotServiceGetJoint6Rotate360EnableFlag(flag), 0);
  EXPECT_TRUE(flag);

  RobotBaseParameters base{};
  base.info.robot_type = 12;
  EXPECT_EQ(si_.robotServiceSetRobotBaseParameters(base), 30000);
  RobotBaseParameters back{};
  EXPECT_EQ(si_.robotServiceGetRobotBaseParameters(back), 0);
  EXPECT_EQ(back.info.robot_type, 12);
  EXPECT_TRUE(controller_.requests().empty());
}

}  // namespace
}  // namespace legacy_test
