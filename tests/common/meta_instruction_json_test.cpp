// Actions, meta instructions and the seam-instruction reply in JSON.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/metatype/json_parsing.h"
#include "golden_texts.h"
#include "json_edit.h"
#include "record_equality.h"
#include "sample_records.h"
#include "stderr_capture.h"

namespace {

using nlohmann::json;

// Builds one instruction of three primitives plus one laser point stored under "T1", the same id
// the action lists in laser_point_ids. GoldenReply compares its dump byte for byte with
// golden::kInstructionReply, so any field changed here means changing that text too.
WeldSeamInstructions goldenReply() {
    Action a;
    a.index = 2;
    a.event = ActionType::ActionType_Arc;
    RoadPointSimple p;
    p.name = "S";
    a.roadpoints = {p};
    a.motion_param.welding_speed = 0.01;
    // Nine welder values in their fixed order; only the first two are non-zero, so the golden text
    // also pins how zeros are written.
    a.welder_param = {4.5, 3.25, 0, 0, 0, 0, 0, 0, 0};
    a.laser_point_ids = {{Laser_Target_Point, "T1"}};
    a.intersection_ref_lines = {{"ref_line1", {"A", "B"}}};
    a.offset_ref_pts = {{"ref_pt1", "A"}};
    WeldSeamInstructions reply;
    // reply.first is the ordered list of (primitive types, action) pairs, and reply.second maps a
    // laser point id to its point.
    reply.first.emplace_back(
        std::vector<MetaInstructionType>{Robot_MoveArc, Welder_ArcOn, Set_Lable}, a);
    RoadPointSimple t1;
    t1.type = Laser_Target_Point;
    t1.tcp_pose = {1, 2, 3, 0, 0, 0};
    reply.second["T1"] = t1;
    return reply;
}

TEST(MetaInstructionJson, GoldenReply) {
    // The comparison is on text, so key order, spacing and number formatting of dump() all count,
    // not just the values.
    EXPECT_EQ(json(goldenReply()).dump(), golden::kInstructionReply);
}

TEST(MetaInstructionJson, ReplyRoundTripIsExact) {
    WeldSeamInstructions reply;
    for (std::size_t i = 0; i < 5; ++i) {
        Action a = samples::action();
        a.index = i;
        // Casting the loop counter gives events 0 to 4, covering the first five enumerators
        // whatever their names are.
        a.event = static_cast<ActionType>(i);
        reply.first.emplace_back(
            std::vector<MetaInstructionType>{Robot_MoveLine, Robot_WaitArrival}, a);
    }
    reply.second = samples::flowWithEveryKind().laser_points_db;
    // ReadCheck collects the problems reported while reading; ok() must stay true for a clean
    // round trip.
    ReadCheck check;
    // The value goes through text and back rather than through a json value alone, so every double
    // must survive printing and parsing for == to hold.
    const auto back = json::parse(json(reply).dump()).get<WeldSeamInstructions>();
    EXPECT_TRUE(check.ok());
    EXPECT_TRUE(back.first == reply.first);
    EXPECT_TRUE(back.second == reply.second);

    // The reply's top level is a two-element array, the instruction list first and the point map
    // second, even when both are empty.
    const json empty = WeldSeamInstructions{};
    EXPECT_EQ(empty.dump(), "[[],{}]");
    EXPECT_TRUE(empty.get<WeldSeamInstructions>().first.empty());
}

// The streamed writer gives the very text of the value's dump, whatever the
// reply holds; like dump(), it refuses a string that is not UTF-8.
TEST(MetaInstructionJson, StreamedReplyIsTheDumpOfTheValue) {
    WeldSeamInstructions many;
    for (std::size_t i = 0; i < 40; ++i) {
        Action a = samples::action();
        a.index = i;
        // resize(i % 4) gives 0 to 3 road points; for example, i = 5 keeps 1 and i = 8 keeps none.
        a.roadpoints.resize(i % 4);  // instructions of unlike sizes
        many.first.emplace_back(std::vector<MetaInstructionType>{Robot_MoveLine}, a);
    }
    many.second = samples::flowWithEveryKind().laser_points_db;
    WeldSeamInstructions points_only;
    // No instructions beside a full point map covers an empty first list next to a non-empty
    // second one.
    points_only.second = many.second;
    // Values whose text is easy to get wrong: non-finite numbers (null), the
    // signed zero, small and huge magnitudes, integers beyond 32 bits, escapes
    // and UTF-8 in texts and keys, empty lists and maps, no instruction types.
    WeldSeamInstructions awkward;
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        RoadPointSimple p;
        // Mixes characters that JSON must escape, control bytes and multi-byte UTF-8 sequences, so
        // the writer's escaping must match dump() exactly.
        p.name = "quote \" back \\ tab \t nl \n \x01 \x7f Schwei\xc3\x9f \xe7\x84\x8a \xf0\x9f\x94\xa5";
        p.uuid = "";
        // dump() writes NaN and both infinities as null, so this case only compares text and is
        // never read back.
        p.tcp_pose = {std::nan(""), inf, -inf, -0.0, 1e-05, 1e300};
        p.q = {0.1, 1e21, 5e-324, -1.5e-7, 123456789012345.0, 0.30000000000000004};
        Action a;
        // The largest size_t needs all 64 bits, which checks that the writer prints unsigned
        // integers without wrapping.
        a.index = std::numeric_limits<std::size_t>::max();
        a.roadpoints = {p, RoadPointSimple()};
        a.welder_param = {-0.0, std::nan(""), 1e-05, 2.5, -inf, 0, 0, 0, 0};
        a.intersection_ref_lines = {{"", {}}, {"\xc3\xa9\"", {"", "\\"}}};
        a.offset_ref_pts = {{"k\n", ""}};
        awkward.first.emplace_back(std::vector<MetaInstructionType>{}, a);
        // A default Action with two primitives follows the odd one, so the writer must also
        // separate instructions correctly.
        awkward.first.emplace_back(std::vector<MetaInstructionType>{Nop, Robot_MoveLine}, Action{});
        // Map keys include an empty text and one holding a control character; both must be escaped
        // as dump() escapes them.
        awkward.second = {{"", p}, {"\u00e9 \x1f", RoadPointSimple()}};
    }
    const struct {
        const char* what;
        WeldSeamInstructions reply;
    } cases[] = {{"empty", {}},
                 {"golden", goldenReply()},
                 {"many", many},
                 {"points only", points_only},
                 {"awkward values", awkward}};
    for (const auto& c : cases) {
        // Starting from "prefix:" shows that appendWeldSeamInstructions adds to the end of out and
        // leaves what was there.
        std::string out = "prefix:";
        appendWeldSeamInstructions(out, c.reply);
        EXPECT_EQ(out, "prefix:" + json(c.reply).dump()) << c.what;
    }

    WeldSeamInstructions bad = goldenReply();
    // A lone 0xff byte is never valid UTF-8; one bad name deep inside the first instruction is
    // enough to make the writer throw to the caller.
    bad.first[0].action_.roadpoints[0].name = "\xff";
    std::string out;
    EXPECT_THROW(appendWeldSeamInstructions(out, bad), json::type_error);
}

TEST(MetaInstructionJson, EveryPrimitiveByName) {
    const std::vector<std::pair<MetaInstructionType, const char*>> rows = {
        {Nop, "Nop"},
        {Robot_MoveJoint, "Robot_MoveJoint"},
        {Robot_MoveJointToReadyPoint, "Robot_MoveJointToReadyPoint"},
        {Robot_AirMoveLine, "Robot_AirMoveLine"},
        {Robot_MoveLineToReadyPoint, "Robot_MoveLineToReadyPoint"},
        {Robot_MoveLine, "Robot_MoveLine"},
        {Robot_AirMoveArc, "Robot_AirMoveArc"},
        {Robot_MoveArc, "Robot_MoveArc"},
        {Robot_WaitArrival, "Robot_WaitArrival"},
        {Robot_WaitArrivalOrFound, "Robot_WaitArrivalOrFound"},
        {Robot_WeaveStart, "Robot_WeaveStart"},
        {Robot_WeaveEnd, "Robot_WeaveEnd"},
        {Robot_MoveP, "Robot_MoveP"},
        {Welder_ArcOn, "Welder_ArcOn"},
        {Welder_ArcOff, "Welder_ArcOff"},
        {Welder_ArcOffPra, "Welder_ArcOffPra"},
        {Welder_UpdateParameter, "Welder_UpdateParameter"},
        {Sleep, "Sleep"},
        {WaitTimeoutOrFound, "WaitTimeoutOrFound"},
        {LineLaser_Open, "LineLaser_Open"},
        {LineLaser_Close, "LineLaser_Close"},
        {Collect_Start, "Collect_Start"},
        {Collect_Stop, "Collect_Stop"},
        {Track_Start, "Track_Start"},
        {Track_Stop, "Track_Stop"},
        {Robot_MoveWeave, "Robot_MoveWeave"},
        {Robot_MoveStitchWeld, "Robot_MoveStitchWeld"},
        {MultiLayer_Start, "MultiLayer_Start"},
        {MultiLayer_Stop, "MultiLayer_Stop"},
        {Calculate_Intersection, "Calculate_Intersection"},
        {Calculate_Offset, "Calculate_Offset"},
        {Set_Lable, "Set_Lable"},
    };
    // The count guards the table: a primitive left out of the rows would otherwise go untested.
    ASSERT_EQ(rows.size(), 32U);
    for (const auto& [type, text] : rows) {
        EXPECT_EQ(json(type), text);
        EXPECT_EQ(json(text).get<MetaInstructionType>(), type);
    }
    // An out-of-range value writes as "Nop", and a number in place of a name reads as Nop, so
    // unknown input of either kind maps to Nop without an error.
    EXPECT_EQ(json(static_cast<MetaInstructionType>(50)), "Nop");
    EXPECT_EQ(json(5).get<MetaInstructionType>(), Nop);
}

// Each row gives the input, the types expected after reading, whether action_ was read and whether
// exactly one error line goes to stderr.
TEST(MetaInstructionJson, InstructionReaderCases) {
    const json action = samples::action();
    struct Row {
        const char* name;
        json in;
        std::vector<MetaInstructionType> types;
        bool actionRead;
        bool errorLine;
    };
    const Row rows[] = {
        {"unknown primitives read as Nop",
         {{"type_", {"Robot_Jump", 12, "Sleep"}}, {"action_", action}},
         {Nop, Nop, Sleep},
         true,
         false},
        {"no action", {{"type_", {"Sleep"}}}, {Sleep}, false, true},
        {"types not a list", {{"type_", "Sleep"}, {"action_", action}}, {}, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MetaInstruction m;
        // from_json does not throw here; it catches the json error, prints one line starting with
        // its own signature and keeps what it read so far.
        const std::string err = capturedStderr([&] { from_json(row.in, m); });
        EXPECT_EQ(m.types_, row.types);
        // samples::action() has index 7 and a fresh MetaInstruction's action has index 1, so the
        // index shows whether action_ was read. In the "types not a list" row, types_ stays empty
        // and the action is not read, so reading stops at the first failure.
        EXPECT_EQ(m.action_.index, row.actionRead ? 7U : 1U);
        if (row.errorLine) {
            EXPECT_TRUE(
                startsWith(err, "void from_json(const json&, MetaInstruction&)[json.exception."))
                << err;
            EXPECT_EQ(lines(err).size(), 1U);
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// No row prints anything. Each check shows how far the Action reader got: a bad "event" keeps
// index 7 but leaves road points empty, so reading stops there, while a bad laser_param only loses
// laser settings and later members are still read.
TEST(MetaInstructionJson, ActionReaderCases) {
    const json good = samples::action();
    json badLaserMember = good;
    // Only the channel and a text hold time are given, so members the object does not name keep
    // their defaults.
    badLaserMember["laser_param"] = {{"laser_channel", 5}, {"laser_seek_holdtime", "x"}};
    struct Row {
        const char* name;
        json in;
        void (*check)(const Action&);
    };
    const Row rows[] = {
        {"event out of range kept", withMember(good, "event", 99),
         [](const Action& a) { EXPECT_EQ(static_cast<int>(a.event), 99); }},
        {"no event", withoutMember(good, "event"),
         [](const Action& a) {
             EXPECT_EQ(a.index, 7U);
             EXPECT_EQ(a.event, ActionType::Undefined);
             EXPECT_TRUE(a.roadpoints.empty());
         }},
        {"event as text", withMember(good, "event", "1"),
         [](const Action& a) {
             EXPECT_EQ(a.index, 7U);
             EXPECT_EQ(a.event, ActionType::Undefined);
         }},
        {"laser settings as a number", withMember(good, "laser_param", 3),
         [](const Action& a) {
             EXPECT_TRUE(a.laser_param == LaserParam{});
             EXPECT_EQ(a.offset_ref_pts.size(), 1U);
         }},
        {"laser settings with a text member", badLaserMember,
         [](const Action& a) {
             EXPECT_EQ(a.laser_param.laser_channel_, 5);
             EXPECT_EQ(a.laser_param.laser_seek_holdtime, 0.0);
             // 0.01 comes from a fresh Action, because the damaged object has no laser_until_speed
             // member.
             EXPECT_EQ(a.laser_param.laser_until_speed, 0.01);
             EXPECT_EQ(a.intersection_ref_lines.size(), 1U);
         }},
        {"welder value of a wrong type stops the action",
         withMember(good, "welder_param", {{"current", "x"}}),
         [](const Action& a) {
             // Motion parameters were read before the bad welder value, and the laser point ids
             // that come after it were not.
             EXPECT_TRUE(a.motion_param == samples::action().motion_param);
             EXPECT_TRUE(a.laser_point_ids.empty());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Action a;
        const std::string err = capturedStderr([&] { from_json(row.in, a); });
        EXPECT_EQ(err, "");
        row.check(a);
    }
}

// A wrong top-level shape throws to the caller and prints nothing: a one-element array, an object,
// a list that is not an array, a map that is not an object, and a bare number.
TEST(MetaInstructionJson, MalformedRepliesThrowToTheCaller) {
    const char* rows[] = {R"([[]])", R"({"a":1})", R"([{}, {}])", R"([[], []])", "3"};
    for (const char* in : rows) {
        const std::string err = capturedStderr([&] {
            EXPECT_THROW(json::parse(in).get<WeldSeamInstructions>(), json::exception) << in;
        });
        EXPECT_EQ(err, "");
    }
}

// A damaged instruction is not dropped: it stays in the list with whatever was read, prints one
// stderr line and adds one ReadCheck problem. Here the first added entry keeps its Sleep type
// without an action, and the empty object keeps no types.
TEST(MetaInstructionJson, DamagedInstructionStaysInTheList) {
    json reply = goldenReply();
    reply[0].push_back({{"type_", {"Sleep"}}});
    reply[0].push_back(json::object());
    WeldSeamInstructions back;
    ReadCheck check;
    const std::string err = capturedStderr([&] { back = reply.get<WeldSeamInstructions>(); });
    ASSERT_EQ(back.first.size(), 3U);
    EXPECT_EQ(back.first[1].types_, std::vector<MetaInstructionType>{Sleep});
    EXPECT_TRUE(back.first[2].types_.empty());
    EXPECT_EQ(lines(err).size(), 2U);
    EXPECT_EQ(check.problems().size(), 2U);
}

}  // namespace
