// The realtime pushes of the legacy API: joint status, way point, step number
// and robot events, delivered on the realtime client's receive thread.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

#include "orvo/error_stack.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::orvo_sdk::InputParser;
using Vec = std::vector<double>;

namespace {

// Order matters: onJointStatus pops one list per name in exactly this order, so adding, removing
// or reordering a name shifts every index it reads.
const std::vector<std::string> kJointSegments = {
    "R1_actual_q",        "R1_actual_current", "R1_target_q",           "R1_target_qd",     "R1_joint_temperatures",
    "R1_actual_TCP_pose", "R1_actual_qd",      "R1_actual_joint_voltage", "R1_target_current"};
// Frequencies handed to setTopic for the joint-status topic and for the message topic.
constexpr double kJointFrequency = 50.0;
constexpr double kMessageFrequency = 200.0;
constexpr double kHalfTurn = 3.141592653589793;

// Truncated toward zero; values beyond the int range saturate, non-numbers give 0.
int toInt(double v) {
  // NaN is caught first, and out-of-range values are clamped before the cast, because casting an
  // out-of-range double to int is undefined. For example, -3.7 gives -3 and 2.5e9 gives INT_MAX.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

void logLine(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
}

// Calls a user callback; whatever it throws stays on this thread.
template <typename F>
void callUser(const char* what, F&& f) {
  // Keeps a throwing user callback from reaching the subscription handler's catch. That catch
  // would report the whole packet as dropped and skip the callbacks that follow this one.
  try {
    f();
  } catch (...) {
    std::fprintf(stderr, "%s callback threw; ignored\n", what);
    std::fflush(stderr);
  }
}

// Replaces "{}" placeholders from the start, one argument each, in order.
std::string fillPlaceholders(std::string text, const std::vector<std::string>& args) {
  // Each search restarts at the front, so "Joint {} at {}" with {"3"} gives "Joint 3 at {}". Extra
  // arguments are ignored once no "{}" remains.
  for (const std::string& arg : args) {
    const auto at = text.find("{}");
    if (at == std::string::npos) break;
    text.replace(at, 2, arg);
  }
  return text;
}

// Codes first..last map to code + offset. When fixed is non-zero, every code in the range maps to
// fixed instead.
struct EventRange {
  int first;
  int last;
  int offset;  // event = code + offset when `fixed` is 0
  int fixed;
};

// Tested in order; the first range holding the code wins.
constexpr EventRange kEventRanges[] = {
    {10001, 10022, -7899, 0},
    {20001, 20007, -17800, 0},
    {20008, 20014, -17707, 0},
    {20015, 20018, -17610, 0},
    {30001, 30001, 0, RobotEvent_toolioError},
    {30010, 30010, 0, RobotEvent_toolioError},
    {30002, 30009, 0, RobotEventSystemEmergencyStop},
    {30011, 30016, 0, RobotEventSystemEmergencyStop},
    {30018, 30018, 0, RobotEventSystemEmergencyStop},
    {30044, 30044, 0, RobotEventSystemEmergencyStop},
    {30020, 30021, 0, RobotEventTrajectoryAbnormal},
    {30033, 30034, 0, RobotEventTrajectoryAbnormal},
    {30040, 30041, 0, RobotEventTrajectoryAbnormal},
    {30022, 30022, 0, RobotEvent_singularityOverspeed},
    {30023, 30025, 0, RobotEventInvailConfigError},
    {30047, 30048, 0, RobotEventOnlineTrajectoryPlanError},
    {30050, 30050, 0, RobotEventJointOutRange},
    {30082, 30082, 0, RobotEventIKFailed},
    {30084, 30085, 0, RobotEventIKFailed},
};

}  // namespace

// For example, 10005 hits the first range and gives 10005 - 7899 = 2106. 30010 gives
// RobotEvent_toolioError, and 30017 matches no range and gives robot_event_unknown.
int telm::legacy::robotEventTypeOf(int code) {
  for (const EventRange& r : kEventRanges) {
    if (code >= r.first && code <= r.last) return r.fixed != 0 ? r.fixed : code + r.offset;
  }
  return robot_event_unknown;
}

int ServiceInterface::PrivateData::subscribePushes() {
  detachPushes();  // a second login must not leave the first login's topics streaming
  // The wrappers capture gate rather than this and look up the owner under its mutex on every
  // packet. Clearing owner therefore stops delivery even while the client still holds the
  // callbacks.
  const auto gate = rtde_gate_;
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    gate->owner = this;
  }
  // Builds one receive-thread callback per member function. An exception from parsing drops only
  // that packet and is printed.
  const auto handler = [gate](void (PrivateData::*on)(InputParser&)) {
    return [gate, on](InputParser& parser) {
      std::lock_guard<std::mutex> lock(gate->mutex);  // rtde_mtx_
      if (gate->owner == nullptr) return;
      try {
        (gate->owner->*on)(parser);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "Realtime packet dropped: %s\n", e.what());
      } catch (...) {
        logLine("Realtime packet dropped");
      }
    };
  };

  topic_joint_status_ = rtde_client_->setTopic(false, kJointSegments, kJointFrequency, 0);
  if (rtde_client_->subscribe(topic_joint_status_, handler(&PrivateData::onJointStatus)) != 0) {
    std::cout << "Subscribe to realtime state FAILED" << std::endl;
  }
  // Only a failure to create the message topic makes this return -1. Subscribe failures are just
  // printed, and the call still returns 0.
  topic_robot_message_ = rtde_client_->setTopic(false, {"R1_message"}, kMessageFrequency, 0);
  if (topic_robot_message_ < 0) {
    std::cout << "Set message topic fail!" << std::endl;
    return -1;
  }
  if (rtde_client_->subscribe(topic_robot_message_, handler(&PrivateData::onRobotMessages)) != 0) {
    std::cout << "Subscribe to realtime state FAILED" << std::endl;
  }
  return 0;
}

void ServiceInterface::PrivateData::detachPushes() {
  {
    // A callback running now finishes first; later ones find no owner.
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    rtde_gate_->owner = nullptr;
  }
  // Each topic is unsubscribed by installing an empty callback. It is removed from the client only
  // while the client is still logged in. It is then reset to -1, so a repeated call skips it.
  for (int* topic : {&topic_joint_status_, &topic_robot_message_}) {
    if (*topic >= 0) {
      rtde_client_->subscribe(*topic, {});
      if (rtde_client_->hasLogined()) rtde_client_->removeTopic(false, *topic);
    }
    *topic = -1;
  }
}

void ServiceInterface::PrivateData::onJointStatus(InputParser& parser) {
  // A list shorter than ARM_DOF drops the whole packet before any callback runs.
  Vec lists[9];
  for (Vec& list : lists) {
    list = parser.popVectorDouble();
    if (list.size() < ARM_DOF) {
      logLine("Joint status packet dropped: fewer than nine lists of six values");
      return;
    }
  }
  const Vec& q = lists[0];
  const Vec& current = lists[1];
  const Vec& target_q = lists[2];
  const Vec& target_qd = lists[3];
  const Vec& temperature = lists[4];
  const Vec& tcp_pose = lists[5];
  const Vec& qd = lists[6];
  const Vec& voltage = lists[7];
  const Vec& target_current = lists[8];

  JointStatus status[ARM_DOF];
  for (int i = 0; i < ARM_DOF; ++i) {
    JointStatus& s = status[i];
    // Truncated after scaling: 1.2345 gives 1234.
    s.jointCurrentI = toInt(current[i] * 1000);
    // Radians to degrees: 3.14159 gives 180.
    s.jointSpeedMoto = toInt(qd[i] / kHalfTurn * 180);
    s.jointPosJ = static_cast<float>(q[i]);
    s.jointCurVol = static_cast<float>(voltage[i]);
    s.jointCurTemp = static_cast<float>(temperature[i]);
    s.jointTagCurrentI = toInt(target_current[i] * 1000);
    s.jointTagSpeedMoto = static_cast<float>(target_qd[i] / kHalfTurn * 180);
    s.jointTagPosJ = static_cast<float>(target_q[i]);
    // Pushes never report a joint error number.
    s.jointErrorNum = 0;
  }
  if (joint_status_cb_.first) {
    callUser("Joint status", [&] { joint_status_cb_.first(status, ARM_DOF, joint_status_cb_.second); });
  }

  // The way point takes joint positions from q and position from the first three TCP values. The
  // last three TCP values are treated as roll, pitch and yaw and converted into the quaternion.
  wayPoint_S point{};
  std::copy(q.begin(), q.begin() + ARM_DOF, point.jointpos);
  point.cartPos.position = Pos{tcp_pose[0], tcp_pose[1], tcp_pose[2]};
  ServiceInterface::RPYToQuaternion(Rpy{tcp_pose[3], tcp_pose[4], tcp_pose[5]}, point.orientation);
  if (road_point_cb_.first) {
    callUser("Way point", [&] { road_point_cb_.first(&point, road_point_cb_.second); });
  }
  if (movep_step_num_cb_.first) {
    // The step-number callback receives 0 on every joint packet.
    callUser("Step number", [&] { movep_step_num_cb_.first(0, movep_step_num_cb_.second); });
  }
}

void ServiceInterface::PrivateData::onRobotMessages(InputParser& parser) {
  for (const auto& message : parser.popRobotMsgVector()) {
    // Set for each message received, whatever its code.
    move_error_ = -1;
    RobotEventInfo event;
    event.eventType = static_cast<RobotEventType>(telm::legacy::robotEventTypeOf(message.code));
    event.eventCode = message.code;
    // The text for the code, with its "{}" placeholders filled from the message's arguments in
    // order.
    event.eventContent = fillPlaceholders(telm::error_stack::errorCode2Str(message.code), message.args);
    if (robot_event_cb_.first) {
      callUser("Robot event", [&] { robot_event_cb_.first(&event, robot_event_cb_.second); });
    }
  }
}
