#pragma once
// Weld flow records: one seam as an ordered list of weld nodes with its
// named points. Plain values; their JSON form is in weld_flow_json.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/metatype/craft_param.h"

// Kind of a weld node.
enum class WeldNodeType : std::int32_t {
    StartNode = 0,
    EndNode = 1,
    ChangeAreaStartNode = 2,
    ChangeAreaEndNode = 3,
    AirMoveNode = 4,
    LineNode = 5,
    ArcNode = 6,
    TackWeldNode = 7,
    MultiLayerStartup = 8,
    MultiLayerClosure = 9,
    LaserSeek = 10,
    LaserUntilStart = 11,
    LaserUntilEnd = 12,
    LaserTrackStart = 13,
    LaserTrackEnd = 14,
    LaserIntersectionCalc = 15,
    MovepNode = 16,
    IntersectionNode = 17,
    OffsetNode = 18,
};

// True for the laser kinds, LaserSeek to LaserIntersectionCalc.
bool isLaserType(WeldNodeType type);

// Role of a stored point.
enum RoadPointType : std::int32_t {
    Common = 0,
    Laser_Target_Point = 1,
    Laser_Photo_Point = 2,
    Intersection_OutPut_Point = 3,
    Intersection_OutPut_Global_Point = 4,
    Offset_Output = 5,
};

// Joint type of a multi-layer layout (stored as a plain int in LayersParameter).
enum PathWeldType : std::int32_t {
    VGrooveWeld = 0,
    FilletWeld = 1,
};

// A taught or computed way point. Poses: x, y, z in m, then roll, pitch, yaw in rad.
struct RoadPointSimple {
    RoadPointType type;
    std::string name;
    std::string uuid;
    std::array<double, 6> tcp_pose;
    std::array<double, 6> q;
    std::array<double, 6> tcp_offset;
    std::array<double, 6> pose_offset;

    RoadPointSimple();
    RoadPointSimple(const RoadPointSimple& other);
    RoadPointSimple(RoadPointSimple&& other) noexcept;
    RoadPointSimple& operator=(const RoadPointSimple& other);
    RoadPointSimple& operator=(RoadPointSimple&& other) noexcept;
};

// One pass (bead) of a multi-layer layout.
struct ChannelParameter {
    std::size_t bead = 1;
    double y = 0.0;
    double z = 0.0;
    double A = 0.0;
    double B = 0.0;
    std::int32_t weld_parameter = 0;
    bool enable = true;
    std::shared_ptr<CraftParam> skill_ptr;
};

// A named multi-layer layout; value-initialised it is all empty and zero.
struct LayersParameter {
    std::string uuid;
    std::string name;
    double transition_radius;    // mm
    std::int32_t path_weldtype;  // a PathWeldType value
    std::vector<ChannelParameter> channel_parameter;
};

// Multi-layer multi-pass settings of a node.
struct MultiChannelParameters {
    bool mp_is_auto_mode = false;
    bool mp_is_return_mode = false;
    bool mp_is_h_plane = true;
    RoadPointSimple mp_o_point;
    RoadPointSimple mp_p_point;
    bool mp_is_auto_optimize = false;
    std::shared_ptr<LayersParameter> layers_parameter_ptr;
};

// One node of a weld flow.
class WeldNodeInfo {
public:
    WeldNodeType node_type = WeldNodeType::StartNode;
    std::string name;
    std::size_t line_no = 0;
    std::vector<double> q;
    std::vector<double> tcp_pose;
    std::vector<double> tcp_offset;
    std::shared_ptr<CraftParam> skill_param_ptr;
    MultiChannelParameters multi_channel_parameters;
    LaserParam laser_param;
    std::map<RoadPointType, std::string> laser_point_ids;
    std::map<std::string, std::vector<std::string>> intersection_ref_lines;
    std::map<std::string, std::string> offset_ref_pts;
};

// One weld project (seam).
class WeldFlowInfo {
public:
    std::string name;
    std::vector<WeldNodeInfo> nodes;
    SharedParameters shared_parameters;
    std::map<std::string, RoadPointSimple> laser_points_db;
};
