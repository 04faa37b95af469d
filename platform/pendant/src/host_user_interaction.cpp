/*
 * Answers position and move requests without a robot. Each request is appended to requests, and
 * its answer is taken from the front of positions_ or moves_. Otherwise it falls back to
 * currentPose() or a default MoveAnswer. The callback is delivered later through a single-shot
 * timer after answerDelayMs, counting answersDelivered. The keyboard and render objects are handed
 * out as given.
 */
#include "pendio/host/host_user_interaction.h"

#include <QTimer>

#include "pendio/host/gui_thread.h"

namespace telm::pendio::host {

void HostRenderInterface::addMesh(const std::string& name, int type, const std::string& file,
                                  const std::vector<double>& pose) {
  checkGuiThread("RenderInterface::addMesh");
  meshes.push_back({name, type, file, pose});
}

HostUserInteraction::HostUserInteraction(KeyboardManagerPtr keyboard,
                                         std::shared_ptr<HostRenderInterface> render)
    : keyboard_(std::move(keyboard)), render_(std::move(render)) {
  // Answered only when no queued position remains.
  currentPose = [] {
    // The simulated arm's home: tool 0.4 m ahead and 0.3 m up, joints at their zero.
    return PositionAnswer{true, {0.4, 0.0, 0.3, 3.14159265358979, 0.0, 0.0}, std::vector<double>(6, 0.0),
                          std::vector<double>(6, 0.0)};
  };
}

KeyboardManagerPtr HostUserInteraction::getKeyboardManager() {
  checkGuiThread("UserInteraction::getKeyboardManager");
  return keyboard_;
}

RenderInterfacePtr HostUserInteraction::getRenderInterface() {
  checkGuiThread("UserInteraction::getRenderInterface");
  return render_;
}

void HostUserInteraction::getUserDefinedRobotPosition(PositionCallback callback) {
  checkGuiThread("UserInteraction::getUserDefinedRobotPosition");
  requests.push_back({"position", {}});
  PositionAnswer answer;
  // Queued answers are used first in, first out, each once: with two queued, the third request
  // gets currentPose().
  if (!positions_.empty()) {
    answer = positions_.front();
    positions_.pop_front();
  } else {
    answer = currentPose();
  }
  // The answer is captured by value, and the callback always runs from the event loop after this
  // call returns. Qt drops the timer if this object is destroyed first.
  QTimer::singleShot(answerDelayMs, this, [this, callback = std::move(callback), answer] {
    ++answersDelivered;
    if (callback) callback(answer.accepted, answer.tcpPose, answer.q, answer.tcpOffset);
  });
}

void HostUserInteraction::requestUserToMoveJoint(const std::vector<double>& q, MoveCallback callback) {
  checkGuiThread("UserInteraction::requestUserToMoveJoint");
  answerMove("moveJoint", q, std::move(callback));
}

void HostUserInteraction::requestUserToMoveLine(const std::vector<double>& pose, MoveCallback callback) {
  checkGuiThread("UserInteraction::requestUserToMoveLine");
  answerMove("moveLine", pose, std::move(callback));
}

void HostUserInteraction::answerMove(const char* kind, const std::vector<double>& target,
                                     MoveCallback callback) {
  requests.push_back({kind, target});
  // With nothing queued, a default-constructed MoveAnswer is delivered.
  MoveAnswer answer;
  if (!moves_.empty()) {
    answer = moves_.front();
    moves_.pop_front();
  }
  QTimer::singleShot(answerDelayMs, this, [this, callback = std::move(callback), answer] {
    ++answersDelivered;
    if (callback) callback(answer.done, answer.code);
  });
}

}  // namespace telm::pendio::host
