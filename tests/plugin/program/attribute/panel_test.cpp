// The panel's pages: which page a node gets, the skill page's values, the laser fields.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "attribute/intersection_cfg_form.h"
#include "attribute/mp_config_dialog.h"
#include "attribute_fixture.h"
#include "common/metatype/type_conversion.h"

namespace attribute_test {
namespace {

using telm::pendio::IMPERIAL;
using telm::pendio::METRIC;
using T = WeldNodeType;

// A seam of every page's kind; the LaserSeek at row 2 has measured "T1".
WeldFlowInfo pageSeam() {
    WeldFlowInfo flow;
    flow.name = "pages";
    const std::vector<WeldNodeInfo> nodes{
        node(T::AirMoveNode),       node(T::LineNode, 0.01),   node(T::LaserSeek),
        node(T::LineNode, 0.01),    node(T::LineNode),         node(T::LaserUntilStart),
        node(T::LaserUntilEnd),     node(T::LaserTrackStart),  node(T::LaserTrackEnd),
        node(T::MultiLayerStartup), node(T::IntersectionNode), node(T::OffsetNode),
        node(T::AirMoveNode),       node(T::LineNode, 0.01),   node(T::MultiLayerClosure)};
    flow.nodes = nodes;
    // Rows after this seek (4 and 13) are expected to get the laser page without a skill, while
    // line row 1, which comes before it, gets the no-data page.
    flow.nodes[2].laser_point_ids[Laser_Target_Point] = "t1";
    flow.laser_points_db["t1"] = point(Laser_Target_Point, "T1", "t1");
    // The multi-layer start at row 9 gets a layout object before opening.
    flow.nodes[9].multi_channel_parameters.layers_parameter_ptr =
        std::make_shared<LayersParameter>();
    return flow;
}

TEST(AttributePanelPages, EachNodeGetsItsPage) {
    PanelRig rig;
    EXPECT_EQ(rig.tab(), AttributePanel::Intersection_Tab);  // the form's own page before any click
    rig.open(pageSeam());
    const struct {
        int row;
        AttributePanel::Tab tab;
        const char* why;
    } cases[] = {
        {0, AttributePanel::NA_Tab, "air move"},
        {1, AttributePanel::NA_Tab, "line-no-param without preceding target points"},
        {2, AttributePanel::Laser_Location_Tab, "laser seek"},
        {3, AttributePanel::Craft_Tab, "line with its skill"},
        {4, AttributePanel::NoCraft_HasLaser, "line without skill after a target point"},
        {5, AttributePanel::Laser_Seek_Start_Tab, "until start"},
        {6, AttributePanel::Laser_Seek_End_Tab, "until end"},
        {7, AttributePanel::Laser_Track_Start_Tab, "track start"},
        {8, AttributePanel::Laser_Track_End_Tab, "track end"},
        {9, AttributePanel::MP_Tab, "multi-layer start"},
        {10, AttributePanel::Intersection_Tab, "intersection"},
        {11, AttributePanel::Offset_Tab, "offset"},
        {13, AttributePanel::NoCraft_HasLaser, "line-no-param after a target point"},
        {14, AttributePanel::NA_Tab, "multi-layer end"},
        {-1, AttributePanel::NA_Tab, "the tree's start item"},
        {-2, AttributePanel::NA_Tab, "no node"},
    };
    // Each case starts from the line at row 3, so every switch leaves a filled page.
    for (const auto& c : cases) {
        rig.click(3);  // from a page with fields
        rig.click(c.row);
        EXPECT_EQ(rig.tab(), c.tab) << c.why;
    }
}

TEST(AttributePanelPages, NoNodeOrStartItemLeavesEveryHandlerIdle) {
    PanelRig rig;
    rig.open(pageSeam());
    // Row 2 is the last node shown before switching to no node.
    rig.click(2);
    const LaserParam before = rig.data(2)->laser_param;
    // Row -1 is the tree's start item and -2 is no node. Both must clear the skill list and leave
    // every field edit and button slot without effect.
    for (int row : {-1, -2}) {
        rig.click(row);
        EXPECT_EQ(rig.tab(), AttributePanel::NA_Tab);
        EXPECT_EQ(rig.ui->cbx_skills->count(), 0);
        rig.ui->led_seek_job->setText("7");
        rig.ui->led_seek_holdtime->setText("99");
        rig.panel->on_pbn_modify_clicked();
        rig.panel->on_pbn_mp_cfg_clicked();
        rig.panel->on_pbn_add_line_clicked();
        // Row 2's laser values must stay as they were, even though its fields were the last ones
        // shown.
        EXPECT_EQ(rig.data(2)->laser_param.laser_channel_, before.laser_channel_);
        EXPECT_EQ(rig.data(2)->laser_param.laser_seek_holdtime, before.laser_seek_holdtime);
        EXPECT_FALSE(rig.panel->mpDialog()->isVisible());
        EXPECT_FALSE(rig.panel->lineForm()->isVisible());
    }
}

// ---- skill page ----

struct SkillCase {
    telm::pendio::UnitType unit;
    const char* speed;
    const char* speed_unit;
    const char* length_unit;
};

TEST(AttributePanelSkill, ValuesInBothUnitSystems) {
    for (const SkillCase& c :
         {SkillCase{METRIC, "10", "mm/s", "mm"}, SkillCase{IMPERIAL, "0.393701", "in/s", "in"}}) {
        PanelRig rig;
        rig.setUnit(c.unit);
        WeldFlowInfo flow = pageSeam();
        CraftParam& s = *flow.nodes[3].skill_param_ptr;
        // A current of 180000 is expected to show as 180.00.
        s.current = 180000;
        s.voltage = 23;
        s.weave = 0;
        s.is_intermittent_welding = true;
        s.intermittent_mode = 0;
        // A weld length of 0.0254 m and a gap of 0.0127 m show as 25.4 and 12.7 mm, or 1 and 0.5
        // in.
        s.intermittent_weld_length = 0.0254;
        s.intermittent_non_weld_length = 0.0127;
        rig.open(flow);
        rig.click(3);
        ASSERT_EQ(rig.tab(), AttributePanel::Craft_Tab);
        EXPECT_EQ(rig.ui->lb_weld_speed->text(), c.speed);
        EXPECT_EQ(rig.ui->lb_unit_speed->text(), c.speed_unit);
        EXPECT_EQ(rig.ui->lb_weld_current->text(), "180.00");
        EXPECT_EQ(rig.ui->lb_weld_vol->text(), "23.00");
        EXPECT_EQ(rig.ui->lb_is_weave->text(), "OFF");
        EXPECT_TRUE(rig.ui->wd_child_weave->isHidden());
        EXPECT_EQ(rig.ui->lb_is_intermittent->text(), "ON");
        EXPECT_FALSE(rig.ui->wd_child_intermit->isHidden());
        EXPECT_EQ(rig.ui->lb_intermittent_type->text(), "| -- -- -- -- |");
        EXPECT_EQ(rig.ui->lb_intermittent_length->text(), c.unit == METRIC ? "25.4" : "1");
        EXPECT_EQ(rig.ui->lb_intermittent_gap->text(), c.unit == METRIC ? "12.7" : "0.5");
        EXPECT_EQ(rig.ui->lb_unit_length->text(), c.length_unit);
        // The skill is changed in place, then setData shows it again directly. The mode 1 pattern
        // and the weave fields appear.
        rig.data(3)->skill_param_ptr->intermittent_mode = 1;
        rig.data(3)->skill_param_ptr->weave = 1;
        // An amplitude of 0.0254 m shows as 25.4 mm or 1 in.
        rig.data(3)->skill_param_ptr->amplitude = 0.0254;
        rig.data(3)->skill_param_ptr->frequency = 2.5;
        rig.panel->setData(rig.data(3)->skill_param_ptr);
        EXPECT_EQ(rig.ui->lb_intermittent_type->text(), "|-- -- -- -- -- - |");
        EXPECT_EQ(rig.ui->lb_is_weave->text(), "ON");
        EXPECT_FALSE(rig.ui->wd_child_weave->isHidden());
        EXPECT_EQ(rig.ui->lb_weave_type->text(), "Sinusoidal");
        EXPECT_EQ(rig.ui->lb_frequency->text(), "2.5");
        EXPECT_EQ(rig.ui->lb_amplitude->text(), c.unit == METRIC ? "25.4" : "1");
    }
}

// ---- laser fields ----

WeldFlowInfo laserSeam(const LaserParam& p) {
    // The rows follow the loop order: 0 seek, 1 until end, 2 track start, 3 until start, 4 track
    // end. Every row gets the same laser values.
    WeldFlowInfo flow;
    flow.name = "laser";
    for (T t : {T::LaserSeek, T::LaserUntilEnd, T::LaserTrackStart, T::LaserUntilStart,
                T::LaserTrackEnd}) {
        WeldNodeInfo n = node(t);
        n.laser_param = p;
        flow.nodes.push_back(n);
    }
    return flow;
}

TEST(AttributePanelLaser, ShowsInTheUnitAndStoresWhatIsTyped) {
    LaserParam p;
    p.laser_channel_ = 3;
    p.laser_seek_holdtime = 0.5;
    p.laser_until_speed = 0.01;
    p.laser_track_compensation_period = 0.01;
    for (auto unit : {METRIC, IMPERIAL}) {
        PanelRig rig;
        rig.setUnit(unit);
        rig.open(laserSeam(p));
        rig.click(0);
        EXPECT_EQ(rig.ui->led_seek_job->text(), "3");
        // A hold time of 0.5 s shows as 500 ms in both unit systems.
        EXPECT_EQ(rig.ui->led_seek_holdtime->text(), "500");
        EXPECT_EQ(rig.ui->lb_unit_l1->text(), "ms");
        ASSERT_TRUE(rig.type(rig.ui->led_seek_holdtime, "250"));
        EXPECT_DOUBLE_EQ(rig.data(0)->laser_param.laser_seek_holdtime, 0.25);
        ASSERT_TRUE(rig.type(rig.ui->led_seek_job, "12"));
        EXPECT_EQ(rig.data(0)->laser_param.laser_channel_, 12);

        rig.click(1);
        // An until speed of 0.01 m/s shows as 10 mm/s, or 0.393701 in/s.
        EXPECT_EQ(rig.ui->led_until_seek_speed->text(), unit == METRIC ? "10" : "0.393701");
        EXPECT_EQ(rig.ui->lb_unit_l2->text(), unit == METRIC ? "mm/s" : "in/s");
        ASSERT_TRUE(rig.type(rig.ui->led_until_seek_speed, "1"));
        // Typing "1" stores 0.001 m/s under metric, or 0.0254 m/s under imperial.
        EXPECT_NEAR(rig.data(1)->laser_param.laser_until_speed, unit == METRIC ? 0.001 : 0.0254,
                    1e-12);

        // The compensation period is a time: milliseconds in both unit systems.
        rig.click(2);
        EXPECT_EQ(rig.ui->led_compensation_period->text(), "10");
        EXPECT_EQ(rig.ui->lb_unit_l3->text(), "ms");
        ASSERT_TRUE(rig.type(rig.ui->led_compensation_period, "20"));
        EXPECT_DOUBLE_EQ(rig.data(2)->laser_param.laser_track_compensation_period, 0.02);
    }
}

TEST(AttributePanelLaser, ShowingNeverWrites) {
    LaserParam p;
    p.laser_channel_ = 9;
    // These values have more digits than a field shows. Any write-back after showing would round
    // them and fail the exact comparisons below.
    p.laser_seek_holdtime = 0.1234567;
    p.laser_until_speed = 0.0123456789;
    p.laser_track_compensation_period = 0.0109876543;
    PanelRig rig;
    rig.setUnit(IMPERIAL);
    rig.open(laserSeam(p));
    // Each row is shown twice in imperial units, once by the click and once by reshow.
    for (int row : {0, 1, 2, 3, 4}) {
        rig.click(row);
        rig.reshow();
    }
    for (int row : {0, 1, 2, 3, 4}) {
        const LaserParam& stored = rig.data(row)->laser_param;
        EXPECT_EQ(stored.laser_channel_, 9);
        EXPECT_EQ(stored.laser_seek_holdtime, 0.1234567);
        EXPECT_EQ(stored.laser_until_speed, 0.0123456789);
        EXPECT_EQ(stored.laser_track_compensation_period, 0.0109876543);
    }
}

TEST(AttributePanelLaser, JobNumbersStayWithinEightBits) {
    PanelRig rig;
    rig.open(laserSeam(LaserParam{}));
    const struct {
        int row;
        QLineEdit* field;
    } jobs[] = {{0, rig.ui->led_seek_job},
                {1, rig.ui->led_until_job},
                {2, rig.ui->led_laser_track_channel}};
    for (const auto& j : jobs) {
        rig.click(j.row);
        // The keyboard refuses 256 and 300, so the stored job stays 0.
        EXPECT_FALSE(rig.type(j.field, "256"));
        EXPECT_FALSE(rig.type(j.field, "300"));
        EXPECT_EQ(rig.data(j.row)->laser_param.laser_channel_, 0);
        EXPECT_TRUE(rig.type(j.field, "255"));
        EXPECT_EQ(rig.data(j.row)->laser_param.laser_channel_, 255);
        // setText bypasses the keyboard's check. The panel clamps 300 to 255.
        j.field->setText(
            "300");  // past the keyboard: the most the node holds, never a wrapped value
        EXPECT_EQ(rig.data(j.row)->laser_param.laser_channel_, 255);
        // Non-numeric text stores 0.
        j.field->setText("job");
        EXPECT_EQ(rig.data(j.row)->laser_param.laser_channel_, 0);
    }
    rig.click(0);
    rig.ui->led_seek_holdtime->setText("abc");
    // Unparsable hold-time text stores 0.
    EXPECT_EQ(rig.data(0)->laser_param.laser_seek_holdtime, 0.0);
}

TEST(AttributePanelLaser, SeekSpeedRangeFollowsTheToolLimitInTheShownUnit) {
    PanelRig rig;
    // The tool's speed limit is 0.5 m/s, which is 500 mm/s in the field's unit.
    rig.setToolSpeedLimit(0.5);
    rig.open(laserSeam(LaserParam{}));
    rig.click(1);
    EXPECT_TRUE(rig.type(rig.ui->led_until_seek_speed, "500"));
    EXPECT_FALSE(rig.type(rig.ui->led_until_seek_speed, "501"));
    rig.setUnit(IMPERIAL);
    rig.reshow();
    EXPECT_EQ(rig.ui->lb_unit_l2->text(), "in/s");
    // 0.5 / 0.0254 = 19.685 in/s, so 19.68 passes and 19.7 does not.
    EXPECT_TRUE(rig.type(rig.ui->led_until_seek_speed, "19.68"));
    // The accepted inch value is stored in m/s.
    EXPECT_NEAR(rig.data(1)->laser_param.laser_until_speed, 19.68 * 0.0254, 1e-9);
    EXPECT_FALSE(rig.type(rig.ui->led_until_seek_speed, "19.7"));
    // The limit is read when the entry is checked, not when the field was filled.
    rig.setToolSpeedLimit(2.0);
    // A 2.0 m/s limit is 78.74 in/s, so 78.7 passes and 78.8 is refused.
    EXPECT_TRUE(rig.type(rig.ui->led_until_seek_speed, "78.7"));
    EXPECT_FALSE(rig.type(rig.ui->led_until_seek_speed, "78.8"));
}

TEST(AttributePanelLaser, AnEntryUsesTheUnitItsFieldShows) {
    PanelRig rig;
    rig.open(laserSeam(LaserParam{}));
    rig.click(1);
    ASSERT_EQ(rig.ui->lb_unit_l2->text(), "mm/s");
    rig.setUnit(IMPERIAL);  // changed while the page stays on screen
    ASSERT_TRUE(rig.type(rig.ui->led_until_seek_speed, "10"));
    // The field was filled in mm/s, so "10" is still read as 10 mm/s = 0.01 m/s.
    EXPECT_NEAR(rig.data(1)->laser_param.laser_until_speed, 0.01, 1e-12);  // 10 mm/s, not 10 in/s
    rig.reshow();  // the next show takes the new unit
    EXPECT_EQ(rig.ui->lb_unit_l2->text(), "in/s");
    // After reshowing, the same 0.01 m/s shows as 0.393701 in/s.
    EXPECT_EQ(rig.ui->led_until_seek_speed->text(), "0.393701");
    ASSERT_TRUE(rig.type(rig.ui->led_until_seek_speed, "1"));
    // "1" is now read in in/s and stored as 0.0254 m/s.
    EXPECT_NEAR(rig.data(1)->laser_param.laser_until_speed, 0.0254, 1e-12);
}

TEST(AttributePanelLaser, FieldsOfOtherKindsWriteNothing) {
    LaserParam p;
    p.laser_channel_ = 4;
    PanelRig rig;
    rig.open(laserSeam(p));
    rig.click(3);  // LaserUntilStart: all six fields filled, none of its kind
    EXPECT_EQ(rig.tab(), AttributePanel::Laser_Seek_Start_Tab);
    // Row 3 is an until start. Edits to the seek, until end and track job fields must not reach
    // its node, so the channel stays 4.
    rig.ui->led_seek_job->setText("8");
    rig.ui->led_until_job->setText("8");
    rig.ui->led_laser_track_channel->setText("8");
    EXPECT_EQ(rig.data(3)->laser_param.laser_channel_, 4);
}

}  // namespace
}  // namespace attribute_test
