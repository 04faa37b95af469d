/*
 * Maps a weld flow's nodes to the actions that the instruction generation consumes. initAction
 * first lets restartFromStop rewrite the node list, then walks it. Each node yields one action,
 * except an arc, whose three nodes fold into one action with three way points. Every set value
 * goes through the analog conversion in set_values_, and a failure is rethrown naming the owner
 * and field. getActionGroup wraps the actions with the flow's shared parameters, offset distance
 * negated, and its laser point table.
 */
#include "weldingbusiness/weld_action_mapping.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "common/metatype/weld_flow_json.h"
#include "logger/logger.h"
#include "restart_back_off.h"
#include "weldingbusiness/weld_seam_error.h"

namespace weldingbusiness {

namespace {

// Types whose action does not depend on intermittent welding. Line and arc are decided before this
// lookup, and any type absent here is rejected. The static map is built on first use.
const std::unordered_map<WeldNodeType, ActionType>& baseActionMap() {
    static const std::unordered_map<WeldNodeType, ActionType> base_action_map = {
        {WeldNodeType::AirMoveNode, ActionType::ActionType_AirMove},
        {WeldNodeType::TackWeldNode, ActionType::ActionType_TackWeld},
        {WeldNodeType::MultiLayerStartup, ActionType::ActionType_MultiLayerStartup},
        {WeldNodeType::MultiLayerClosure, ActionType::ActionType_MultiLayerClosure},
        {WeldNodeType::LaserSeek, ActionType::ActionType_LaserSeek},
        {WeldNodeType::LaserUntilStart, ActionType::ActionType_LaserUntilStart},
        {WeldNodeType::LaserUntilEnd, ActionType::ActionType_LaserUntilEnd},
        {WeldNodeType::LaserTrackStart, ActionType::ActionType_LaserTrackStart},
        {WeldNodeType::LaserTrackEnd, ActionType::ActionType_LaserTrackEnd},
        {WeldNodeType::LaserIntersectionCalc, ActionType::ActionType_LaserIntersectionCalc},
        {WeldNodeType::MovepNode, ActionType::ActionType_Movep},
        {WeldNodeType::IntersectionNode, ActionType::ActionType_Intersection},
        {WeldNodeType::OffsetNode, ActionType::ActionType_Offset},
    };
    return base_action_map;
}

// The name is the type's JSON serialisation, read as a string.
std::string nodeTypeName(WeldNodeType type) { return nlohmann::json(type).get<std::string>(); }

void requireWayPointVectors(const WeldNodeInfo& node) {
    const std::pair<const char*, const std::vector<double>*> vectors[] = {
        {"tcp_pose", &node.tcp_pose}, {"q", &node.q}, {"tcp_offset", &node.tcp_offset}};
    for (const auto& [name, values] : vectors) {
        if (values->size() != 6)
            throw WeldSeamError(describeNode(node) + ": its " + name + " holds " +
                                std::to_string(values->size()) + " values, not 6");
        for (double v : *values)
            if (!std::isfinite(v))
                throw WeldSeamError(describeNode(node) + ": its " + name +
                                    " holds a value that is not finite");
    }
}

// A node that getUuid accepts becomes a reference carrying its only laser point's type and uuid,
// with no pose checks. Any other node must have three valid six-value vectors.
RoadPointSimple wayPointOf(const WeldNodeInfo& node) {
    if (getUuid(node)) {
        RoadPointSimple reference;
        reference.type = node.laser_point_ids.begin()->first;
        reference.uuid = node.laser_point_ids.begin()->second;
        return reference;
    }
    requireWayPointVectors(node);
    return createRoadPoint(node);
}

// An arc takes three arc nodes: start, via point, end.
void requireArcGroup(const std::vector<WeldNodeInfo>& nodes, std::size_t first) {
    // Both the via and end nodes must exist. An arc starting at index 4 of 6 nodes fails, since 6
    // >= 6.
    if (first + 2 >= nodes.size())
        throw WeldSeamError(describeNode(nodes[first]) +
                            " begins an arc, but the seam ends before its via and end "
                            "nodes");
    for (std::size_t i = first + 1; i <= first + 2; ++i)
        if (nodes[i].node_type != WeldNodeType::ArcNode)
            throw WeldSeamError(describeNode(nodes[first]) + " begins an arc, but " +
                                describeNode(nodes[i]) + " is not an arc node");
}

}  // namespace

std::string describeNode(const WeldNodeInfo& node) {
    return "the node at line " + std::to_string(node.line_no) + " (" +
           nodeTypeName(node.node_type) + ")";
}

// Line and arc take their stitch variant when intermittent welding is on. Any other type that is
// not in the base map throws a BadSeam.
ActionType convertWeldNodeTypeToActionType(WeldNodeType node, bool is_intermittent_welding) {
    if (node == WeldNodeType::LineNode)
        return is_intermittent_welding ? ActionType::ActionType_LineStitchWeld
                                       : ActionType::ActionType_Line;
    if (node == WeldNodeType::ArcNode)
        return is_intermittent_welding ? ActionType::ActionType_ArcStitchWeld
                                       : ActionType::ActionType_Arc;
    const auto found = baseActionMap().find(node);
    if (found == baseActionMap().end())
        throw WeldSeamError("Invalid WeldNodeType " + nodeTypeName(node));
    return found->second;
}

std::array<double, 6> vectorToArray(const std::vector<double>& vec) {
    // Throws std::invalid_argument, not WeldSeamError. Through wayPointOf the sizes are already
    // checked, so this throw is not reached on that path.
    if (vec.size() != 6) throw std::invalid_argument("Vector must contain exactly 6 elements.");
    std::array<double, 6> values{};
    for (std::size_t i = 0; i < 6; ++i) values[i] = vec[i];
    return values;
}

RoadPointSimple createRoadPoint(const WeldNodeInfo& node) {
    RoadPointSimple point;
    point.type = Common;
    point.tcp_pose = vectorToArray(node.tcp_pose);
    point.q = vectorToArray(node.q);
    point.tcp_offset = vectorToArray(node.tcp_offset);
    return point;
}

// True when the node stands for a single laser point: exactly one id, and not a seek, until-end,
// track-end or intersection-calc node. Those four keep their ids only on the action.
bool getUuid(const WeldNodeInfo& weld_node_info) {
    switch (weld_node_info.node_type) {
        case WeldNodeType::LaserSeek:
        case WeldNodeType::LaserUntilEnd:
        case WeldNodeType::LaserTrackEnd:
        case WeldNodeType::LaserIntersectionCalc:
            return false;
        default:
            return weld_node_info.laser_point_ids.size() == 1;
    }
}

// The failure names the value: "<owner>, <field>: <why>".
double WeldActionMapping::analogCurrent(double amperes, const std::string& owner, const char* field) {
    try {
        return set_values_.current(amperes);
    } catch (const WeldSeamError& e) {
        throw WeldSeamError(owner + ", " + field + ": " + e.what(), e.kind());
    }
}

double WeldActionMapping::analogVoltage(double volts, const std::string& owner, const char* field) {
    try {
        return set_values_.voltage(volts);
    } catch (const WeldSeamError& e) {
        throw WeldSeamError(owner + ", " + field + ": " + e.what(), e.kind());
    }
}

// A non-zero spot weld time overrides the standing time set just above. The weave value is cast as
// is; the state machine rejects unknown weaves later.
void assignSkillMotion(MotionParam& motion, const CraftParam& skill) {
    motion.welding_speed = skill.welding_speed;
    motion.weave = static_cast<WeaveType>(skill.weave);
    motion.frequency = skill.frequency;
    motion.amplitude = skill.amplitude;
    motion.standing_time = skill.standing_time;
    motion.left_standing_time = skill.left_standing_time;
    motion.right_standing_time = skill.right_standing_time;
    motion.hold_distance = skill.hold_distance;
    motion.angle = skill.angle;
    motion.direction = skill.direction;
    motion.is_intermittent_welding = skill.is_intermittent_welding;
    motion.intermittent_mode = skill.intermittent_mode;
    motion.intermittent_weld_length = skill.intermittent_weld_length;
    motion.intermittent_non_weld_length = skill.intermittent_non_weld_length;
    if (skill.spot_weld_time != 0.0) motion.standing_time = skill.spot_weld_time;
}

// Converts every set value through the curve and copies the times unconverted. Failures throw, so
// the return is always 0. The owner text uses action.index, which holds the node's line.
int WeldActionMapping::parameterAssignment(Action& action, const CraftParam& craftParam) {
    assignSkillMotion(action.motion_param, craftParam);

    const std::string owner = "the skill of the action at line " + std::to_string(action.index);
    WelderParam& welder = action.welder_param;
    welder.current = analogCurrent(craftParam.current, owner, "current");
    welder.voltage = analogVoltage(craftParam.voltage, owner, "voltage");
    welder.arc_voltage = analogVoltage(craftParam.arc_voltage, owner, "arc_voltage");
    welder.arc_current = analogCurrent(craftParam.arc_current, owner, "arc_current");
    welder.starting_arc_time = craftParam.starting_arc_time;
    welder.off_voltage = analogVoltage(craftParam.off_voltage, owner, "off_voltage");
    welder.off_current = analogCurrent(craftParam.off_current, owner, "off_current");
    welder.arc_extinguishing_time = craftParam.arc_extinguishing_time;
    welder.delivery_time = craftParam.delivery_time;
    return 0;
}

// Converts in place and replaces each set value with its analog voltage. It must run only once per
// skill copy.
void WeldActionMapping::convertSkill(CraftParam& skill, const std::string& owner) {
    skill.current = analogCurrent(skill.current, owner, "current");
    skill.off_current = analogCurrent(skill.off_current, owner, "off_current");
    skill.arc_current = analogCurrent(skill.arc_current, owner, "arc_current");
    skill.arc_voltage = analogVoltage(skill.arc_voltage, owner, "arc_voltage");
    skill.voltage = analogVoltage(skill.voltage, owner, "voltage");
    skill.off_voltage = analogVoltage(skill.off_voltage, owner, "off_voltage");
}

std::vector<Action> WeldActionMapping::initAction(std::vector<WeldNodeInfo>& nodes,
                                                  const StopParameters& stop_parameters) {
    // Runs first, so the indices below walk the rewritten seam. robot_ may be null when no restart
    // is asked for.
    restartFromStop(nodes, stop_parameters, robot_);

    std::vector<Action> actions;
    // An upper bound: arcs fold three nodes into one action.
    actions.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const WeldNodeInfo& first = nodes[i];
        Action action;
        if (first.node_type == WeldNodeType::MultiLayerStartup) {
            action.multi_channel_parameters = first.multi_channel_parameters;
            // The passes' set values are converted on a copy of the layout: the
            // request's layout (maybe shared with other nodes) stays as sent.
            if (const auto& layout = first.multi_channel_parameters.layers_parameter_ptr) {
                auto converted = std::make_shared<LayersParameter>(*layout);
                for (ChannelParameter& pass : converted->channel_parameter) {
                    if (!pass.skill_ptr) continue;
                    // Each pass gets its own skill copy before conversion. A skill shared by
                    // several passes or nodes is therefore never converted twice.
                    pass.skill_ptr = std::make_shared<CraftParam>(*pass.skill_ptr);
                    convertSkill(*pass.skill_ptr, describeNode(first) + ": the skill of pass " +
                                                      std::to_string(pass.bead));
                }
                action.multi_channel_parameters.layers_parameter_ptr = std::move(converted);
            }
        }
        // Taken from the first node. For an arc these come from the arc's start, while the index,
        // skill and event come from its end node.
        action.laser_point_ids = first.laser_point_ids;
        action.laser_param = first.laser_param;
        action.intersection_ref_lines = first.intersection_ref_lines;
        action.offset_ref_pts = first.offset_ref_pts;

        if (first.node_type == WeldNodeType::ArcNode) {
            requireArcGroup(nodes, i);
            action.roadpoints.push_back(wayPointOf(nodes[i]));
            action.roadpoints.push_back(wayPointOf(nodes[i + 1]));
            // Together with the loop's ++i, this skips the via and end nodes.
            i += 2;
        }
        const WeldNodeInfo& current = nodes[i];
        action.index = current.line_no;
        action.roadpoints.push_back(wayPointOf(current));
        if (current.skill_param_ptr) parameterAssignment(action, *current.skill_param_ptr);
        // A non-zero seek hold time overrides the skill's standing time, spot weld time included.
        if (action.laser_param.laser_seek_holdtime != 0.0)
            action.motion_param.standing_time = action.laser_param.laser_seek_holdtime;
        try {
            action.event = convertWeldNodeTypeToActionType(
                current.node_type, action.motion_param.is_intermittent_welding);
        } catch (const WeldSeamError& e) {
            throw WeldSeamError(describeNode(current) + ": " + e.what());
        }
        // A plain line just before a line stitch becomes a stitch too. Line, Line, LineStitch
        // gives Line, LineStitch, LineStitch, since only the action right before changes.
        if (action.event == ActionType::ActionType_LineStitchWeld && !actions.empty() &&
            actions.back().event == ActionType::ActionType_Line)
            actions.back().event = ActionType::ActionType_LineStitchWeld;
        actions.push_back(std::move(action));
    }
    return actions;
}

WeldAction WeldActionMapping::getActionGroup(WeldFlowInfo& weld_flow_info,
                                             const StopParameters& stop_parameters) {
    LOG_INFO(">> getActionGroup start");
    WeldAction group;
    group.action = initAction(weld_flow_info.nodes, stop_parameters);
    group.shared_parameters = weld_flow_info.shared_parameters;
    // The shared offset distance is passed on with its sign reversed, and all other shared fields
    // are copied as sent.
    group.shared_parameters.offset_distance = -weld_flow_info.shared_parameters.offset_distance;
    group.laser_points_db = weld_flow_info.laser_points_db;
    LOG_INFO("<< getActionGroup end");
    return group;
}

}  // namespace weldingbusiness
