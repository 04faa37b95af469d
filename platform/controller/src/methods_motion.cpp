// "<robot>.MotionControl." commands on the motion model (motion_model.h) and
// the runtime commands "RuntimeMachine.start", "stop", "pause", "resume" and
// "abort". A refused command answers kResultInvalidArgument and changes nothing.

#include <functional>

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/pose_math.h"

namespace telm::sim {

// Each robot whose active motion has reached its end time finishes it at once: the joints jump to
// the target unless stop_short is set, and the motion is cleared either way. No intermediate joint
// positions are ever produced, and a motion with zero duration finishes on the first call at or
// after it starts.
void advanceMotions(ModelState& state, SimClock::time_point now) {
  for (RobotData& robot : state.robots) {
    std::optional<ActiveMotion>& active = robot.motion.active;
    if (active && now >= active->ends) {
      // With stop_short set, the motion ends without arriving, so the joints stay where they were
      // when it started.
      if (!robot.motion.stop_short) robot.joints = active->target;
      active.reset();
    }
  }
}

namespace {

using nlohmann::json;
using Vec = std::vector<double>;
using Command = std::function<json(RobotData&, const json&)>;

// Any running motion is replaced without finishing. Its id comes from next_id, which rises by one
// on every start, so getExecId answers a new value for each accepted motion. The end time is the
// current clock plus the robot's fixed duration, whatever the distance.
json start(RobotData& robot, const char* kind, Vec target) {
  RobotMotion& m = robot.motion;
  m.active = ActiveMotion{m.next_id++, kind, std::move(target), SimClock::now() + m.duration};
  return json(kResultOk);
}

// The TCP pose the controller aims at: while enabled, the path offset is a
// transform in the base frame applied to it.
Vec withPathOffset(const RobotMotion& m, const Vec& pose) {
  // Only path_offset_enabled and path_offset are consulted here; path_offset_type is stored but
  // not read in this file.
  return m.path_offset_enabled ? pose::trans(m.path_offset, pose) : pose;
}

// Starts a motion to the joints of a TCP pose, solved near the current joints.
json toPose(RobotData& robot, const char* kind, const Vec& pose) {
  // The current joints seed the inverse solution, so a pose with several solutions resolves to the
  // one the solver finds from where the arm stands.
  const arm::IkResult ik = arm::inverse(robot.joints, withPathOffset(robot.motion, pose), robot.tcp_offset);
  // A failed solve answers the solver's own status and leaves any running motion untouched.
  if (ik.status != arm::kOk) return json(ik.status);
  return start(robot, kind, ik.joints);
}

json toJoints(RobotData& robot, const char* kind, const Vec& q) {
  // Joint lists of the wrong length are refused before anything changes, for example five values
  // when kJointCount joints are expected.
  if (q.size() != arm::kJointCount) return json(kResultInvalidArgument);
  if (!robot.motion.path_offset_enabled) return start(robot, kind, q);
  // With the offset on, the joints become a TCP pose through forward kinematics, and toPose
  // applies the offset and solves again, so the arm ends at the offset pose rather than at q.
  return toPose(robot, kind, arm::forward(q, robot.tcp_offset));
}

json stop(RobotData& robot) {
  // The motion is dropped without setting the joints to its target, so the arm stays where it
  // stood.
  robot.motion.active.reset();
  return json(kResultOk);
}

// Speed commands are only recorded; no motion starts and any running motion goes on.
json speed(RobotData& robot, const char* kind, const Vec& values) {
  robot.motion.last_speed_kind = kind;
  robot.motion.last_speed = values;
  return json(kResultOk);
}

// Answers nullptr for an unknown name; callers map that to kResultInvalidArgument.
PathBuffer* buffer(RobotData& robot, const json& p) {
  const auto it = robot.motion.path_buffers.find(stringParam(p, "name"));
  return it == robot.motion.path_buffers.end() ? nullptr : &it->second;
}

const std::pair<const char*, Command> kCommands[] = {
    {"moveJoint", [](RobotData& r, const json& p) { return toJoints(r, "moveJoint", numbersParam(p, "q")); }},
    {"moveLine", [](RobotData& r, const json& p) { return toPose(r, "moveLine", sixParam(p, "pose")); }},
    {"moveCircle", [](RobotData& r, const json& p) {
       // via_pose is read but its value is not used, so a circle moves like moveLine to end_pose.
       sixParam(p, "via_pose");
       return toPose(r, "moveCircle", sixParam(p, "end_pose"));
     }},
    // An empty joint list closes a spline: the running motion goes on.
    {"moveSpline", [](RobotData& r, const json& p) {
       const Vec q = numbersParam(p, "q");
       return q.empty() ? json(kResultOk) : toJoints(r, "moveSpline", q);
     }},
    {"servoJoint", [](RobotData& r, const json& p) { return toJoints(r, "servoJoint", numbersParam(p, "q")); }},
    {"stopJoint", [](RobotData& r, const json& p) {
       // The deceleration is read but not used; the stop is immediate.
       numberParam(p, "acc");
       return stop(r);
     }},
    {"stopLine", [](RobotData& r, const json& p) {
       numberParam(p, "acc");
       numberParam(p, "acc_rot");
       return stop(r);
     }},
    {"speedJoint", [](RobotData& r, const json& p) { return speed(r, "speedJoint", numbersParam(p, "qd")); }},
    {"speedLine", [](RobotData& r, const json& p) { return speed(r, "speedLine", numbersParam(p, "xd")); }},
    {"getExecId", [](RobotData& r, const json&) { return json(r.motion.active ? r.motion.active->id : -1); }},
    {"pathOffsetEnable", [](RobotData& r, const json&) {
       r.motion.path_offset_enabled = true;
       return json(kResultOk);
     }},
    {"pathOffsetSet", [](RobotData& r, const json& p) {
       // The offset takes effect at the next motion start, and only while enabled; a running
       // motion keeps its target.
       r.motion.path_offset = sixParam(p, "offset");
       r.motion.path_offset_type = static_cast<int>(intParam(p, "type"));
       return json(kResultOk);
     }},
    {"pathOffsetDisable", [](RobotData& r, const json&) {
       r.motion.path_offset_enabled = false;
       return json(kResultOk);
     }},
    {"pathBufferAlloc", [](RobotData& r, const json& p) {
       const long long size = intParam(p, "size");
       // Negative sizes are refused, while zero is accepted. Allocating under an existing name
       // replaces that buffer, dropping its waypoints and its evaluated flag.
       if (size < 0) return json(kResultInvalidArgument);
       r.motion.path_buffers[stringParam(p, "name")] =
           PathBuffer{static_cast<int>(intParam(p, "type")), static_cast<int>(size), {}, false};
       return json(kResultOk);
     }},
    {"pathBufferAppend", [](RobotData& r, const json& p) {
       PathBuffer* b = buffer(r, p);
       // The waypoints are parsed before the name is checked, so a bad waypoints parameter is
       // reported ahead of an unknown buffer. Appending leaves the evaluated flag as it was.
       const auto points = param<std::vector<Vec>>(p, "waypoints");
       if (b == nullptr) return json(kResultInvalidArgument);
       b->waypoints.insert(b->waypoints.end(), points.begin(), points.end());
       return json(kResultOk);
     }},
    {"pathBufferEval", [](RobotData& r, const json& p) {
       PathBuffer* b = buffer(r, p);
       // t is read but not used; evaluation only marks the buffer.
       numberParam(p, "t");
       if (b == nullptr) return json(kResultInvalidArgument);
       b->evaluated = true;
       return json(kResultOk);
     }},
    {"pathBufferValid", [](RobotData& r, const json& p) {
       const PathBuffer* b = buffer(r, p);
       // A buffer is valid only when it exists, has been evaluated and its name is absent from
       // never_valid.
       return json(b != nullptr && b->evaluated && r.motion.never_valid.count(stringParam(p, "name")) == 0);
     }},
    {"pathBufferFree", [](RobotData& r, const json& p) {
       // erase counts removed entries, so 1 means the buffer existed and 0 means it was unknown.
       return json(r.motion.path_buffers.erase(stringParam(p, "name")) == 1 ? kResultOk : kResultInvalidArgument);
     }},
    {"movePathBuffer", [](RobotData& r, const json& p) {
       const PathBuffer* b = buffer(r, p);
       if (b == nullptr || !b->evaluated || b->waypoints.empty()) return json(kResultInvalidArgument);
       // Only the last waypoint is used. Going through toJoints means the joint-count check and
       // any path offset apply to it.
       return toJoints(r, "movePathBuffer", b->waypoints.back());
     }},
};

}  // namespace

// Each kCommands entry is registered for robot scope under "MotionControl." plus its name, with
// the command copied into the handler.
void addMotionMethods(MethodTable& table) {
  for (const auto& [name, command] : kCommands) {
    table.add(MethodScope::Robot, std::string("MotionControl.") + name,
              [command = command](CallContext& c, const json& p) { return command(*c.robot, p); });
  }
  const std::pair<const char*, const char*> runtime[] = {
      {"start", "Running"}, {"stop", "Stopped"}, {"pause", "Paused"}, {"resume", "Running"}, {"abort", "Stopped"}};
  for (const auto& [name, state] : runtime) {
    // Only stop and abort clear the active motion of every robot; start, pause and resume change
    // just runtime_state, so a paused motion still finishes at its end time.
    const bool ends_motion = std::string(name) == "abort" || std::string(name) == "stop";
    table.add(MethodScope::Global, std::string("RuntimeMachine.") + name,
              [state = std::string(state), ends_motion](CallContext& c, const json&) {
                c.state.runtime_state = state;
                if (ends_motion) {
                  for (RobotData& robot : c.state.robots) robot.motion.active.reset();
                }
                return json(kResultOk);
              });
  }
}

}  // namespace telm::sim
