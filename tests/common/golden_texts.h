#pragma once
// Compact JSON texts the weld data model must produce, key for key.

namespace golden {

// One bare node of each kind: every kind carries exactly its own keys.
inline constexpr const char* kFlowWithEveryNodeKind =
    R"({"laser_points_db":{"T1":{"name":"T1","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[1.0,2.0,3.0,0.0,0.0,0.5],"type":"Laser_Target_Point","uuid":""}},"name":"G","nodes":[{"craft_param":null,"laser_point_ids":[],"line_no":0,"name":"0","node_type":"StartNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":1,"name":"1","node_type":"EndNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":2,"name":"2","node_type":"ChangeAreaStartNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":3,"name":"3","node_type":"ChangeAreaEndNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":4,"name":"4","node_type":"AirMoveNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":5,"name":"5","node_type":"LineNode","q":[1.0],"tcp_offset":[0.0,0.0,0.125,0.0,0.0,0.0],"tcp_pose":[0.5,0.0,0.25,3.0,0.0,0.0]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":6,"name":"6","node_type":"ArcNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":7,"name":"7","node_type":"TackWeldNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":8,"multi_channel":{"layers_parameter":null,"mp_is_auto_mode":true,"mp_is_auto_optimize":false,"mp_is_h_plane":true,"mp_is_return_mode":false,"mp_o_point":{"name":"","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[0.0,0.0,0.0,0.0,0.0,0.0],"type":"Common","uuid":""},"mp_p_point":{"name":"","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[0.0,0.0,0.0,0.0,0.0,0.0],"type":"Common","uuid":""}},"name":"8","node_type":"MultiLayerStartup","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":9,"name":"9","node_type":"MultiLayerClosure","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_param":{"laser_channel":0,"laser_seek_holdtime":0.0,"laser_track_compensation_period":0.01,"laser_until_speed":0.01},"laser_point_ids":[["Laser_Target_Point","T1"],["Laser_Photo_Point","P1"]],"line_no":10,"name":"10","node_type":"LaserSeek","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_param":{"laser_channel":0,"laser_seek_holdtime":0.0,"laser_track_compensation_period":0.01,"laser_until_speed":0.01},"laser_point_ids":[],"line_no":11,"name":"11","node_type":"LaserUntilStart","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_param":{"laser_channel":0,"laser_seek_holdtime":0.0,"laser_track_compensation_period":0.01,"laser_until_speed":0.01},"laser_point_ids":[],"line_no":12,"name":"12","node_type":"LaserUntilEnd","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_param":{"laser_channel":0,"laser_seek_holdtime":0.0,"laser_track_compensation_period":0.01,"laser_until_speed":0.01},"laser_point_ids":[],"line_no":13,"name":"13","node_type":"LaserTrackStart","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_param":{"laser_channel":0,"laser_seek_holdtime":0.0,"laser_track_compensation_period":0.01,"laser_until_speed":0.01},"laser_point_ids":[],"line_no":14,"name":"14","node_type":"LaserTrackEnd","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_param":{"laser_channel":0,"laser_seek_holdtime":0.0,"laser_track_compensation_period":0.01,"laser_until_speed":0.01},"laser_point_ids":[],"line_no":15,"name":"15","node_type":"LaserIntersectionCalc","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":16,"name":"16","node_type":"MovepNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"intersection_ref_lines":{"ref_line1":["A","B"]},"laser_point_ids":[],"line_no":17,"name":"17","node_type":"IntersectionNode","q":[],"tcp_offset":[],"tcp_pose":[]},)"
    R"({"craft_param":null,"laser_point_ids":[],"line_no":18,"name":"18","node_type":"OffsetNode","offset_ref_pts":{"ref_pt1":"A"},"q":[],"tcp_offset":[],"tcp_pose":[]}],"shared_parameters":{"back_off_distance":10.0,"blend_radius":20.0,"offset_distance":20.0,"share_motion_parameters":{"joint_acc":80.0,"joint_speed":60.0,"tool_acc":1200.0,"tool_speed":250.0}}})";

// A reply of one meta instruction and one named point.
inline constexpr const char* kInstructionReply =
    R"([[{"action_":{"event":2,"index":2,"intersection_ref_lines":{"ref_line1":["A","B"]})"
    R"(,"laser_param":{"laser_channel":0,"laser_seek_holdtime":0.0,"laser_track_compensation_period":0.01,"laser_until_speed":0.01},"laser_point_ids":[["Laser_Target_Point","T1"]])"
    R"(,"motion_param":{"amplitude":0.0,"angle":0.0,"direction":0,"frequency":0.0,"hold_distance":0.0,"intermittent_mode":0,"intermittent_non_weld_length":0.0,"intermittent_weld_length":0.0,"is_intermittent_welding":false,"left_standing_time":0.0,"right_standing_time":0.0,"standing_time":0.0,"weave":0,"welding_speed":0.01})"
    R"(,"multi_channel_parameters":{"layers_parameter":null,"mp_is_auto_mode":false,"mp_is_auto_optimize":false,"mp_is_h_plane":true,"mp_is_return_mode":false,"mp_o_point":{"name":"","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[0.0,0.0,0.0,0.0,0.0,0.0],"type":"Common","uuid":""})"
    R"(,"mp_p_point":{"name":"","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[0.0,0.0,0.0,0.0,0.0,0.0],"type":"Common","uuid":""}})"
    R"(,"offset_ref_pts":{"ref_pt1":"A"},"roadpoints":[{"name":"S","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[0.0,0.0,0.0,0.0,0.0,0.0],"type":"Common","uuid":""}])"
    R"(,"welder_param":{"arc_current":0.0,"arc_extinguishing_time":0.0,"arc_voltage":0.0,"current":4.5,"delivery_time":0.0,"off_current":0.0,"off_voltage":0.0,"starting_arc_time":0.0,"voltage":3.25}})"
    R"(,"type_":["Robot_MoveArc","Welder_ArcOn","Set_Lable"]})"
    R"(],{"T1":{"name":"","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp":[0.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[1.0,2.0,3.0,0.0,0.0,0.0],"type":"Laser_Target_Point","uuid":""}}])";

}  // namespace golden
