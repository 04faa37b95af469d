// ServiceInterface: the offline track (joint points streamed into the
// controller's path buffer "rec" and played), CAN-bus pass-through of joint
// points, and the dynamics identification entries this system does not provide.

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "orvo/orvo_api.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::legacy::legacyRobotCall;
using Vec = std::vector<double>;

namespace {

// The controller path buffer used by clear, startup and the playback in between.
const char* const kBuffer = "rec";
constexpr int kBufferType = 2;
// Points go to the controller ten per append request.
constexpr std::size_t kAppendChunk = 10;
// A file is handed to the vector append in batches of 2000 points, each taking the lock on its
// own.
constexpr std::size_t kFileBatch = 2000;
constexpr double kEvalTime = 0.005;
constexpr auto kValidPoll = std::chrono::milliseconds(5);
constexpr double kServoSpeed = 0.2;

bool blank(const std::string& line) {
  for (unsigned char c : line) {
    if (!std::isspace(c)) return false;
  }
  return true;
}

bool startsNumber(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// Up to six angles, one separator (not white space, not the start of a
// number) between values; missing values stay 0. False when the line does
// not begin with a number.
bool parseLine(const std::string& line, wayPoint_S& point) {
  // The point is reset first, so values the line does not give stay 0.
  point = wayPoint_S{};
  const char* p = line.c_str();
  for (int i = 0; i < ARM_DOF; ++i) {
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    // A line whose first value is not a number is refused; after at least one value, a failed read
    // ends the line and keeps what was read. For "1,2,,3" this gives 1 and 2 only.
    if (end == p) return i > 0;
    point.jointpos[i] = value;
    p = end;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    // A value followed directly by the start of another number ends the line: "1-2" gives only 1,
    // while "0.1, 0.2" gives both values.
    if (*p == '\0' || startsNumber(*p)) return true;
    ++p;  // the separator
  }
  return true;
}

}  // namespace

int ServiceInterface::robotServiceOfflineTrackWaypointAppend(const std::vector<wayPoint_S>& wayPointVector) {
  std::lock_guard<std::mutex> lock(pd_->offline_waypoint_vec_mtx_);
  pd_->offline_waypoint_vec_.insert(pd_->offline_waypoint_vec_.end(), wayPointVector.begin(), wayPointVector.end());
  return ErrnoSucc;
}

int ServiceInterface::robotServiceOfflineTrackWaypointAppend(const char* fileName) {
  // A null name opens the empty path, which fails and returns the parameter error.
  std::ifstream file(fileName == nullptr ? "" : fileName);
  if (!file) {
    std::cout << "sdk log: file not exist." << std::endl;
    return ErrCode_ParamError;
  }
  // The whole file is read first: a bad line refuses it before anything is appended.
  std::vector<wayPoint_S> points;
  std::string line;
  // The count includes blank lines, so the number in the message matches the line in the file.
  for (int number = 1; std::getline(file, line); ++number) {
    if (blank(line)) continue;
    wayPoint_S point{};
    if (!parseLine(line, point)) {
      std::cout << "offline track file: line " << number << " does not begin with a number" << std::endl;
      return ErrCode_ParamError;
    }
    points.push_back(point);
  }
  // A file with only blank lines is refused.
  if (points.empty()) return ErrCode_Failed;
  int rc = ErrnoSucc;
  for (std::size_t from = 0; from < points.size() && rc == ErrnoSucc; from += kFileBatch) {
    const std::size_t to = std::min(points.size(), from + kFileBatch);
    rc = robotServiceOfflineTrackWaypointAppend(std::vector<wayPoint_S>(points.begin() + from, points.begin() + to));
  }
  return rc;
}

int ServiceInterface::robotServiceOfflineTrackWaypointClear() {
  std::lock_guard<std::mutex> lock(pd_->offline_waypoint_vec_mtx_);
  pd_->offline_waypoint_vec_.clear();
  // The controller buffer is freed too; its answer is not used, and the clear reports success
  // either way.
  legacyRobotCall(*pd_, [&](RobotInterface& robot) { return robot.getMotionControl()->pathBufferFree(kBuffer); });
  return ErrnoSucc;
}

int ServiceInterface::robotServiceOfflineTrackMoveStartup(bool) {
  PrivateData& pd = *pd_;
  // `fast_stop_` is cleared here so that only a stop made during start-up aborts the readiness
  // wait below.
  pd.is_track_move_ = true;
  fast_stop_ = false;
  // The lock is held for the whole start-up, so `points` stays valid and appends or clears from
  // other threads wait until it ends.
  std::lock_guard<std::mutex> lock(pd.offline_waypoint_vec_mtx_);
  const std::vector<wayPoint_S>& points = pd.offline_waypoint_vec_;
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    auto motion = robot.getMotionControl();
    if (motion->pathBufferAlloc(kBuffer, kBufferType, static_cast<int>(points.size())) != 0) {
      return static_cast<int>(ErrCode_MotionRequestFailed);
    }
    // The points are sent in chunks, for example 25 points as chunks of 10, 10 and 5.
    for (std::size_t from = 0; from < points.size(); from += kAppendChunk) {
      std::vector<Vec> chunk;
      for (std::size_t i = from; i < std::min(points.size(), from + kAppendChunk); ++i) {
        chunk.emplace_back(points[i].jointpos, points[i].jointpos + ARM_DOF);
      }
      if (motion->pathBufferAppend(kBuffer, chunk) != 0) return static_cast<int>(ErrCode_MotionRequestFailed);
    }
    motion->pathBufferEval(kBuffer, {}, {}, kEvalTime);
    const auto deadline = std::chrono::steady_clock::now() + waitLimit();
    // Playback starts only once the buffer reports valid; the poll gives up with a request failure
    // at the wait limit or on a fast stop.
    while (!motion->pathBufferValid(kBuffer)) {
      std::cout << "pathBufferValid " << std::endl;
      if (fast_stop_ || std::chrono::steady_clock::now() >= deadline) {
        return static_cast<int>(ErrCode_MotionRequestFailed);
      }
      std::this_thread::sleep_for(kValidPoll);
    }
    motion->movePathBuffer(kBuffer);
    return static_cast<int>(ErrnoSucc);
  });
}

int ServiceInterface::robotServiceOfflineTrackMoveStop() {
  // The track flag is cleared before the general stop is issued.
  pd_->is_track_move_ = false;
  robotMoveStop();
  return ErrnoSucc;
}

int ServiceInterface::robotServiceEnterTcp2CanbusMode() {
  pd_->is_tcp2can_ = true;
  return ErrnoSucc;
}

int ServiceInterface::robotServiceLeaveTcp2CanbusMode() {
  pd_->is_tcp2can_ = false;
  return ErrnoSucc;
}

int ServiceInterface::robotServiceSetRobotPosData2Canbus(double* jointAngle) {
  // A null array returns -1 here, not a legacy error code.
  if (jointAngle == nullptr) return -1;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    return robot.getMotionControl()->servoJoint(Vec(jointAngle, jointAngle + ARM_DOF), kServoSpeed, kServoSpeed, 0.0,
                                                0.0, 0.0);
  });
}

// Points are sent in order and the loop stops at the first non-zero answer. The flag is checked
// after each send, so leaving the mode from another thread ends the loop after the point in
// flight, with success.
int ServiceInterface::robotServiceSetRobotPosData2Canbus(const std::vector<wayPoint_S>& wayPointVector) {
  for (const wayPoint_S& point : wayPointVector) {
    // The single-point overload takes a non-const array, so each point is copied first.
    wayPoint_S copy = point;
    const int rc = robotServiceSetRobotPosData2Canbus(copy.jointpos);
    if (rc != 0) return rc;
    if (!pd_->is_tcp2can_) {
      std::cout << "Leave Tcp2Canbus Mode!" << std::endl;
      return ErrnoSucc;
    }
  }
  return ErrnoSucc;
}

// The arguments are ignored and the call always answers that the interface is not implemented.
int ServiceInterface::startupOfflineExcitTrajService(const char*, Robot_Dyn_identify_traj, int, bool) {
  std::cout << "startupOfflineExcitTrajService接口尚未实现！" << std::endl;
  return ErrCodeInterfaceNotImpleted;
}

int ServiceInterface::getDynIdentifyResultsService(std::vector<int>&) {
  std::cout << "getDynIdentifyResultsService接口尚未实现！" << std::endl;
  return ErrCodeInterfaceNotImpleted;
}
