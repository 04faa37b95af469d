// A seam edited through the panel, stored by the program node, read back after a restart of the
// host: every page shows the same.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>

#include "attribute/intersection_cfg_form.h"
#include "attribute/mp_config_dialog.h"
#include "attribute_fixture.h"
#include "common/metatype/type_conversion.h"
#include "program/welding_program_node_contribution.h"
#include "tree/witem_icon.h"
#include "ui_mp_config_dialog.h"

namespace attribute_test {
namespace {

using T = WeldNodeType;

// What the panel shows for a row: page, texts of the visible labels and fields, lists with their
// current item and mark, the row's status.
std::string snapshot(PanelRig& rig, int row) {
    // Clicking the row first is what makes the stacked widget show that row's page, so taking a
    // snapshot also changes the panel's selection. Labels count only when visible within the page,
    // but line edits and combo boxes count whether shown or not. The lines are joined with
    // newlines so a whole row can be compared as one string after the restart.
    rig.click(row);
    QStringList out{QString("tab %1").arg(rig.tab())};
    QWidget* page = rig.ui->stackedWidget->currentWidget();
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->isVisibleTo(page)) out << l->objectName() + "=" + l->text();
    for (QLineEdit* e : page->findChildren<QLineEdit*>()) out << e->objectName() + "=" + e->text();
    for (QComboBox* b : page->findChildren<QComboBox*>()) {
        QStringList items;
        for (int i = 0; i < b->count(); ++i) items << b->itemText(i);
        // Each combo becomes one line, e.g. items X and Y with X current and property "valid" give
        // "name=X|Y @X valid", which is the form the "@A valid" check below looks for.
        out << b->objectName() + "=" + items.join("|") + " @" + b->currentText() + " " +
                   b->property("cbx_valid").toString();
    }
    // The row's tree status goes in too, so an item that turns to error after loading makes the
    // snapshots differ.
    out << QString("state %1").arg(rig.item(row)->getStateItem()->getStatus());
    return out.join("\n").toStdString();
}

// Polls the condition, letting events run for up to 10 ms between checks, until it holds or 3000
// ms have passed; the final call means a condition that turns true right at the deadline still
// passes.
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

TEST(AttributeRoundTrip, EverythingReadsBackAfterARestart) {
    ModalAnswerer answers;
    PanelRig rig;
    // The unit is set before the seam opens so the laser fields are typed and shown in imperial;
    // it is set again after the restart so both snapshots are taken in the same unit.
    rig.setUnit(telm::pendio::IMPERIAL);
    rig.skills()->addSkillParam(skill("A", 0.005));
    LayersParameter layout;
    layout.name = "L1";
    layout.transition_radius = 0.003;
    rig.layers()->addLayer(layout);
    rig.config()->addPt(point(Intersection_OutPut_Global_Point, "G1", "g1"));
    rig.config()->addPt(point(Intersection_OutPut_Global_Point, "G2", "g2"));

    WeldFlowInfo flow;
    flow.name = "round";
    // Eleven nodes, rows 0 to 10, which the snapshot loops below rely on: 0 and 1 seek, 2 and 3
    // lines, 4 multi-layer start, 5 until-end, 6 track start, 7 intersection, 8 offset, 9 air
    // move, 10 multi-layer end.
    flow.nodes = {node(T::LaserSeek),       node(T::LaserSeek),         node(T::LineNode, 0.01),
                  node(T::LineNode, 0.01),  node(T::MultiLayerStartup), node(T::LaserUntilEnd),
                  node(T::LaserTrackStart), node(T::IntersectionNode),  node(T::OffsetNode),
                  node(T::AirMoveNode),     node(T::MultiLayerClosure)};
    // Both seek rows get their own target point, T1 and T2; these names are what the
    // intersection's second line later lists.
    for (int i : {0, 1}) {
        const std::string uuid = "t" + std::to_string(i + 1);
        flow.nodes[i].laser_point_ids[Laser_Target_Point] = uuid;
        flow.laser_points_db[uuid] = point(Laser_Target_Point, "T" + std::to_string(i + 1), uuid);
    }
    flow.nodes[5].laser_point_ids[Laser_Target_Point] = "t3";
    flow.laser_points_db["t3"] = point(Laser_Target_Point, "T3", "t3");
    // The intersection's output point X1 is put in the point store so the offset page can offer it
    // as a reference.
    flow.nodes[7].laser_point_ids[Intersection_OutPut_Point] = "o1";
    flow.laser_points_db["o1"] = point(Intersection_OutPut_Point, "X1", "o1");
    rig.open(flow);

    // Laser fields in imperial.
    rig.click(0);
    // Each typing step is asserted so the test stops at once when a field refuses the text.
    ASSERT_TRUE(rig.type(rig.ui->led_seek_holdtime, "750"));
    ASSERT_TRUE(rig.type(rig.ui->led_seek_job, "5"));
    rig.click(5);
    ASSERT_TRUE(rig.type(rig.ui->led_until_seek_speed, "2"));
    rig.click(6);
    ASSERT_TRUE(rig.type(rig.ui->led_compensation_period, "40"));
    // A custom skill with a laser point and a library skill.
    rig.click(2);
    rig.ui->cbx_has_param_select_laser_pt->setCurrentIndex(1);
    rig.click(3);
    rig.ui->cbx_skills->setCurrentIndex(rig.ui->cbx_skills->findText("A"));
    // Multi-layer start: its layout and both points taught.
    rig.click(4);
    rig.ui->cbx_mp_names->setCurrentIndex(0);
    // The signal is emitted by hand because setCurrentIndex(0) emits nothing when index 0 is
    // already current.
    emit rig.ui->cbx_mp_names->currentIndexChanged(0);
    rig.ui->pbn_mp_cfg->click();
    MpConfigDialog* dialog = rig.panel->mpDialog();
    // For each teach button the host's position answer is scripted before the click, so the taught
    // pose is known; the last joint value 6 is checked after the restart.
    for (QPushButton* b : {dialog->form()->pbn_set_o_pt, dialog->form()->pbn_set_p_pt}) {
        telm::pendio::host::PositionAnswer a;
        a.tcpPose = {0.1, 0.2, 0.3, 0, 0, 0};
        a.q = {1, 2, 3, 4, 5, 6};
        a.tcpOffset = {0, 0, 0.2, 0, 0, 0};
        rig.cell.host().interaction().scriptPosition(a);
        b->click();
        // waitUntil gives up after 3 seconds, and the assertion then ends the test instead of
        // clicking the next button mid-teach.
        ASSERT_TRUE(waitUntil([&] { return !dialog->isInTeaching(); }));
    }
    dialog->form()->rbn_v->setChecked(true);
    dialog->form()->pbn_ok->click();
    settle();
    // Intersection: two lines and a global point.
    rig.click(7);
    rig.ui->pbn_add_line->click();
    // Checking the first two cells of row 0 in both tables is what yields "Line2: T1, T2" on the
    // intersection page.
    for (const char* name : {"tbw_line1", "tbw_line2"}) {
        auto* table = rig.panel->lineForm()->findChild<QTableWidget*>(name);
        table->item(0, 0)->setCheckState(Qt::Checked);
        table->item(0, 1)->setCheckState(Qt::Checked);
    }
    rig.panel->lineForm()->findChild<QPushButton*>("pbn_confirm")->click();
    settle();
    rig.ui->cbx_save_global->setChecked(true);
    rig.ui->cmb_global_pts->setCurrentIndex(rig.ui->cmb_global_pts->findText("G2"));
    // Offset: two references.
    rig.click(8);
    rig.ui->cmb_ref1->setCurrentIndex(rig.ui->cmb_ref1->findText("X1"));
    rig.ui->cmb_ref2->setCurrentIndex(rig.ui->cmb_ref2->findText("G1"));

    std::vector<std::string> before;
    for (int row = 0; row < 11; ++row) before.push_back(snapshot(rig, row));
    // The dialog's O point must carry the name "O_Point" before saving, otherwise the later
    // comparison would pass on an unset point.
    ASSERT_EQ(rig.data(4)->multi_channel_parameters.mp_o_point.name, "O_Point");
    EXPECT_NE(before[0].find("led_seek_holdtime=750"), std::string::npos);
    EXPECT_NE(before[5].find("led_until_seek_speed=2"), std::string::npos);
    EXPECT_NE(before[6].find("led_compensation_period=40"), std::string::npos);
    EXPECT_NE(before[3].find("@A valid"), std::string::npos);
    EXPECT_NE(before[7].find("lbl_selection2=Line2: T1, T2"), std::string::npos);
    EXPECT_NE(before[7].find("@G2"), std::string::npos);
    EXPECT_NE(before[8].find("@X1"), std::string::npos);
    // The seam is stored in the program node, so the restart's load can find it by the name
    // "round".
    rig.cell.node()->addNewProject(rig.tree->getProject());

    rig.restart();
    rig.setUnit(telm::pendio::IMPERIAL);
    rig.open(rig.cell.node()->getWeldInfos().at("round"));
    // Each row must read back exactly as before; the failure message names the row.
    for (int row = 0; row < 11; ++row) EXPECT_EQ(snapshot(rig, row), before[row]) << "row " << row;
    EXPECT_EQ(rig.data(4)->multi_channel_parameters.mp_p_point.q[5], 6.0);

    // The library loses skill A: the node shows its name first, invalid, its row in error.
    rig.skills()->removeSkillParam(*rig.skills()->getSkillParam("A"));
    // After the skill is removed, a restart is needed for the node to be read again against the
    // changed library.
    rig.restart();
    rig.open(rig.cell.node()->getWeldInfos().at("round"));
    rig.click(3);
    EXPECT_EQ(rig.ui->cbx_skills->itemText(0), "A");
    EXPECT_EQ(rig.ui->cbx_skills->itemText(1), getCustomParamName());
    EXPECT_EQ(rig.ui->cbx_skills->currentText(), "A");
    EXPECT_EQ(rig.ui->cbx_skills->property("cbx_valid").toString(), "invalid");
    EXPECT_EQ(rig.item(3)->getStateItem()->getStatus(), WTree::Error);
}

// The form is resized to 200 by 150, smaller than the page. The container's minimum is expected to
// follow the panel's minimum width and preferred height, so the form scrolls rather than squeezing
// the page.
TEST(AttributeViewFormLayout, ContainerIsAtLeastThePagesSize) {
    PanelRig rig;
    WeldFlowInfo flow;
    flow.name = "layout";
    flow.nodes = {node(T::AirMoveNode), node(T::LineNode, 0.01), node(T::LineNode, 0.01)};
    rig.open(flow);
    rig.form->resize(200, 150);
    rig.click(2);
    EXPECT_EQ(rig.form->widget()->minimumSize(),
              QSize(rig.panel->minimumSizeHint().width(), rig.panel->sizeHint().height()));
    EXPECT_GE(rig.form->widget()->height(), rig.panel->sizeHint().height());
    EXPECT_EQ(rig.form->property("qproperty").toString(), "common_display");
}

}  // namespace
}  // namespace attribute_test
