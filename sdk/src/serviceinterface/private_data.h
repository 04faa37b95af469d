#pragma once
// The private state of one ServiceInterface: the two clients, the robot of
// the last login, the realtime callbacks and the settings of the legacy
// move profile, plus the small vector functions of the circle moves.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "OrvoRobotMetaType.h"
#include "orvo/orvo_export.h"
#include "orvo/robot_interface.h"
#include "orvo/rpc.h"
#include "orvo_sdk/rtde.h"
#include "serviceinterface.h"

namespace telm {
namespace legacy {

// Shared between the object and the realtime callbacks it installed: a
// callback holds the lock for its whole run and does nothing once `owner` is
// null, so the object can go while the realtime client lives on.
struct RealtimeGate {
  std::mutex mutex;
  ServiceInterface::PrivateData* owner = nullptr;
};

/// The profile's joint limits are degrees; the controller takes radians.
inline constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

/// Rotation matrix (nine doubles, row by row) of a quaternion, normalised first.
ORVO_API void QuaternionToOriMatrix(orvo_robot_namespace::Ori q, double* eerot);

/// The wait limit of a new object: TELM_LEGACY_WAIT_LIMIT_S (seconds, > 0) or 600 s.
ORVO_API std::chrono::milliseconds defaultWaitLimit();

/// The legacy event number of a controller message code (10000 when unknown).
ORVO_API int robotEventTypeOf(int code);

/// The legacy robot type number of a controller robot type name; false when unknown.
ORVO_API bool legacyRobotTypeOf(const std::string& name, int& type);

}  // namespace legacy
}  // namespace telm

class ORVO_API ServiceInterface::PrivateData {
 public:
  template <typename Callback>
  using CallbackPair = std::pair<Callback, void*>;

  PrivateData();
  ~PrivateData();  // detaches the realtime callbacks first
  PrivateData(const PrivateData&) = delete;
  PrivateData& operator=(const PrivateData&) = delete;

  /// The robot of the last login that reached the controller (or empty).
  std::shared_ptr<telm::common_interface::RobotInterface> robot() const { return std::atomic_load(&robot_); }
  void setRobot(std::shared_ptr<telm::common_interface::RobotInterface> robot) {
    std::atomic_store(&robot_, std::move(robot));
  }

  /// Replaces earlier topics, sets up the joint and message topics on the
  /// realtime client and subscribes them; -1 when the message topic failed.
  int subscribePushes();
  /// Drops the subscriptions of this object (callbacks and topics).
  void detachPushes();
  /// The receive-thread handlers of the two topics (rtde_mtx_ held by the caller).
  void onJointStatus(telm::orvo_sdk::InputParser& parser);
  void onRobotMessages(telm::orvo_sdk::InputParser& parser);

  // Vector functions: first three elements of each list, no length checks
  // except in distance (-1.0 for lists of different length).
  static double distance(const std::vector<double>& a, const std::vector<double>& b);
  static double norm(const std::vector<double>& a);
  static std::vector<double> cross(const std::vector<double>& a, const std::vector<double>& b);
  static std::vector<double> sub(const std::vector<double>& a, const std::vector<double>& b);
  static std::vector<double> div_num(const std::vector<double>& a, double num);
  static double dot(const std::vector<double>& a, const std::vector<double>& b);
  /// Centre and radius of the circle through three points; false (outputs
  /// untouched) for collinear or coinciding points.
  static bool circleCenter(const std::vector<double>& p1, const std::vector<double>& p2,
                           const std::vector<double>& p3, std::vector<double>& center, double& rad);

  std::shared_ptr<telm::orvo_sdk::RpcClient> rpc_client_;
  std::shared_ptr<telm::orvo_sdk::RtdeClient> rtde_client_;
  std::shared_ptr<telm::common_interface::RobotInterface> robot_;  // through robot()/setRobot() only
  int topic_joint_status_ = -1;   // -1: no topic set up
  int topic_robot_message_ = -1;
  std::shared_ptr<telm::legacy::RealtimeGate> rtde_gate_;
  std::mutex& rtde_mtx_;  // the gate's lock: held by the realtime callbacks and the registrations
  CallbackPair<orvo_robot_namespace::RealTimeJointStatusCallback> joint_status_cb_{nullptr, nullptr};
  CallbackPair<orvo_robot_namespace::RealTimeRoadPointCallback> road_point_cb_{nullptr, nullptr};
  CallbackPair<orvo_robot_namespace::RealTimeEndSpeedCallback> end_speed_cb_{nullptr, nullptr};
  CallbackPair<orvo_robot_namespace::RobotEventCallback> robot_event_cb_{nullptr, nullptr};
  CallbackPair<orvo_robot_namespace::RealTimeMovepStepNumNotifyCallback> movep_step_num_cb_{nullptr, nullptr};
  orvo_robot_namespace::JointVelcAccParam move_joint_max_acc_{};
  orvo_robot_namespace::JointVelcAccParam move_joint_max_velc_{};
  double end_max_line_acc_ = 1.0;
  double end_max_line_velc_ = 1.0;
  double end_max_angle_acc_ = 1.0;
  double end_max_angle_velc_ = 1.0;
  orvo_robot_namespace::ToolInEndDesc toolS_set_{};
  double jerk_acc_ratio_ = 0.0;
  float blend_radius_ = 0.0F;
  double playback_cycle_time_ = 0.0;
  int loop_times_ = 0;
  std::mutex waypoint_vec_mtx_;
  std::vector<orvo_robot_namespace::wayPoint_S> waypoint_vec_;
  orvo_robot_namespace::MoveRelative move_relative_param_{};
  orvo_robot_namespace::CoordCalibrateByJointAngleAndTool user_coord_{};
  bool arrival_ahead_ = false;
  double arrival_ahead_distance = 0.0;
  double arrival_ahead_time = 0.0;
  double arrival_ahead_blend_distance = 0.0;
  orvo_robot_namespace::CoordCalibrateByJointAngleAndTool teach_coordinate_system_{};
  std::mutex offline_waypoint_vec_mtx_;
  std::vector<orvo_robot_namespace::wayPoint_S> offline_waypoint_vec_;
  int board_bax_acc_ = 1;
  std::atomic<int> move_mode_{0};  // read by a stop from another thread
  bool read_pose_ = true;
  bool static_collision_detect_ = true;
  std::atomic<bool> is_track_move_{true};
  std::atomic<bool> is_tcp2can_{true};  // the pass-through loop reads it while another thread leaves
  orvo_robot_namespace::ToolDynamicsParam tool_dynamics_param_{};
  orvo_robot_namespace::ToolKinematicsParam tool_kinematics_param_{};
  int collisionGrade_ = 0;
  std::vector<double> min_motion_range = std::vector<double>(6, 0.0);
  std::vector<double> max_motion_range = std::vector<double>(6, 0.0);
  orvo_robot_namespace::RobotRecongnitionParam robot_recognition_param_{};
  orvo_robot_namespace::SeamTracking seam_track_{};
  orvo_robot_namespace::RobotBaseParameters base_parameters_{};
  orvo_robot_namespace::RegulateSpeedModeParamConfig_t regulate_speed_mode_config_p{};
  orvo_robot_namespace::RobotJointsParameter joint_parameter_{};
  std::atomic<int> move_error_{0};  // -1 after any robot message; written on the receive thread
  // Pause between the tries of the power-on handshake (tests shorten it).
  std::chrono::milliseconds handshake_retry_interval_{1000};
  // The bound of every wait of this object (setWaitLimit).
  std::atomic<std::chrono::milliseconds::rep> wait_limit_ms_;
  // Pause between the polls of waitarrive (tests keep it).
  std::chrono::milliseconds exec_id_poll_interval_{50};
  // Pause between the robot-mode polls of start-up and shutdown (tests shorten it).
  std::chrono::microseconds mode_poll_interval_{1000};

  /// The relative offset applied to a joint target: the joint target of the
  /// offset pose in `frame`. 0, 10011 (forward kinematics refused, also of a
  /// world frame), 10015 (degenerate world frame), 21104 (no inverse
  /// solution) or 10010 (answer of other than six values); `target` is
  /// written on success only.
  /// A tool within 1e-5 of the identity (position 0, quaternion (1, 0, 0, 0)).
  static bool isNoneTool(const orvo_robot_namespace::ToolInEndDesc& toolParam);
  /// The frame pose of three taught joint positions (flange, no tool): 0,
  /// 10011 or 10015 with `frame` unchanged, 10004 without a robot.
  /// Exceptions pass to the caller.
  int legacy2telmForCoord(int methods, std::vector<std::vector<double>> wayPointArray, std::vector<double>& frame);
  /// A relative offset given in a taught frame, as a pose offset in the base;
  /// a frame that cannot be computed counts as the base (its code in *status).
  std::vector<double> calculateOffset(std::vector<double> relativePosition, std::vector<double> relativeOri,
                                      int methods, std::vector<std::vector<double>> wayPointArray,
                                      int* status = nullptr);
  std::vector<double> offsetOf(const orvo_robot_namespace::MoveRelative& offset,
                               const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& frame,
                               int* status = nullptr);
  /// The offset pose of a relative move in `frame`: through calculateOffset
  /// for a world frame (`status` 10011/10015 when it cannot be computed),
  /// else the offset itself.
  std::vector<double> relativePose(const orvo_robot_namespace::MoveRelative& offset,
                                   const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& frame, int& status);
  /// The joints of a pose, solved near the current joints; a refused solve is
  /// tried again 1 ms later, at most twelve times: 0, 21104 or 10010.
  int solveWithRetry(telm::common_interface::RobotInterface& robot, const std::vector<double>& pose,
                     std::vector<double>& joints);
  /// Waits until the joints are within 1e-4 of `target`: 0 (also when
  /// `fast_stop`, cleared first, is set during the wait); 21204 at the wait limit.
  int waitArrival(telm::common_interface::RobotInterface& robot, const std::vector<double>& target,
                  std::atomic<bool>& fast_stop);

  /// The stop of the fast stop (`abort_program`) and of the plain stop: a
  /// running program is aborted or stopped, else the motion of `move_mode_`.
  int stopRobot(bool abort_program);

  int applyRelativeOffset(telm::common_interface::RobotInterface& robot,
                          const orvo_robot_namespace::MoveRelative& offset,
                          const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& frame,
                          std::vector<double>& target);
};
