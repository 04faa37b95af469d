// The Point menu of the seam editor: teach the current node's position, move the robot to it,
// or bring the tool back to the previous node's orientation at this node's position.
#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>

#include <pendio/api_provider.h>
#include <pendio/user_interaction.h>

#include "editor/project_form.h"
#include "editor_toast.h"
#include "global/guarded.h"
#include "global/welding_log.h"
#include "program/welding_program_node_view.h"
#include "orvo/robot/robot_algorithm.h"
#include "rigport/robot_proxy.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_rule.h"
#include "tree/wtree_view.h"

namespace {

using Values = std::vector<double>;

// True only for exactly six values with no NaN or infinity; the same test guards poses, joint sets
// and offsets.
bool isSixFinite(const Values& values) {
  if (values.size() != 6) return false;
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Log form, e.g. {1, 2.5} gives "[1,2.5]".
QString text(const Values& values) {
  QStringList parts;
  for (double v : values) parts << QString::number(v);
  return "[" + parts.join(",") + "]";
}

// The laser seek kinds show the sensor's identify form while the robot is taught or moved.
bool showsIdentifyForm(WeldNodeType type) {
  return type == WeldNodeType::LaserSeek || type == WeldNodeType::LaserUntilStart ||
         type == WeldNodeType::LaserUntilEnd;
}

// Logs an answer that arrived after its page closed or its node left the open seam; callers store
// nothing after it.
void dropLate(const char* what) {
  qDebug() << kWeldingLog << what << "answer dropped: its node is no longer in the open seam";
}

}  // namespace

// Needs the host's user interaction and a clicked node with data, else it only logs. The request
// methods ask the host and return, and results arrive later in callbacks; if one throws, the
// identify form shown for it is hidden before the exception goes on to the guard.
void ProjectForm::slotUserOperatorPoint(ProjectForm::eOpType op) {
  welding::guarded("ProjectForm::slotUserOperatorPoint", [&] {
    qDebug() << kWeldingLog << "point operation" << op;
    const auto api = inter_view_ ? inter_view_->getViewApiPtr() : nullptr;
    const auto ui_api = api ? api->getUserInterfaceApi() : nullptr;
    const auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    if (!interaction) {
      qDebug() << kWeldingLog << "getUserInteraction null return";
      return;
    }
    if (!clicked_node_ || !clicked_node_->getData()) {
      qDebug() << kWeldingLog << "clicked_node_ null return";
      return;
    }
    const NodePtr node = clicked_node_->getData();
    // Restoring the previous orientation never shows the identify form, even for laser seek kinds.
    const bool identify = op != eRestorePrePose && showsIdentifyForm(node->node_type);
    try {
      switch (op) {
        case eUpdate:
          teach(*interaction, node, identify);
          break;
        case eMoveJointHere:
        case eMoveLineHere:
          moveTo(*interaction, op == eMoveJointHere, node, identify);
          break;
        case eRestorePrePose:
          restorePrePose(*interaction, clicked_node_);
          break;
      }
    } catch (...) {
      if (identify) setIdentifyFormVisible(false);
      throw;
    }
  });
}

// Linear scan comparing data pointers: an answer uses it to tell whether its node still belongs to
// the seam open in the tree.
bool ProjectForm::isOpenNode(const NodePtr& node) const {
  for (WeldTreeItem* item : weld_flow_->getWeldTreeEngine()->getAllWeldTreeItem())
    if (item && item->getData() == node) return true;
  return false;
}

// Does nothing when the view or its model is missing.
void ProjectForm::setIdentifyFormVisible(bool visible) const {
  const auto model = inter_view_ ? inter_view_->getWeldModel() : nullptr;
  if (model) model->setIdentifyFormVisible(visible, inter_view_->geometry().center());
}

namespace {

// What an answer needs after the page may be gone: the page, and the model to hide the form with.
struct AnswerContext {
  // Becomes null once the page is destroyed, which an answer checks before touching it.
  QPointer<ProjectForm> page;
  // Weak, so a pending answer neither keeps the model alive nor uses it after it is gone.
  std::weak_ptr<WeldModel> model;
  bool identify;

  void hideIdentifyForm() const {
    if (!identify) return;
    if (const auto m = model.lock()) m->setIdentifyFormVisible(false, QPoint());
  }
};

}  // namespace

// The node changes only when the answer comes accepted, its node is still open and all three
// vectors hold six finite values; otherwise nothing is stored.
void ProjectForm::teach(telm::pendio::UserInteraction& host, const NodePtr& node, bool identify) {
  if (identify) setIdentifyFormVisible(true);
  const AnswerContext context{this, inter_view_ ? inter_view_->getWeldModel() : nullptr, identify};
  host.getUserDefinedRobotPosition([context, node](bool accepted, const Values& pose, const Values& q,
                                                   const Values& offset) {
    welding::guarded("ProjectForm teach answer", [&] {
      context.hideIdentifyForm();
      // Hiding comes before this check so even a dropped or refused answer clears the form.
      if (!context.page || !context.page->isOpenNode(node)) return dropLate("teach");
      if (!accepted) return;
      if (!isSixFinite(pose) || !isSixFinite(q) || !isSixFinite(offset)) {
        qWarning() << kWeldingLog << "teach answer without six finite values each; nothing stored";
        editor_ui::warn(context.page, ProjectForm::tr("The taught position is incomplete; nothing was stored."));
        return;
      }
      node->tcp_pose = pose;
      node->q = q;
      node->tcp_offset = offset;
    });
  });
}

// MoveJ targets the node's joint values and MoveL its TCP pose; a target without six finite values
// requests nothing and shows no form. The answer ignores its result and only hides the form.
void ProjectForm::moveTo(telm::pendio::UserInteraction& host, bool joint_move, const NodePtr& node, bool identify) {
  const char* what = joint_move ? "MoveJ" : "MoveL";
  const Values& target = joint_move ? node->q : node->tcp_pose;
  if (!isSixFinite(target)) {
    qWarning() << kWeldingLog << what << ": the node has no six target values";
    return;
  }
  if (identify) setIdentifyFormVisible(true);
  const AnswerContext context{this, inter_view_ ? inter_view_->getWeldModel() : nullptr, identify};
  auto answer = [context, what](bool, int) { welding::guarded(what, [&] { context.hideIdentifyForm(); }); };
  if (joint_move) {
    host.requestUserToMoveJoint(target, answer);
  } else {
    host.requestUserToMoveLine(target, answer);
  }
}

// Keeps this node's position, takes the previous node's orientation, solves joints seeded with
// this node's joints, then asks for a linear move; the node is written only after that move
// succeeds.
void ProjectForm::restorePrePose(telm::pendio::UserInteraction& host, WeldTreeItem* item) {
  WeldTreeItem* previous = WeldTreeRule::findPrevItem(item, weld_flow_->getWeldTreeEngine()->getAllWeldTreeItem());
  if (!previous || !previous->getData()) {
    qDebug() << kWeldingLog << "RestorePrePose: no previous node";
    return;
  }
  const NodePtr current = item->getData();
  const NodePtr before = previous->getData();
  if (current->tcp_pose.size() != 6 || before->tcp_pose.size() != 6) {
    qDebug() << kWeldingLog << "RestorePrePose: a pose without six values";
    return;
  }
  Values target = current->tcp_pose;
  // Elements 3 to 5 come from the previous pose: current [x,y,z,a,b,c] with previous [.,.,.,d,e,f]
  // gives [x,y,z,d,e,f].
  std::copy(before->tcp_pose.begin() + 3, before->tcp_pose.end(), target.begin() + 3);
  qDebug().noquote() << kWeldingLog << "current_lineno: " << current->line_no;
  qDebug().noquote() << kWeldingLog << "current pose: " << text(current->tcp_pose);
  qDebug().noquote() << kWeldingLog << "pre_lineno: " << before->line_no;
  qDebug().noquote() << kWeldingLog << "origin pre_pose: " << text(before->tcp_pose);
  qDebug().noquote() << kWeldingLog << "RestorePrePose: " << text(target);

  Values q;
  // Stays -1 when there is no proxy or algorithm, so that case fails like an unsolvable pose.
  int code = -1;
  const auto proxy = inter_view_ ? inter_view_->getRobotProxyPtr() : nullptr;
  try {
    const auto algorithm = proxy ? proxy->getRobotAlgorithm() : nullptr;
    if (algorithm) std::tie(q, code) = algorithm->inverseKinematics(current->q, target);
  } catch (const std::exception& e) {
    qWarning() << kWeldingLog << "RestorePrePose: inverse kinematics failed:" << e.what();
    code = -1;
  }
  // Any nonzero code or a solution lacking six finite values stops here, before the robot is asked
  // to move.
  if (code != 0 || !isSixFinite(q)) {
    qWarning() << kWeldingLog << "RestorePrePose: ik failed, code" << code;
    editor_ui::warn(this, tr("ik failed"));
    return;
  }
  qDebug().noquote() << kWeldingLog << "RestorePrePose IK q: " << text(q);
  const QPointer<ProjectForm> page(this);
  // q and target are captured by value, so the node gets exactly what was solved and moved to; a
  // move not done or with a nonzero result leaves it unchanged.
  host.requestUserToMoveLine(target, [page, current, q, target](bool done, int result) {
    welding::guarded("ProjectForm RestorePrePose answer", [&] {
      if (!done || result != 0) return;
      if (!page || !page->isOpenNode(current)) return dropLate("RestorePrePose");
      current->q = q;
      current->tcp_pose = target;
      qDebug().noquote() << kWeldingLog << "RestorePrePose requestUserToMoveLine q: " << text(q);
      qDebug().noquote() << kWeldingLog << "RestorePrePose requestUserToMoveLine pose: " << text(target);
    });
  });
}
