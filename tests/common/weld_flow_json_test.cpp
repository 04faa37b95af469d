// Weld flows, nodes, points and layer layouts in JSON.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "common/metatype/json_parsing.h"
#include "common/metatype/json_text_reader.h"
#include "golden_texts.h"
#include "json_edit.h"
#include "record_equality.h"
#include "sample_records.h"
#include "stderr_capture.h"

namespace {

using nlohmann::json;

// A flow with one bare node of every kind: each kind shows the keys it carries.
WeldFlowInfo goldenFlow() {
    // Only nodes 5, 8, 10, 17 and 18 get members beyond kind, line and name. Node k is named with
    // the decimal digits of k.
    WeldFlowInfo f;
    f.name = "G";
    for (int k = 0; k <= 18; ++k) {
        WeldNodeInfo n;
        n.node_type = static_cast<WeldNodeType>(k);
        n.line_no = static_cast<std::size_t>(k);
        n.name = std::to_string(k);
        f.nodes.push_back(n);
    }
    f.nodes[5].tcp_pose = {0.5, 0.0, 0.25, 3.0, 0.0, 0.0};
    // A single joint value: nodes keep vectors of any length, so this shows the writer does not
    // pad joints to six.
    f.nodes[5].q = {1.0};
    f.nodes[5].tcp_offset = {0.0, 0.0, 0.125, 0.0, 0.0, 0.0};
    f.nodes[8].multi_channel_parameters.mp_is_auto_mode = true;
    // The ids are given in one order, but std::map stores them ordered by RoadPointType. The
    // golden text therefore pins that enum order.
    f.nodes[10].laser_point_ids = {{Laser_Photo_Point, "P1"}, {Laser_Target_Point, "T1"}};
    f.nodes[17].intersection_ref_lines = {{"ref_line1", {"A", "B"}}};
    f.nodes[18].offset_ref_pts = {{"ref_pt1", "A"}};
    RoadPointSimple t1;
    t1.type = Laser_Target_Point;
    t1.name = "T1";
    t1.tcp_pose = {1.0, 2.0, 3.0, 0.0, 0.0, 0.5};
    f.laser_points_db["T1"] = t1;
    return f;
}

TEST(WeldFlowJson, GoldenFlowWithEveryNodeKind) {
    // kFlowWithEveryNodeKind comes from golden_texts.h. Any change to keys, order or number format
    // in the writer must be matched there.
    EXPECT_EQ(json(goldenFlow()).dump(), golden::kFlowWithEveryNodeKind);
}

TEST(WeldFlowJson, GoldenLayerLayout) {
    LayersParameter l{};
    l.uuid = "ly";
    l.name = "L";
    l.transition_radius = 2.5;
    l.path_weldtype = FilletWeld;
    ChannelParameter second;
    second.bead = 2;
    second.y = 1.5;
    second.enable = false;
    // The first pass keeps its constructed values, so the golden text below also pins them: bead
    // 1, enable true, weld_parameter 0 and a null craft_param.
    l.channel_parameter = {ChannelParameter{}, second};
    EXPECT_EQ(
        json(l).dump(),
        R"({"channel_parameter":[{"A":0.0,"B":0.0,"bead":1,"craft_param":null,"enable":true,"weld_parameter":0,)"
        R"("y":0.0,"z":0.0},{"A":0.0,"B":0.0,"bead":2,"craft_param":null,"enable":false,"weld_parameter":0,)"
        R"("y":1.5,"z":0.0}],"name":"L","path_weldtype":1,"transition_radius":2.5,"uuid":"ly"})");
}

TEST(WeldFlowJson, GoldenPoint) {
    RoadPointSimple p;
    p.type = Offset_Output;
    p.name = "O";
    p.uuid = "u";
    p.tcp_offset = {0, 0, 0.5, 0, 0, 0};
    // The tool offset is written under the key "tcp", not "tcp_offset", and the type is written by
    // name.
    EXPECT_EQ(
        json(p).dump(),
        R"({"name":"O","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[0.0,0.0,0.0,0.0,0.0,0.0],)"
        R"("tcp":[0.0,0.0,0.5,0.0,0.0,0.0],"tcp_pose":[0.0,0.0,0.0,0.0,0.0,0.0],"type":"Offset_Output","uuid":"u"})");
    // The type is written as a name, never as a number. The value 6 comes out as "Common".
    p.type = static_cast<RoadPointType>(6);
    EXPECT_EQ(json(p)["type"], "Common");
}

TEST(WeldFlowJson, FlowRoundTripIsExact) {
    const WeldFlowInfo written = samples::flowWithEveryKind();
    // Goes through text and back, so it covers both the writer and the reader of every member.
    const WeldFlowInfo read = json::parse(json(written).dump()).get<WeldFlowInfo>();
    EXPECT_TRUE(read == written);
    // Skills come back as objects of their own.
    EXPECT_NE(read.nodes[5].skill_param_ptr.get(), written.nodes[5].skill_param_ptr.get());
}

// Everything a node of each kind holds comes back exactly, whatever its kind.
TEST(WeldFlowJson, NodeRoundTripForEveryKind) {
    for (int k = 0; k <= 18; ++k) {
        // Line numbers 40+k keep each node's line number apart from its kind number.
        const WeldNodeInfo written = samples::node(static_cast<WeldNodeType>(k), 40 + k);
        // Converts to json and back without text, so only the mapping of members is tested here,
        // not number printing.
        EXPECT_TRUE(json(written).get<WeldNodeInfo>() == written) << k;
    }
}

TEST(WeldFlowJson, EnumNames) {
    for (int k = 0; k <= 18; ++k) {
        const auto type = static_cast<WeldNodeType>(k);
        // Each kind's name must read back as the same kind.
        EXPECT_EQ(json(json(type).get<std::string>()).get<WeldNodeType>(), type);
    }
    EXPECT_EQ(json(WeldNodeType::LaserIntersectionCalc), "LaserIntersectionCalc");
    // Writing the number 19 comes out as "StartNode".
    EXPECT_EQ(json(static_cast<WeldNodeType>(19)), "StartNode");
    EXPECT_EQ(json(Intersection_OutPut_Global_Point), "Intersection_OutPut_Global_Point");
}

// What an open check records of a node read: nothing, what any check records (a value read
// in another's place), or only what a check of stored data records (a member the node drops).
enum class Noted { kNothing, kAlways, kInStoredData };

// check inspects the node after reading. noted says under which check scopes the read must fail.
struct NodeRow {
    const char* name;
    json in;
    void (*check)(const WeldNodeInfo&);
    Noted noted;
};

TEST(WeldFlowJson, NodeReaderCases) {
    // A line node with empty poses and a null skill. Read as it stands, it notes nothing under
    // either scope.
    const json base =
        json::parse(R"({"line_no":3,"node_type":"LineNode","name":"n","q":[],"tcp_pose":[],)"
                    R"("tcp_offset":[],"craft_param":null})");
    // withMember returns an edited copy, since base is const. Every row therefore starts from the
    // same base.
    json laserSeek = withMember(base, "node_type", "LaserSeek");
    // Only the channel is given, and the row below expects the other three laser settings to read
    // as zero.
    laserSeek["laser_param"] = {{"laser_channel", 2}};
    const NodeRow rows[] = {
        {"kind by name", base,
         [](const WeldNodeInfo& n) { EXPECT_EQ(n.node_type, WeldNodeType::LineNode); }, Noted::kNothing},
        {"kind as number", withMember(base, "node_type", 5),
         [](const WeldNodeInfo& n) { EXPECT_EQ(n.node_type, WeldNodeType::StartNode); }, Noted::kAlways},
        {"unknown kind", withMember(base, "node_type", "Line"),
         [](const WeldNodeInfo& n) { EXPECT_EQ(n.node_type, WeldNodeType::StartNode); }, Noted::kAlways},
        {"no skill", base, [](const WeldNodeInfo& n) { EXPECT_FALSE(n.skill_param_ptr); }, Noted::kNothing},
        {"multi-layer on a line", withMember(base, "multi_channel", samples::multiChannel()),
         [](const WeldNodeInfo& n) {
             EXPECT_TRUE(n.multi_channel_parameters == samples::multiChannel());
         },
         Noted::kInStoredData},
        {"laser settings on a line are ignored", withMember(base, "laser_param", samples::laser()),
         [](const WeldNodeInfo& n) { EXPECT_TRUE(n.laser_param == LaserParam{}); }, Noted::kInStoredData},
        {"laser settings of a seek, missing members zero", laserSeek,
         [](const WeldNodeInfo& n) {
             EXPECT_TRUE(n.laser_param == (LaserParam{2, 0.0, 0.0, 0.0}));
         },
         Noted::kNothing},
        {"poses of any length", withMember(base, "tcp_pose", {1.0, 2.0, 3.0}),
         [](const WeldNodeInfo& n) {
             EXPECT_EQ(n.tcp_pose, (std::vector<double>{1.0, 2.0, 3.0}));
         },
         Noted::kAlways},
        {"first pair of a repeated role wins, unknown role is Common",
         withMember(
             base, "laser_point_ids",
             json::parse(R"([["Laser_Target_Point","A"],["Laser_Target_Point","B"],["X","C"]])")),
         [](const WeldNodeInfo& n) {
             EXPECT_EQ(n.laser_point_ids, (std::map<RoadPointType, std::string>{
                                              {Common, "C"}, {Laser_Target_Point, "A"}}));
         },
         Noted::kAlways},
        {"a member no node has", withMember(base, "welding_speed", 0.01),
         [](const WeldNodeInfo& n) { EXPECT_EQ(n.node_type, WeldNodeType::LineNode); }, Noted::kInStoredData},
    };
    for (const auto& row : rows) {
        // Each row is read twice, once per scope. A row marked kInStoredData, such as "multi-layer
        // on a line", must pass under kDamage but fail under kStoredData.
        for (const ReadCheck::Scope scope : {ReadCheck::kDamage, ReadCheck::kStoredData}) {
            SCOPED_TRACE(std::string(row.name) + (scope == ReadCheck::kStoredData ? ", stored data" : ""));
            // A fresh node for each pass, so the first read cannot leak into the second.
            WeldNodeInfo n;
            ReadCheck check(scope);
            from_json(row.in, n);
            row.check(n);
            const bool noted = row.noted == Noted::kAlways ||
                               (row.noted == Noted::kInStoredData && scope == ReadCheck::kStoredData);
            EXPECT_EQ(check.ok(), !noted);
        }
    }
}

TEST(WeldFlowJson, NodeKeysDependOnKind) {
    WeldNodeInfo n = samples::node(WeldNodeType::LineNode, 1);
    // These settings do not belong to a line, and the checks below show the writer drops them.
    n.multi_channel_parameters = samples::multiChannel();
    n.laser_point_ids = {{Laser_Target_Point, "P1"}};
    json j = n;
    EXPECT_TRUE(j["craft_param"].is_object());
    EXPECT_FALSE(j.contains("multi_channel"));
    EXPECT_FALSE(j.contains("laser_param"));
    // Point ids are written for a line node as a list of [role, id] pairs.
    EXPECT_EQ(j["laser_point_ids"].dump(), R"([["Laser_Target_Point","P1"]])");
    EXPECT_EQ(j["tcp_offset"].size(), 6U);
    n.skill_param_ptr.reset();
    j = n;
    EXPECT_TRUE(j["craft_param"].is_null());

    // Reading keeps the reference maps when the keys are absent, clears the point ids.
    WeldNodeInfo target = samples::node(WeldNodeType::IntersectionNode, 2);
    // The line node read here writes no reference keys, so the target keeps both of its reference
    // lines. Its point ids are replaced by the line's empty list.
    from_json(json(samples::node(WeldNodeType::LineNode, 3)), target);
    EXPECT_TRUE(target.laser_point_ids.empty());
    EXPECT_EQ(target.intersection_ref_lines.size(), 2U);
}

TEST(WeldFlowJson, PointReaderCases) {
    const json good = samples::point("A");
    const std::array<double, 6> zero{};
    struct Row {
        const char* name;
        json in;
        bool posesKept;
        RoadPointType type;
        const char* pointName;
        bool noted;  // by the check: a pose lost, or values beyond six left out
    };
    const Row rows[] = {
        {"complete", good, true, Laser_Target_Point, "A", false},
        {"no type", withoutMember(good, "type"), true, Common, "A", false},
        {"photo point", withMember(good, "type", "Laser_Photo_Point"), true, Laser_Photo_Point,
         "A", false},
        {"no name", withoutMember(good, "name"), true, Laser_Target_Point, "", false},
        {"long pose reads its first six",
         withMember(good, "tcp_pose", {0.4, -0.1, 0.3, 3.14, 0.0, 1.57, 99.0}), true,
         Laser_Target_Point, "A", true},
        {"short tool offset", withMember(good, "tcp", {0.0, 0.0, 0.2, 0.0, 0.0}), false, Common,
         "", true},
        {"no joints", withoutMember(good, "q"), false, Common, "", true},
        {"text in pose", withMember(good, "tcp_pose", {"0.4", -0.1, 0.3, 3.14, 0.0, 1.57}), false,
         Common, "", true},
        {"name not a text", withMember(good, "name", 3), false, Laser_Target_Point, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts from point "old" with the Offset_Output type, so each row shows what the reader
        // overwrites. A missing type gives Common and a missing name gives "". Once a pose cannot
        // be read, all four poses become zero rather than keeping old values.
        RoadPointSimple p = samples::point("old", Offset_Output);
        ReadCheck check;
        from_json(row.in, p);
        EXPECT_EQ(check.ok(), !row.noted);
        EXPECT_EQ(p.type, row.type);
        EXPECT_EQ(p.name, row.pointName);
        // point("A") and point("old") share their poses, so here "kept" means the poses from the
        // input.
        if (row.posesKept) {
            EXPECT_EQ(p.tcp_pose, samples::point("A").tcp_pose);
            EXPECT_EQ(p.tcp_offset, samples::point("A").tcp_offset);
        } else {
            EXPECT_EQ(p.tcp_pose, zero);
            EXPECT_EQ(p.q, zero);
            EXPECT_EQ(p.tcp_offset, zero);
            EXPECT_EQ(p.pose_offset, zero);
        }
    }
}

TEST(WeldFlowJson, PassReader) {
    ChannelParameter empty;
    // The pass starts with a skill. Reading an empty object must leave it equal to a default pass,
    // which shows the skill pointer is reset.
    empty.skill_ptr = std::make_shared<CraftParam>();
    EXPECT_EQ(capturedStderr([&] { from_json(json::object(), empty); }), "");
    EXPECT_TRUE(empty == ChannelParameter{});

    ChannelParameter c;
    c.z = 7.0;
    c.weld_parameter = 7;
    const json bad = json::parse(R"({"bead":3,"y":"1"})");
    // "y" is a string, so the read fails there. Members read before the failure (bead 3) are kept,
    // and those after it (z and weld_parameter, both 7) are left untouched.
    const std::string err = capturedStderr([&] { from_json(bad, c); });
    // The report echoes the input pretty-printed with a two-space indent.
    EXPECT_EQ(err,
              "[ERROR] ChannelParameter parsing failed: [json.exception.type_error.302] type must "
              "be number, "
              "but is string\n  JSON content: {\n  \"bead\": 3,\n  \"y\": \"1\"\n}\n");
    EXPECT_EQ(c.bead, 3U);
    EXPECT_EQ(c.z, 7.0);
    EXPECT_EQ(c.weld_parameter, 7);
}

TEST(WeldFlowJson, LayoutReader) {
    LayersParameter l{};
    l.channel_parameter.push_back(ChannelParameter{});
    const json in = json::parse(
        R"({"name":"L","channel_parameter":[{"bead":2},{"bead":3,"enable":1},{"bead":4}]})");
    // The existing pass stays and the three read passes are appended after it, four in all. The
    // pass whose enable is the number 1 is still appended, with its bead and enable set.
    const std::string err = capturedStderr([&] { from_json(in, l); });
    EXPECT_EQ(lines(err).size(), 5U) << err;  // one report of the bad pass, its JSON on four lines
    // The input has no transition_radius, and the reader sets 20.0 rather than keeping the 0 from
    // l{}.
    EXPECT_EQ(l.transition_radius, 20.0);
    ASSERT_EQ(l.channel_parameter.size(), 4U);
    EXPECT_EQ(l.channel_parameter[1].bead, 2U);
    EXPECT_EQ(l.channel_parameter[2].bead, 3U);
    EXPECT_TRUE(l.channel_parameter[2].enable);
    EXPECT_EQ(l.channel_parameter[3].bead, 4U);
    EXPECT_TRUE(json(samples::layout()).get<LayersParameter>() == samples::layout());
}

TEST(WeldFlowJson, MultiLayerReaderStopsSilently) {
    json in = samples::multiChannel();
    // The member removed is the second one. The checks below show the reader stops there and skips
    // everything after it.
    in.erase("mp_is_return_mode");
    MultiChannelParameters m;
    const std::string err = capturedStderr([&] { from_json(in, m); });
    EXPECT_EQ(err, "");
    EXPECT_TRUE(m.mp_is_auto_mode);
    EXPECT_FALSE(m.mp_is_return_mode);
    // In the sample this is false, so true here means the member was never read and keeps the
    // value MultiChannelParameters constructs.
    EXPECT_TRUE(m.mp_is_h_plane);
    EXPECT_FALSE(m.layers_parameter_ptr);
    EXPECT_TRUE(json(samples::multiChannel()).get<MultiChannelParameters>() ==
                samples::multiChannel());
}

TEST(WeldFlowJson, FlowReaderCases) {
    const json good = samples::flowWithEveryKind();
    // Each damaged copy below differs from good in one place.
    json noName = good;
    noName.erase("name");
    json badNode = good;
    badNode["nodes"][5].erase("tcp_pose");
    json badPoint = good;
    badPoint["laser_points_db"]["T1"]["tcp"] = {1, 2, 3, 4, 5};
    struct Row {
        const char* name;
        json in;
        bool ok;
        void (*check)(const WeldFlowInfo&);
    };
    const Row rows[] = {
        {"complete", good, true,
         [](const WeldFlowInfo& f) { EXPECT_TRUE(f == samples::flowWithEveryKind()); }},
        {"no name leaves the flow", noName, false,
         [](const WeldFlowInfo& f) { EXPECT_EQ(f.name, "old"); }},
        {"nodes not a list", withMember(good, "nodes", json::object()), false,
         [](const WeldFlowInfo& f) {
             // The name is read even though the nodes are refused. The old single node stays, so
             // nothing is cleared first.
             EXPECT_EQ(f.name, "Seam_1");
             EXPECT_EQ(f.nodes.size(), 1U);
         }},
        {"node read in part stays in the list", badNode, false,
         [](const WeldFlowInfo& f) {
             ASSERT_EQ(f.nodes.size(), 19U);
             // Joints come before tcp_pose in reading order: q has its six values, but tcp_pose is
             // empty and the skill after it is never read.
             EXPECT_EQ(f.nodes[5].q.size(), 6U);
             EXPECT_TRUE(f.nodes[5].tcp_pose.empty());
             EXPECT_FALSE(f.nodes[5].skill_param_ptr);
         }},
        {"damaged point", badPoint, false,
         [](const WeldFlowInfo& f) {
             // Only the damaged point loses its poses, and X1 beside it reads in full.
             EXPECT_EQ(f.laser_points_db.at("T1").tcp_pose, (std::array<double, 6>{}));
             EXPECT_EQ(f.laser_points_db.at("X1").tcp_pose, samples::point("X1").tcp_pose);
         }},
        {"shared values not an object", withMember(good, "shared_parameters", 3), false,
         [](const WeldFlowInfo& f) { EXPECT_EQ(f.shared_parameters.blend_radius, 20.0F); }},
        {"no points, no shared values", json{{"name", "N"}, {"nodes", json::array()}}, true,
         [](const WeldFlowInfo& f) {
             EXPECT_TRUE(f.nodes.empty());
             EXPECT_EQ(f.laser_points_db.size(), 1U);
             // A flow without points or shared values keeps the old point entry and the old offset
             // of 9, rather than clearing them.
             EXPECT_EQ(f.shared_parameters.offset_distance, 9.0F);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each read from a flow with name "old", one node, one point and an offset of 9, so
        // each row shows what the reader keeps.
        WeldFlowInfo f;
        f.name = "old";
        f.nodes.resize(1);
        f.laser_points_db["old"] = RoadPointSimple();
        f.shared_parameters.offset_distance = 9.0F;
        ReadCheck check;
        from_json(row.in, f);
        row.check(f);
        // On failure, prints the first problem recorded, to help diagnose an unexpected result.
        EXPECT_EQ(check.ok(), row.ok) << (check.ok() ? "" : check.problems().front());
    }
}

// Stored values that parse but cannot come back from a rewrite as they were: a number beyond
// its field, a name not in its table, a member the reader does not keep. Any open check notes
// the first two; only a check of stored data notes the last (a request may carry more).
TEST(WeldFlowJson, ValuesARewriteWouldChangeAreNoted) {
    const json flow = samples::flowWithEveryKind();
    json hugeRadius = flow;
    hugeRadius["shared_parameters"]["blend_radius"] = 1e300;
    json hugeSpeed = flow;
    hugeSpeed["shared_parameters"]["share_motion_parameters"]["tool_speed"] = -1e39;
    json unknownKind = flow;
    unknownKind["nodes"][5]["node_type"] = "SplineNode";
    json unknownRole = flow;
    unknownRole["laser_points_db"]["T1"]["type"] = "Laser_Scan_Point";
    json wideWeave = flow;
    wideWeave["nodes"][5]["craft_param"]["motion"]["weave"] = 300;
    json wideMode = flow;
    wideMode["nodes"][5]["craft_param"]["motion"]["intermittent_mode"] = 1e10;
    json flowMember = withMember(flow, "created_by", "v9");
    json nodeMember = flow;
    nodeMember["nodes"][5]["speed_override"] = 0.5;
    json pointMember = flow;
    pointMember["laser_points_db"]["T1"]["frame"] = "base";
    json skillMember = flow;
    skillMember["nodes"][5]["craft_param"]["welder"]["power"] = 2.5;
    json passMember = flow;
    passMember["nodes"][8]["multi_channel"]["layers_parameter"]["channel_parameter"][0]["wire"] = 1.2;
    json sharedMember = flow;
    sharedMember["shared_parameters"]["approach"] = 0.1;
    json kindMember = flow;  // a line does not carry a layout
    kindMember["nodes"][5]["multi_channel"] = flow["nodes"][8]["multi_channel"];
    // The flow with the value at `path` replaced by the JSON text `value`.
    const auto edited = [&flow](const char* path, const char* value) {
        json j = flow;
        j[json::json_pointer(path)] = json::parse(value);
        return j;
    };
    // The first pass of the layout in node 8, the multi-layer start.
    const char* const kPass = "/nodes/8/multi_channel/layers_parameter/channel_parameter/0";
    struct Row {
        const char* name;
        json in;
        bool noted_by_any_check;
    };
    const Row rows[] = {
        {"as written", flow, false},
        {"float field beyond a float", hugeRadius, true},
        {"negative float field beyond a float", hugeSpeed, true},
        {"node kind not in the table", unknownKind, true},
        {"point role not in the table", unknownRole, true},
        {"8-bit field beyond 255", wideWeave, true},
        {"32-bit field beyond its range", wideMode, true},
        {"member of the flow", flowMember, false},
        {"member of a node", nodeMember, false},
        {"member of a point", pointMember, false},
        {"member of a skill", skillMember, false},
        {"member of a pass", passMember, false},
        {"member of the shared values", sharedMember, false},
        {"member another kind of node carries", kindMember, false},
        {"float rounding beyond the largest float", edited("/shared_parameters/blend_radius", "3.4028235677973366e38"), true},
        {"negative float rounding beyond the largest float", edited("/shared_parameters/offset_distance", "-3.40282357e38"), true},
        {"line number with a fraction", edited("/nodes/5/line_no", "2.5"), true},
        {"negative line number", edited("/nodes/5/line_no", "-1"), true},
        {"line number of 2^64", edited("/nodes/5/line_no", "18446744073709551616"), true},
        {"line number beyond 64 bits", edited("/nodes/5/line_no", "1e39"), true},
        {"negative line number beyond 64 bits", edited("/nodes/5/line_no", "-1e39"), true},
        {"bead beyond 64 bits", edited((std::string(kPass) + "/bead").c_str(), "1e39"), true},
        {"negative bead", edited((std::string(kPass) + "/bead").c_str(), "-1e39"), true},
        {"8-bit field with a fraction", edited("/nodes/5/craft_param/motion/weave", "1.5"), true},
        {"32-bit field with a fraction", edited("/nodes/5/craft_param/motion/intermittent_mode", "1.5"), true},
        {"32-bit field at 2^64-1", edited((std::string(kPass) + "/weld_parameter").c_str(), "18446744073709551615"), true},
        {"pose of 7 values in a point", edited("/laser_points_db/T1/tcp_pose", "[1,2,3,4,5,6,7]"), true},
        {"pose of 7 values in a layer origin", edited("/nodes/8/multi_channel/mp_o_point/q", "[0,0,0,0,0,0,0]"), true},
        {"role given twice", edited("/nodes/10/laser_point_ids", R"([["Laser_Photo_Point","P1"],["Laser_Photo_Point","P2"]])"), true},
        {"pair of 3 values", edited("/nodes/10/laser_point_ids", R"([["Laser_Photo_Point","P1","P9"],["Laser_Target_Point","T1"]])"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row except the first changes the flow, so the stored-data check must fail on each
        // of those. noted_by_any_check then says whether the default check fails as well.
        const bool damaged = row.in != flow;
        {
            ReadCheck check(ReadCheck::kStoredData);
            (void)row.in.get<WeldFlowInfo>();
            EXPECT_EQ(check.ok(), !damaged);
        }
        ReadCheck check;
        (void)row.in.get<WeldFlowInfo>();
        EXPECT_EQ(check.ok(), !row.noted_by_any_check) << (check.ok() ? "" : check.problems().front());
    }
    // A value beyond a float reads as the infinity of its sign.
    EXPECT_EQ(hugeRadius.get<WeldFlowInfo>().shared_parameters.blend_radius, std::numeric_limits<float>::infinity());
    EXPECT_EQ(hugeSpeed.get<WeldFlowInfo>().shared_parameters.share_motion_parameters.tool_speed,
              -std::numeric_limits<float>::infinity());
    // Values beyond a fixed count, or a repeated role, are left out as they always were.
    const WeldFlowInfo seven = edited("/laser_points_db/T1/tcp_pose", "[1,2,3,4,5,6,7]").get<WeldFlowInfo>();
    EXPECT_EQ(seven.laser_points_db.at("T1").tcp_pose, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
    const WeldFlowInfo twice =
        edited("/nodes/10/laser_point_ids", R"([["Laser_Photo_Point","P1"],["Laser_Photo_Point","P2"]])").get<WeldFlowInfo>();
    EXPECT_EQ(twice.nodes[10].laser_point_ids, (std::map<RoadPointType, std::string>{{Laser_Photo_Point, "P1"}}));
}

// Numbers at the edges of their fields that the system itself may write read
// unnoted: a whole number written with a decimal point, the largest values of
// unsigned fields, the float's largest value in every spelling that rounds to it.
TEST(WeldFlowJson, NumbersThatFitTheirFieldsReadUnnoted) {
    const json flow = samples::flowWithEveryKind();
    // The float rows below all expect exactly this value, or its negative, with no rounding to
    // infinity.
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Row {
        const char* path;
        const char* value;
        std::function<void(const WeldFlowInfo&)> check;
    };
    const auto radius = [](float expected) {
        // Builds a row check that compares the flow's blend radius with the expected value.
        return [expected](const WeldFlowInfo& f) { EXPECT_EQ(f.shared_parameters.blend_radius, expected); };
    };
    const Row rows[] = {
        {"/nodes/5/line_no", "5.0", [](const WeldFlowInfo& f) { EXPECT_EQ(f.nodes[5].line_no, 5U); }},
        {"/nodes/5/line_no", "18446744073709551615",
         [](const WeldFlowInfo& f) { EXPECT_EQ(f.nodes[5].line_no, std::numeric_limits<std::size_t>::max()); }},
        {"/nodes/5/line_no", "1e19", [](const WeldFlowInfo& f) { EXPECT_EQ(f.nodes[5].line_no, 10000000000000000000U); }},
        {"/nodes/5/craft_param/motion/weave", "2.0",
         [](const WeldFlowInfo& f) { EXPECT_EQ(f.nodes[5].skill_param_ptr->weave, 2); }},
        {"/nodes/5/craft_param/motion/intermittent_mode", "-2147483648",
         [](const WeldFlowInfo& f) { EXPECT_EQ(f.nodes[5].skill_param_ptr->intermittent_mode, std::numeric_limits<int>::min()); }},
        {"/nodes/8/multi_channel/layers_parameter/channel_parameter/0/bead", "3.0",
         [](const WeldFlowInfo& f) {
             EXPECT_EQ(f.nodes[8].multi_channel_parameters.layers_parameter_ptr->channel_parameter[0].bead, 3U);
         }},
        {"/shared_parameters/blend_radius", "3.4028234663852886e+38", radius(kMax)},  // as the writer prints it
        {"/shared_parameters/blend_radius", "3.4028235e38", radius(kMax)},
        {"/shared_parameters/blend_radius", "3.40282356e38", radius(kMax)},
        {"/shared_parameters/blend_radius", "3.4028235677973362e38", radius(kMax)},  // the last double below the rounding edge
        {"/shared_parameters/blend_radius", "-3.4028235e38", radius(-kMax)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " = " + row.value);
        json in = flow;
        in[json::json_pointer(row.path)] = json::parse(row.value);
        // Each value is checked under both scopes, and in each scope it is read both through get
        // and through the streaming text reader. Both readers must accept it and give the same
        // value.
        for (const auto scope : {ReadCheck::kDamage, ReadCheck::kStoredData}) {
            ReadCheck check(scope);
            const WeldFlowInfo read = in.get<WeldFlowInfo>();
            EXPECT_TRUE(check.ok()) << check.problems().front();
            row.check(read);
            const std::string text = in.dump();
            // The reader reads the dump of the edited flow, so numbers reach it in the spelling
            // nlohmann prints.
            weld_json::JsonTextReader reader(text, {1000000, 256});
            const TextRead<WeldFlowInfo> streamed = readWeldFlow(reader);
            EXPECT_EQ(streamed.problems.count, 0u) << streamed.problems.text();
            row.check(streamed.value);
        }
    }
}

}  // namespace

namespace {

// A pass built in memory may hold bytes that are not UTF-8; reporting it must not throw.
TEST(WeldFlowJson, PassReportSurvivesInvalidText) {
    // The bytes are not UTF-8. nlohmann's dump throws on such text by default, which is what the
    // reader's report must withstand.
    nlohmann::json bad = {{"bead", 2}, {"y", std::string("\xff\xfe")}};
    ChannelParameter c;
    const std::string err = capturedStderr([&] { EXPECT_NO_THROW(from_json(bad, c)); });
    // Only the prefix is checked, since the rest of the report depends on how the invalid bytes
    // are handled.
    EXPECT_TRUE(startsWith(err, "[ERROR] ChannelParameter parsing failed: ")) << err;
    // The bead, read before the bad member, is still set.
    EXPECT_EQ(c.bead, 2U);
}

}  // namespace
