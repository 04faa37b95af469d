// Skills, laser settings, flow-wide values and the halves of an action in JSON.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "common/metatype/json_parsing.h"
#include "record_equality.h"
#include "sample_records.h"

namespace {

using nlohmann::json;

// The arc form nests the members under "motion" and "welder", with keys in sorted order. The unset
// standing_time is written as -1.0 and the laser-only power is left out.
TEST(CraftParamJson, GoldenSkill) {
    CraftParam s;
    s.uuid = "u1";
    s.name = "S";
    s.current = 180000.0;
    s.voltage = 22.5;
    s.weave = 2;
    s.direction = 1;
    s.intermittent_mode = -3;
    s.weld_type = 4;
    s.power = 9.0;  // laser-welding value: not in the arc-welding form
    EXPECT_EQ(
        json(s).dump(),
        R"({"motion":{"amplitude":0.0,"angle":0.0,"attenuation_ratio":0,"direction":1,"frequency":0.0,)"
        R"("hold_distance":0.0,"intermittent_mode":-3,"intermittent_non_weld_length":0.0,)"
        R"("intermittent_weld_length":0.0,"is_intermittent_welding":false,"left_standing_time":0.0,)"
        R"("right_standing_time":0.0,"spot_weld_time":0.0,"standing_time":-1.0,"weave":2,"weld_type":4,)"
        R"("welding_speed":0.0},"name":"S","uuid":"u1",)"
        R"("welder":{"arc_current":0.0,"arc_extinguishing_time":0.0,"arc_voltage":0.0,"current":180000.0,)"
        R"("delivery_time":0.0,"off_current":0.0,"off_voltage":0.0,"plate_thickness":0.0,)"
        R"("starting_arc_time":0.0,"voltage":22.5}})");
    // With false, createWelderJson writes the laser welder members instead, and this is where
    // power appears.
    EXPECT_EQ(
        createWelderJson(s, false).dump(),
        R"({"las_frequency":0.0,"plate_thickness":0.0,"power":9.0,"ramp_time":0.0,"slow_descent_time":0.0})");
    // The motion part and the whole arc form must match what json(s) writes.
    EXPECT_EQ(createMotionJson(s), json(s)["motion"]);
    EXPECT_EQ(createWeldParameterJson(s, true), json(s));
}

// Going through the arc JSON loses the four laser members and the two stay-on times, which come
// back as 0.0. Every other member survives unchanged.
TEST(CraftParamJson, ArcRoundTripKeepsAllButLaserAndStayOnValues) {
    CraftParam written = samples::skill();
    written.power = 1.0;
    written.las_frequency = 2.0;
    written.ramp_time = 3.0;
    written.slow_descent_time = 4.0;
    written.stay_on_left_time = 5.0;
    written.stay_on_right_time = 6.0;
    const CraftParam read = json::parse(json(written).dump()).get<CraftParam>();
    CraftParam expected = written;
    expected.power = expected.las_frequency = expected.ramp_time = expected.slow_descent_time = 0.0;
    expected.stay_on_left_time = expected.stay_on_right_time = 0.0;
    EXPECT_TRUE(read == expected);
}

// Reading the laser form yields arc current 180, voltage 30, zero off current and delivery time,
// and zero power. The members shared by both forms keep the written values.
TEST(CraftParamJson, LaserVariantReadsArcDefaults) {
    const CraftParam written = samples::skill();
    const CraftParam read = createWeldParameterJson(written, false).get<CraftParam>();
    EXPECT_EQ(read.current, 180.0);
    EXPECT_EQ(read.voltage, 30.0);
    EXPECT_EQ(read.arc_voltage, 30.0);
    EXPECT_EQ(read.arc_current, 180.0);
    EXPECT_EQ(read.off_current, 0.0);
    EXPECT_EQ(read.delivery_time, 0.0);
    EXPECT_EQ(read.power, 0.0);
    EXPECT_EQ(read.plate_thickness, written.plate_thickness);
    EXPECT_EQ(read.welding_speed, written.welding_speed);
    EXPECT_EQ(read.weld_type, written.weld_type);
}

// Each damaged skill is read over a filled skill; the check sees what changed.
TEST(CraftParamJson, DamagedSkills) {
    struct Row {
        const char* in;
        std::function<void(const CraftParam&, const CraftParam& before)> check;
    };
    // The first row has no "motion" or "welder" object, so only uuid and name change. The second
    // row shows that a given object resets the members it omits to defaults, and the uuid to empty
    // when it is missing. Fractions drop toward zero (2.9 becomes 2, -2.9 becomes -2). In that row
    // weave 257 ends as 1, weld_type 300 as 44 and attenuation_ratio -1 as 255.
    const Row rows[] = {
        {R"({"uuid":"u9","name":"n9"})",
         [](const CraftParam& s, const CraftParam& b) {
             EXPECT_EQ(s.uuid, "u9");
             EXPECT_EQ(s.name, "n9");
             CraftParam rest = s;
             rest.uuid = b.uuid;
             rest.name = b.name;
             EXPECT_TRUE(rest == b);
         }},
        {R"({"motion":{"intermittent_mode":2.9,"weld_type":300,"weave":257,"attenuation_ratio":-1},"welder":{}})",
         [](const CraftParam& s, const CraftParam&) {
             EXPECT_EQ(s.intermittent_mode, 2);
             EXPECT_EQ(s.weld_type, 44);
             EXPECT_EQ(s.weave, 1);
             EXPECT_EQ(s.attenuation_ratio, 255);
             EXPECT_EQ(s.welding_speed, 10.0);
             EXPECT_EQ(s.frequency, 1.0);
             EXPECT_EQ(s.amplitude, 10.0);
             EXPECT_EQ(s.left_standing_time, -1.0);
             EXPECT_EQ(s.current, 180.0);
             EXPECT_EQ(s.arc_current, 180.0);
             EXPECT_EQ(s.arc_voltage, 30.0);
             EXPECT_TRUE(s.uuid.empty());
         }},
        {R"({"motion":{"intermittent_mode":-2.9},"welder":{"voltage":24.0,"current":200.0}})",
         [](const CraftParam& s, const CraftParam&) {
             EXPECT_EQ(s.intermittent_mode, -2);
             EXPECT_EQ(s.arc_voltage, 24.0);
             EXPECT_EQ(s.arc_current, 200.0);
         }},
        {R"({"motion":{"welding_speed":0.5,"spot_weld_time":2.0,"is_intermittent_welding":1}})",
         [](const CraftParam& s, const CraftParam& b) {
             EXPECT_EQ(s.welding_speed, 0.5);
             EXPECT_EQ(s.spot_weld_time, 2.0);
             EXPECT_EQ(s.is_intermittent_welding, b.is_intermittent_welding);
             EXPECT_EQ(s.intermittent_mode, b.intermittent_mode);
             EXPECT_EQ(s.intermittent_weld_length, b.intermittent_weld_length);
             EXPECT_EQ(s.weld_type, b.weld_type);
             EXPECT_EQ(s.attenuation_ratio, b.attenuation_ratio);
             EXPECT_EQ(s.current, b.current);
             EXPECT_EQ(s.plate_thickness, b.plate_thickness);
         }},
        {R"({"name":"x","motion":null,"welder":{}})",
         [](const CraftParam& s, const CraftParam& b) {
             EXPECT_EQ(s.name, "x");
             EXPECT_EQ(s.welding_speed, b.welding_speed);
         }},
        {R"({"motion":{"weave":true},"welder":{}})",
         [](const CraftParam& s, const CraftParam& b) {
             EXPECT_EQ(s.welding_speed, 10.0);
             EXPECT_EQ(s.weave, b.weave);
         }},
        {R"({"motion":{},"welder":{"current":null}})",
         [](const CraftParam& s, const CraftParam& b) {
             EXPECT_EQ(s.plate_thickness, 0.0);
             EXPECT_EQ(s.current, b.current);
         }},
        {R"([1])", [](const CraftParam& s, const CraftParam& b) { EXPECT_TRUE(s == b); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        const CraftParam before = samples::skill();
        CraftParam s = before;
        from_json(json::parse(row.in), s);
        row.check(s, before);
    }
}

TEST(CraftParamJson, LaserSettings) {
    const LaserParam l = samples::laser();
    EXPECT_EQ(
        json(l).dump(),
        R"({"laser_channel":3,"laser_seek_holdtime":0.5,"laser_track_compensation_period":0.04,)"
        R"("laser_until_speed":0.02})");
    EXPECT_TRUE(json(l).get<LaserParam>() == l);

    struct Row {
        const char* in;
        LaserParam expected;
    };
    const LaserParam before{9, 9.0, 9.0, 9.0};
    // An empty object zeroes every member. 260.7 is read as channel 4, that is the fraction
    // dropped and then 260 taken modulo 256. A string hold time keeps it and every member after
    // it. A bare number changes nothing.
    const Row rows[] = {
        {"{}", {0, 0.0, 0.0, 0.0}},
        {R"({"laser_channel":260.7})", {4, 0.0, 0.0, 0.0}},
        {R"({"laser_channel":1,"laser_seek_holdtime":"x"})", {1, 9.0, 9.0, 9.0}},
        {"5", before},
    };
    for (const auto& row : rows) {
        LaserParam p = before;
        from_json(json::parse(row.in), p);
        EXPECT_TRUE(p == row.expected) << row.in;
    }
}

TEST(CraftParamJson, SharedParameters) {
    SharedParameters written;
    written.share_motion_parameters = {1.5F, 2.5F, 0.25F, 1.25F};
    written.offset_distance = 0.5F;
    written.blend_radius = 0.25F;
    written.back_off_distance = 0.125F;
    EXPECT_EQ(
        json(written).dump(),
        R"({"back_off_distance":0.125,"blend_radius":0.25,"offset_distance":0.5,)"
        R"("share_motion_parameters":{"joint_acc":2.5,"joint_speed":1.5,"tool_acc":1.25,"tool_speed":0.25}})");
    EXPECT_TRUE(json(written).get<SharedParameters>() == written);

    struct Row {
        const char* in;
        ShareMotionParameters motion;
        float offset, blend, backOff;
    };
    // An empty object keeps the motion group but sets offset 20, blend 5 and back-off 10. A group
    // missing members fills them with 80, 250 and 1200 for joint acc, tool speed and tool acc, and
    // a null group also sets joint speed 60. A bad member inside the group keeps the rest of the
    // group. A bad blend_radius stops reading there, so the back_off_distance of 4 is not taken
    // either.
    const Row rows[] = {
        {"{}", {1, 1, 1, 1}, 20, 5, 10},
        {R"({"share_motion_parameters":{"joint_speed":1.5}})", {1.5F, 80, 250, 1200}, 20, 5, 10},
        {R"({"share_motion_parameters":null,"offset_distance":3})", {60, 80, 250, 1200}, 3, 5, 10},
        {R"({"share_motion_parameters":{"joint_speed":2,"joint_acc":"x"},"offset_distance":3})",
         {2, 1, 1, 1},
         3,
         5,
         10},
        {R"({"offset_distance":3,"blend_radius":"x","back_off_distance":4})",
         {1, 1, 1, 1},
         3,
         1,
         1},
        {"7", {1, 1, 1, 1}, 1, 1, 1},
        {R"("text")", {1, 1, 1, 1}, 1, 1, 1},
    };
    for (const auto& row : rows) {
        SharedParameters p;
        p.share_motion_parameters = {1, 1, 1, 1};
        p.offset_distance = p.blend_radius = p.back_off_distance = 1;
        from_json(json::parse(row.in), p);
        EXPECT_TRUE(p.share_motion_parameters == row.motion) << row.in;
        EXPECT_EQ(p.offset_distance, row.offset) << row.in;
        EXPECT_EQ(p.blend_radius, row.blend) << row.in;
        EXPECT_EQ(p.back_off_distance, row.backOff) << row.in;
    }
    // A default-constructed record holds blend radius 20. A non-object leaves it so, while an
    // empty object sets 5 and leaves the motion group at its constructed default.
    SharedParameters fresh;
    from_json(json(3), fresh);
    EXPECT_EQ(fresh.blend_radius, 20.0F);
    from_json(json::object(), fresh);
    EXPECT_TRUE(fresh.share_motion_parameters == ShareMotionParameters{});
    EXPECT_EQ(fresh.blend_radius, 5.0F);
}

TEST(CraftParamJson, MotionAndWelderParam) {
    const Action a = samples::action();
    const json motion = a.motion_param;
    EXPECT_EQ(
        motion.dump(),
        R"({"amplitude":0.003,"angle":0.5,"direction":1,"frequency":2.5,"hold_distance":0.001,)"
        R"("intermittent_mode":2,"intermittent_non_weld_length":0.03,"intermittent_weld_length":0.05,)"
        R"("is_intermittent_welding":true,"left_standing_time":0.1,"right_standing_time":0.2,)"
        R"("standing_time":0.25,"weave":1,"welding_speed":0.008})");
    EXPECT_TRUE(motion.get<MotionParam>() == a.motion_param);
    EXPECT_TRUE(json(a.welder_param).get<WelderParam>() == a.welder_param);

    // Without "hold_distance" the first seven fields are read and the rest kept.
    json partial = motion;
    partial.erase("hold_distance");
    partial.erase("standing_time");
    MotionParam p;
    p.hold_distance = 7.0;
    p.angle = 7.0;
    p.intermittent_mode = 7;
    from_json(partial, p);
    EXPECT_EQ(p.welding_speed, 0.008);
    EXPECT_EQ(p.weave, WeaveType_Sine);
    EXPECT_EQ(p.standing_time, -1.0);
    EXPECT_EQ(p.right_standing_time, 0.2);
    EXPECT_EQ(p.hold_distance, 7.0);
    EXPECT_EQ(p.angle, 7.0);
    EXPECT_EQ(p.intermittent_mode, 7);

    // A string where a number is expected throws type_error here rather than being skipped. With
    // only voltage given, arc_voltage follows it at 20 and current defaults to 180.
    WelderParam w;
    EXPECT_THROW(from_json(json::parse(R"({"current":"180"})"), w), json::type_error);
    from_json(json::parse(R"({"voltage":20})"), w);
    EXPECT_TRUE(w == (WelderParam{180.0, 20.0, 20.0, 180.0, 0, 0, 0, 0, 0}));
}

}  // namespace

namespace {

// The whole-number members of a skill, of an action's motion and of the laser settings: a
// fraction, or a number beyond the member's field, is noted and read as before; a whole
// number written with a decimal point is not noted.
TEST(CraftParamJson, WholeNumberMembersNoteFractionsAndNumbersBeyondTheirField) {
    // Each reader packs two members into one int as weave·1000 + intermittent_mode. For example,
    // weave 1 with mode 2 gives 1002.
    const auto skill = [](const json& motion) {
        CraftParam p;
        from_json(json{{"motion", motion}, {"welder", json::object()}}, p);
        return p.weave * 1000 + p.intermittent_mode;
    };
    const auto motion = [](const json& members) {
        // The motion reader starts from the sample action, whose weave is 1 and mode 2. So weave
        // 2.5 gives 2002, and mode 3.5 gives 1003.
        json m = samples::action().motion_param;
        m.update(members);
        MotionParam p;
        from_json(m, p);
        return p.weave * 1000 + p.intermittent_mode;
    };
    const auto laser = [](const json& members) {
        LaserParam p;
        from_json(members, p);
        return static_cast<int>(p.laser_channel_);
    };
    struct Row {
        const char* in;
        std::function<int(const json&)> read;
        int expected;
        bool noted;
    };
    // 2.0 is accepted without a note, while 1.5 and -0.5 drop toward zero and are noted. Mode
    // values above the int range are noted and come back as 2147483647. The extreme values 255 and
    // INT_MIN are accepted without a note.
    const Row rows[] = {
        {R"({"weave":1.0,"intermittent_mode":2.0})", skill, 1002, false},
        {R"({"weave":1.5})", skill, 1000, true},
        {R"({"intermittent_mode":1.5})", skill, 1, true},
        {R"({"intermittent_mode":-0.5})", skill, 0, true},
        {R"({"weave":255,"intermittent_mode":-2147483648})", skill, 255000 + std::numeric_limits<int>::min(), false},
        {R"({"weave":256})", skill, 0, true},
        {R"({"intermittent_mode":2147483648})", skill, 2147483647, true},
        {R"({"intermittent_mode":18446744073709551615})", skill, 2147483647, true},
        {R"({"direction":0.5})", skill, 0, true},
        {R"({"weld_type":1e39})", skill, 0, true},
        {R"({"attenuation_ratio":-1})", skill, 0, true},
        {R"({"weave":2.0,"intermittent_mode":3.0})", motion, 2003, false},
        {R"({"weave":2.5})", motion, 2002, true},
        {R"({"intermittent_mode":3.5})", motion, 1003, true},
        {R"({"laser_channel":3.0})", laser, 3, false},
        {R"({"laser_channel":3.5})", laser, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        // ReadCheck collects the problems noted while the row is read, and ok() reports whether
        // none were.
        ReadCheck check;
        EXPECT_EQ(row.read(json::parse(row.in)), row.expected);
        EXPECT_EQ(check.ok(), !row.noted) << (check.ok() ? "" : check.problems().front());
    }
}

}  // namespace
