/*
 * Computes the transform from a point sensor to the robot tool from one fixed target point whose
 * base-frame position is known. calibrateHandEye validates the lists and kinds, then calls
 * calibrateHandEyeTargetPoint. That function turns six-value poses into rotations and translations
 * and reports the mean reconstruction error. computeHandEyeTransformation maps the target into
 * each tool frame and picks a planar or spatial solver from hand_eye_solvers, by which sensor
 * coordinates are all exactly zero. It then forces the result onto a proper rotation.
 */
#include "vision_math/hand_eye.h"

#include <algorithm>

#include <Eigen/Geometry>
#include <Eigen/LU>
#include <Eigen/SVD>

#include "vision_math/conversions.h"
#include "vision_math/hand_eye_solvers.h"

namespace telm::vision_math {

namespace {

// Only the first count entries are checked, so count must not exceed list.size().
bool allHold(const std::vector<std::vector<double>>& list, std::size_t count, std::size_t values) {
  for (std::size_t i = 0; i < count; ++i) {
    if (list[i].size() < values) return false;
  }
  return true;
}

bool coordinateAllZero(const Eigen::MatrixX3d& points, int coordinate) {
  // Exact comparison with 0.0: any tiny nonzero value in that column sends the data to the spatial
  // solver.
  return (points.col(coordinate).array() == 0.0).all();
}

}  // namespace

bool computeHandEyeTransformation(const std::vector<Eigen::Matrix3d>& R_gripper2base,
                                  const std::vector<Eigen::Vector3d>& t_gripper2base,
                                  const Eigen::Vector3d& t_target2base,
                                  const std::vector<Eigen::Vector3d>& t_target2cam, Eigen::Matrix3d& R_cam2gripper,
                                  Eigen::Vector3d& t_cam2gripper) {
  const std::size_t count = R_gripper2base.size();
  // The rotation count sets N; translations or sensor points beyond it are ignored.
  if (count == 0 || t_gripper2base.size() < count || t_target2cam.size() < count) return false;
  // The target in each pose's tool frame (Hg_i⁻¹·Pg) and in the sensor frame.
  Eigen::MatrixX3d inTool(count, 3), sensor(count, 3);
  for (std::size_t i = 0; i < count; ++i) {
    const Eigen::Index row = static_cast<Eigen::Index>(i);
    // Inverting the gripper-to-base pose Hg_i maps the fixed base-frame target into the tool frame
    // of pose i.
    inTool.row(row) = (homogeneousInverse(combinRt(R_gripper2base[i], t_gripper2base[i])) *
                       t_target2base.homogeneous()).head<3>().transpose();
    sensor.row(row) = t_target2cam[i].transpose();
  }

  // A line-laser sensor reports exact zeros in the coordinate across its
  // laser plane; such data is solved in that plane.
  const bool xZero = coordinateAllZero(sensor, 0), yZero = coordinateAllZero(sensor, 1);
  Eigen::Matrix3d R = Eigen::Matrix3d::Identity();
  Eigen::Vector3d t = Eigen::Vector3d::Zero();
  bool solved = false;
  if (xZero && yZero) {
    solved = false;  // every point on the sensor's z axis: no rotation about it is observable
  } else if (xZero) {
    solved = calibrateHandEyeTargetPointIgnoreX(inTool, sensor, R, t);
  } else if (yZero) {
    solved = calibrateHandEyeTargetPointIgnoreY(inTool, sensor, R, t);
  } else {
    solved = calibrateHandEyeTargetPointIgnoreNothing(inTool, sensor, R, t);
  }
  // On any failure the output parameters are left untouched.
  if (!solved || !R.allFinite() || !t.allFinite()) return false;

  if (!isRotationMatrix(R)) {
    // The nearest orthonormal matrix; a reflection is turned into a rotation.
    const Eigen::JacobiSVD<Eigen::Matrix3d> svd(R, Eigen::ComputeFullU | Eigen::ComputeFullV);
    R = svd.matrixU() * svd.matrixV().transpose();
    // Negating a 3×3 matrix flips its determinant's sign, turning −1 into +1.
    if (R.determinant() < 0.0) R = -R;
  }
  R_cam2gripper = R;
  t_cam2gripper = t;
  return true;
}

bool calibrateHandEyeTargetPoint(const std::vector<double>& target_in_base,
                                 const std::vector<std::vector<double>>& tool_pose,
                                 const std::vector<std::vector<double>>& target_in_laser,
                                 std::vector<double>& laser_to_tool_R, std::vector<double>& laser_to_tool_t,
                                 double& l2_norm_error) {
  // Uses the shorter list, so unmatched trailing entries are dropped; each pose needs x, y, z and
  // three angles.
  const std::size_t count = std::min(tool_pose.size(), target_in_laser.size());
  if (target_in_base.size() < 3 || !allHold(tool_pose, count, 6) || !allHold(target_in_laser, count, 3)) {
    return false;
  }
  const Eigen::Vector3d Pb = toEigenVector3d(target_in_base);
  std::vector<Eigen::Matrix3d> rotations(count);
  std::vector<Eigen::Vector3d> translations(count), sensorPoints(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Each pose vector becomes Hg_i, whose rotation is Rz·Ry·Rx of its angles.
    splitRt(poseVectorToHomogeneousMatrix(tool_pose[i]), rotations[i], translations[i]);
    sensorPoints[i] = toEigenVector3d(target_in_laser[i]);
  }
  Eigen::Matrix3d R;
  Eigen::Vector3d t;
  if (!computeHandEyeTransformation(rotations, translations, Pb, sensorPoints, R, t)) return false;

  // The target reconstructed from each pose, Hg_i·X·Pc_i, against the known one.
  double total = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    // Euclidean distance per pose; three poses with distances 0.1, 0.2 and 0.3 report a mean of
    // 0.2.
    total += (Pb - (rotations[i] * (R * sensorPoints[i] + t) + translations[i])).norm();
  }
  laser_to_tool_R = toStdVector(R);
  laser_to_tool_t = toStdVector(t);
  // count is nonzero here, because computeHandEyeTransformation rejects an empty list.
  l2_norm_error = total / static_cast<double>(count);
  return true;
}

bool calibrateHandEye(int handeye_type, int sensor_type, const std::vector<double>& fp_in_base,
                      const std::vector<std::vector<double>>& robot_pose_list,
                      const std::vector<std::vector<double>>& sensor_point_list, std::vector<double>& sensor_to_tool,
                      double& error) {
  const std::size_t count = robot_pose_list.size();
  // Needs at least three poses, lists of equal length and exactly six values per entry; only the
  // first three values of each sensor point are used.
  if (count <= 2 || sensor_point_list.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (robot_pose_list[i].size() != 6 || sensor_point_list[i].size() != 6) return false;
  }
  // Only the target-point method with a line-laser sensor is handled; other kinds return false.
  if (handeye_type != kHandEyeTargetPoint || sensor_type != kSensorLineLaser || fp_in_base.size() < 3) return false;

  std::vector<double> R, t;
  double meanError = 0.0;
  if (!calibrateHandEyeTargetPoint(fp_in_base, robot_pose_list, sensor_point_list, R, t, meanError)) return false;
  // The result is flattened to x, y, z and three angles, the same layout as the robot poses.
  matrixToAttitudeVector(R, t, sensor_to_tool);
  error = meanError;
  return true;
}

}  // namespace telm::vision_math
