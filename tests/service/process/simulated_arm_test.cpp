// The expansions against the simulated controller's arm: its numeric inverse
// kinematics stands behind the robot link, so every emitted road point must
// put the torch where the way point asks, and seeding each request with the
// previous solution must keep the arm in one configuration along the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim_controller/kinematics.h"
#include "weave_fixtures.h"
#include "welding_process/stitch_expansion.h"
#include "welding_process/weave_expansion.h"

namespace {

using namespace process_test;
namespace arm = telm::sim::arm;

// Robot link backed by the simulated arm's numeric inverse kinematics. It writes joints only when
// the status is kOk and returns the arm's status as the link's code. interpolatePose simply
// returns its first pose.
struct SimulatedArmLink : weldingbusiness::RobotKinematics {
    int requests = 0;
    int ik(const std::vector<double>& qnear, const std::vector<double>& pose,
           std::vector<double>& target_q) override {
        ++requests;
        const arm::IkResult result = arm::inverse(qnear, pose);
        if (result.status == arm::kOk) target_q = result.joints;
        return result.status;
    }
    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>&, double) override {
        return p1;
    }
};

const std::vector<double> kHome{0.0, -1.2, 1.6, -1.97, -1.5708, 0.0};

// The fixtures' seams moved to where the arm reaches them from kHome.
Action reachable(Action action) {
    // This is the torch pose the arm has at kHome.
    const std::vector<double> start = arm::forward(kHome);
    for (RoadPointSimple& p : action.roadpoints) {
        // Translates positions so the fixture seam starts at the torch position at kHome, keeping
        // the seam's shape.
        for (std::size_t i = 0; i < 3; ++i) p.tcp_pose[i] += start[i] - kSeamStart[i];
        // Every point takes kHome's orientation, so only position changes along the seam.
        for (std::size_t i = 3; i < 6; ++i) p.tcp_pose[i] = start[i];
    }
    // The first road point's joints become kHome, which seeds the first inverse kinematics
    // request.
    std::copy(kHome.begin(), kHome.end(), action.roadpoints[0].q.begin());
    return action;
}

// Returns the largest change of any single joint between two solutions. A step above 0.2 between
// consecutive points would mean the solver switched configuration.
double largestStep(const Six& a, const Six& b) {
    double step = 0.0;
    for (std::size_t i = 0; i < 6; ++i) step = std::max(step, std::abs(a[i] - b[i]));
    return step;
}

TEST(SimulatedArm, EveryExpandedPointIsReachedWithoutAConfigurationJump) {
    auto link = std::make_shared<SimulatedArmLink>();
    weldingbusiness::setRobotKinematics(link);
    Action stitch = reachable(lineAction(WeaveType_Zigzag));
    // These are the same 20 welded and 10 gap lengths the stitch tests use.
    stitch.motion_param.intermittent_weld_length = 20;
    stitch.motion_param.intermittent_non_weld_length = 10;
    struct Case {
        const char* what;
        std::vector<MetaInstruction> instructions;
    };
    // Captures stdout to keep diagnostics printed during expansion out of the test log.
    testing::internal::CaptureStdout();
    const std::vector<Case> cases{
        {"line zigzag", weldingprocess::generateWeaveWeldInstruction(reachable(lineAction(WeaveType_Zigzag)))},
        {"line crescent", weldingprocess::generateWeaveWeldInstruction(reachable(lineAction(WeaveType_Crescent)))},
        {"arc zigzag", weldingprocess::generateWeaveWeldInstruction(reachable(arcAction(WeaveType_Zigzag)))},
        {"arc crescent", weldingprocess::generateWeaveWeldInstruction(reachable(arcAction(WeaveType_Crescent)))},
        {"line stitch, zigzag pieces", weldingprocess::generateStitchWeldInstruction(stitch)},
    };
    testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        const auto points = roadPointsOf(c.instructions);
        // More than 10 points ensures the step check covers a real stretch of the seam.
        ASSERT_GT(points.size(), 10u) << c.what;
        Six previous{};
        std::copy(kHome.begin(), kHome.end(), previous.begin());
        for (const RoadPointSimple& p : points) {
            const std::vector<double> reached = arm::forward({p.q.begin(), p.q.end()});
            // Forward kinematics of each solution must land within 1e-7 of the requested position;
            // orientation is not compared.
            for (std::size_t i = 0; i < 3; ++i) ASSERT_NEAR(reached[i], p.tcp_pose[i], 1e-7) << c.what;
            EXPECT_LT(largestStep(previous, p.q), 0.2) << c.what;
            previous = p.q;
        }
    }
    // Removes the link so later tests don't reach the simulated arm.
    weldingbusiness::setRobotKinematics(nullptr);
}

}  // namespace
