#pragma once
// Weld nodes to actions: which nodes form one action (an arc takes three),
// its kind, way points, skill values (set current and voltage as analog
// voltages) and sensor data; and, for a stopped run, the restart that backs
// the interrupted move off along the seam and solves the new joint positions.

#include <array>
#include <string>
#include <vector>

#include "common/metatype/meta_instruction.h"
#include "common/metatype/stop_parameters.h"
#include "weldingbusiness/analog_set_values.h"
#include "weldingbusiness/robot_kinematics.h"

namespace weldingbusiness {

// The motion half of a skill: speed, weaving and stitch settings (a spot-weld
// time, when set, is the standing time).
void assignSkillMotion(MotionParam& motion, const CraftParam& skill);

// The action list of a flow with its shared parameters and point table.
struct WeldAction {
    std::vector<Action> action;
    SharedParameters shared_parameters;
    std::map<std::string, RoadPointSimple> laser_points_db;
};

class WeldActionMapping {
public:
    // robot may be null: a flow is then mapped as usual, a restart is refused.
    WeldActionMapping(AnalogSetValues& set_values, RobotKinematics* robot)
        : set_values_(set_values), robot_(robot) {}

    // May rewrite and shorten the flow's nodes (restart). Throws WeldSeamError
    // naming the node when the flow cannot become a correct action list.
    WeldAction getActionGroup(WeldFlowInfo& weld_flow_info, const StopParameters& stop_parameters);
    std::vector<Action> initAction(std::vector<WeldNodeInfo>& nodes,
                                   const StopParameters& stop_parameters);

    // Copies the skill into the action, set current and voltage converted.
    int parameterAssignment(Action& action, const CraftParam& craftParam);

private:
    double analogCurrent(double amperes, const std::string& owner, const char* field);
    double analogVoltage(double volts, const std::string& owner, const char* field);
    void convertSkill(CraftParam& skill, const std::string& owner);

    AnalogSetValues& set_values_;
    RobotKinematics* robot_;
};

// Throws WeldSeamError "Invalid WeldNodeType ..." for start, end and
// change-area nodes.
ActionType convertWeldNodeTypeToActionType(WeldNodeType node, bool is_intermittent_welding);

// The node's own way point (role Common). Throws std::invalid_argument when a
// pose, joint or tool-offset list is not six values long.
RoadPointSimple createRoadPoint(const WeldNodeInfo& node);
std::array<double, 6> vectorToArray(const std::vector<double>& vec);

// True when the node's way point is a stored laser point: exactly one point id,
// and not a seek, until-end, track-end or intersection-calculation node.
bool getUuid(const WeldNodeInfo& weld_node_info);

// "the node at line 5 (LineNode)", for messages.
std::string describeNode(const WeldNodeInfo& node);

}  // namespace weldingbusiness
