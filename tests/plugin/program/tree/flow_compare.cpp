/*
 * Walks two weld flows side by side and collects the dotted path of every field that differs, so a
 * failing test names the exact field. A Diff value carries the path so far and a reference to one
 * shared output list. Each per-type function extends the path with at() and passes sub-records to
 * field, shared or list. Comparison goes on after a difference, so one call reports every
 * difference in the order the fields are visited.
 */
#include "flow_compare.h"

#include <memory>

namespace tree_test {
namespace {

// Copies of a Diff share one output vector, which must outlive them; only the path differs between
// copies.
class Diff {
 public:
  explicit Diff(std::vector<std::string>& out, std::string path = {}) : out_(out), path_(std::move(path)) {}
  // The first segment has no leading dot: from the root, at("nodes", 3) and then at("skill") give
  // "nodes[3].skill".
  Diff at(const std::string& name) const { return Diff(out_, path_.empty() ? name : path_ + "." + name); }
  Diff at(const std::string& name, std::size_t index) const { return at(name + "[" + std::to_string(index) + "]"); }

  template <class T>
  void field(const char* name, const T& a, const T& b) const {
    // Only operator== is used, so arrays and vectors are compared whole and reported as one path,
    // not element by element.
    if (!(a == b)) out_.push_back(at(name).path_);
  }
  // Null on one side only is a difference of the pointer itself; both set: compared by value.
  template <class T, class Compare>
  void shared(const char* name, const std::shared_ptr<T>& a, const std::shared_ptr<T>& b, Compare compare) const {
    if (!a && !b) return;
    if (!a || !b) {
      out_.push_back(at(name).path_ + (a ? " (gone)" : " (added)"));
      return;
    }
    compare(at(name), *a, *b);
  }
  template <class T, class Compare>
  void list(const char* name, const std::vector<T>& a, const std::vector<T>& b, Compare compare) const {
    // A size mismatch reports both sizes, such as "nodes (size 3 vs 4)", and skips the items,
    // since their indexes no longer pair up.
    if (a.size() != b.size()) {
      out_.push_back(at(name).path_ + " (size " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + ")");
      return;
    }
    for (std::size_t i = 0; i < a.size(); ++i) compare(at(name, i), a[i], b[i]);
  }

 private:
  std::vector<std::string>& out_;
  std::string path_;
};

void skill(const Diff& d, const CraftParam& a, const CraftParam& b) {
// The macro passes each field's name with both values, so a CraftParam field missing from this
// list is never compared.
#define SKILL_FIELD(f) d.field(#f, a.f, b.f)
  SKILL_FIELD(uuid); SKILL_FIELD(name); SKILL_FIELD(plate_thickness); SKILL_FIELD(welding_speed);
  SKILL_FIELD(current); SKILL_FIELD(voltage); SKILL_FIELD(weave); SKILL_FIELD(frequency); SKILL_FIELD(amplitude);
  SKILL_FIELD(standing_time); SKILL_FIELD(left_standing_time); SKILL_FIELD(right_standing_time);
  SKILL_FIELD(hold_distance); SKILL_FIELD(angle); SKILL_FIELD(direction); SKILL_FIELD(arc_voltage);
  SKILL_FIELD(arc_current); SKILL_FIELD(starting_arc_time); SKILL_FIELD(off_voltage); SKILL_FIELD(off_current);
  SKILL_FIELD(arc_extinguishing_time); SKILL_FIELD(delivery_time); SKILL_FIELD(power); SKILL_FIELD(las_frequency);
  SKILL_FIELD(ramp_time); SKILL_FIELD(slow_descent_time); SKILL_FIELD(spot_weld_time);
  SKILL_FIELD(is_intermittent_welding); SKILL_FIELD(intermittent_mode); SKILL_FIELD(intermittent_weld_length);
  SKILL_FIELD(intermittent_non_weld_length); SKILL_FIELD(attenuation_ratio); SKILL_FIELD(stay_on_left_time);
  SKILL_FIELD(stay_on_right_time); SKILL_FIELD(weld_type);
#undef SKILL_FIELD
}

void point(const Diff& d, const RoadPointSimple& a, const RoadPointSimple& b) {
  d.field("type", a.type, b.type);
  d.field("name", a.name, b.name);
  d.field("uuid", a.uuid, b.uuid);
  d.field("tcp_pose", a.tcp_pose, b.tcp_pose);
  d.field("q", a.q, b.q);
  d.field("tcp_offset", a.tcp_offset, b.tcp_offset);
  d.field("pose_offset", a.pose_offset, b.pose_offset);
}

void pass(const Diff& d, const ChannelParameter& a, const ChannelParameter& b) {
  d.field("bead", a.bead, b.bead);
  d.field("y", a.y, b.y);
  d.field("z", a.z, b.z);
  d.field("A", a.A, b.A);
  d.field("B", a.B, b.B);
  d.field("weld_parameter", a.weld_parameter, b.weld_parameter);
  d.field("enable", a.enable, b.enable);
  d.shared("skill", a.skill_ptr, b.skill_ptr, skill);
}

void layout(const Diff& d, const LayersParameter& a, const LayersParameter& b) {
  d.field("uuid", a.uuid, b.uuid);
  d.field("name", a.name, b.name);
  d.field("transition_radius", a.transition_radius, b.transition_radius);
  d.field("path_weldtype", a.path_weldtype, b.path_weldtype);
  d.list("channel_parameter", a.channel_parameter, b.channel_parameter, pass);
}

void node(const Diff& d, const WeldNodeInfo& a, const WeldNodeInfo& b) {
  d.field("node_type", a.node_type, b.node_type);
  d.field("name", a.name, b.name);
  d.field("line_no", a.line_no, b.line_no);
  d.field("q", a.q, b.q);
  d.field("tcp_pose", a.tcp_pose, b.tcp_pose);
  d.field("tcp_offset", a.tcp_offset, b.tcp_offset);
  d.shared("skill", a.skill_param_ptr, b.skill_param_ptr, skill);
  const MultiChannelParameters& ma = a.multi_channel_parameters;
  const MultiChannelParameters& mb = b.multi_channel_parameters;
  // Multi-channel and laser fields go under their own path prefix, while the three id lists at the
  // end sit directly under the node.
  const Diff mp = d.at("multi_channel_parameters");
  mp.field("mp_is_auto_mode", ma.mp_is_auto_mode, mb.mp_is_auto_mode);
  mp.field("mp_is_return_mode", ma.mp_is_return_mode, mb.mp_is_return_mode);
  mp.field("mp_is_h_plane", ma.mp_is_h_plane, mb.mp_is_h_plane);
  mp.field("mp_is_auto_optimize", ma.mp_is_auto_optimize, mb.mp_is_auto_optimize);
  // Reference points are held by value, so point() is called directly rather than through
  // shared().
  point(mp.at("mp_o_point"), ma.mp_o_point, mb.mp_o_point);
  point(mp.at("mp_p_point"), ma.mp_p_point, mb.mp_p_point);
  mp.shared("layout", ma.layers_parameter_ptr, mb.layers_parameter_ptr, layout);
  const Diff laser = d.at("laser_param");
  laser.field("laser_channel_", a.laser_param.laser_channel_, b.laser_param.laser_channel_);
  laser.field("laser_seek_holdtime", a.laser_param.laser_seek_holdtime, b.laser_param.laser_seek_holdtime);
  laser.field("laser_until_speed", a.laser_param.laser_until_speed, b.laser_param.laser_until_speed);
  laser.field("laser_track_compensation_period", a.laser_param.laser_track_compensation_period,
              b.laser_param.laser_track_compensation_period);
  d.field("laser_point_ids", a.laser_point_ids, b.laser_point_ids);
  d.field("intersection_ref_lines", a.intersection_ref_lines, b.intersection_ref_lines);
  d.field("offset_ref_pts", a.offset_ref_pts, b.offset_ref_pts);
}

}  // namespace

std::vector<std::string> flowDifferences(const WeldFlowInfo& expected, const WeldFlowInfo& actual) {
  std::vector<std::string> out;
  const Diff d(out);
  // Expected and actual are the a and b sides, so "(gone)" means present only in expected and
  // "(added)" means present only in actual.
  d.field("name", expected.name, actual.name);
  d.list("nodes", expected.nodes, actual.nodes, node);
  const SharedParameters& sa = expected.shared_parameters;
  const SharedParameters& sb = actual.shared_parameters;
  const Diff shared = d.at("shared_parameters");
  shared.field("joint_speed", sa.share_motion_parameters.joint_speed, sb.share_motion_parameters.joint_speed);
  shared.field("joint_acc", sa.share_motion_parameters.joint_acc, sb.share_motion_parameters.joint_acc);
  shared.field("tool_speed", sa.share_motion_parameters.tool_speed, sb.share_motion_parameters.tool_speed);
  shared.field("tool_acc", sa.share_motion_parameters.tool_acc, sb.share_motion_parameters.tool_acc);
  shared.field("offset_distance", sa.offset_distance, sb.offset_distance);
  shared.field("blend_radius", sa.blend_radius, sb.blend_radius);
  shared.field("back_off_distance", sa.back_off_distance, sb.back_off_distance);
  // The point map is keyed by id. Ids in both flows are compared field by field, ids only in
  // expected are reported gone in this pass, and ids only in actual are reported added in the
  // next, each in the map's own order.
  for (const auto& entry : expected.laser_points_db) {
    const auto found = actual.laser_points_db.find(entry.first);
    if (found == actual.laser_points_db.end())
      out.push_back("laser_points_db[" + entry.first + "] (gone)");
    else
      point(d.at("laser_points_db[" + entry.first + "]"), entry.second, found->second);
  }
  for (const auto& entry : actual.laser_points_db)
    if (!expected.laser_points_db.count(entry.first)) out.push_back("laser_points_db[" + entry.first + "] (added)");
  return out;
}

}  // namespace tree_test
