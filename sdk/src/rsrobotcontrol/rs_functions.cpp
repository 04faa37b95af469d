// The "rs_" functions: the forwarders of rs_forwarders.def and the few with an
// algorithm of their own. Every function catches every exception.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "orvo/orvo_exception.h"
#include "rsrobotcontrol.h"
#include "rsrobotcontrol/contexts.h"
#include "serviceinterface/error_texts.h"
#include "serviceinterface/legacy_call.h"

using namespace orvo_robot_namespace;
using telm::rs::Context;
using telm::rs::ContextTable;
using telm::rs::kNoContext;

namespace {

// Returned when a count or range check fails. A null pointer argument is answered with kNoContext
// instead.
constexpr int kOutOfRange = 1003;
// Caps used below: at most 3000 offline points, at most 8 IK solutions copied out, and at most 4
// position and 3 orientation points for tool calibration.
constexpr int kMaxOfflinePoints = 3000;
constexpr int kMaxIkSolutions = 8;
constexpr int kToolPositionPoints = 4;
constexpr int kToolOrientationPoints = 3;

// For bool-returning API functions every nonzero code, such as 1002, becomes true, and only 0
// gives false.
template <typename Result>
Result asResult(int code) {
  if constexpr (std::is_same_v<Result, bool>) {
    return code != 0;
  } else {
    return code;
  }
}

// Looks the context up and runs body(context) outside the table lock; no
// exception leaves: an SDK failure becomes its legacy code, anything else 10001.
template <typename Result = int, typename Body>
Result withContext(RSHD rshd, Body&& body) noexcept {
  // Holding the shared_ptr for the whole body keeps the context alive if another thread destroys
  // its handle meanwhile.
  try {
    const std::shared_ptr<Context> context = ContextTable::instance().find(rshd);
    if (!context) return asResult<Result>(kNoContext);
    return asResult<Result>(body(*context));
  } catch (const telm::common_interface::OrvoException& e) {
    // Reporting may itself throw. In that case the SDK code is mapped directly, without reporting.
    try {
      return asResult<Result>(telm::legacy::reportSdkFailure(e));
    } catch (...) {
      return asResult<Result>(telm::legacy::legacyCodeOfSdkError(e.code()));
    }
  } catch (...) {
    return asResult<Result>(ErrCode_Failed);
  }
}

// A binary fold with false as its start value. An empty pack, as in anyNull(), gives false, so
// entries with no pointers never fail this check.
template <typename... Pointers>
bool anyNull(const Pointers*... p) {
  return ((p == nullptr) || ... || false);
}

// An unset variable and an empty one both give the fallback.
std::string setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// The frame of the context, copied under its lock.
CoordCalibrate frameOf(Context& c) {
  std::lock_guard<std::mutex> lock(c.coord_mutex);
  return c.coord.user_coord;
}

}  // namespace

namespace rs_detail {
// Copies exactly ARM_DOF entries, so ranges must point at no fewer than that many.
JointRangeOfMotion jointRange(const RangeOfMotion* ranges, bool enable) {
  JointRangeOfMotion r{};
  r.enable = enable;
  std::copy(ranges, ranges + ARM_DOF, r.rangeValues);
  return r;
}
}  // namespace rs_detail

// ---- Forwarders ----

#define RS_APPLY_PASS(call) (call)
// RS_APPLY_ZERO evaluates the call, discards its result and answers 0.
#define RS_APPLY_BOOL(call) (call)
#define RS_APPLY_ZERO(call) ((void)(call), 0)
// Each entry of rs_forwarders.def expands to a function that checks its pointers (any null gives
// kNoContext), then its check (true gives kOutOfRange), and only then runs the call through the
// local alias si.
#define RS_FN_IF(kind, name, params, pointers, check, call)                        \
  RS_RESULT_##kind name params {                                                   \
    return withContext<RS_RESULT_##kind>(rshd, [&](Context& context) -> int {      \
      ServiceInterface& si = context.si;                                           \
      if (anyNull pointers) return kNoContext;                                     \
      if (check) return kOutOfRange;                                               \
      return static_cast<int>(RS_APPLY_##kind(call));                              \
    });                                                                            \
  }
// The unchecked form: its check is the constant false.
#define RS_FN(kind, name, params, pointers, call) RS_FN_IF(kind, name, params, pointers, false, call)
#include "rs_forwarders.def"
#undef RS_FN
#undef RS_FN_IF

// ---- Library and contexts ----

int rs_initialize() { return 0; }

// Drops only the table's ownership. Contexts still in use by running calls live until those calls
// end.
int rs_uninitialize() {
  try {
    ContextTable::instance().clear();
  } catch (...) {
    return ErrCode_Failed;
  }
  return 0;
}

// *rshd is written only on success. On a full table it keeps its old value.
int rs_create_context(RSHD* rshd) {
  if (rshd == nullptr) return kNoContext;
  try {
    RSHD handle = 0;
    const int rc = ContextTable::instance().create(handle);
    if (rc == 0) *rshd = handle;
    return rc;
  } catch (...) {
    return ErrCode_Failed;
  }
}

int rs_destory_context(RSHD rshd) {
  try {
    return ContextTable::instance().destroy(rshd);
  } catch (...) {
    return ErrCode_Failed;
  }
}

// Both credentials come from environment variables when set and non-empty, otherwise from the
// fallback.
int rs_login(RSHD rshd, const char* addr, int port) {
  return withContext(rshd, [&](Context& c) {
    if (addr == nullptr) return kNoContext;
    const std::string user = setting("TELM_LEGACY_RS_USER", "QZEMP3");
    const std::string password = setting("TELM_LEGACY_RS_PASSWORD", "QZEMP3");
    return c.si.robotServiceLogin(addr, port, user.c_str(), password.c_str());
  });
}

// ---- User coordinate system of a context ----

int rs_set_user_coord(RSHD rshd, const CoordCalibrate* user_coord) {
  // The copy and the used flag are set under coord_mutex, so a concurrent move never reads a
  // half-written frame.
  return withContext(rshd, [&](Context& c) {
    if (user_coord == nullptr) return kNoContext;
    std::lock_guard<std::mutex> lock(c.coord_mutex);
    c.coord.user_coord = *user_coord;
    c.coord.used = 1;
    return 0;
  });
}

// Resets the frame to the base coordinate system: every way point is zeroed and used is cleared.
int rs_set_base_coord(RSHD rshd) {
  return withContext(rshd, [&](Context& c) {
    std::lock_guard<std::mutex> lock(c.coord_mutex);
    c.coord.user_coord.coordType = BaseCoordinate;
    for (auto& joints : c.coord.user_coord.wayPointArray) joints = JointParam{};
    c.coord.used = 0;
    return 0;
  });
}

namespace {

// A target-position move of `member` in the context's frame.
template <typename Member>
int moveInFrame(RSHD rshd, const Pos* target, const ToolInEndDesc* tool, bool isblock, Member member) {
  // frameOf copies the frame under coord_mutex, so the move itself runs without holding that lock.
  return withContext(rshd, [&](Context& c) {
    if (anyNull(target, tool)) return kNoContext;
    return (c.si.*member)(frameOf(c), *target, *tool, isblock);
  });
}

}  // namespace

int rs_move_line_to(RSHD rshd, const Pos* target, const ToolInEndDesc* tool, bool isblock) {
  return moveInFrame(rshd, target, tool, isblock, &ServiceInterface::robotMoveLineToTargetPosition);
}

int rs_move_joint_to(RSHD rshd, const Pos* target, const ToolInEndDesc* tool, bool isblock) {
  return moveInFrame(rshd, target, tool, isblock, &ServiceInterface::robotMoveJointToTargetPosition);
}

// ---- Way-point lists ----

namespace {

// The way points of `count` rows of six joint angles (row(i)), each by forward
// kinematics; a point whose kinematics fails is kept as left by the call.
template <typename Row>
std::vector<wayPoint_S> wayPointsOf(ServiceInterface& si, int count, Row row) {
  // The Fk return code is ignored. A failed point stays as the value-initialised wayPoint_S or
  // whatever the call wrote.
  std::vector<wayPoint_S> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    wayPoint_S point{};
    si.robotServiceRobotFk(row(i), ARM_DOF, point);
    points.push_back(point);
  }
  return points;
}

}  // namespace

int rs_append_offline_track_waypoint(RSHD rshd, const JointParam* waypoints, int waypoint_count) {
  return withContext(rshd, [&](Context& c) {
    // A count of 0 is accepted with a null array and appends an empty list.
    if (waypoint_count < 0 || waypoint_count > kMaxOfflinePoints) return kOutOfRange;
    if (waypoint_count > 0 && waypoints == nullptr) return kNoContext;
    return c.si.robotServiceOfflineTrackWaypointAppend(
        wayPointsOf(c.si, waypoint_count, [&](int i) { return waypoints[i].jointPos; }));
  });
}

int rs_set_waypoints_to_canbus(RSHD rshd, double (*joint_radian)[6], int waypint_count) {
  return withContext(rshd, [&](Context& c) {
    // Unlike the offline track, no upper bound is checked here.
    if (waypint_count < 0) return kOutOfRange;
    if (waypint_count > 0 && joint_radian == nullptr) return kNoContext;
    return c.si.robotServiceSetRobotPosData2Canbus(
        wayPointsOf(c.si, waypint_count, [&](int i) { return joint_radian[i]; }));
  });
}

int rs_inverse_kin_closed_form(RSHD rshd, const Pos* pos, const Ori* ori, ik_solutions* solutions) {
  return withContext(rshd, [&](Context& c) {
    if (anyNull(pos, ori, solutions)) return kNoContext;
    std::vector<wayPoint_S> all;
    const int rc = c.si.robotServiceRobotIk(*pos, *ori, all);
    if (rc != 0) return rc;
    // Surplus solutions are dropped. For example, 10 solutions yield solution_count 8.
    const int n = static_cast<int>(std::min<std::size_t>(all.size(), kMaxIkSolutions));
    std::copy_n(all.begin(), n, solutions->waypoint);
    solutions->solution_count = n;
    return 0;
  });
}

int rs_parse_file_as_roadpoint_collection(RSHD rshd, const char* filePath, POSITION_ORIENTATION_TYPE poseType,
                                          const double* referPointJointAngle, const ToolInEndDesc* toolInEndDesc,
                                          wayPoint_S* wayPoint, int waypointSize, int* sizeReturn) {
  return withContext(rshd, [&](Context& c) {
    if (anyNull(toolInEndDesc, sizeReturn)) return kNoContext;
    if (waypointSize < 0) return kOutOfRange;
    if (waypointSize > 0 && wayPoint == nullptr) return kNoContext;
    std::vector<wayPoint_S> list;
    // filePath and referPointJointAngle are not checked here and are passed on as given.
    const int rc = c.si.parseFileAsRoadpointCollection(filePath, poseType, referPointJointAngle, *toolInEndDesc, list);
    if (rc != 0) return rc;
    // Truncates to the caller's capacity. For example, 50 parsed points with waypointSize 20 copy
    // 20 and report 20.
    const int n = static_cast<int>(std::min<std::size_t>(list.size(), static_cast<std::size_t>(waypointSize)));
    std::copy_n(list.begin(), n, wayPoint);
    *sizeReturn = n;
    return 0;
  });
}

// ---- Others ----

const char* rs_get_error_information_by_errcode(RSHD /*rshd: no context needed*/, RobotErrorCode err_code) {
  static std::mutex mutex;
  // Never freed, and emplace leaves an existing entry untouched, so every pointer handed out
  // earlier stays valid for the life of the process.
  static auto* texts = new std::map<int, std::string>;  // codes with a text only; node addresses stay valid
  // A C caller passes any int; read as an enumeration, a number outside the
  // enumeration's range would be undefined behaviour, so it is read as the int it is.
  static_assert(sizeof(RobotErrorCode) == sizeof(int), "the C caller passes an int");
  int code = 0;
  std::memcpy(&code, &err_code, sizeof code);
  try {
    std::string text = telm::legacy::errorText(code);
    // A code without text answers with a string literal, which is not stored in the map.
    if (text.empty()) return "";
    std::lock_guard<std::mutex> lock(mutex);
    return texts->emplace(code, std::move(text)).first->second.c_str();
  } catch (...) {
    return "";
  }
}

int rs_set_collision_class2(RSHD rshd, int grade, CollisionMode mode) {
  // The mode is packed above bit 5. For example, grade 3 with mode 1 gives 3 | 32 = 35.
  return rs_set_collision_class(rshd, grade | (static_cast<int>(mode) << 5));
}

int rs_get_robot_end_speed(RSHD rshd, float* endspeed) {
  return withContext(rshd, [&](Context& c) {
    if (endspeed == nullptr) return kNoContext;
    RobotDiagnosis diagnosis{};
    const int rc = c.si.robotServiceGetRobotDiagnosisInfo(diagnosis);
    // *endspeed is written only when the diagnosis call succeeds.
    if (rc == 0) *endspeed = diagnosis.robotEndSpeed;
    return rc;
  });
}

int rs_tool_calibration(RSHD rshd, const ToolCalibrate& toolCalibrate, ToolInEndDesc& toolInEndDesc) {
  return withContext(rshd, [&](Context& c) {
    const int positions = toolCalibrate.posCalibrateNum;
    const int orientations = toolCalibrate.oriCalibrateNum;
    // The counts are checked before building vectors from the fixed arrays, so the reads stay
    // within those arrays.
    if (positions < 0 || positions > kToolPositionPoints || orientations < 0 || orientations > kToolOrientationPoints) {
      return kOutOfRange;
    }
    const std::vector<wayPoint_S> pos(toolCalibrate.posCalibrateWaypoint, toolCalibrate.posCalibrateWaypoint + positions);
    const std::vector<wayPoint_S> ori(toolCalibrate.oriCalibrateWaypoint,
                                      toolCalibrate.oriCalibrateWaypoint + orientations);
    return c.si.robotServiceToolCalibration(pos, ori, toolCalibrate.CalibrateMathod, toolInEndDesc);
  });
}

// ---- Debug printers ----

void print_plan(const CoordCalibrate*) {}
// These printers do nothing.
void print_move_relative_offset(const MoveRelative*) {}
void print_waypoint(wayPoint_S*) {}
void print_tool_dynamics(ToolDynamicsParam*) {}
