#pragma once
// Pose arithmetic of the simulated controller. A pose is [x, y, z, rx, ry, rz]:
// position in metres, then roll, pitch and yaw in radians about the fixed axes
// X, Y, Z, so that R = Rz(rz) * Ry(ry) * Rx(rx). Results keep roll and yaw in
// [-pi, pi] and pitch in [-pi/2, pi/2]. Quaternions are [w, x, y, z].
// Functions taking poses require six values; a wrong size throws
// std::invalid_argument (the RPC layer turns that into an "invalid params" reply).

#include <vector>

namespace telm::sim::pose {

using Pose = std::vector<double>;

Pose add(const Pose& p1, const Pose& p2);          // positions added, rotation R1*R2
Pose sub(const Pose& p1, const Pose& p2);          // positions subtracted, rotation R1*R2^T
Pose trans(const Pose& from, const Pose& from_to);  // frame composition T(from)*T(from_to)
Pose transInv(const Pose& from, const Pose& to);    // inverse of trans: T(from)^-1*T(to)
Pose inverse(const Pose& p);
// Linear position and spherical (shorter-arc) rotation interpolation; alpha
// outside [0, 1] returns p1 or p2 unchanged.
Pose interpolate(const Pose& p1, const Pose& p2, double alpha);
// p rotated by the rotation vector rotv (axis times angle, base frame) about its own origin.
Pose rotate(const Pose& p, const std::vector<double>& rotv);
double distance(const Pose& p1, const Pose& p2);       // of the positions, metres
double angleDistance(const Pose& p1, const Pose& p2);  // between orientations, [0, pi]
// Absolute comparison: positions within eps metres and orientations within eps radians.
bool equal(const Pose& p1, const Pose& p2, double eps);
// The TCP position in the flange frame from flange poses that all put the TCP
// on one fixed point (least squares); empty when the poses do not determine it
// (fewer than three, or orientations too alike).
std::vector<double> tcpOffsetIdentify(const std::vector<Pose>& flange_poses);
std::vector<double> rpyToQuaternion(const std::vector<double>& rpy);
std::vector<double> quaternionToRpy(const std::vector<double>& q);

}  // namespace telm::sim::pose
