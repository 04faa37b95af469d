// The handle API: the context table, the forwarders' common rule, the
// functions with an algorithm of their own, and contexts shared by threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fixed_args.h"
#include "legacy_fixture.h"
#include "rsrobotcontrol.h"
#include "rsrobotcontrol/contexts.h"

namespace legacy_test {
namespace {

using namespace orvo_robot_namespace;
using nlohmann::json;
using telm::rs::ContextTable;

// SetUp restarts the handle counter at 0 and no test creates anywhere near this many contexts, so
// this handle is never live.
constexpr RSHD kNeverMade = 4321;

// A table row holds the name printed on a failure, a call that fills every argument after the
// handle with default values, and whether the function returns a one-byte result.
struct Forwarder {
  const char* name;
  std::function<int(RSHD)> call;  // bool results as 0 / 1
  bool is_bool;
};
// The rows are built once, on first use, from rs_forwarders.def. Each RS_FN entry becomes an
// RS_FN_IF entry with no check, and each RS_FN_IF entry becomes one row. callWithDefaults supplies
// zeros, null pointers or zeroed references for all arguments except the handle.
const std::vector<Forwarder>& forwarders() {
  static const std::vector<Forwarder> rows = {
#define RS_FN_IF(kind, name, params, pointers, check, call)                                          \
  {#name, [](RSHD h) { return static_cast<int>(callWithDefaults(&name, h)); }, sizeof(RS_RESULT_##kind) == 1},
#define RS_FN(kind, name, params, pointers, call) RS_FN_IF(kind, name, params, pointers, false, call)
#include "rs_forwarders.def"
#undef RS_FN
#undef RS_FN_IF
  };
  return rows;
}

class HandleApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops any contexts left over from an earlier test. Resetting the counter makes the first
    // handle created 0, which the numbered expectations below rely on.
    rs_uninitialize();
    ContextTable::instance().setCounter(0);
  }
  void TearDown() override { rs_uninitialize(); }

  // Expects success but still returns a handle; if creation fails, the returned handle is the
  // initial 0.
  RSHD create() {
    RSHD h = 0;
    EXPECT_EQ(rs_create_context(&h), 0);
    return h;
  }
};

TEST_F(HandleApiTest, HandlesCountOnAfterADestroy) {
  EXPECT_EQ(create(), 0);
  EXPECT_EQ(create(), 1);
  EXPECT_EQ(rs_destory_context(0), 0);
  EXPECT_EQ(create(), 2);
  // Handles are not reused: after 0 and 1, destroying 0 and creating again gives 2. A second
  // destroy of 0 answers 1002.
  EXPECT_EQ(rs_destory_context(0), 1002);
}

TEST_F(HandleApiTest, AtMostThirtyTwoLiveContexts) {
  for (int i = 0; i < 32; ++i) create();
  RSHD h = 999;
  // The 33rd live context is refused with 1001, and the output handle keeps its prior value of
  // 999.
  EXPECT_EQ(rs_create_context(&h), 1001);
  EXPECT_EQ(h, 999);
  EXPECT_EQ(rs_destory_context(5), 0);
  EXPECT_EQ(rs_create_context(&h), 0);
  // Freeing slot 5 allows one more context, but its handle is the next counter value (32), not 5.
  EXPECT_EQ(h, 32);
  EXPECT_EQ(rs_create_context(nullptr), 1002);
}

TEST_F(HandleApiTest, CounterWrapSkipsLiveHandles) {
  ContextTable::instance().setCounter(1);
  EXPECT_EQ(create(), 1);
  ContextTable::instance().setCounter(65535);
  EXPECT_EQ(create(), 65535);
  EXPECT_EQ(create(), 0);
  // After 65535 the counter wraps to 0. The next value, 1, is still live from the start of this
  // test, so it is skipped and 2 is returned.
  EXPECT_EQ(create(), 2);  // 1 is still live
}

TEST_F(HandleApiTest, UnknownHandleAnswers1002) {
  std::size_t bools = 0;
  for (const Forwarder& f : forwarders()) {
    // On a never-made handle, int-returning forwarders answer 1002 and bool-returning ones answer
    // true.
    EXPECT_EQ(f.call(kNeverMade), f.is_bool ? 1 : 1002) << f.name;
    bools += f.is_bool;
  }
  EXPECT_EQ(bools, 5u);
  // Pins the table at 137 rows with 5 bool rows, so any edit to rs_forwarders.def has to update
  // these counts.
  EXPECT_EQ(forwarders().size(), 137u);
  // The functions below are not in the table. They check the handle before they touch their null
  // pointer or empty string arguments.
  EXPECT_EQ(rs_login(kNeverMade, "127.0.0.1", 30000), 1002);
  EXPECT_EQ(rs_set_user_coord(kNeverMade, nullptr), 1002);
  EXPECT_EQ(rs_set_base_coord(kNeverMade), 1002);
  EXPECT_EQ(rs_move_line_to(kNeverMade, nullptr, nullptr, false), 1002);
  EXPECT_EQ(rs_move_joint_to(kNeverMade, nullptr, nullptr, false), 1002);
  EXPECT_EQ(rs_append_offline_track_waypoint(kNeverMade, nullptr, 0), 1002);
  EXPECT_EQ(rs_set_waypoints_to_canbus(kNeverMade, nullptr, 0), 1002);
  EXPECT_EQ(rs_inverse_kin_closed_form(kNeverMade, nullptr, nullptr, nullptr), 1002);
  EXPECT_EQ(rs_parse_file_as_roadpoint_collection(kNeverMade, "", POSITION_M_AND_QUATERNION_COMMA_SPLIT, nullptr,
                                                  nullptr, nullptr, 0, nullptr),
            1002);
  EXPECT_EQ(rs_set_collision_class2(kNeverMade, 6, CollisionMode_Stuck), 1002);
  EXPECT_EQ(rs_get_robot_end_speed(kNeverMade, nullptr), 1002);
  ToolCalibrate calibrate{};
  ToolInEndDesc tool{};
  EXPECT_EQ(rs_tool_calibration(kNeverMade, calibrate, tool), 1002);
}

TEST_F(HandleApiTest, NullPointersAnswer1002WithoutACall) {
  const RSHD h = create();
  // The handle is live, so the 1002 here comes from the null output pointers.
  EXPECT_EQ(rs_get_global_joint_maxacc(h, nullptr), 1002);
  EXPECT_EQ(rs_get_board_io_status_by_name(h, RobotBoardUserDO, nullptr, nullptr), 1002);
  EXPECT_EQ(rs_get_tool_io_status(h, "T_DI/O_00", nullptr), 1002);
  EXPECT_EQ(rs_set_user_coord(h, nullptr), 1002);
  EXPECT_EQ(rs_login(h, nullptr, 0), 1002);
}

TEST_F(HandleApiTest, RangeChecks) {
  const RSHD h = create();
  EXPECT_EQ(rs_set_blend_radius(h, 0.05), 0);
  EXPECT_EQ(rs_set_blend_radius(h, 0.0501), 1003);
  EXPECT_EQ(rs_set_blend_radius(h, 0.0), 1003);
  // A positive radius below the accepted range gets its own code, 10018, while 0 and values just
  // above 0.05 get 1003.
  EXPECT_EQ(rs_set_blend_radius(h, 0.0005), 10018);
  // Loop counts from 1 to 1000 inclusive are accepted; 0 and 1001 are refused.
  for (int times : {1, 1000}) EXPECT_EQ(rs_set_circular_loop_times(h, times), 0) << times;
  for (int times : {0, 1001}) EXPECT_EQ(rs_set_circular_loop_times(h, times), 1003) << times;
  EXPECT_EQ(rs_append_offline_track_waypoint(h, nullptr, -1), 1003);
  EXPECT_EQ(rs_set_waypoints_to_canbus(h, nullptr, -1), 1003);
  ToolCalibrate calibrate{};
  ToolInEndDesc tool{};
  // Five position points, four orientation points, or a negative count of either is refused.
  for (auto [positions, orientations] : {std::pair{5, 0}, {0, 4}, {-1, 0}, {0, -1}}) {
    calibrate.posCalibrateNum = positions;
    calibrate.oriCalibrateNum = orientations;
    EXPECT_EQ(rs_tool_calibration(h, calibrate, tool), 1003) << positions << " " << orientations;
  }
}

TEST_F(HandleApiTest, ErrorTextNeedsNoContext) {
  const char* text = rs_get_error_information_by_errcode(kNeverMade, static_cast<RobotErrorCode>(10007));
  EXPECT_STREQ(text, "Request timeout.");
  EXPECT_STREQ(rs_get_error_information_by_errcode(kNeverMade, ErrCodeInterfaceNotImpleted), "");
  // The text comes back without a context, even for handle 0. The pointer is the same one returned
  // for the never-made handle, so the string does not belong to any context.
  EXPECT_EQ(rs_get_error_information_by_errcode(0, static_cast<RobotErrorCode>(10007)), text);
}

// A C caller passes any int as the code: numbers outside the enumeration's
// range have no text (and, under the sanitizer build, no undefined behaviour).
TEST_F(HandleApiTest, ErrorTextOfAnyIntFromACaller) {
  using CallWithInt = const char* (*)(RSHD, int);
  // Calling through a pointer that takes int, as a C caller would, lets values outside the
  // enumeration reach the lookup.
  const auto errorText = reinterpret_cast<CallWithInt>(&rs_get_error_information_by_errcode);
  // 65536 + 10007 also gets no text, so the code is not reduced to 16 bits, which would turn it
  // into 10007.
  for (const int code : {-1, -10007, 32768, 65536 + 10007, 100000, INT_MIN, INT_MAX}) {
    EXPECT_STREQ(errorText(kNeverMade, code), "") << code;
  }
  EXPECT_STREQ(errorText(kNeverMade, 10007), "Request timeout.");
}

TEST_F(HandleApiTest, UserFrameOfAContext) {
  const RSHD h = create();
  CoordCalibrate frame{};
  frame.coordType = WorldCoordinate;
  frame.methods = Origin_AnyPointOnPositiveYAxis_AnyPointOnPositiveZAxis;
  frame.wayPointArray[1].jointPos[2] = 0.5;
  EXPECT_EQ(rs_set_user_coord(h, &frame), 0);
  EXPECT_EQ(rs_set_base_coord(h), 0);
  const auto context = ContextTable::instance().find(h);
  ASSERT_TRUE(context);
  // Setting the base frame clears the used flag, the frame type and the way points. The
  // calibration method stays as it was set.
  EXPECT_EQ(context->coord.used, 0);
  EXPECT_EQ(context->coord.user_coord.coordType, BaseCoordinate);
  EXPECT_EQ(context->coord.user_coord.methods, Origin_AnyPointOnPositiveYAxis_AnyPointOnPositiveZAxis);
  EXPECT_EQ(context->coord.user_coord.wayPointArray[1].jointPos[2], 0.0);
}

class HandleApiRobotTest : public HandleApiTest {
 protected:
  void SetUp() override {
    HandleApiTest::SetUp();
    ::setenv("TELM_LEGACY_RS_USER", "orvo", 1);
    ::setenv("TELM_LEGACY_RS_PASSWORD", "739048", 1);
    base_ = controller_.startOnFreeBase();
    controller_.model().with([](telm::sim::ModelState& s) {
      s.robots[0].joints = kHome;
      s.robots[0].motion.duration = std::chrono::milliseconds(20);
    });
    h_ = create();
    ASSERT_EQ(rs_login(h_, "127.0.0.1", base_), 0);
    // Forgets the login traffic so that request counts in each test start from zero.
    controller_.clearRequests();
  }
  void TearDown() override {
    HandleApiTest::TearDown();
    ::unsetenv("TELM_LEGACY_RS_USER");
    ::unsetenv("TELM_LEGACY_RS_PASSWORD");
  }
  std::size_t count(const std::string& method) { return controller_.requests(method).size(); }

  telm::sim::SimController controller_;
  int base_ = 0;
  RSHD h_ = 0;
};

TEST_F(HandleApiRobotTest, CollisionClassWithMode) {
  EXPECT_EQ(rs_set_collision_class2(h_, 6, CollisionMode_Stuck), 0);
  // Pins how class 6 combined with CollisionMode_Stuck is sent to the controller: as level 38.
  EXPECT_EQ(controller_.requests("R1.RobotConfig.setCollisionLevel").at(0).params["level"], 38);
}

TEST_F(HandleApiRobotTest, OfflineTrackPointLimit) {
  JointParam home{};
  std::copy(kHome.begin(), kHome.end(), home.jointPos);
  std::vector<JointParam> points(3001, home);
  // 3001 points are refused with 1003 before any kinematics request is sent. 3000 points are
  // accepted, with one forward kinematics request per point.
  EXPECT_EQ(rs_append_offline_track_waypoint(h_, points.data(), 3001), 1003);
  EXPECT_EQ(count("R1.RobotAlgorithm.forwardToolKinematics"), 0u);
  EXPECT_EQ(rs_append_offline_track_waypoint(h_, points.data(), 3000), 0);
  EXPECT_EQ(count("R1.RobotAlgorithm.forwardToolKinematics"), 3000u);
}

TEST_F(HandleApiRobotTest, BoardIoListIsAppended) {
  std::vector<RobotIoDesc> list;
  EXPECT_EQ(rs_get_board_io_config(h_, RobotBoardUserDO, &list), 0);
  const std::size_t once = list.size();
  EXPECT_GT(once, 0u);
  EXPECT_EQ(rs_get_board_io_config(h_, RobotBoardUserDO, &list), 0);
  // The list is appended to, not cleared, so a second call doubles its length.
  EXPECT_EQ(list.size(), 2 * once);
}

TEST_F(HandleApiRobotTest, MoveLineToOnAFreshContextUsesTheBase) {
  // The current flange position: reachable whatever the frame's orientation.
  const std::vector<double> here = telm::sim::arm::forward(kHome);
  const Pos target{here[0], here[1], here[2]};
  ToolInEndDesc tool{};
  tool.toolInEndOrientation.w = 1.0;
  EXPECT_EQ(rs_move_line_to(h_, &target, &tool, false), 0);
  const auto moves = controller_.requests("R1.MotionControl.moveLine");
  ASSERT_EQ(moves.size(), 1u);
  // The sent pose matches the target, which shows that a context with no user frame set uses the
  // base frame.
  EXPECT_NEAR(moves[0].params["pose"][0].get<double>(), target.x, 1e-6);
  EXPECT_NEAR(moves[0].params["pose"][2].get<double>(), target.z, 1e-6);
}

TEST_F(HandleApiRobotTest, ClosedFormSolutionsAreCappedAtEight) {
  json solutions = json::array();
  for (int i = 0; i < 10; ++i) solutions.push_back(std::vector<double>(6, 0.1 * i));
  // The controller offers ten solutions. The call may either keep at most eight or fail with a
  // zero count.
  controller_.setResult("R1.RobotAlgorithm.inverseKinematicsAll", json::array({solutions, 0}));
  ik_solutions out{};
  const Pos pos{0.3, 0.1, 0.4};
  const Ori ori{1.0, 0.0, 0.0, 0.0};
  const int rc = rs_inverse_kin_closed_form(h_, &pos, &ori, &out);
  if (rc == 0) {
    EXPECT_LE(out.solution_count, 8);
  } else {
    EXPECT_EQ(out.solution_count, 0);
  }
}

TEST_F(HandleApiRobotTest, SdkFailuresBecomeLegacyCodes) {
  // The SDK error must come back as a legacy code in 10003..10010, with the output array left as
  // it was. Stderr is captured to keep the log message out of the test output.
  controller_.setError("R1.RobotState.getTcpForceSensors", -32000, "broken");
  double force[6] = {7.0};
  testing::internal::CaptureStderr();
  const int rc = rs_get_realtime_force_data(h_, force);
  testing::internal::GetCapturedStderr();
  EXPECT_GE(rc, 10003);
  EXPECT_LE(rc, 10010);
  EXPECT_EQ(force[0], 7.0);
}

TEST_F(HandleApiRobotTest, DestroyWhileAnotherThreadIsInACall) {
  // Only the first getRobotModeType reply is held back, for 300 ms.
  controller_.setDelay("R1.RobotState.getRobotModeType", std::chrono::milliseconds(300), 1);
  auto call = std::async(std::launch::async, [this] {
    bool exists = false;
    return rs_is_have_real_robot(h_, &exists);
  });
  // Waits until that request has reached the controller, so the destroy below happens while the
  // call is in flight.
  ASSERT_TRUE(controller_.waitForRequests("R1.RobotState.getRobotModeType", 1, std::chrono::seconds(5)));
  EXPECT_EQ(rs_destory_context(h_), 0);
  // The call already in flight still completes with 0. Once it returns, the handle is gone and
  // answers 1002.
  EXPECT_EQ(call.get(), 0);
  bool exists = false;
  EXPECT_EQ(rs_is_have_real_robot(h_, &exists), 1002);
}

TEST_F(HandleApiTest, EightThreadsCreateUseAndDestroy) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&failures] {
      for (int i = 0; i < 200; ++i) {
        RSHD h = 0;
        const int rc = rs_create_context(&h);
        // A full table is not counted as a failure; any other nonzero code is. failures is atomic
        // because all eight threads write to it.
        if (rc == 1001) continue;
        if (rc != 0) ++failures;
        CoordCalibrate frame{};
        frame.coordType = EndCoordinate;
        if (rs_set_user_coord(h, &frame) != 0) ++failures;
        if (rs_set_blend_radius(h, 0.01) != 0) ++failures;
        if (rs_destory_context(h) != 0) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace legacy_test
