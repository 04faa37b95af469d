// The starting data of a node the seam editor adds.
#include <QDebug>
#include <QLocale>

#include "editor/project_form.h"
#include "global/welding_log.h"
#include "line_laser_installation_node.h"
#include "multilayer_installation_node.h"
#include "program/welding_program_node_view.h"
#include "tree/wtree_rule.h"
#include "weld_parameter_installation_node.h"

namespace {

// A laser node's channel is one byte: a job number outside it would select another job.
constexpr int kMaxLaserJob = 255;

// The laser kinds form one contiguous span of the enum, LaserSeek to LaserTrackEnd inclusive, so
// any kind declared inside that span counts as laser.
bool isLaserKind(WeldNodeType type) {
  return type >= WeldNodeType::LaserSeek && type <= WeldNodeType::LaserTrackEnd;
}

// Shortest text that reads back to the same double, e.g. "0.1" rather than a long run of digits.
QString shortest(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

// Empty when the kind is not laser or the view or laser installation is missing; otherwise an
// error only for a job number outside the byte range, e.g. 300 gives "outside 0 to 255".
QString ProjectForm::defaultDataError(WeldNodeType type) const {
  if (!isLaserKind(type) || !inter_view_) return QString();
  const auto laser = inter_view_->getInstallationLaserNode();
  if (!laser) return QString();
  const int job = laser->get_template_number();
  if (job >= 0 && job <= kMaxLaserJob) return QString();
  return tr("The laser job number %1 is outside 0 to %2.").arg(job).arg(kMaxLaserJob);
}

// Seeds a newly added node: every kind takes the view's joint positions, TCP pose and offset, and
// each installation-based part is skipped when that installation is missing, leaving the field as
// it was.
void ProjectForm::setDefaultNodeData(WeldTreeItem* item) {
  if (!item || !item->getData() || !inter_view_) return;
  WeldNodeInfo& node = *item->getData();
  const WeldNodeType type = node.node_type;

  node.q = inter_view_->getJointPositions();
  node.tcp_pose = inter_view_->getTcpPose();
  node.tcp_offset = inter_view_->getTcpOffset();

  // Only nodes the rule allows a skill parameter get the installation's default set.
  if (const auto skills = inter_view_->getInstallationWeldParamNode();
      skills && WeldTreeRule::hasSkillParam(item, false)) {
    node.skill_param_ptr = skills->getSkillParam(skills->get_default_skill_param_name());
  }

  if (type == WeldNodeType::MultiLayerStartup) {
    if (const auto layers = inter_view_->getInstallationMpNode()) {
      MultiChannelParameters mp;
      mp.mp_is_auto_mode = false;
      mp.mp_is_return_mode = false;
      mp.mp_is_h_plane = true;
      mp.mp_is_auto_optimize = false;
      mp.layers_parameter_ptr = layers->getLayer(layers->get_default_layer_name());
      node.multi_channel_parameters = mp;
    }
  }

  if (WeldTreeRule::isLaserNode(item)) {
    if (const auto laser = inter_view_->getInstallationLaserNode()) {
      const int job = laser->get_template_number();
      const double speed = laser->get_exploring_speed();
      const double hold = laser->get_positioning_retention_time();
      node.laser_param.laser_channel_ = static_cast<std::uint8_t>(job);  // range checked by addWeldNode
      node.laser_param.laser_seek_holdtime = hold;
      node.laser_param.laser_until_speed = speed;
      // The compensation period is fixed at 0.01, not read from the installation.
      node.laser_param.laser_track_compensation_period = 0.01;
      qDebug().noquote() << kWeldingLog
                         << QString("add new laser node: param[job:%1, until_speed:%2, seek_holdtime:%3")
                                .arg(job)
                                .arg(shortest(speed), shortest(hold));
    }
  }

  // Offset nodes start with two reference point names, both mapped to empty.
  if (type == WeldNodeType::OffsetNode) node.offset_ref_pts = {{"ref_pt1", ""}, {"ref_pt2", ""}};
}
