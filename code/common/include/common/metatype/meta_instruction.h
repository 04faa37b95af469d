#pragma once
// Actions and meta instructions: the expanded steps of a seam and the
// controller primitives that carry them out.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/metatype/craft_param.h"
#include "common/metatype/weld_flow.h"

// Kind of an action; travels in JSON as its number.
enum class ActionType : int {
    ActionType_AirMove = 0,
    ActionType_Line = 1,
    ActionType_Arc = 2,
    ActionType_TackWeld = 3,
    ActionType_LineStitchWeld = 4,
    ActionType_ArcStitchWeld = 5,
    ActionType_GoHome = 6,
    ActionType_End = 7,
    ActionType_MultiLayerStartup = 8,
    ActionType_MultiLayerClosure = 9,
    ActionType_Arcing = 10,
    ActionType_ArcStitchWelding = 11,
    ActionType_LaserSeek = 12,
    ActionType_LaserUntilStart = 13,
    ActionType_LaserUntilEnd = 14,
    ActionType_LaserTrackStart = 15,
    ActionType_LaserTrackEnd = 16,
    ActionType_LaserIntersectionCalc = 17,
    ActionType_Movep = 18,
    ActionType_Intersection = 19,
    ActionType_Offset = 20,
    Undefined = 21,
};

// One motion or weld step of a seam.
struct Action {
    std::size_t index = 1;
    ActionType event = ActionType::Undefined;
    std::vector<RoadPointSimple> roadpoints;
    MotionParam motion_param;
    WelderParam welder_param;
    MultiChannelParameters multi_channel_parameters;
    std::map<RoadPointType, std::string> laser_point_ids;
    LaserParam laser_param;
    std::map<std::string, std::vector<std::string>> intersection_ref_lines;
    std::map<std::string, std::string> offset_ref_pts;
};

// Controller primitive; travels in JSON as its name.
enum MetaInstructionType : std::uint32_t {
    Nop = 0,
    Robot_MoveJoint = 1,
    Robot_MoveJointToReadyPoint = 2,
    Robot_AirMoveLine = 3,
    Robot_MoveLineToReadyPoint = 4,
    Robot_MoveLine = 5,
    Robot_AirMoveArc = 6,
    Robot_MoveArc = 7,
    Robot_WaitArrival = 8,
    Robot_WaitArrivalOrFound = 9,
    Robot_WeaveStart = 10,
    Robot_WeaveEnd = 11,
    Robot_MoveP = 12,
    Welder_ArcOn = 13,
    Welder_ArcOff = 14,
    Welder_ArcOffPra = 15,
    Welder_UpdateParameter = 16,
    Sleep = 17,
    WaitTimeoutOrFound = 18,
    LineLaser_Open = 19,
    LineLaser_Close = 20,
    Collect_Start = 21,
    Collect_Stop = 22,
    Track_Start = 23,
    Track_Stop = 24,
    Robot_MoveWeave = 100,
    Robot_MoveStitchWeld = 101,
    MultiLayer_Start = 102,
    MultiLayer_Stop = 103,
    Calculate_Intersection = 104,
    Calculate_Offset = 105,
    Set_Lable = 106,
};

// The primitives of one action, in order.
struct MetaInstruction {
    std::vector<MetaInstructionType> types_;
    Action action_;

    MetaInstruction() = default;
    MetaInstruction(const std::vector<MetaInstructionType>& types, const Action& action)
        : types_(types), action_(action) {}
};

// Reply of a seam-instruction request: the instructions and the seam's named points.
using WeldSeamInstructions =
    std::pair<std::vector<MetaInstruction>, std::map<std::string, RoadPointSimple>>;
