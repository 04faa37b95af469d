// The panel's choice lists: what they hold for a node, and what a pick writes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include "attribute_fixture.h"
#include "common/metatype/type_conversion.h"
#include "tree/witem_icon.h"

namespace attribute_test {
namespace {

using T = WeldNodeType;

// Entry texts in list order.
QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Opens the box's popup and clicks the item with that text, as the operator does.
void pick(QComboBox* box, const QString& text) {
    // The popup must be open and laid out before the item's rectangle is valid. The text must be
    // listed, otherwise findText gives -1 and there is no cell to click.
    box->showPopup();
    settle();
    QAbstractItemView* list = box->view();
    const QRect cell =
        list->visualRect(list->model()->index(box->findText(text), box->modelColumn()));
    // The click lands at the centre of the item's cell in the list's viewport, the way a finger on
    // the pendant would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
}

// The status mark the tree shows for the row.
WTree::ItemStatus rowState(WeldTreeItem* item) { return item->getStateItem()->getStatus(); }

// Two lines (with skills) after a laser seek that measured "T1".
WeldFlowInfo skillSeam(const std::string& skill_name) {
    WeldFlowInfo flow;
    flow.name = "skills";
    flow.nodes = {node(T::LaserSeek), node(T::LineNode, 0.01), node(T::LineNode, 0.02)};
    flow.nodes[0].laser_point_ids[Laser_Target_Point] = "t1";
    flow.laser_points_db["t1"] = point(Laser_Target_Point, "T1", "t1");
    // Only the first line's skill gets the given name. The second line keeps the skill node() gave
    // it.
    flow.nodes[1].skill_param_ptr->name = skill_name;
    return flow;
}

// The library holds A at 0.005 m/s and B at 0.006 m/s, with B as the default. library records the
// names in the library's own order, and each list is expected to end with it.
class AttributeLists : public ::testing::Test {
protected:
    void SetUp() override {
        rig.skills()->addSkillParam(skill("A", 0.005));
        rig.skills()->addSkillParam(skill("B", 0.006));
        rig.skills()->set_default_skill_param_name("B");
        library = rig.skills()->getAllSkillNames();
    }
    PanelRig rig;
    QStringList library;
};

// The cases cover a custom name, an empty name (treated like custom), a library name, and a name
// the library does not hold. Only the last is listed ahead of the custom entry, flagged invalid,
// and marks the row Error.
TEST_F(AttributeLists, SkillListsByTheNodesSkill) {
    const QString custom = getCustomParamName();
    const struct {
        std::string own;
        bool drop_from_library;
        QStringList head;
        QString current;
        const char* button;
        bool valid;
    } cases[] = {
        {custom.toStdString(), false, {custom}, custom, "Modify Param", true},
        {"", false, {custom}, custom, "Modify Param", true},
        {"A", false, {custom}, "A", "View Param", true},
        {"Gone", false, {"Gone", custom}, "Gone", "View Param", false},
    };
    // Each case reopens a fresh seam, so no pick from an earlier case carries over.
    for (const auto& c : cases) {
        rig.open(skillSeam(c.own));
        rig.click(2);  // another row first: its mark must go back to Normal
        rig.click(1);
        // The line's skill box and the track skill box are filled the same way.
        for (ComboBox* box : {rig.ui->cbx_skills, rig.ui->cbx_track_skill}) {
            EXPECT_EQ(items(box), c.head + library) << c.own;
            EXPECT_EQ(box->currentText(), c.current) << c.own;
            EXPECT_EQ(box->property("cbx_valid").toString(), c.valid ? "valid" : "invalid")
                << c.own;
            // Only the library's default, B, carries an icon, wherever the head entries push it in
            // the list.
            const int default_at = items(box).indexOf("B");
            for (int i = 0; i < box->count(); ++i)
                EXPECT_EQ(!box->itemIcon(i).isNull(), i == default_at) << c.own << i;
        }
        EXPECT_EQ(rig.ui->pbn_modify->text(), c.button) << c.own;
        // The panel's view-only flag goes with the button text: true exactly when the button reads
        // "View Param".
        EXPECT_EQ(rig.panel->onlyViewParam(), std::string(c.button) == "View Param");
        EXPECT_EQ(rowState(rig.item(1)), c.valid ? WTree::Normal : WTree::Error) << c.own;
    }
}

TEST_F(AttributeLists, PickingSkills) {
    rig.open(skillSeam("Gone"));
    rig.click(1);
    // Remembers the node's own skill object so the re-pick below can be checked for identity.
    const auto stale = rig.data(1)->skill_param_ptr;
    // The stale own name again: kept, still invalid.
    emit rig.ui->cbx_skills->currentIndexChanged(0);
    EXPECT_EQ(rig.data(1)->skill_param_ptr, stale);
    EXPECT_EQ(rig.ui->cbx_skills->property("cbx_valid").toString(), "invalid");
    EXPECT_EQ(rowState(rig.item(1)), WTree::Error);

    // A library skill: the library's own object, shared.
    rig.ui->cbx_skills->setCurrentIndex(items(rig.ui->cbx_skills).indexOf("A"));
    // Pointer equality: the node now shares the library's object instead of holding a copy.
    EXPECT_EQ(rig.data(1)->skill_param_ptr, rig.skills()->getSkillParam("A"));
    EXPECT_EQ(rig.ui->cbx_skills->property("cbx_valid").toString(), "valid");
    EXPECT_EQ(rowState(rig.item(1)), WTree::Normal);
    // 0.005 m/s shows as 5 in mm/s.
    EXPECT_EQ(rig.ui->lb_weld_speed->text(), "5");

    // "Custom Skill": an own copy with an empty uuid; the library keeps its skill.
    rig.ui->cbx_skills->setCurrentIndex(items(rig.ui->cbx_skills).indexOf(getCustomParamName()));
    const auto own = rig.data(1)->skill_param_ptr;
    EXPECT_NE(own, rig.skills()->getSkillParam("A"));
    EXPECT_EQ(own->name, getCustomParamName().toStdString());
    EXPECT_TRUE(own->uuid.empty());
    EXPECT_DOUBLE_EQ(own->welding_speed, 0.005);
    own->welding_speed = 0.1;
    EXPECT_DOUBLE_EQ(rig.skills()->getSkillParam("A")->welding_speed, 0.005);
    EXPECT_EQ(rig.ui->pbn_modify->text(), "Modify Param");
}

TEST_F(AttributeLists, PicksThroughThePopups) {
    rig.open(skillSeam(getCustomParamName().toStdString()));
    rig.click(1);
    // A real click through the popup must write the node just as setCurrentIndex does.
    pick(rig.ui->cbx_skills, "B");
    EXPECT_EQ(rig.data(1)->skill_param_ptr, rig.skills()->getSkillParam("B"));
    EXPECT_EQ(rig.ui->pbn_modify->text(), "View Param");
    pick(rig.ui->cbx_has_param_select_laser_pt, "T1");
    EXPECT_EQ(rig.data(1)->laser_point_ids.at(Laser_Target_Point), "t1");
    // B was current, so the custom copy takes B's 0.006 m/s.
    pick(rig.ui->cbx_skills, getCustomParamName());
    EXPECT_TRUE(rig.data(1)->skill_param_ptr->uuid.empty());
    EXPECT_DOUBLE_EQ(rig.data(1)->skill_param_ptr->welding_speed, 0.006);
}

TEST_F(AttributeLists, FillingRunsNoHandlerAndRestoresBlocking) {
    rig.open(skillSeam("A"));
    // The node's data is put into a state that any write by a selection handler would change: no
    // laser point, and A's library object.
    rig.data(1)->laser_point_ids.clear();
    const auto library_a = rig.skills()->getSkillParam("A");
    rig.data(1)->skill_param_ptr = library_a;
    // The track end box is blocked beforehand. Filling must restore this blocking state rather
    // than unblock it.
    rig.ui->cbx_track_end->blockSignals(true);
    rig.click(1);
    rig.click(2);
    rig.click(1);
    // After filling the boxes three times, the node still holds the same pointer and no laser
    // point, so no handler wrote during filling.
    EXPECT_EQ(rig.data(1)->skill_param_ptr, library_a);
    EXPECT_TRUE(rig.data(1)->laser_point_ids.empty());
    EXPECT_TRUE(rig.ui->cbx_track_end->signalsBlocked());
    EXPECT_FALSE(rig.ui->cbx_skills->signalsBlocked());
    EXPECT_FALSE(rig.ui->cmb_ref2->signalsBlocked());
}

TEST_F(AttributeLists, LaserPointLists) {
    WeldFlowInfo flow;
    flow.name = "lasers";
    flow.nodes = {node(T::LineNode, 0.01), node(T::LaserSeek), node(T::LineNode, 0.01),
                  node(T::LaserTrackStart)};
    flow.nodes[1].laser_point_ids[Laser_Target_Point] = "t1";
    flow.laser_points_db["t1"] = point(Laser_Target_Point, "T1", "t1");
    rig.open(flow);
    // Nothing is measured before row 0, so only the teach entry is listed and the selector stays
    // hidden.
    rig.click(0);  // nothing measured before it
    EXPECT_EQ(items(rig.ui->cbx_has_param_select_laser_pt), QStringList{getTeachName()});
    EXPECT_TRUE(rig.ui->wd_select_laser->isHidden());

    rig.click(2);
    ASSERT_EQ(rig.tab(), AttributePanel::Craft_Tab);
    EXPECT_FALSE(rig.ui->wd_select_laser->isHidden());
    // Row 2 follows the seek, so its measured "T1" is offered after the teach entry. Index 0
    // (teach) is preselected because the node has no point yet.
    EXPECT_EQ(items(rig.ui->cbx_has_param_select_laser_pt), (QStringList{getTeachName(), "T1"}));
    EXPECT_EQ(rig.ui->cbx_has_param_select_laser_pt->currentIndex(), 0);
    rig.ui->cbx_has_param_select_laser_pt->setCurrentIndex(1);
    // Picking "T1" stores its uuid as the node's only laser point.
    ASSERT_EQ(rig.data(2)->laser_point_ids.size(), 1u);
    EXPECT_EQ(rig.data(2)->laser_point_ids.at(Laser_Target_Point), "t1");
    rig.click(0);
    rig.click(2);
    EXPECT_EQ(rig.ui->cbx_has_param_select_laser_pt->currentText(), "T1");
    rig.ui->cbx_has_param_select_laser_pt->setCurrentIndex(0);
    // Going back to teach removes the point entirely rather than storing an empty id.
    EXPECT_TRUE(rig.data(2)->laser_point_ids.empty());

    rig.click(3);  // a track start lists photo points; the seek measured none
    // The seek's "T1" is a target point, not a photo point, so the track start's list holds only
    // the teach entry.
    EXPECT_EQ(items(rig.ui->cbx_track_start_pt), QStringList{getTeachName()});
}

TEST_F(AttributeLists, LayoutList) {
    // L1 is a fillet layout with a 0.02 m transition radius. L2 is a copy of it as a V groove.
    LayersParameter one;
    one.name = "L1";
    one.transition_radius = 0.02;
    one.path_weldtype = FilletWeld;
    rig.layers()->addLayer(one);
    LayersParameter two = one;
    two.name = "L2";
    two.path_weldtype = VGrooveWeld;
    rig.layers()->addLayer(two);
    const QStringList layouts = rig.layers()->getAllLayerNames();
    WeldFlowInfo flow;
    flow.name = "mp";
    flow.nodes = {node(T::MultiLayerStartup), node(T::AirMoveNode), node(T::MultiLayerClosure)};
    flow.nodes[0].multi_channel_parameters.mp_is_auto_mode = true;
    rig.open(flow);
    // The first layout is selected for display, but the node's pointer stays null: showing the
    // list writes nothing.
    rig.click(0);  // no layout yet: the first of the library, valid
    EXPECT_EQ(items(rig.ui->cbx_mp_names), layouts);
    EXPECT_EQ(rig.ui->cbx_mp_names->currentIndex(), 0);
    EXPECT_EQ(rig.ui->cbx_mp_names->property("cbx_valid").toString(), "valid");
    EXPECT_EQ(rig.data(0)->multi_channel_parameters.layers_parameter_ptr, nullptr);

    rig.ui->cbx_mp_names->setCurrentIndex(layouts.indexOf("L2"));
    EXPECT_EQ(rig.data(0)->multi_channel_parameters.layers_parameter_ptr,
              rig.layers()->getLayer("L2"));
    EXPECT_EQ(rig.ui->lb_mp_type->text(), "V Groove Weld");
    rig.ui->cbx_mp_names->setCurrentIndex(layouts.indexOf("L1"));
    EXPECT_EQ(rig.ui->lb_mp_type->text(), "Fillet Weld");
    // 0.02 m shows as 20 mm.
    EXPECT_EQ(rig.ui->lb_mp_trans_radius->text(), "20");
    EXPECT_EQ(rig.ui->lb_unit_radius->text(), "mm");
    rig.setUnit(telm::pendio::IMPERIAL);
    rig.reshow();
    // The same radius in inches: 20 / 25.4 = 0.787402.
    EXPECT_EQ(rig.ui->lb_mp_trans_radius->text(), "0.787402");
    EXPECT_EQ(rig.ui->lb_unit_radius->text(), "in");

    // A layout the library lost: listed first, invalid, row Error.
    rig.layers()->removeLayer("L1");
    // Clicking another row and back refills the lists from the changed library.
    rig.click(1);
    rig.click(0);
    EXPECT_EQ(items(rig.ui->cbx_mp_names).first(), "L1");
    EXPECT_EQ(rig.ui->cbx_mp_names->property("cbx_valid").toString(), "invalid");
    EXPECT_EQ(rowState(rig.item(0)), WTree::Error);
}

TEST_F(AttributeLists, GlobalAndOffsetReferences) {
    // A global output point "G1" is put in the shared configuration, outside the seam's own table.
    rig.config()->addPt(point(Intersection_OutPut_Global_Point, "G1", "g1"));
    WeldFlowInfo flow;
    flow.name = "refs";
    flow.nodes = {node(T::IntersectionNode), node(T::OffsetNode)};
    flow.nodes[0].laser_point_ids[Intersection_OutPut_Point] = "o1";  // its own output point
    flow.laser_points_db["o1"] = point(Intersection_OutPut_Point, "L1", "o1");
    rig.open(flow);
    rig.click(0);
    ASSERT_EQ(rig.tab(), AttributePanel::Intersection_Tab);
    EXPECT_FALSE(rig.ui->cbx_save_global->isChecked());
    // Checking "save global" adds the global key to the node (count 1) and shows the global
    // selector.
    rig.ui->cbx_save_global->setChecked(true);
    EXPECT_FALSE(rig.ui->wd_show_global->isHidden());
    EXPECT_EQ(rig.data(0)->laser_point_ids.count(Intersection_OutPut_Global_Point), 1u);
    EXPECT_EQ(items(rig.ui->cmb_global_pts), (QStringList{getNaName(), "G1"}));
    {
        // Picking a global point that already has a value raises one modal notice. The answerer
        // records its text.
        ModalAnswerer answers;
        rig.ui->cmb_global_pts->setCurrentIndex(1);
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(
            answers.texts.first().contains("Reference point G1 already has an initial value"));
    }
    EXPECT_EQ(rig.data(0)->laser_point_ids.at(Intersection_OutPut_Global_Point), "g1");
    rig.click(1);
    rig.click(0);
    EXPECT_TRUE(rig.ui->cbx_save_global->isChecked());
    EXPECT_EQ(rig.ui->cmb_global_pts->currentText(), "G1");
    rig.ui->cmb_global_pts->setCurrentIndex(0);
    // Picking the n/a entry keeps the key with an empty id.
    EXPECT_EQ(rig.data(0)->laser_point_ids.at(Intersection_OutPut_Global_Point), "");
    rig.ui->cbx_save_global->setChecked(false);
    EXPECT_TRUE(rig.ui->wd_show_global->isHidden());
    // Unchecking "save global" removes the key and hides the selector.
    EXPECT_EQ(rig.data(0)->laser_point_ids.count(Intersection_OutPut_Global_Point), 0u);

    rig.click(1);
    ASSERT_EQ(rig.tab(), AttributePanel::Offset_Tab);
    // The offset node holds both reference keys from the start.
    EXPECT_EQ(rig.data(1)->offset_ref_pts.count("ref_pt1"), 1u);
    EXPECT_EQ(rig.data(1)->offset_ref_pts.count("ref_pt2"), 1u);
    const QStringList refs = items(rig.ui->cmb_ref1);
    // The offset list holds n/a, the seam's own output "L1", then the global "G1".
    EXPECT_EQ(refs, (QStringList{getNaName(), "L1", "G1"}));
    EXPECT_EQ(refs.first(), getNaName());
    rig.ui->cmb_ref2->setCurrentIndex(refs.indexOf("G1"));
    // The uuid is stored, not the name shown.
    EXPECT_EQ(rig.data(1)->offset_ref_pts.at("ref_pt2"), "g1");
    rig.click(0);
    rig.click(1);
    EXPECT_EQ(rig.ui->cmb_ref2->currentText(), "G1");
    EXPECT_EQ(rig.ui->cmb_ref1->currentText(), getNaName());
    rig.ui->cmb_ref2->setCurrentIndex(0);
    // n/a stores an empty id under the same key.
    EXPECT_EQ(rig.data(1)->offset_ref_pts.at("ref_pt2"), "");
}

}  // namespace
}  // namespace attribute_test
