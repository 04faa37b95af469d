/*
 * Builds and serves the client object tree. The constructor makes the six global interface objects
 * once, and updateRobotNames fills the robot and axis names and their interface objects from two
 * remote queries. mtx_ is held only to copy, store or find; remote calls and object creation run
 * outside it. In fake mode nothing is queried, and each look-up answers one lazily made object.
 * getSyncMove and getTrace resolve a name as a robot first, then as an axis.
 */
#include "rpc/orvo_api_impl.h"

#include "rpc/axis_interface_impl.h"
#include "rpc/interface_objects.h"
#include "rpc/robot_interface_impl.h"

namespace telm {
namespace jsonrpc_client {

using common_interface::OrvoException;
using Names = std::vector<std::string>;

// Members initialize in header order, so connector_ is set before client_ is built from it, and
// fake_ is set before the global objects read it; reordering those declarations would break this.
OrvoApiImpl::OrvoApiImpl(std::shared_ptr<IClientConnector> connector, bool fake)
    : connector_(std::move(connector)),
      client_(*connector_),
      fake_(fake),
      math_(std::make_shared<Math1>(client_, fake_)),
      socket_(std::make_shared<Socket1>(client_, fake_)),
      serial_(std::make_shared<Serial1>(client_, fake_)),
      system_info_(std::make_shared<SystemInfo1>(client_, fake_)),
      runtime_machine_(std::make_shared<RuntimeMachine1>(client_, fake_)),
      register_control_(std::make_shared<RegisterControl1>(client_, fake_)) {}

OrvoApiImpl::~OrvoApiImpl() = default;

namespace {

// One interface object per name, made before the lock is taken (making one sends nothing).
template <typename Object>
std::vector<std::pair<std::string, std::shared_ptr<Object>>> makeObjects(const Names& names, JsonRpcClient& client,
                                                                        bool fake) {
  std::vector<std::pair<std::string, std::shared_ptr<Object>>> made;
  for (const std::string& name : names) made.emplace_back(name, std::make_shared<Object>(name, client, fake));
  return made;
}

// Only names in `made` are written: map entries for names missing from the new list are left as
// they were.
template <typename Map, typename Made>
void store(Map& map, Made&& made) {
  for (auto& [name, object] : made) map[name] = std::move(object);  // a name listed twice: the last one stays
}

}  // namespace

int OrvoApiImpl::updateRobotNames() {
  if (fake_) return 0;
  // The remote calls run without the lock: an event handler called from
  // inside them (a lost connection) may use the tree on this thread.
  Names robots;
  try {
    robots = client_.CallMethodStrict<Names>(get_uuid(), "getRobotNames", {});
  } catch (const std::exception& e) {
    {
      std::lock_guard<std::mutex> lock(mtx_);
      robot_names_.clear();
      robot_interfaces_.clear();
    }
    // The throw comes after the lock is released; in exception-free mode the caller sees only -1.
    if (!connector_->exception_free) throw OrvoException(common_interface::EC_DISCONNECTED, "getRobotNames", e.what());
    return -1;
  }
  auto robot_objects = makeObjects<RobotInterface1>(robots, client_, fake_);
  {
    std::lock_guard<std::mutex> lock(mtx_);
    robot_names_ = robots;
    // The robot half is committed before the axis query, so a failed axis query below still leaves
    // the new robots in place.
    store(robot_interfaces_, robot_objects);
  }

  Names axes;
  try {
    axes = client_.CallMethodStrict<Names>(get_uuid(), "getAxisNames", {});
  } catch (const std::exception&) {
    return -1;  // the axes stay as they were
  }
  auto axis_objects = makeObjects<AxisInterface1>(axes, client_, fake_);
  std::lock_guard<std::mutex> lock(mtx_);
  axis_names_ = axes;
  store(axis_interfaces_, axis_objects);
  return 0;
}

// Sends nothing. RpcClient::logout runs this before the connector's own logout.
int OrvoApiImpl::logout() {
  std::lock_guard<std::mutex> lock(mtx_);
  robot_names_.clear();
  robot_interfaces_.clear();
  return 0;
}

int OrvoApiImpl::setExceptionFree(bool enable) { return client_.setExceptionFree(enable); }

int OrvoApiImpl::errorCode() const { return client_.errorCode(); }

// Returns a copy taken under the lock, so the caller's vector does not change with a later login.
Names OrvoApiImpl::getRobotNames() {
  if (fake_) return {"robot1"};
  std::lock_guard<std::mutex> lock(mtx_);
  return robot_names_;
}

Names OrvoApiImpl::getAxisNames() {
  if (fake_) return {"axis1"};
  std::lock_guard<std::mutex> lock(mtx_);
  return axis_names_;
}

// Made on first use and then kept, so every fake robot look-up returns the same object; it is
// always built with fake true.
std::shared_ptr<RobotInterface1> OrvoApiImpl::fakeRobot() {
  std::lock_guard<std::mutex> lock(mtx_);
  if (!fake_robot_interface_) fake_robot_interface_ = std::make_shared<RobotInterface1>("robot1", client_, true);
  return fake_robot_interface_;
}

std::shared_ptr<AxisInterface1> OrvoApiImpl::fakeAxis() {
  std::lock_guard<std::mutex> lock(mtx_);
  if (!fake_axis_interface_) fake_axis_interface_ = std::make_shared<AxisInterface1>("axis1", client_, true);
  return fake_axis_interface_;
}

// An empty pointer for any name that updateRobotNames has not stored.
std::shared_ptr<RobotInterface1> OrvoApiImpl::findRobot(const std::string& name) {
  if (fake_) return fakeRobot();
  std::lock_guard<std::mutex> lock(mtx_);
  const auto it = robot_interfaces_.find(name);
  return it == robot_interfaces_.end() ? nullptr : it->second;
}

std::shared_ptr<AxisInterface1> OrvoApiImpl::findAxis(const std::string& name) {
  if (fake_) return fakeAxis();
  std::lock_guard<std::mutex> lock(mtx_);
  const auto it = axis_interfaces_.find(name);
  return it == axis_interfaces_.end() ? nullptr : it->second;
}

// In exception-free mode an unknown name comes back as an empty pointer.
common_interface::RobotInterfacePtr OrvoApiImpl::getRobotInterface(const std::string& name) {
  auto robot = findRobot(name);
  if (!robot && !connector_->exception_free) {
    throw OrvoException(common_interface::EC_DISCONNECTED, "No candidate robot names");
  }
  return robot;
}

// Unlike the robot look-up, an unknown axis name never throws; it returns an empty pointer in
// either mode.
common_interface::AxisInterfacePtr OrvoApiImpl::getAxisInterface(const std::string& name) { return findAxis(name); }

// A name known as both a robot and an axis gets the robot's object. In fake mode findRobot always
// succeeds, so the axis branch is never reached.
common_interface::SyncMovePtr OrvoApiImpl::getSyncMove(const std::string& name) {
  if (auto robot = findRobot(name)) return robot->getSyncMove();
  if (auto axis = findAxis(name)) return axis->getImpl()->getSyncMove();
  return nullptr;
}

common_interface::TracePtr OrvoApiImpl::getTrace(const std::string& name) {
  if (auto robot = findRobot(name)) return robot->getTrace();
  if (auto axis = findAxis(name)) return axis->getImpl()->getTrace();
  return nullptr;
}

}  // namespace jsonrpc_client
}  // namespace telm
