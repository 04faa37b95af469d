/*
 * Tests hand-eye calibration and the vision conversion and geometry helpers against scenes whose
 * answer is known. Scene picks a sensor-to-tool transform X and a fixed base-frame target, then
 * builds each robot pose so that pose × X × reading lands on that target. solve runs
 * calibrateHandEye on a scene and turns its six-value result into a matrix for comparison. Later
 * tests check that rejected input leaves the outputs untouched, and check the pseudo-inverse,
 * column-major conversions, Euler sequences and point and line tests on small worked values.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/pose.h"
#include "vision_math/conversions.h"
#include "vision_math/geometry.h"
#include "vision_math/hand_eye.h"

namespace telm::vision_math {
namespace {

using robot_math::testing::RandomPoses;
using robot_math::testing::sameValues;
using robot_math::testing::Values;
using robot_math::testing::Poses;
using robot_math::testing::kNaN;

// Which coordinate of the sensor points is exactly zero: none (points spread
// in space), x (a sensor measuring in its y-z plane) or y (x-z plane).
enum class Spread { Space, PlaneX0, PlaneY0 };

// Robot poses and sensor readings of one fixed target for a known sensor-to-tool transform.
struct Scene {
  // Fixed offset of 3, −5 and 12 cm with a random orientation; the middle angle stays within ±1.4
  // rad, short of ±π/2.
  Eigen::Matrix4d X;     // sensor to tool
  Eigen::Vector3d Pb;    // target in the base frame
  Poses robotPoses, sensorPoints;

  // count is the number of pose and reading pairs; the noise bounds default to zero, which gives
  // exact data.
  Scene(RandomPoses& random, int count, Spread spread, double sensorNoise = 0.0, double angleNoise = 0.0) {
    X = robot_math::to_matrix({0.03, -0.05, 0.12, random.uniform(-3, 3), random.uniform(-1.4, 1.4),
                               random.uniform(-3, 3)}).matrix();
    Pb = Eigen::Vector3d(0.6, -0.2, 0.05);
    for (int i = 0; i < count; ++i) {
      // Reading before noise: within ±3 cm and ±4 cm sideways and 8 to 16 cm out along the
      // sensor's z.
      Eigen::Vector3d Pc(random.uniform(-0.03, 0.03), random.uniform(-0.04, 0.04), random.uniform(0.08, 0.16));
      if (spread == Spread::PlaneX0) Pc[0] = 0.0;
      if (spread == Spread::PlaneY0) Pc[1] = 0.0;
      // A half turn about x, then a random tilt of up to 0.6 rad about a random axis.
      const Eigen::Matrix3d R =
          Eigen::AngleAxisd(random.uniform(0, 0.6), random.direction()) *
          Eigen::Matrix3d(Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitX()));
      Eigen::Affine3d Hg = Eigen::Affine3d::Identity();
      Hg.linear() = R;
      // R·(X·Pc) + t = Pb, so this pose maps the reading onto the same base point as every other
      // pose.
      Hg.translation() = Pb - R * (X * Pc.homogeneous()).head<3>();
      // Noise on what the robot and the sensor report, not on the scene.
      Hg.linear() = Eigen::AngleAxisd(random.uniform(0, angleNoise), random.direction()) * Hg.linear();
      Eigen::Vector3d reading = Pc;
      for (int k = 0; k < 3; ++k) {
        // The plane coordinate gets no noise, so it stays exactly zero and the data stays planar.
        const bool planeCoordinate = (spread == Spread::PlaneX0 && k == 0) || (spread == Spread::PlaneY0 && k == 1);
        if (!planeCoordinate) reading[k] += random.uniform(-sensorNoise, sensorNoise);
      }
      robotPoses.push_back(robot_math::from_matrix(Hg));
      // Readings are passed as six values with zero angles.
      sensorPoints.push_back({reading[0], reading[1], reading[2], 0, 0, 0});
    }
  }

  Values target() const { return {Pb[0], Pb[1], Pb[2]}; }
};

struct Solved {
  bool ok;
  Eigen::Matrix4d X;
  double error;
};

Solved solve(const Scene& scene) {
  Values sensorToTool;
  // Starts at −1, so a call that succeeds must have written a value for the error checks to pass.
  double error = -1.0;
  const bool ok = calibrateHandEye(kHandEyeTargetPoint, kSensorLineLaser, scene.target(), scene.robotPoses,
                                   scene.sensorPoints, sensorToTool, error);
  // On failure X is the zero matrix, which every closeness check rejects.
  return {ok, ok ? poseVectorToHomogeneousMatrix(sensorToTool) : Eigen::Matrix4d::Zero(), error};
}

double rotationErrorDegrees(const Eigen::Matrix4d& a, const Eigen::Matrix4d& b) {
  // Angle of aᵀ·b: 0 for equal rotations, 90 for a quarter turn between them.
  const Eigen::Matrix3d relative = a.topLeftCorner<3, 3>().transpose() * b.topLeftCorner<3, 3>();
  return Eigen::AngleAxisd(relative).angle() * 180 / M_PI;
}

double translationError(const Eigen::Matrix4d& a, const Eigen::Matrix4d& b) {
  return (a.topRightCorner<3, 1>() - b.topRightCorner<3, 1>()).norm();
}

TEST(HandEye, ExactDataReproducesTheTransformInEveryVariant) {
  RandomPoses random(201);
  for (Spread spread : {Spread::Space, Spread::PlaneX0, Spread::PlaneY0}) {
    // Four poses is the smallest count used in this test.
    for (int count : {4, 10, 100}) {
      const Scene scene(random, count, spread);
      const Solved solved = solve(scene);
      ASSERT_TRUE(solved.ok) << static_cast<int>(spread) << " " << count;
      EXPECT_TRUE(solved.X.isApprox(scene.X, 1e-6)) << static_cast<int>(spread) << " " << count;
      EXPECT_LT((solved.X - scene.X).cwiseAbs().maxCoeff(), 1e-6);
      EXPECT_LT(solved.error, 1e-9);
    }
  }
}

// 0.1 mm on the sensor readings and 0.1° on the robot's orientation with 30
// poses: the transform comes out within 0.5° and 1 mm (over 200 trials the
// worst seen were 0.27° and 0.5 mm), and the error shows the noise.
TEST(HandEye, NoisyDataStaysWithinTolerance) {
  RandomPoses random(211);
  for (Spread spread : {Spread::Space, Spread::PlaneX0, Spread::PlaneY0}) {
    for (int trial = 0; trial < 10; ++trial) {
      // 1e-4 m is the 0.1 mm, and 0.1° is turned into radians.
      const Scene scene(random, 30, spread, 1e-4, 0.1 * M_PI / 180);
      const Solved solved = solve(scene);
      ASSERT_TRUE(solved.ok);
      EXPECT_LT(rotationErrorDegrees(solved.X, scene.X), 0.5) << static_cast<int>(spread);
      EXPECT_LT(translationError(solved.X, scene.X), 1e-3) << static_cast<int>(spread);
      // Strictly positive: noisy data cannot be fitted exactly.
      EXPECT_GT(solved.error, 0.0);
      EXPECT_LT(solved.error, 1e-3);
    }
  }
}

// The points spread in space, but their x values sum to exactly zero; the solver must still treat
// the data as spatial, not as the x = 0 plane.
TEST(HandEye, XCancellingToZeroIsNotTakenForAPlanarSensor) {
  RandomPoses random(223);
  Scene scene(random, 12, Spread::Space);
  // Re-take the readings with x alternating ±1 cm, which sum to exactly zero.
  for (std::size_t i = 0; i < scene.robotPoses.size(); ++i) {
    // Twelve poses, so six readings at +1 cm and six at −1 cm.
    const Eigen::Vector3d Pc(i % 2 == 0 ? 0.01 : -0.01, random.uniform(-0.04, 0.04), random.uniform(0.08, 0.16));
    const Eigen::Matrix4d Hg = robot_math::to_matrix(scene.robotPoses[i]).matrix();
    const Eigen::Matrix3d R = Hg.topLeftCorner<3, 3>();
    Eigen::Affine3d moved = Eigen::Affine3d::Identity();
    moved.linear() = R;
    // Same orientation as before; the translation is recomputed so the new reading still maps onto
    // Pb.
    moved.translation() = scene.Pb - R * (scene.X * Pc.homogeneous()).head<3>();
    scene.robotPoses[i] = robot_math::from_matrix(moved);
    scene.sensorPoints[i] = {Pc[0], Pc[1], Pc[2], 0, 0, 0};
  }
  const Solved solved = solve(scene);
  ASSERT_TRUE(solved.ok);
  EXPECT_LT((solved.X - scene.X).cwiseAbs().maxCoeff(), 1e-6);
}

// Each case changes one thing from a valid six-pose scene; every call must return false and write
// nothing.
TEST(HandEye, RejectedInputLeavesTheOutputs) {
  RandomPoses random(227);
  const Scene good(random, 6, Spread::Space);
  const Values target = good.target();
  struct Case {
    const char* what;
    int handeye, sensor;
    Values target;
    Poses poses, points;
  };
  std::vector<Case> cases = {
      {"two poses", 0, 3, target, Poses(good.robotPoses.begin(), good.robotPoses.begin() + 2),
       Poses(good.sensorPoints.begin(), good.sensorPoints.begin() + 2)},
      {"fewer sensor points", 0, 3, target, good.robotPoses,
       Poses(good.sensorPoints.begin(), good.sensorPoints.end() - 1)},
      {"hand-eye type 1", 1, 3, target, good.robotPoses, good.sensorPoints},
      {"sensor type 2", 0, 2, target, good.robotPoses, good.sensorPoints},
      {"target of two values", 0, 3, {0.6, -0.2}, good.robotPoses, good.sensorPoints},
      {"poses all alike", 0, 3, target, Poses(6, good.robotPoses[0]), Poses(6, good.sensorPoints[0])},
  };
  Case shortPose{"robot pose of five values", 0, 3, target, good.robotPoses, good.sensorPoints};
  // Only the fifth pose is trimmed to five values.
  shortPose.poses[4].pop_back();
  cases.push_back(shortPose);
  Case shortPoint{"sensor points of three values", 0, 3, target, good.robotPoses, good.sensorPoints};
  // Three values per point are rejected here, while the target-point form below accepts them.
  for (Values& p : shortPoint.points) p.resize(3);
  cases.push_back(shortPoint);
  Case coplanar{"sensor points in one plane", 0, 3, target, good.robotPoses, good.sensorPoints};
  // All points at z = 0.1: one plane, but neither x = 0 nor y = 0.
  for (Values& p : coplanar.points) p[2] = 0.1;
  cases.push_back(coplanar);
  Case onLine{"planar sensor points on one line", 0, 3, target, good.robotPoses, good.sensorPoints};
  for (Values& p : onLine.points) {
    // x = 0 with z = 0.1 + y puts every point on one line in the y-z plane.
    p[0] = 0.0;
    p[2] = 0.1 + p[1];
  }
  cases.push_back(onLine);
  Case onAxis{"sensor points on its z axis", 0, 3, target, good.robotPoses, good.sensorPoints};
  // x and y both zero leaves every point on the sensor's z axis.
  for (Values& p : onAxis.points) p[0] = p[1] = 0.0;
  cases.push_back(onAxis);
  Case broken{"not a number", 0, 3, target, good.robotPoses, good.sensorPoints};
  broken.points[1][2] = kNaN;
  cases.push_back(broken);

  for (const Case& c : cases) {
    // Values{7} holds the single value 7, not seven zeros, so any overwrite or resize is caught.
    Values sensorToTool{7};
    double error = -3.0;
    EXPECT_FALSE(calibrateHandEye(c.handeye, c.sensor, c.target, c.poses, c.points, sensorToTool, error)) << c.what;
    EXPECT_EQ(sensorToTool, Values{7}) << c.what;
    EXPECT_EQ(error, -3.0) << c.what;
  }
}

// Eight poses with seven three-value points still succeeds. The rotation comes back as nine values
// in column-major order and the translation as three.
TEST(HandEye, TargetPointFormUsesTheShorterListAndColumnMajorRotation) {
  RandomPoses random(229);
  Scene scene(random, 8, Spread::Space);
  Poses points = scene.sensorPoints;
  points.pop_back();
  for (Values& p : points) p.resize(3);  // three values suffice here
  Values R, t;
  double error = -1;
  ASSERT_TRUE(calibrateHandEyeTargetPoint(scene.target(), scene.robotPoses, points, R, t, error));
  ASSERT_EQ(R.size(), 9u);
  // Column-major: R[1] is row 1 of column 0, and R[3] is row 0 of column 1.
  EXPECT_NEAR(R[1], scene.X(1, 0), 1e-9);  // column-major: the second value is row 1 of column 0
  EXPECT_NEAR(R[3], scene.X(0, 1), 1e-9);
  EXPECT_TRUE(sameValues(t, {scene.X(0, 3), scene.X(1, 3), scene.X(2, 3)}, 1e-9));
  EXPECT_LT(error, 1e-9);
}

// The four Penrose conditions are checked: a·p·a = a, p·a·p = p, and both a·p and p·a symmetric.
// Four rows are used, with 4, 7 and 50 columns, at full rank and at rank 3.
TEST(PseudoInverse, SatisfiesThePenroseConditions) {
  RandomPoses random(233);
  for (int columns : {4, 7, 50}) {
    for (bool deficient : {false, true}) {
      Eigen::Matrix4Xd a = Eigen::Matrix4Xd::Random(4, columns);
      if (deficient) a.row(3) = 2.0 * a.row(0) - a.row(1);  // rank 3
      Eigen::MatrixX4d p;
      // p comes back with one row per column of a.
      pseudoInverse(a, p);
      ASSERT_EQ(p.rows(), columns);
      EXPECT_TRUE((a * p * a).isApprox(a, 1e-9));
      EXPECT_TRUE((p * a * p).isApprox(p, 1e-9));
      EXPECT_TRUE((a * p).transpose().isApprox(a * p, 1e-9));
      EXPECT_TRUE((p * a).transpose().isApprox(p * a, 1e-9));
    }
  }
}

TEST(VisionConversions, ColumnMajorVectorsAndHomogeneousMatrices) {
  const Values nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Column-major filling: 1, 2, 3 form column 0, so m(1,0) is 2 and m(0,1) is 4.
  const Eigen::Matrix3d m = toEigenMatrix3d(nine);
  EXPECT_EQ(m(1, 0), 2.0);
  EXPECT_EQ(m(0, 1), 4.0);
  EXPECT_EQ(toStdVector(m), nine);
  EXPECT_EQ(toStdVector(toEigenVector3d({1, 2, 3})), (Values{1, 2, 3}));
  EXPECT_EQ(toEigenVector3d({1}), Eigen::Vector3d(1, 0, 0));  // missing values read as 0

  const Eigen::Vector3d t(0.1, 0.2, 0.3);
  // The three combinRt forms must give the same matrix, with rotation m, translation t and bottom
  // row 0 0 0 1.
  const Eigen::Matrix4d Rt = combinRt(m, t);
  Eigen::Matrix4d viaVectors, viaOut;
  combinRt(nine, Values{0.1, 0.2, 0.3}, viaVectors);
  combinRt(m, t, viaOut);
  EXPECT_EQ(combinRt(nine, Values{0.1, 0.2, 0.3}), Rt);
  EXPECT_EQ(viaVectors, Rt);
  EXPECT_EQ(viaOut, Rt);
  EXPECT_EQ(Rt.row(3), Eigen::RowVector4d(0, 0, 0, 1));
  Eigen::Matrix3d R;
  Eigen::Vector3d back;
  splitRt(Rt, R, back);
  EXPECT_EQ(R, m);
  EXPECT_EQ(back, t);
  // A position alone becomes a transform with identity rotation.
  EXPECT_EQ(positionVectorToMatrix(t), combinRt(Eigen::Matrix3d::Identity(), t));
}

TEST(VisionConversions, PoseVectorsFollowTheRobotConvention) {
  RandomPoses random(239);
  for (int n = 0; n < 100; ++n) {
    const Values pose = random.pose();
    const Eigen::Matrix4d H = poseVectorToHomogeneousMatrix(pose);
    EXPECT_TRUE(H.isApprox(robot_math::to_matrix(pose).matrix(), 1e-12));
    // back starts as {9, 9}, so it can only end with six values if matrixToAttitudeVector replaces
    // its contents.
    Values R, t, back{9, 9};
    // Splits a pose into a nine-value rotation and a three-value translation.
    attitudeVectorToMatrix(pose, R, t);
    EXPECT_EQ(combinRt(R, t), H);
    matrixToAttitudeVector(R, t, back);  // replaces, never appends
    ASSERT_EQ(back.size(), 6u);
    EXPECT_TRUE(poseVectorToHomogeneousMatrix(back).isApprox(H, 1e-9));
  }
  // A quarter turn about y is singular: the angles come out as (0, π/2, 0).
  const Eigen::Matrix3d aboutY(Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitY()));
  Values attitude;
  matrixToAttitudeVector(toStdVector(aboutY), {1, 2, 3}, attitude);
  EXPECT_TRUE(sameValues(attitude, {1, 2, 3, 0, M_PI / 2, 0}, 1e-12));
}

TEST(VisionConversions, EulerSequencesAndRotationTest) {
  const Eigen::Vector3d angles(0.3, -0.5, 1.1);
  const Eigen::Matrix3d X(Eigen::AngleAxisd(angles[0], Eigen::Vector3d::UnitX()));
  const Eigen::Matrix3d Y(Eigen::AngleAxisd(angles[1], Eigen::Vector3d::UnitY()));
  const Eigen::Matrix3d Z(Eigen::AngleAxisd(angles[2], Eigen::Vector3d::UnitZ()));
  const std::pair<const char*, Eigen::Matrix3d> cases[] = {
      {"xyz", X * Y * Z}, {"xzy", X * Z * Y}, {"yxz", Y * X * Z}, {"yzx", Y * Z * X},
      {"zxy", Z * X * Y}, {"zyx", Z * Y * X}, {"xxy", Eigen::Matrix3d::Identity()},
      {"zy", Eigen::Matrix3d::Identity()},    {"abc", Eigen::Matrix3d::Identity()},
  };
  // Each letter names an axis, multiplied left to right: "xyz" gives X·Y·Z. A repeated axis, two
  // letters or unknown letters give the identity.
  for (const auto& [seq, expected] : cases) EXPECT_TRUE(eulerAngleToRotatedMatrix(angles, seq).isApprox(expected)) << seq;
  // The inverse reads Z·Y·X as angles (x, y, z), so it returns (0.3, −0.5, 1.1).
  EXPECT_TRUE(rotatedMatrixToEulerAngle(Z * Y * X).isApprox(angles, 1e-12));
  EXPECT_TRUE(isRotationMatrix(Z * Y * X));
  EXPECT_TRUE(isRotationMatrix(-Eigen::Matrix3d::Identity()));  // the determinant is not tested
  EXPECT_FALSE(isRotationMatrix(1.001 * Eigen::Matrix3d::Identity()));
}

TEST(VisionGeometry, PointAndLineTests) {
  // A 3-4-12 triangle: √(9 + 16 + 144) = 13.
  EXPECT_DOUBLE_EQ(L2Norm3D({0, 0, 0}, {3, 4, 12}), 13.0);
  // (1, 5, 3) projected onto the x axis through the origin and (2, 0, 0) lands at (1, 0, 0).
  EXPECT_TRUE(sameValues(getProjectionPointInLine({0, 0, 0}, {2, 0, 0}, {1, 5, 3}), {1, 0, 0}));
  // When the line's two points coincide, the result is that point.
  EXPECT_TRUE(sameValues(getProjectionPointInLine({1, 1, 1}, {1, 1, 1}, {5, 5, 5}), {1, 1, 1}));
  // A two-value point gives three zeros.
  EXPECT_EQ(getProjectionPointInLine({0, 0}, {1, 0, 0}, {1, 1, 1}), (Values{0, 0, 0}));

  struct Case {
    Values a, b;
    double error;
    bool same;
  };
  // With error 1.0, a distance of 0.0009 counts as the same point and 0.001 does not, in x or z
  // alike. A two-value point is never the same.
  const Case points[] = {
      {{0, 0, 0}, {0.0009, 0, 0}, 1.0, true},  {{0, 0, 0}, {0.001, 0, 0}, 1.0, false},
      {{0, 0, 0}, {0, 0, -0.0009}, 1.0, true}, {{0, 0, 0}, {0, 0}, 1.0, false},
  };
  for (const Case& c : points) EXPECT_EQ(isSamePoint(c.a, c.b, c.error), c.same) << c.b[0];

  // (1, 0.5, 0) is about 27° from (1, 0, 0) and still counts as the same direction. A
  // perpendicular direction, an opposite one or a two-value point do not.
  EXPECT_TRUE(isSameDirection({0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {6, 5.5, 5}));
  EXPECT_FALSE(isSameDirection({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(isSameDirection({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}));
  EXPECT_FALSE(isSameDirection({0, 0, 0}, {1, 0}, {0, 0, 0}, {1, 0, 0}));
}

}  // namespace
}  // namespace telm::vision_math
