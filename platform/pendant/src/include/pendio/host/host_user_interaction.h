#pragma once
// The host's answers to teach and move requests (scripted by tests), its 3D view record and keyboards.
#include <QObject>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <pendio/user_interaction.h>

namespace telm::pendio::host {

class HostKeyboardManager;

struct MeshRecord {
  std::string name;
  int type;
  std::string file;
  std::vector<double> pose;
};

class HostRenderInterface : public RenderInterface {
 public:
  void addMesh(const std::string& name, int type, const std::string& file,
               const std::vector<double>& pose) override;
  std::vector<MeshRecord> meshes;
};

// A teach answer: (accepted, tool pose, joint positions, tool offset).
struct PositionAnswer {
  bool accepted = true;
  std::vector<double> tcpPose;
  std::vector<double> q;
  std::vector<double> tcpOffset;
};
// A move answer: (done, code).
struct MoveAnswer {
  bool done = true;
  int code = 0;
};

// Requests are answered once, later, on the GUI thread (never inside the call): from the scripted
// answers in order, else by accepting with the current pose; `answerDelayMs` after the request, as
// long as the operator stays on the pendant's teach or move screen.
class HostUserInteraction : public QObject, public UserInteraction {
  Q_OBJECT
 public:
  struct Request {
    std::string kind;  // "position", "moveJoint", "moveLine"
    std::vector<double> target;
  };

  HostUserInteraction(KeyboardManagerPtr keyboard, std::shared_ptr<HostRenderInterface> render);

  KeyboardManagerPtr getKeyboardManager() override;
  RenderInterfacePtr getRenderInterface() override;
  void getUserDefinedRobotPosition(PositionCallback callback) override;
  void requestUserToMoveJoint(const std::vector<double>& q, MoveCallback callback) override;
  void requestUserToMoveLine(const std::vector<double>& pose, MoveCallback callback) override;

  // Test hooks.
  void scriptPosition(PositionAnswer answer) { positions_.push_back(std::move(answer)); }
  void scriptMove(MoveAnswer answer) { moves_.push_back(std::move(answer)); }
  // The pose used for the default answer (tool pose, joints, tool offset).
  std::function<PositionAnswer()> currentPose;
  std::vector<Request> requests;
  int answersDelivered = 0;
  int answerDelayMs = 0;

 private:
  void answerMove(const char* kind, const std::vector<double>& target, MoveCallback callback);

  KeyboardManagerPtr keyboard_;
  std::shared_ptr<HostRenderInterface> render_;
  std::deque<PositionAnswer> positions_;
  std::deque<MoveAnswer> moves_;
};

}  // namespace telm::pendio::host
