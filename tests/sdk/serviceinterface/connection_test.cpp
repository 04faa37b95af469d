// ServiceInterface against the simulated controller: login forms, pushes,
// the log adapter, the handshake and the call convention.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "orvo/rpc.h"
#include "orvo_sdk/rtde.h"
#include "serviceinterface.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/robot_messages.h"
#include "sim_controller/sim_controller.h"

using namespace std::chrono_literals;
using namespace orvo_robot_namespace;
using nlohmann::json;
using telm::sim::RealtimeServer;
using telm::sim::SimController;

// Gives the tests access to a ServiceInterface's private pd_. They use it to shorten handshake
// retry intervals and to read move_error_.
class ServiceInterfaceInspector {
 public:
  static ServiceInterface::PrivateData& pd(ServiceInterface& si) { return *si.pd_; }
};

namespace {

// The same credentials serve every login. Several tests check that the password never shows up in
// output or log lines.
constexpr char kUser[] = "orvo";
constexpr char kPassword[] = "739048";

// Polls the condition through RealtimeServer::waitUntil. It returns true once the condition holds,
// or false when the timeout runs out (five seconds by default).
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
  return RealtimeServer::waitUntil(condition, timeout);
}

// What the pushes delivered, shared with the receive thread.
struct Received {
  // Guards every field below, because the callbacks run on the client's receive thread while the
  // test thread reads.
  std::mutex mutex;
  std::vector<JointStatus> joints;  // the latest array
  // Counts every joint callback, including the ones that throw, since the count is raised before
  // the throw.
  int joint_calls = 0;
  int joint_count = 0;
  std::vector<wayPoint_S> points;
  std::vector<int> steps;
  std::vector<RobotEventInfo> events;
  // Holds the last arg pointer passed to onJoints, so a test can check that the registered pointer
  // comes back unchanged.
  void* arg_seen = nullptr;
  // When set, onJoints throws after it has recorded the packet. This shows that a throwing user
  // callback does not stop the pushes.
  bool throw_from_joint = false;

  // These locked snapshots let the test thread poll inside waitFor without racing the receive
  // thread.
  int jointCalls() {
    std::lock_guard<std::mutex> lock(mutex);
    return joint_calls;
  }
  std::size_t pointCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return points.size();
  }
  std::vector<RobotEventInfo> eventsCopy() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
};

// Copies the whole joint array and updates the counters under the lock, before the optional throw.
// A failing call is therefore still recorded.
void onJoints(const JointStatus* status, int count, void* arg) {
  auto* r = static_cast<Received*>(arg);
  std::lock_guard<std::mutex> lock(r->mutex);
  r->joints.assign(status, status + count);
  r->joint_count = count;
  ++r->joint_calls;
  r->arg_seen = arg;
  if (r->throw_from_joint) throw std::runtime_error("user callback fails");
}

void onPoint(const wayPoint_S* point, void* arg) {
  auto* r = static_cast<Received*>(arg);
  std::lock_guard<std::mutex> lock(r->mutex);
  r->points.push_back(*point);
}

void onStep(int step, void* arg) {
  auto* r = static_cast<Received*>(arg);
  std::lock_guard<std::mutex> lock(r->mutex);
  r->steps.push_back(step);
}

void onEvent(const RobotEventInfo* event, void* arg) {
  auto* r = static_cast<Received*>(arg);
  std::lock_guard<std::mutex> lock(r->mutex);
  r->events.push_back(*event);
}

struct LogLines {
  std::mutex mutex;
  std::vector<std::pair<LOG_LEVEL, std::string>> lines;
};

// The log adapter stores each line with its level so a test can check both.
void onLog(LOG_LEVEL level, const char* text, void* arg) {
  auto* log = static_cast<LogLines*>(arg);
  std::lock_guard<std::mutex> lock(log->mutex);
  log->lines.emplace_back(level, text);
}

// SetUp starts the simulated controller on a free base port. si_ is declared last, so it is
// destroyed first, before received_ and log_, which its registered callbacks point into.
class LegacyConnection : public ::testing::Test {
 protected:
  void SetUp() override { base_ = controller_.startOnFreeBase(); }

  int login() { return si_.robotServiceLogin("127.0.0.1", base_, kUser, kPassword); }

  // Registers all four push callbacks, each with &received_ as its argument.
  void registerAll() {
    si_.robotServiceRegisterRealTimeJointStatusCallback(onJoints, &received_);
    si_.robotServiceRegisterRealTimeRoadPointCallback(onPoint, &received_);
    si_.robotServiceRegisterMovepStepNumNotifyCallback(onStep, &received_);
    si_.robotServiceRegisterRobotEventInfoCallback(onEvent, &received_);
  }

  // The message topic's subscription reached the controller.
  bool topicsAnnounced(std::size_t count = 2) {
    // Waits until at least count topic announcements have reached the realtime server; one login
    // announces two.
    return waitFor([&] { return controller_.realtime().announcements().size() >= count; });
  }

  // Picks out the joint topic as the one recipe with nine segments, matching the nine joint
  // segments announced at login. It returns -1 if no recipe has nine.
  int jointChannel() {
    for (const auto& [channel, recipe] : si_.getRtdeClient()->getRegisteredOutputRecipe()) {
      if (recipe.segments.size() == 9) return channel;
    }
    return -1;
  }

  SimController controller_;
  int base_ = 0;
  Received received_;
  LogLines log_;
  ServiceInterface si_;
};

// After one login, the joint topic must be announced first with its nine segments at 50 Hz. The
// message topic follows with one segment at 200 Hz, on a channel different from the joint topic's.
// Logout must then clear the connect status.
TEST_F(LegacyConnection, LoginSetsUpBothTopicsOnTheirOwnChannels) {
  ASSERT_EQ(login(), 0);
  bool connected = false;
  si_.robotServiceGetConnectStatus(connected);
  EXPECT_TRUE(connected);
  ASSERT_TRUE(topicsAnnounced());
  const auto announced = controller_.realtime().announcements();
  const json joint_segments = {"R1_actual_q",        "R1_actual_current", "R1_target_q",
                               "R1_target_qd",       "R1_joint_temperatures",
                               "R1_actual_TCP_pose", "R1_actual_qd",      "R1_actual_joint_voltage",
                               "R1_target_current"};
  EXPECT_EQ(announced[0].at("segments"), joint_segments);
  EXPECT_EQ(announced[0].at("frequency"), 50.0);
  EXPECT_EQ(announced[1].at("segments"), json::array({"R1_message"}));
  EXPECT_EQ(announced[1].at("frequency"), 200.0);
  EXPECT_NE(announced[0].at("chanel"), announced[1].at("chanel"));
  EXPECT_EQ(si_.getVersion(), "0.25.0");
  EXPECT_EQ(si_.robotServiceLogout(), 0);
  si_.robotServiceGetConnectStatus(connected);
  EXPECT_FALSE(connected);
}

// Both output streams are captured so the test can check that the wrong password never appears,
// while the login still fails and the status stays disconnected.
TEST_F(LegacyConnection, WrongCredentialsFailWithoutShowingThePassword) {
  controller_.refuseLogin(true);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int result = si_.robotServiceLogin("127.0.0.1", base_, kUser, "secret-word-42");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(result, 0);
  bool connected = true;
  si_.robotServiceGetConnectStatus(connected);
  EXPECT_FALSE(connected);
  EXPECT_EQ(out.find("secret-word-42"), std::string::npos);
  EXPECT_EQ(err.find("secret-word-42"), std::string::npos);
}

// Only the realtime server runs, and nothing listens for RPC. Login returns
// ErrCode_ConnectSocketFailed, yet both topics are still announced, so the realtime step is not
// skipped. The handshake afterwards fails with ErrCode_SocketDisconnect.
TEST(LegacyLogin, RpcRefusedWithRealtimeWorkingGives10003AndBothTopics) {
  SimController controller;
  const int base = SimController::findFreeBasePort();
  controller.realtime().startTcp(base + SimController::kRealtimePortOffset);
  ServiceInterface si;
  EXPECT_EQ(si.robotServiceLogin("127.0.0.1", base, kUser, kPassword), ErrCode_ConnectSocketFailed);
  EXPECT_TRUE(waitFor([&] { return controller.realtime().announcements().size() == 2; }));
  // Methods that need the robot answer without a call.
  EXPECT_EQ(si.robotServiceRobotHandShake(true), ErrCode_SocketDisconnect);
}

// The reverse case: RPC is reachable but realtime is not. Login returns -1 and prints the topic
// failure line on standard output.
TEST(LegacyLogin, RealtimeUnreachableGivesMinusOne) {
  SimController controller;
  const int base = SimController::findFreeBasePort();
  controller.startRpcTcp(base + SimController::kRpcPortOffset);
  ServiceInterface si;
  testing::internal::CaptureStdout();
  const int result = si.robotServiceLogin("127.0.0.1", base, kUser, kPassword);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, -1);
  EXPECT_NE(out.find("Set message topic fail!\n"), std::string::npos);
}

// An empty list of robot names fails the RPC step. After that, the handshake answers without
// sending a single request, since the request log stays empty after clearRequests.
TEST_F(LegacyConnection, ControllerWithoutRobotNameFailsTheRpcStep) {
  controller_.setResult("getRobotNames", json::array());
  EXPECT_EQ(login(), ErrCode_ConnectSocketFailed);
  controller_.clearRequests();
  EXPECT_EQ(si_.robotServiceRobotHandShake(false), ErrCode_SocketDisconnect);
  EXPECT_TRUE(controller_.requests().empty());
}

// A null host, a null password, port 65530 and port -1 are all refused with ErrCode_ParamError.
TEST(LegacyLogin, BadArgumentsAreRefused) {
  ServiceInterface si;
  EXPECT_EQ(si.robotServiceLogin(nullptr, 30000, kUser, kPassword), ErrCode_ParamError);
  EXPECT_EQ(si.robotServiceLogin("127.0.0.1", 30000, kUser, nullptr), ErrCode_ParamError);
  EXPECT_EQ(si.robotServiceLogin("127.0.0.1", 65530, kUser, kPassword), ErrCode_ParamError);
  EXPECT_EQ(si.robotServiceLogin("127.0.0.1", -1, kUser, kPassword), ErrCode_ParamError);
}

TEST_F(LegacyConnection, JointPushConvertsUnits) {
  controller_.model().with([](telm::sim::ModelState& s) {
    auto& joints = s.robots[0].joint_readings;
    joints.actual_currents = {1.2345, -0.0019, 0, 0, 0, 1e12};
    joints.actual_speeds = {-0.5, 0.1, 0, 0, 0, 0};
    joints.target_speeds = {1.0, 0, 0, 0, 0, 0};
    joints.target_currents = {0.5, 0, 0, 0, 0, -1e12};
    joints.voltages = {47.5, 48, 48, 48, 48, 48};
    joints.temperatures = {31.25, 30, 30, 30, 30, 30};
  });
  registerAll();
  ASSERT_EQ(login(), 0);
  ASSERT_TRUE(waitFor([&] { return received_.pointCount() >= 1; }));
  std::lock_guard<std::mutex> lock(received_.mutex);
  ASSERT_EQ(received_.joint_count, 6);
  EXPECT_EQ(received_.arg_seen, &received_);
  const JointStatus& j1 = received_.joints[0];
  // Unary plus hands each field over as a plain value, so the assertion macros, which take
  // references, never bind to the struct member itself.
  EXPECT_EQ(+j1.jointCurrentI, 1234);
  EXPECT_EQ(+received_.joints[1].jointCurrentI, -1);   // truncated toward zero
  EXPECT_EQ(+received_.joints[5].jointCurrentI, INT_MAX);  // saturates
  EXPECT_EQ(+received_.joints[5].jointTagCurrentI, INT_MIN);
  EXPECT_EQ(+j1.jointSpeedMoto, -28);
  EXPECT_EQ(+received_.joints[1].jointSpeedMoto, 5);
  EXPECT_FLOAT_EQ(+j1.jointTagSpeedMoto, static_cast<float>(180.0 / 3.141592653589793));
  EXPECT_EQ(+j1.jointTagCurrentI, 500);
  EXPECT_FLOAT_EQ(+j1.jointCurVol, 47.5F);
  EXPECT_FLOAT_EQ(+j1.jointCurTemp, 31.25F);
  EXPECT_EQ(+j1.jointErrorNum, 0);

  // The way point carries the joints and the TCP pose with its angles as a quaternion.
  const auto joints = controller_.model().with([](telm::sim::ModelState& s) { return s.robots[0].joints; });
  // With zero offsets, forward kinematics gives the TCP pose the way point should carry. The
  // pose's last three values are roll, pitch and yaw, and RPYToQuaternion turns them into the
  // expected orientation.
  const auto pose = telm::sim::arm::forward(joints, std::vector<double>(6, 0.0));
  const wayPoint_S& point = received_.points.back();
  EXPECT_FLOAT_EQ(+received_.joints[2].jointPosJ, static_cast<float>(joints[2]));
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(point.jointpos[i], joints[i]);
  EXPECT_NEAR(point.cartPos.position.x, pose[0], 1e-12);
  EXPECT_NEAR(point.cartPos.position.z, pose[2], 1e-12);
  Ori expected{};
  ServiceInterface::RPYToQuaternion(Rpy{pose[3], pose[4], pose[5]}, expected);
  EXPECT_NEAR(point.orientation.w, expected.w, 1e-12);
  EXPECT_NEAR(point.orientation.z, expected.z, 1e-12);
  // The first movep step number delivered is 0.
  ASSERT_FALSE(received_.steps.empty());
  EXPECT_EQ(received_.steps.front(), 0);
}

// Switching the joint push off stops only the joint callback, while way points keep arriving and
// serve as the clock. After that, registering a null callback and switching the push back on both
// leave joint calls at zero. Only registering onJoints again brings them back.
TEST_F(LegacyConnection, PushSwitchedOffAndOnAgain) {
  registerAll();
  ASSERT_EQ(login(), 0);
  ASSERT_TRUE(waitFor([&] { return received_.jointCalls() >= 1; }));
  EXPECT_EQ(si_.robotServiceSetRealTimeJointStatusPush(false), 0);
  const int calls = received_.jointCalls();
  const std::size_t points = received_.pointCount();
  // The way point push keeps running: five more packets without a joint call.
  ASSERT_TRUE(waitFor([&] { return received_.pointCount() >= points + 5; }));
  // A packet already being handled when the push was switched off may still produce one joint
  // call.
  EXPECT_LE(received_.jointCalls(), calls + 1);  // one packet may have been under way
  const int after_off = received_.jointCalls();
  ASSERT_TRUE(waitFor([&] { return received_.pointCount() >= points + 10; }));
  EXPECT_EQ(received_.jointCalls(), after_off);

  EXPECT_EQ(si_.robotServiceRegisterRealTimeJointStatusCallback(nullptr, nullptr), 0);  // changes nothing
  EXPECT_EQ(si_.robotServiceSetRealTimeJointStatusPush(true), 0);                      // changes nothing
  ASSERT_TRUE(waitFor([&] { return received_.pointCount() >= points + 15; }));
  EXPECT_EQ(received_.jointCalls(), after_off);
  si_.robotServiceRegisterRealTimeJointStatusCallback(onJoints, &received_);
  EXPECT_TRUE(waitFor([&] { return received_.jointCalls() > after_off; }));
}

// Each message code pushed on robot 0 must come back as an event with the same code and the event
// type paired with it in the table. The first code's event carries its text.
TEST_F(LegacyConnection, RobotMessagesBecomeEvents) {
  registerAll();
  ASSERT_EQ(login(), 0);
  ASSERT_TRUE(topicsAnnounced());
  auto& rt = controller_.realtime();
  const std::pair<int, int> table[] = {{20016, 2406}, {30001, 18}, {30017, 10000}, {10000, 10000}};
  for (const auto& [code, event] : table) rt.pushMessage(0, telm::sim::robotMessage(code));
  ASSERT_TRUE(waitFor([&] { return received_.eventsCopy().size() >= 4; }));
  const auto events = received_.eventsCopy();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].eventCode, table[i].first);
    EXPECT_EQ(events[i].eventType, table[i].second) << table[i].first;
  }
  EXPECT_EQ(events[0].eventContent, "Reduced mode timeout!");
}

// The first message's template has two placeholders but only one argument. The first placeholder
// is filled and the second stays "{}". The code-12 event has type robot_event_unknown, and code
// 30022 becomes RobotEvent_singularityOverspeed. move_error_ is still -1 afterwards.
TEST_F(LegacyConnection, PlaceholdersAndTwoMessagesInOnePacket) {
  registerAll();
  ASSERT_EQ(login(), 0);
  ASSERT_TRUE(topicsAnnounced());
  // "Modbus signal {} value changed to {}" with one argument, and a second message.
  controller_.realtime().pushMessages(
      0, {telm::sim::robotMessage(12, {"weld_on"}), telm::sim::robotMessage(30022, {"extra"})});
  ASSERT_TRUE(waitFor([&] { return received_.eventsCopy().size() >= 2; }));
  const auto events = received_.eventsCopy();
  EXPECT_EQ(events[0].eventContent, "Modbus signal weld_on value changed to {}");
  EXPECT_EQ(events[0].eventType, robot_event_unknown);
  EXPECT_EQ(events[1].eventType, RobotEvent_singularityOverspeed);
  EXPECT_EQ(ServiceInterfaceInspector::pd(si_).move_error_.load(), -1);
}

// A null log callback is refused with ErrCode_ParamError, and the earlier handler stays in effect.
// This shows in the lines it receives when login fails against the stopped controller. No line may
// contain the password, and every level must be one of the five known ones.
TEST_F(LegacyConnection, NullLogCallbackKeepsTheOldHandler) {
  LogLines& log = log_;  // outlives si_, whose client logs until it ends
  EXPECT_EQ(si_.robotServiceRegisterLogPrintCallback(onLog, &log), 0);
  EXPECT_EQ(si_.robotServiceRegisterLogPrintCallback(nullptr, nullptr), ErrCode_ParamError);
  // A refused connection is logged by the RPC client.
  controller_.stop();
  testing::internal::CaptureStdout();
  si_.robotServiceLogin("127.0.0.1", base_, kUser, kPassword);
  // Standard output is captured only to keep the failed login's console text out of the test log.
  testing::internal::GetCapturedStdout();
  std::lock_guard<std::mutex> lock(log.mutex);
  ASSERT_FALSE(log.lines.empty());
  for (const auto& [level, text] : log.lines) {
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    EXPECT_TRUE(level == LL_INFO || level == LL_DEBUG || level == LL_WARN || level == LL_ERROR || level == LL_FATAL);
  }
}

// The six-argument login fills the type from the controller, here RobotType_Sim6. It asks once for
// the kinematics compensation at a reference temperature of 20.0. The a, d and alpha arrays must
// match the simulator's DH table.
TEST_F(LegacyConnection, SixArgumentLoginReadsTypeAndDhParameters) {
  RobotType type = RobotType_Arm3;
  RobotDhPara dh{};
  ASSERT_EQ(si_.robotServiceLogin("127.0.0.1", base_, kUser, kPassword, type, dh), 0);
  EXPECT_EQ(type, RobotType_Sim6);
  const auto requests = controller_.requests("R1.RobotConfig.getKinematicsCompensate");
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].params.at("ref_temperature"), 20.0);
  const auto table = telm::sim::arm::dhTable();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dh.a[i], table.a[i]);
    EXPECT_EQ(dh.d[i], table.d[i]);
    EXPECT_EQ(dh.alpha[i], table.alpha[i]);
  }
}

// Five theta values and an unknown type string make the login return -1. Filling dh with 0x5A
// beforehand shows that not one byte of it was written, and the type keeps its earlier value.
TEST_F(LegacyConnection, SixArgumentLoginWithFiveThetasLeavesDhUntouched) {
  const std::vector<double> six(6, 0.1);
  controller_.setResult("R1.RobotConfig.getKinematicsCompensate",
                        {{"a", six}, {"d", six}, {"alpha", six}, {"theta", std::vector<double>(5, 0.0)}});
  controller_.setResult("R1.RobotConfig.getRobotType", "someone-elses-arm");
  RobotType type = RobotType_Arm3H;
  RobotDhPara dh;
  std::memset(&dh, 0x5A, sizeof dh);
  RobotDhPara before = dh;
  EXPECT_EQ(si_.robotServiceLogin("127.0.0.1", base_, kUser, kPassword, type, dh), -1);
  EXPECT_EQ(std::memcmp(&dh, &before, sizeof dh), 0);
  EXPECT_EQ(type, RobotType_Arm3H);
}

// From PowerOff, the blocking handshake powers on and starts up, prints both success lines and
// returns in under 900 ms. The model ends up Running.
TEST_F(LegacyConnection, HandShakeAtIdleReturnsAtOnce) {
  ASSERT_EQ(login(), 0);
  controller_.model().with([](telm::sim::ModelState& s) { s.robots[0].robot_mode = "PowerOff"; });
  const auto start = std::chrono::steady_clock::now();
  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.robotServiceRobotHandShake(true), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_EQ(out, "power on success!\nRobot start up success!\n");
  EXPECT_EQ(controller_.model().with([](telm::sim::ModelState& s) { return s.robots[0].robot_mode; }), "Running");
}

// Startup is scripted to return 7, which becomes the handshake's result. Only one poweron and one
// startup request reach the controller. The start-up failure line is followed by nine power-on
// failure lines, and a 5 ms retry interval keeps this fast.
TEST_F(LegacyConnection, RefusedStartUpRunsTenTries) {
  ASSERT_EQ(login(), 0);
  ServiceInterfaceInspector::pd(si_).handshake_retry_interval_ = 5ms;
  controller_.setResult("R1.RobotManage.startup", 7);
  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.robotServiceRobotHandShake(true), 7);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(controller_.requests("R1.RobotManage.poweron").size(), 1U);
  EXPECT_EQ(controller_.requests("R1.RobotManage.startup").size(), 1U);
  std::string expected = "power on success!\nRobot start up failed!\n";
  for (int i = 0; i < 9; ++i) expected += "Robot power on failed!\n";
  EXPECT_EQ(out, expected);
}

// The model reports idle only after three reads, so the mode is read four times before startup.
// The startup request is then awaited separately, with up to one second allowed.
TEST_F(LegacyConnection, HandShakeWaitsForIdle) {
  ASSERT_EQ(login(), 0);
  ServiceInterfaceInspector::pd(si_).handshake_retry_interval_ = 5ms;
  controller_.model().with([](telm::sim::ModelState& s) { s.robots[0].power_sequence.idle_after_reads = 3; });
  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.robotServiceRobotHandShake(false), 0);
  testing::internal::GetCapturedStdout();  // the non-blocking form writes nothing
  EXPECT_EQ(controller_.requests("R1.RobotState.getRobotModeType").size(), 4U);
  EXPECT_TRUE(controller_.waitForRequests("R1.RobotManage.startup", 1, 1s));
}

// Every SDK error number becomes its legacy code; the message goes to standard error.
TEST(LegacyCallConvention, SdkErrorsMapToLegacyCodes) {
  using telm::common_interface::OrvoException;
  // Pairs of SDK error number and legacy code. For example, -3 maps to 10003, while -13 and the
  // positive 5 both land on 10008.
  const std::pair<int, int> table[] = {{-1, 10004}, {-2, 10004}, {-3, 10003}, {-4, 10008}, {-5, 10008},
                                       {-6, 10007}, {-7, 10010}, {-8, 10008}, {-13, 10008}, {5, 10008}};
  for (const auto& [sdk, legacy] : table) {
    testing::internal::CaptureStderr();
    // The structured binding is copied into an init-capture, because a structured binding cannot
    // be captured by name in C++17. The message printed is the two exception strings joined by
    // "-".
    const int result = telm::legacy::legacyCall([sdk = sdk]() -> int { throw OrvoException(sdk, "call", "fails"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "call-fails\n");
    EXPECT_EQ(result, legacy) << sdk;
  }
  // Other exceptions pass to the caller; a void body gives 0.
  EXPECT_THROW(telm::legacy::legacyCall([]() -> int { throw std::logic_error("x"); }), std::logic_error);
  EXPECT_EQ(telm::legacy::legacyCall([] {}), 0);
  // A secret never reaches standard error.
  testing::internal::CaptureStderr();
  // Every occurrence of the secret passed as the second argument is masked with "***" before the
  // message is written.
  telm::legacy::legacyCall([]() -> int { throw OrvoException(-2, "login with pw 1234 and 1234"); }, "1234");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "login with pw *** and ***\n");
}

// Each fault applies to one reply, and the last argument is 1. No reply maps to
// ErrCode_RequestTimeout, while an error reply or a non-JSON reply maps to
// ErrCode_SendRequestFailed. Standard error must name the failing method, and clearScripts resets
// the controller between cases.
TEST_F(LegacyConnection, ScriptedFaultsReachTheCaller) {
  ASSERT_EQ(login(), 0);
  ServiceInterfaceInspector::pd(si_).handshake_retry_interval_ = 1ms;
  struct Case {
    std::function<void()> script;
    int expected;
  };
  const Case cases[] = {
      {[&] { controller_.setFault("R1.RobotManage.poweron", telm::sim::ReplyFault::NoReply, 1); },
       ErrCode_RequestTimeout},
      {[&] { controller_.setError("R1.RobotManage.poweron", -32000, "refused", std::nullopt, 1); },
       ErrCode_SendRequestFailed},
      {[&] { controller_.setFault("R1.RobotManage.poweron", telm::sim::ReplyFault::NonJson, 1); },
       ErrCode_SendRequestFailed},
  };
  for (const auto& c : cases) {
    c.script();
    testing::internal::CaptureStderr();
    EXPECT_EQ(si_.robotServiceRobotHandShake(true), c.expected);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("poweron"), std::string::npos);
    controller_.clearScripts();
  }
  // The link gone: not connected.
  controller_.stop();
  testing::internal::CaptureStderr();
  const int gone = si_.robotServiceRobotHandShake(true);
  testing::internal::GetCapturedStderr();
  // Once the controller is stopped, any of these four failure codes is accepted.
  EXPECT_TRUE(gone == ErrCode_SocketDisconnect || gone == ErrCode_SendRequestFailed ||
              gone == ErrCode_ResolveResponseFailed || gone == ErrCode_RequestTimeout)
      << gone;
}

// A frame with only three lists, and one whose tenth list is short, are both dropped and reported
// on standard error. The callback then throws for three calls, and way points must keep coming
// afterwards.
TEST_F(LegacyConnection, ShortPacketsAreDroppedAndThrowingCallbacksCaught) {
  registerAll();
  ASSERT_EQ(login(), 0);
  ASSERT_TRUE(waitFor([&] { return received_.jointCalls() >= 1; }));
  const int channel = jointChannel();
  ASSERT_GE(channel, 0);
  testing::internal::CaptureStderr();
  auto& rt = controller_.realtime();
  const json six = std::vector<double>(6, 1.0);
  rt.sendRaw(RealtimeServer::frame(json::array({channel, six, six, six})));                         // three lists
  rt.sendRaw(RealtimeServer::frame(json::array({channel, six, six, six, six, six, six, six, six,
                                                json::array({1.0, 2.0})})));                       // a short list
  {
    std::lock_guard<std::mutex> lock(received_.mutex);
    received_.throw_from_joint = true;
  }
  const int calls = received_.jointCalls();
  ASSERT_TRUE(waitFor([&] { return received_.jointCalls() >= calls + 3; }));
  {
    std::lock_guard<std::mutex> lock(received_.mutex);
    received_.throw_from_joint = false;
  }
  const std::size_t points = received_.pointCount();
  EXPECT_TRUE(waitFor([&] { return received_.pointCount() > points; }));  // pushes go on after a throw
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Joint status packet dropped"), std::string::npos);
}

// The ServiceInterface is destroyed while a caller still holds a shared_ptr to its realtime
// client. The client stays connected, and raw frames on channels 0 to 3 raise no further joint
// calls.
TEST_F(LegacyConnection, DestroyWhileACallerHoldsTheRealtimeClient) {
  std::shared_ptr<telm::orvo_sdk::RtdeClient> kept;
  {
    ServiceInterface si;
    si.robotServiceRegisterRealTimeJointStatusCallback(onJoints, &received_);
    ASSERT_EQ(si.robotServiceLogin("127.0.0.1", base_, kUser, kPassword), 0);
    kept = si.getRtdeClient();
    ASSERT_TRUE(waitFor([&] { return received_.jointCalls() >= 2; }));
  }
  const int calls = received_.jointCalls();
  // The link stays open; packets that still arrive find no callback.
  for (int channel = 0; channel < 4; ++channel) {
    controller_.realtime().sendRaw(RealtimeServer::frame(json::array({channel, json::array()})));
  }
  std::this_thread::sleep_for(100ms);
  EXPECT_LE(received_.jointCalls(), calls);
  EXPECT_TRUE(kept->hasConnected());
}

// A second login leaves exactly two recipes registered in the client. Six announcements in all
// must reach the controller, and way points keep arriving.
TEST_F(LegacyConnection, SecondLoginReplacesTheTopics) {
  registerAll();
  ASSERT_EQ(login(), 0);
  ASSERT_EQ(login(), 0);
  // The first login's channels are gone from the client and the controller was told.
  EXPECT_EQ(si_.getRtdeClient()->getRegisteredOutputRecipe().size(), 2U);
  EXPECT_TRUE(topicsAnnounced(6));
  EXPECT_TRUE(waitFor([&] { return received_.pointCount() >= 3; }));
}

}  // namespace
