/*
 * Tests the single-point inverse kinematics helpers. solveJoints returns status codes, and
 * calculateIk returns a road point on success and a zeroed point on failure. ArcSegment2Action
 * replaces an action's road points with the three solved points of an arc. Every test after the
 * first installs its kinematics through a KinematicsScope.
 */
#include "welding_process/road_point_ik.h"

#include <gtest/gtest.h>

#include "fake_kinematics.h"

namespace {

using namespace process_test;
using weldingprocess::ArcSegment2Action;
using weldingprocess::calculateIk;
using weldingprocess::solveJoints;

const Six kPose{0.4, 0.1, 0.3, 3.1, 0.0, 1.5};
const Six kSeed{0.1, -0.2, 0.3, -0.4, 0.5, -0.6};

// With no kinematics installed, solveJoints returns -1 and leaves q as it was.
TEST(SolveJoints, FailsWithoutALinkAndLeavesTheJointsAlone) {
    Six q{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(solveJoints(kSeed, kPose, q), -1);
    EXPECT_EQ(q, (Six{9, 9, 9, 9, 9, 9}));
}

TEST(SolveJoints, ReportsTheLinkCodeAndRefusesAnswersOfAnotherLength) {
    struct Case {
        int fail_request;
        std::size_t answer_size;
        int expected;
    };
    // The first case fails request 0 and expects the link's code, -3 here. The other two return
    // answers of 5 and 7 joints, which are refused with -1. In every case q is left untouched.
    for (const Case& c : {Case{0, 6, -3}, Case{-1, 5, -1}, Case{-1, 7, -1}}) {
        KinematicsScope link;
        link->fail_request = c.fail_request;
        link->answer_size = c.answer_size;
        Six q{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(solveJoints(kSeed, kPose, q), c.expected);
        EXPECT_EQ(q, (Six{9, 9, 9, 9, 9, 9})) << c.answer_size;
    }
}

TEST(CalculateIk, SolvedPointCarriesPoseOffsetAndTheSolution) {
    KinematicsScope link;
    const Six offset{0, 0, 0.2, 0, 0, 0};
    // On success the point holds the requested pose and offset unchanged, together with joints
    // solved from kSeed.
    const auto [point, status] = calculateIk(kPose, offset, kSeed);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(point.tcp_pose, kPose);
    EXPECT_EQ(point.tcp_offset, offset);
    EXPECT_EQ(point.q, SeedRevealingKinematics::solution(kSeed, kPose));
}

TEST(CalculateIk, UnreachablePoseGivesAZeroPointAndTheStatus) {
    // Both a negative and a positive code count as failure. The code is returned unchanged, with
    // an all-zero point.
    for (int code : {-5, 2}) {
        KinematicsScope link;
        link->fail_request = 0;
        link->fail_code = code;
        const auto [point, status] = calculateIk(kPose, Six{1, 1, 1, 1, 1, 1}, kSeed);
        EXPECT_EQ(status, code);
        EXPECT_EQ(point.tcp_pose, Six{});
        EXPECT_EQ(point.tcp_offset, Six{});
        EXPECT_EQ(point.q, Six{});
    }
}

weldpath::ArcSegment arcPiece() {
    weldpath::ArcSegment arc;
    arc.start = {0.1, 0, 0, 0, 0, 0};
    arc.via = {0.2, 0.1, 0, 0, 0, 0};
    arc.end = {0.3, 0, 0, 0, 0, 0};
    return arc;
}

// All three arc points are seeded by the action's last road point (kSeed), not its first. The
// result has exactly three points.
TEST(ArcSegment2Action, SolvesAllThreePointsFromTheLastRoadPoint) {
    KinematicsScope link;
    Action action;
    action.roadpoints = {roadPoint({}, {5, 5, 5, 5, 5, 5}), roadPoint({}, kSeed)};
    ASSERT_TRUE(ArcSegment2Action(arcPiece(), action));
    ASSERT_EQ(action.roadpoints.size(), 3u);
    const auto arc = arcPiece();
    const Six* poses[] = {&arc.start, &arc.via, &arc.end};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(link->requests[i].qnear, kSeed) << i;
        EXPECT_EQ(action.roadpoints[i].tcp_pose, *poses[i]);
        EXPECT_EQ(action.roadpoints[i].q, SeedRevealingKinematics::solution(kSeed, *poses[i]));
    }
}

TEST(ArcSegment2Action, RefusesAnEmptyActionOrAnUnreachablePointLeavingTheActionAlone) {
    {
        KinematicsScope link;
        Action empty;
        EXPECT_FALSE(ArcSegment2Action(arcPiece(), empty));
        EXPECT_TRUE(empty.roadpoints.empty());
        EXPECT_TRUE(link->requests.empty());
    }
    // Failing request 0, 1 or 2 stops the solving there, after failing+1 requests, and leaves the
    // single original road point in place.
    for (int failing = 0; failing < 3; ++failing) {
        KinematicsScope link;
        link->fail_request = failing;
        Action action;
        action.roadpoints = {roadPoint(kPose, kSeed)};
        EXPECT_FALSE(ArcSegment2Action(arcPiece(), action));
        ASSERT_EQ(action.roadpoints.size(), 1u);
        EXPECT_EQ(action.roadpoints[0].tcp_pose, kPose);
        EXPECT_EQ(link->requests.size(), static_cast<std::size_t>(failing + 1));
    }
}

}  // namespace
