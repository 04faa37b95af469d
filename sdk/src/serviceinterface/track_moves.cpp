// ServiceInterface: track moves through the global way points (a sequence of
// line moves, a joint spline, an arc, a full circle).

#include <iostream>
#include <mutex>

#include "orvo/orvo_api.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::legacy::legacyRobotCall;
using Vec = std::vector<double>;

namespace {

// These are limits on the joint-space distance between the robot and the first way point. The
// spline start check uses the tighter one.
constexpr double kSplineStartTolerance = 1e-4;
constexpr double kCircleStartTolerance = 2e-4;

// A way point's pose: its position and the controller's angles of its orientation.
Vec poseOf(ServiceInterface::PrivateData& pd, const wayPoint_S& p) {
  const Ori& o = p.orientation;
  const Vec rpy = pd.rpc_client_->getMath()->quaternionToRpy({o.w, o.x, o.y, o.z});
  if (rpy.size() != 3) return {};
  return {p.cartPos.position.x, p.cartPos.position.y, p.cartPos.position.z, rpy[0], rpy[1], rpy[2]};
}

Vec positionOf(const wayPoint_S& p) {
  return {p.cartPos.position.x, p.cartPos.position.y, p.cartPos.position.z};
}

// The robot must stand at the first way point: 0, 21007 when it is `tolerance`
// or farther away, or the failure of solving its joints.
int startCheck(ServiceInterface::PrivateData& pd, RobotInterface& robot, const Vec& first_pose, double tolerance) {
  Vec joints;
  const int rc = pd.solveWithRetry(robot, first_pose, joints);
  if (rc != ErrnoSucc) return rc;
  // A negative distance, like one at or above the tolerance, counts as not standing at the first
  // way point.
  const double d = ServiceInterface::PrivateData::distance(joints, robot.getRobotState()->getJointPositions());
  return d >= 0.0 && d < tolerance ? static_cast<int>(ErrnoSucc) : static_cast<int>(ErrCodeFirstWaypointSetError);
}

}  // namespace

// Any mode other than the four listed returns ErrCodeInterfaceNotImpleted. The way point lock is
// held for the whole call, blocking waits included, so the list cannot change during a track.
int ServiceInterface::robotServiceTrackMove(move_track subMoveMode, bool IsBolck) {
  switch (subMoveMode) {
    case CARTESIAN_MOVEP:
    case JOINT_GNUBSPLINEINTP:
    case ARC:
    case CIRCLE:
      break;
    default:
      return ErrCodeInterfaceNotImpleted;
  }
  PrivateData& pd = *pd_;
  std::lock_guard<std::mutex> lock(pd.waypoint_vec_mtx_);
  const std::vector<wayPoint_S>& points = pd.waypoint_vec_;
  const double a = pd.end_max_line_acc_;
  const double v = pd.end_max_line_velc_;

  // Each way point becomes its own moveLine with zero blend. A point that is refused is skipped
  // without an error. When blocking, the joints of each accepted point are solved and waitarrive
  // runs before the next point is sent.
  if (subMoveMode == CARTESIAN_MOVEP) {
    for (const wayPoint_S& point : points) {
      bool moving = false;
      const int rc = legacyRobotCall(pd, [&](RobotInterface& robot) {
        const Vec pose = poseOf(pd, point);
        if (pose.empty()) return static_cast<int>(ErrCode_ResolveResponseFailed);
        moving = robot.getMotionControl()->moveLine(pose, a, v, 0.0, 0.0) == 0;
        if (!moving || !IsBolck) return 0;  // a refused point: the next follows
        Vec joints;
        return pd.solveWithRetry(robot, pose, joints);
      });
      if (rc != ErrnoSucc) return rc;  // this way point cannot be reached: stop here
      if (moving && IsBolck) {
        const int waited = waitarrive();
        if (waited != ErrnoSucc) return waited;
      }
    }
    return ErrnoSucc;
  }

  // An empty list makes the spline return ErrCodeInterfaceNotImpleted. The arc and the circle need
  // exactly three points.
  if (subMoveMode == JOINT_GNUBSPLINEINTP && points.empty()) return ErrCodeInterfaceNotImpleted;
  if (subMoveMode != JOINT_GNUBSPLINEINTP && points.size() != 3) return ErrCode_ParamError;
  const int rc = legacyRobotCall(pd, [&](RobotInterface& robot) {
    auto motion = robot.getMotionControl();
    std::vector<Vec> poses;
    for (const wayPoint_S& point : points) {
      if (subMoveMode == JOINT_GNUBSPLINEINTP && !poses.empty()) break;  // the spline checks its start only
      poses.push_back(poseOf(pd, point));
      if (poses.back().empty()) return static_cast<int>(ErrCode_ResolveResponseFailed);
    }
    if (subMoveMode == JOINT_GNUBSPLINEINTP) {
      const int start = startCheck(pd, robot, poses[0], kSplineStartTolerance);
      if (start != ErrnoSucc) return start;
      int result = ErrnoSucc;
      for (const wayPoint_S& point : points) {
        // The spline is fed the stored joint positions of every point, not the poses. The empty
        // call afterwards ends the spline, and its result is not checked.
        result = motion->moveSpline(Vec(point.jointpos, point.jointpos + ARM_DOF), a, v, 0.0);
        if (result != 0) return result;
      }
      motion->moveSpline({}, a, v, 0.0);
      std::cout << "end spline " << std::endl;
      return result;
    }
    Vec fourth;
    // The circle is drawn as two arcs. The first goes through the second point to the third, and
    // the second through a computed fourth point back to the first, keeping the third point's
    // orientation.
    if (subMoveMode == CIRCLE &&
        !circleFourthPoint(positionOf(points[0]), positionOf(points[1]), positionOf(points[2]), fourth)) {
      return static_cast<int>(ErrCode_ParamError);  // collinear: no circle through the points
    }
    const int start = startCheck(pd, robot, poses[0], kCircleStartTolerance);
    if (start != ErrnoSucc) return start;
    const double blend = pd.blend_radius_;
    // The arc starts at the robot's position, which the start check has matched to the first
    // point, passes the second point and ends at the third.
    if (subMoveMode == ARC) return motion->moveCircle(poses[1], poses[2], a, v, blend, 0.0);
    const Vec second_via{fourth[0], fourth[1], fourth[2], poses[2][3], poses[2][4], poses[2][5]};
    int result = ErrnoSucc;
    // With loop_times_ zero or below, no circle is sent and the result stays ErrnoSucc. Only the
    // result of each loop's second arc is kept.
    for (int loop = 0; loop < pd.loop_times_; ++loop) {
      motion->moveCircle(poses[1], poses[2], a, v, blend, 0.0);
      result = motion->moveCircle(second_via, poses[0], a, v, blend, 0.0);
    }
    return result;
  });
  return rc == ErrnoSucc && IsBolck ? waitarrive() : rc;
}
