/*
 * Checks the JSON conversions of the API types directly, with no connection involved. Enums are
 * written by name and read only from their names; any other text, number or null falls back to the
 * first enumerator. Where two enumerators share a value, the earlier name is written and both
 * names are read. Records are written as objects with every member, keys in byte order and
 * fixed-size arrays in full. The RobotMsg reader fills members in order and stops at the first one
 * that fails, marking the message with code -1.
 */
#include <gtest/gtest.h>

#include "bindings/jsonrpc/api_json.h"

using nlohmann::json;
using namespace telm::common_interface;

// RobotEmergencyStop and InternalEmergencyStop share a value, as do SystemEmergencyStop and
// ExternalEmergencyStop.
TEST(ApiEnumJson, SharedValuesWriteTheEarlierRowAndReadBothNames) {
    EXPECT_EQ(json(StandardOutputRunState::RobotEmergencyStop), "InternalEmergencyStop");
    EXPECT_EQ(json(StandardOutputRunState::SystemEmergencyStop), "ExternalEmergencyStop");
    for (const char* text : {"RobotEmergencyStop", "InternalEmergencyStop"})
        EXPECT_EQ(json(text).get<StandardOutputRunState>(), StandardOutputRunState::InternalEmergencyStop);
    for (const char* text : {"SystemEmergencyStop", "ExternalEmergencyStop"})
        EXPECT_EQ(json(text).get<StandardOutputRunState>(), StandardOutputRunState::ExternalEmergencyStop);
}

// Each get below whose input is not an exact name of its type yields that type's first enumerator:
// "WARN" reads as FATAL, and the out-of-range 7 is written as NONE.
TEST(ApiEnumJson, UnknownValuesAndTextsFallBackToTheFirstRow) {
    EXPECT_EQ(json(static_cast<TaskFrameType>(7)), "NONE");
    EXPECT_EQ(json(static_cast<EnvelopingShape>(0)), "Cube");
    EXPECT_EQ(json("running").get<RuntimeState>(), RuntimeState::Running);
    EXPECT_EQ(json("running").get<JointStateType>(), JointStateType::Poweroff);
    EXPECT_EQ(json(4).get<RobotModeType>(), RobotModeType::NoController);  // numbers never match
    EXPECT_EQ(json(nullptr).get<JointServoModeType>(), JointServoModeType::Unknown);
    EXPECT_EQ(json("WARN").get<TraceLevel>(), FATAL);
    EXPECT_EQ(json(WARNING), "WARNING");
    // A stepping runtime and an idle axis travel under their own names.
    EXPECT_EQ(json(RuntimeState::Stepping), "Stepping");
    EXPECT_EQ(json("Stepping").get<RuntimeState>(), RuntimeState::Stepping);
    EXPECT_EQ(json("Idle").get<AxisModeType>(), AxisModeType::Idle);
    // Fallback applies per element: the unknown middle text becomes Poweroff while its neighbours
    // read by name.
    const auto states = json::parse(R"(["Idle","Nope","Fault"])").get<std::vector<JointStateType>>();
    EXPECT_EQ(states, (std::vector<JointStateType>{JointStateType::Idle, JointStateType::Poweroff,
                                                    JointStateType::Fault}));
}

// A default record still writes all 28 top-level keys. Fixed-size arrays such as the 8 planes, 10
// cubes and 3 tools appear in full, while empty vectors appear as [].
TEST(ApiRecordJson, DefaultSafetyParametersWriteEveryFixedEntry) {
    const json j = RobotSafetyParameterRange{};
    EXPECT_EQ(j["crc32"], 0);
    ASSERT_EQ(j["params"].size(), 2u);
    EXPECT_EQ(j["params"][0]["qmin"], json::array());
    EXPECT_EQ(j["params"][0]["tool_orientation"].dump(), "[0.0,0.0,0.0]");
    EXPECT_EQ(j["params"][1]["planes"].size(), 8u);
    EXPECT_EQ(j["params"][1]["restrict_elbow"].dump(), "[0,0,0,0,0,0,0,0]");
    EXPECT_EQ(j["params"][0]["reduced_entry_time"], 0.0);  // kept: a safety limit is never dropped
    ASSERT_EQ(j["trigger_planes"].size(), 8u);
    EXPECT_EQ(j["trigger_planes"][7].dump(), R"({"plane":[0.0,0.0,0.0,0.0],"restrict_elbow":0})");
    ASSERT_EQ(j["cubic"].size(), 10u);
    EXPECT_EQ(j["cubic"][0].dump(),
              R"({"orig":[0.0,0.0,0.0,0.0,0.0,0.0],"restrict_elbow":0,"size":[0.0,0.0,0.0]})");
    EXPECT_EQ(j["tools"].size(), 3u);
    EXPECT_EQ(j["safety_home"], json::array());
    EXPECT_EQ(j["safety_input_handguide"], 0);
    EXPECT_EQ(j["safety_output_safetyguard_stop"], 0);
    EXPECT_EQ(j["tp_3pe_for_handguide"], 1);
    EXPECT_EQ(j["allow_manual_high_speed"], 0);
    EXPECT_EQ(j.size(), 28u);
}

TEST(ApiRecordJson, GoldenTextsOfTheSentRecords) {
    RobotSafetyParameterRange r;
    r.tool_azimuth = 0.1f;  // a float widened to double, not 0.1
    EXPECT_EQ(json(r)["tool_azimuth"].get<double>(), static_cast<double>(0.1f));
    EXPECT_NE(json(r)["tool_azimuth"].get<double>(), 0.1);

    CircleParameters c;
    c.pose_via = {1, 2, 3, 0, 0, 0};
    c.loop_times = 2;
    // dump orders keys by bytes, not by member order, and writes whole doubles as 0.0.
    EXPECT_EQ(json(c).dump(),
              R"({"a":0.0,"blend_radius":0.0,"direction":0.0,"duration":0.0,"helix":0.0,)"
              R"("loop_times":2,"pose_to":[],"pose_via":[1.0,2.0,3.0,0.0,0.0,0.0],"spiral":0.0,"v":0.0})");

    TrajConfig t;
    EXPECT_EQ(json(t).dump(),
              R"({"envelopings":[],"init_joint":[],"lower_joint_bound":[],"max_acceleration":[],)"
              R"("max_velocity":[],"move_axis":"Joint_2_6","upper_joint_bound":[]})");
    // Shape 9 names no enumerator, so it is written as Cube, the first row.
    t.envelopings.push_back({static_cast<EnvelopingShape>(9), {0.5}, "a.stl"});
    EXPECT_EQ(json(t)["envelopings"].dump(), R"([{"ep_args":[0.5],"shape":"Cube","stl_path":"a.stl"}])");

    // Aggregate initialisation fills members in declaration order, but the dump still lists keys
    // sorted.
    EXPECT_EQ(json(SpiralParameters{{}, 1, 0.5, 0, 0}).dump(),
              R"({"angle":0.5,"frame":[],"helix":0.0,"plane":1,"spiral":0.0})");
    EXPECT_EQ(json(WObjectData{true, "base", {}, {1}}).dump(),
              R"({"attach_frame":"base","obj_coord":[1.0],"remote_tool":true,"user_coord":[]})");
}

// Members are read in the order level, timestamp, code, source, args. The first one that fails
// sets code to -1 and leaves the later members untouched.
TEST(ApiRecordJson, RobotMessageReaderStopsAtTheFirstFailure) {
    struct Case {
        const char* text;
        TraceLevel level;
        uint64_t timestamp;
        int code;
        const char* source;
        size_t args;
    };
    // Start every read from a message with recognisable old values.
    const Case cases[] = {
        {R"({"level":"ERROR","timestamp":5,"code":7,"source":"s","args":["a","b"]})", ERROR, 5, 7, "s", 2},
        {R"({"level":"ERROR","timestamp":5,"code":7,"source":"s"})", ERROR, 5, -1, "s", 9},
        {R"({"level":"INFO","timestamp":"5","code":7,"source":"s","args":[]})", INFO, 99, -1, "old", 9},
        {R"({"level":"WARN","timestamp":true,"code":3,"source":"x","args":[]})", FATAL, 1, 3, "x", 0},
        {R"([1,2])", DEBUG, 99, -1, "old", 9},
    };
    // In the third case, level reads INFO and the string timestamp fails, so code becomes -1 while
    // timestamp stays 99, source stays "old" and args keep 9 entries. In the fourth case, "WARN"
    // falls back to FATAL and true reads as 1, and neither counts as a failure.
    for (const auto& c : cases) {
        // The starting values 99, DEBUG, 42, "old" and nine empty args make any member left unread
        // visible.
        RobotMsg m{99, DEBUG, 42, "old", std::vector<std::string>(9)};
        from_json(json::parse(c.text), m);
        EXPECT_EQ(m.level, c.level) << c.text;
        EXPECT_EQ(m.timestamp, c.timestamp) << c.text;
        EXPECT_EQ(m.code, c.code) << c.text;
        EXPECT_EQ(m.source, c.source) << c.text;
        EXPECT_EQ(m.args.size(), c.args) << c.text;
    }
    // A bad element of a list affects only itself.
    const auto list = json::parse(R"([{"level":"INFO","timestamp":1,"code":2,"source":"a","args":[]},{}])")
                          .get<std::vector<RobotMsg>>();
    // The empty object fails at its first member and gets code -1, while the first element reads
    // fully.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, 2);
    EXPECT_EQ(list[1].code, -1);
}
