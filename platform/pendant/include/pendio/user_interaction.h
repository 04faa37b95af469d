#pragma once
// What the plug-in asks of the operator through the pendant: keyboards, teach and move requests, 3D view.
#include <functional>
#include <string>
#include <vector>

#include <pendio/fwd.h>

namespace telm::pendio {

class RenderInterface {
 public:
  virtual ~RenderInterface() = default;
  // Shows a mesh file under a name at a pose (six values, SI).
  virtual void addMesh(const std::string& name, int type, const std::string& file,
                       const std::vector<double>& pose) = 0;
};

// Every request returns at once; its callback comes once, later, on the GUI thread.
class UserInteraction {
 public:
  // (accepted, tool pose, joint positions, tool offset); six values each, false when cancelled.
  using PositionCallback = std::function<void(bool, const std::vector<double>&,
                                              const std::vector<double>&, const std::vector<double>&)>;
  // (done, code); done with code 0 means arrived.
  using MoveCallback = std::function<void(bool, int)>;

  virtual ~UserInteraction() = default;
  virtual KeyboardManagerPtr getKeyboardManager() = 0;
  virtual RenderInterfacePtr getRenderInterface() = 0;
  virtual void getUserDefinedRobotPosition(PositionCallback callback) = 0;
  virtual void requestUserToMoveJoint(const std::vector<double>& q, MoveCallback callback) = 0;
  virtual void requestUserToMoveLine(const std::vector<double>& pose, MoveCallback callback) = 0;
};

class UserInterfaceApi {
 public:
  virtual ~UserInterfaceApi() = default;
  // May be none.
  virtual UserInteractionPtr getUserInteraction() = 0;
};

}  // namespace telm::pendio
