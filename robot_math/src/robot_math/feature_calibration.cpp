#include <cmath>

#include "robot_math/calibration.h"
#include "robot_math/euler_rules.h"
#include "robot_math/pose_internal.h"

namespace telm::robot_math {

namespace {

// v normalised; false when it has no direction (every component within 1e-12 of 0).
bool unitDirection(Eigen::Vector3d& v) {
  if (v.squaredNorm() > 0.0) v.normalize();
  return !(v.array().abs() <= 1e-12).all() && v.allFinite();
}

}  // namespace

bool calibrate_feature(const std::vector<std::vector<double>>& poses, int type, std::vector<double>& result) {
  if (poses.size() != 3 || type < 0 || type > 5) return false;
  for (const auto& pose : poses) {
    if (pose.size() != 6) return false;
  }
  const Eigen::Vector3d origin = positionOf(poses[0]);
  Eigen::Vector3d ox = positionOf(poses[1]) - origin;
  Eigen::Vector3d towardsThird = positionOf(poses[2]) - origin;
  if (!unitDirection(ox) || !unitDirection(towardsThird)) return false;
  Eigen::Vector3d oz = ox.cross(towardsThird);
  if (!unitDirection(oz)) return false;  // collinear positions
  const Eigen::Vector3d oy = oz.cross(ox);

  // Columns x, y, z per type. The odd types pair the axes the other way
  // round; one axis is reversed so that every frame is right-handed.
  Eigen::Matrix3d rotation;
  switch (type) {
    case 0: rotation << ox, oy, oz; break;
    case 1: rotation << ox, -oz, oy; break;
    case 2: rotation << oy, oz, ox; break;
    case 3: rotation << oy, ox, -oz; break;
    case 4: rotation << oz, ox, oy; break;
    default: rotation << -oz, oy, ox; break;
  }
  result = poseOf(origin, rotation);
  return true;
}

}  // namespace telm::robot_math
