/*
 * Checks the tool-point, base-plane and feature-frame calibrations against synthetic poses built
 * from a known answer. touchingPoses and planeTouchingPoses place the flange so that a known tool
 * offset lands on a fixed point or on a plane, with optional noise. They draw from a seeded
 * RandomPoses, so every run sees the same poses, and asVectors turns the transforms into the pose
 * vectors taken by the vector-based entry points. Each calibration is checked for recovering the
 * known answer, for how its error figures respond to noise, and for rejecting degenerate input
 * while leaving its outputs untouched.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/calibration.h"
#include "robot_math/pose.h"

namespace telm::robot_math {
namespace {

using namespace testing;

// A random flange orientation within `spread` rad of pointing the tool down.
Eigen::Matrix3d toolOrientation(RandomPoses& random, double spread) {
  // A half turn about x points the flange's z axis down the base's −z. The random tilt of up to
  // spread radians about a random direction then keeps the poses from being alike.
  const Eigen::Matrix3d down(Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitX()));
  return Eigen::AngleAxisd(random.uniform(0, spread), random.direction()) * down;
}

// Flange poses that put the tool point `tcp` on the point `touch`,
// optionally disturbed by position and angle noise.
Affine3dVector touchingPoses(RandomPoses& random, int count, const Eigen::Vector3d& tcp,
                             const Eigen::Vector3d& touch, double positionNoise = 0.0, double angleNoise = 0.0) {
  Affine3dVector poses;
  for (int i = 0; i < count; ++i) {
    Eigen::Affine3d pose = Eigen::Affine3d::Identity();
    pose.linear() = toolOrientation(random, 0.8);
    // Solving R·tcp + t = touch for t puts the tool point exactly on touch before any noise.
    pose.translation() = touch - pose.linear() * tcp;
    pose.translation() += random.direction() * random.uniform(0, positionNoise);
    // Angle noise turns the flange about its own origin after the translation is set, so it also
    // moves the tool point. For example, 0.1° (1.745e-3 rad) times |kTcp| ≈ 0.248 m is up to about
    // 0.43 mm.
    pose.linear() = Eigen::AngleAxisd(random.uniform(0, angleNoise), random.direction()) * pose.linear();
    poses.push_back(pose);
  }
  return poses;
}

Poses asVectors(const Affine3dVector& poses) {
  Poses vectors;
  // Converts each transform with from_matrix, keeping their order, for calibrate_tcp.
  for (const auto& pose : poses) vectors.push_back(from_matrix(pose));
  return vectors;
}

const Eigen::Vector3d kTcp(0.012, -0.021, 0.247);
const Eigen::Vector3d kTouch(0.52, 0.31, 0.08);

TEST(TcpCalibration, RecoversTheToolPointFromExactPoses) {
  RandomPoses random(101);
  // Three poses is the smallest count tried and still succeeds, while two fail further down. Both
  // entry points start from zero guesses, and exact poses must give a residual near zero.
  for (int count : {3, 4, 20, 50}) {
    const Affine3dVector poses = touchingPoses(random, count, kTcp, kTouch);
    const TcpCalibrationResult result = calibrateTcp(poses, Eigen::Vector3d::Zero(), Eigen::Vector3d::Zero());
    EXPECT_TRUE(result.converged) << count;
    EXPECT_LT((result.tcp_offset - kTcp).norm(), 1e-6) << count;
    EXPECT_LT((result.touch_point - kTouch).norm(), 1e-6) << count;
    EXPECT_LT(result.average_residual, 1e-12) << count;

    Values tcp;
    // calibrate_tcp yields only the three offset values.
    ASSERT_TRUE(calibrate_tcp(asVectors(poses), tcp)) << count;
    EXPECT_TRUE(sameValues(tcp, {kTcp[0], kTcp[1], kTcp[2]}, 1e-6)) << count;
  }
}

// With 0.1 mm and 0.1° of noise on each of 20 flange poses the tool point
// comes out within 1 mm, and the residual shows the noise.
TEST(TcpCalibration, NoisyPosesStayWithinAMillimetre) {
  RandomPoses random(103);
  // A residual above zero shows the noise was measured, and the bound of 2e-5 keeps it small.
  for (int trial = 0; trial < 20; ++trial) {
    const Affine3dVector poses = touchingPoses(random, 20, kTcp, kTouch, 1e-4, 0.1 * M_PI / 180);
    const TcpCalibrationResult result = calibrateTcp(poses, Eigen::Vector3d::Zero(), Eigen::Vector3d::Zero());
    EXPECT_TRUE(result.converged);
    EXPECT_LT((result.tcp_offset - kTcp).norm(), 1e-3);
    EXPECT_LT((result.touch_point - kTouch).norm(), 1e-3);
    EXPECT_GT(result.average_residual, 0.0);
    EXPECT_LT(result.average_residual, 20 * 1e-6);
  }
}

TEST(TcpCalibration, PosesThatFixNoToolPointReportFailure) {
  RandomPoses random(107);
  const Affine3dVector good = touchingPoses(random, 6, kTcp, kTouch);
  Affine3dVector alike(5, good[0]);
  Affine3dVector oneAxis;  // turned about the tool axis only: the offset along it stays open
  for (int i = 0; i < 6; ++i) {
    Eigen::Affine3d pose = good[0];
    // Each pose is re-solved for its translation so that the tool point still lands exactly on
    // kTouch.
    pose.linear() = Eigen::AngleAxisd(0.5 * i, good[0].linear().col(2)) * good[0].linear();
    pose.translation() = kTouch - pose.linear() * kTcp;
    oneAxis.push_back(pose);
  }
  Affine3dVector broken = good;
  // A single kNaN translation must fail the whole run.
  broken[1].translation()[0] = kNaN;
  struct Case {
    const char* what;
    Affine3dVector poses;
  };
  const Case cases[] = {
      {"no poses", {}},
      {"position not a number", broken},
      {"two poses", Affine3dVector(good.begin(), good.begin() + 2)},
      {"all alike", alike},
      {"turned about one axis", oneAxis},
  };
  // The guesses differ from the true answer, so the test can see that they come back unchanged on
  // failure.
  const Eigen::Vector3d guess(0.1, 0.2, 0.3), touchGuess(1, 2, 3);
  for (const Case& c : cases) {
    // On failure, converged is false, both results equal the guesses and the residual is infinite.
    // calibrate_tcp returns false and leaves its one-element output {7} as it was.
    const TcpCalibrationResult result = calibrateTcp(c.poses, guess, touchGuess);
    EXPECT_FALSE(result.converged) << c.what;
    EXPECT_EQ(result.tcp_offset, guess) << c.what;
    EXPECT_EQ(result.touch_point, touchGuess) << c.what;
    EXPECT_TRUE(std::isinf(result.average_residual)) << c.what;
    Values tcp{7};
    EXPECT_FALSE(calibrate_tcp(asVectors(c.poses), tcp)) << c.what;
    EXPECT_EQ(tcp, Values{7}) << c.what;
  }
  Poses shortPose = asVectors(good);
  // Dropping one value from a single pose vector makes calibrate_tcp refuse the whole set.
  shortPose[2].pop_back();
  Values tcp{7};
  EXPECT_FALSE(calibrate_tcp(shortPose, tcp));
  EXPECT_EQ(tcp, Values{7});
}

// Poses whose tool point x lies on the plane z = height, tool tilted at random.
Poses planeTouchingPoses(RandomPoses& random, int count, const Eigen::Vector3d& x, double height,
                         double noise = 0.0) {
  Poses poses;
  for (int i = 0; i < count; ++i) {
    Eigen::Affine3d pose = Eigen::Affine3d::Identity();
    pose.linear() = toolOrientation(random, 0.8);
    // Touch points spread over ±0.3 in x and y, with the height off by up to ±noise.
    const Eigen::Vector3d onPlane(random.uniform(-0.3, 0.3), random.uniform(-0.3, 0.3),
                                  height + random.uniform(-noise, noise));
    pose.translation() = onPlane - pose.linear() * x;
    poses.push_back(from_matrix(pose));
  }
  return poses;
}

// These points lie on z = 0 while the poses touch z = 0.2, yet the results are exact, so the
// points fix only the plane's direction and the height is fitted.
const Poses kPlanePoints{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

TEST(BasePlaneCalibration, RecoversTheToolPointAndAppendsTheErrors) {
  RandomPoses random(109);
  for (int count : {4, 10, 40}) {
    // errors starts with the sentinel -1.0 to show that three figures are appended behind existing
    // contents; the second call grows it from 4 to 7.
    Values tcp, errors{-1.0};
    ASSERT_EQ(calibrateTCPBasePlane(tcp, errors, kPlanePoints, planeTouchingPoses(random, count, kTcp, 0.2)),
              kBasePlaneOk);
    EXPECT_TRUE(sameValues(tcp, {kTcp[0], kTcp[1], kTcp[2]}, 1e-9)) << count;
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], -1.0);
    for (int k = 1; k < 4; ++k) EXPECT_LT(errors[k], 1e-9);
    ASSERT_EQ(calibrateTCPBasePlane(tcp, errors, kPlanePoints, planeTouchingPoses(random, count, kTcp, 0.2)),
              kBasePlaneOk);
    EXPECT_EQ(errors.size(), 7u);
  }
}

TEST(BasePlaneCalibration, ErrorsMeasureTheDistancesFromThePlane) {
  RandomPoses random(113);
  Values tcp, errors;
  // With the touch height jittered by up to 1e-4, a mean above 1e-6 shows that the jitter was
  // measured.
  ASSERT_EQ(calibrateTCPBasePlane(tcp, errors, kPlanePoints, planeTouchingPoses(random, 30, kTcp, 0.2, 1e-4)),
            kBasePlaneOk);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_GT(errors[0], 1e-6);
  EXPECT_LE(errors[0], errors[1]);  // mean ≤ root mean square ≤ largest
  EXPECT_LE(errors[1], errors[2]);
  EXPECT_LT(errors[2], 2e-4);  // the fitted plane may sit up to the noise away from z = 0.2
}

TEST(BasePlaneCalibration, RejectedInputLeavesTheOutputs) {
  RandomPoses random(127);
  const Poses good = planeTouchingPoses(random, 6, kTcp, 0.2);
  Poses shortPose = good;
  shortPose[3].resize(5);
  const Poses alike(6, good[0]);
  struct Case {
    const char* what;
    Poses plane, poses;
    int status;
  };
  // Each rejection has its own status: fewer than three plane points, fewer than four poses, a
  // five-value pose, collinear plane points and poses all alike.
  const Case cases[] = {
      {"two plane points", {{0, 0, 0}, {1, 0, 0}}, good, kBasePlaneTooFewPlanePoints},
      {"three poses", kPlanePoints, Poses(good.begin(), good.begin() + 3), kBasePlaneTooFewPoses},
      {"five-value pose", kPlanePoints, shortPose, kBasePlaneBadPose},
      {"collinear plane points", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, good, kBasePlaneNoNormal},
      {"one orientation", kPlanePoints, alike, kBasePlaneDegeneratePoses},
  };
  for (const Case& c : cases) {
    // Both outputs hold sentinels that a rejected call must leave as they were.
    Values tcp{1, 2, 3}, errors{4};
    EXPECT_EQ(calibrateTCPBasePlane(tcp, errors, c.plane, c.poses), c.status) << c.what;
    EXPECT_EQ(tcp, (Values{1, 2, 3})) << c.what;
    EXPECT_EQ(errors, Values{4}) << c.what;
  }
}

TEST(FeatureCalibration, GoldenFrames) {
  // The taught orientations are ignored: type 0 on these points gives zero angles, although the
  // poses carry non-zero ones.
  const Poses taught{{0, 0, 0, 0.3, 0.1, 2}, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 1, 1}};
  Values frame;
  ASSERT_TRUE(calibrate_feature(taught, 0, frame));
  EXPECT_TRUE(sameValues(frame, {0, 0, 0, 0, 0, 0}, 1e-12));
  // Type 2 points z at the second point (1,0,0) and x towards the third (0,1,0), leaving y = z × x
  // = (0,0,1). Those columns are the rotation given by the angles {π/2, 0, π/2}.
  ASSERT_TRUE(calibrate_feature(taught, 2, frame));
  EXPECT_TRUE(sameValues(frame, {0, 0, 0, M_PI / 2, 0, M_PI / 2}, 1e-12));
}

TEST(FeatureCalibration, EveryTypeIsARightHandedFrameThroughTheTaughtPoints) {
  // Per type: the axis towards the second point and the axis on whose
  // positive side the third point lies (the remaining axis sees it at 0).
  struct Case {
    // second and third are axis indices, 0, 1 or 2 for x, y and z.
    int type, second, third;
  };
  const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {2, 2, 0}, {3, 1, 0}, {4, 1, 2}, {5, 2, 1}};
  RandomPoses random(131);
  for (int n = 0; n < 50; ++n) {
    const Poses taught{random.pose(), random.pose(), random.pose()};
    for (const Case& c : cases) {
      Values frame;
      ASSERT_TRUE(calibrate_feature(taught, c.type, frame));
      const Eigen::Affine3d T = to_matrix(frame);
      // A determinant of 1 means a proper right-handed rotation, and the origin must be the first
      // taught point.
      EXPECT_NEAR(T.linear().determinant(), 1.0, 1e-9);
      EXPECT_TRUE(T.translation().isApprox(at(taught[0]), 1e-12));
      // Expressing the taught points in frame coordinates turns each axis rule into a sign or a
      // zero component.
      const Eigen::Vector3d second = T.inverse() * at(taught[1]);
      const Eigen::Vector3d third = T.inverse() * at(taught[2]);
      // The indices add up to 3, so for type 4 (y to the second point, z for the third) the
      // remaining axis is 3 − 1 − 2 = 0, which is x.
      const int rest = 3 - c.second - c.third;
      EXPECT_GT(second[c.second], 0.0) << c.type;
      EXPECT_NEAR(second[c.third], 0.0, 1e-9) << c.type;
      EXPECT_NEAR(second[rest], 0.0, 1e-9) << c.type;
      EXPECT_GT(third[c.third], 0.0) << c.type;
      EXPECT_NEAR(third[rest], 0.0, 1e-9) << c.type;
    }
  }
}

TEST(FeatureCalibration, RejectedInputLeavesTheResult) {
  const Values a{0, 0, 0, 0, 0, 0}, b{1, 0, 0, 0, 0, 0}, c{0, 1, 0, 0, 0, 0};
  struct Case {
    const char* what;
    Poses poses;
    int type;
  };
  // calibrate_feature needs exactly three six-value poses, second and third apart from the first
  // and not on one line, a type from 0 to 5 and finite numbers.
  const Case cases[] = {
      {"four poses", {a, b, c, c}, 0},
      {"two poses", {a, b}, 0},
      {"five-value pose", {a, {1, 0, 0, 0, 0}, c}, 0},
      {"second at the origin", {a, a, c}, 0},
      {"third at the origin", {a, b, a}, 0},
      {"collinear", {a, b, {2, 0, 0, 0, 0, 0}}, 0},
      {"type 6", {a, b, c}, 6},
      {"type -1", {a, b, c}, -1},
      {"not a number", {a, {kNaN, 0, 0, 0, 0, 0}, c}, 0},
  };
  for (const Case& k : cases) {
    Values frame{5};
    EXPECT_FALSE(calibrate_feature(k.poses, k.type, frame)) << k.what;
    EXPECT_EQ(frame, Values{5}) << k.what;
  }
}

}  // namespace
}  // namespace telm::robot_math
