// The sub-forms the panel opens: skill editor, multi-layer dialog, reference-line form; and where
// their results go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTableWidget>
#include <cmath>
#include <limits>

#include "attribute/intersection_cfg_form.h"
#include "attribute/mp_config_dialog.h"
#include "attribute_fixture.h"
#include "common/metatype/type_conversion.h"
#include "component/frameless_widget.h"
#include "skill_param_edit_form.h"
#include "ui_mp_config_dialog.h"

namespace attribute_test {
namespace {

using T = WeldNodeType;
using telm::pendio::host::PositionAnswer;

// Processes events in slices of up to 10 ms until the condition holds or `ms` elapses. It returns
// a fresh evaluation, so a condition that turns true right at the timeout still counts.
bool waitFor(const std::function<bool()>& condition, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// ---- skill editor ----

WeldFlowInfo lineSeam() {
    // An air move followed by three custom-skill lines at 0.01. Index 2 is therefore the middle
    // line.
    WeldFlowInfo flow;
    flow.name = "lines";
    flow.nodes = {node(T::AirMoveNode), node(T::LineNode, 0.01), node(T::LineNode, 0.01),
                  node(T::LineNode, 0.01)};
    return flow;
}

TEST(AttributeSkillEditor, CustomSkillIsStoredAndKeepsItsName) {
    PanelRig rig;
    rig.open(lineSeam());
    rig.click(2);
    ASSERT_EQ(rig.tab(), AttributePanel::Craft_Tab);
    rig.ui->pbn_modify->click();
    SkillParamEditForm* editor = rig.panel->skillEditor();
    EXPECT_TRUE(editor->container()->isVisible());
    EXPECT_FALSE(editor->isReadOnly());
    CraftParam edited = editor->getSkillParam();
    // The editor's name and uuid are ignored on return: the node keeps the custom name and an
    // empty uuid, and only the values are taken.
    edited.name = "A";  // renamed in the editor, like a library skill
    edited.uuid = "u-a";
    edited.welding_speed = 0.02;
    editor->setSkillParam(edited, false);
    emit editor->sigFinished(true);
    settle();
    EXPECT_FALSE(editor->container()->isVisible());
    const auto own = rig.data(2)->skill_param_ptr;
    EXPECT_EQ(own->name, getCustomParamName().toStdString());
    EXPECT_TRUE(own->uuid.empty());
    EXPECT_DOUBLE_EQ(own->welding_speed, 0.02);
    // The speed of 0.02 appears as "20" in the label under the rig's default unit.
    EXPECT_EQ(rig.ui->lb_weld_speed->text(), "20");
}

TEST(AttributeSkillEditor, LibrarySkillsAreNeverWrittenFromThePanel) {
    PanelRig rig;
    // A library skill sharing the custom name checks that a name match alone does not make the
    // panel write into the library.
    rig.skills()->addSkillParam(skill("A", 0.005));
    rig.skills()->addSkillParam(
        skill(getCustomParamName().toStdString(), 0.007));  // a library skill of that name
    rig.open(lineSeam());
    for (const std::string& name : {std::string("A"), getCustomParamName().toStdString()}) {
        const auto library = rig.skills()->getSkillParam(name);
        // The node now shares the library's object. Clicking row 1 and then row 2 makes the panel
        // reload it.
        rig.data(2)->skill_param_ptr = library;
        rig.click(1);
        rig.click(2);
        rig.ui->pbn_modify->click();
        SkillParamEditForm* editor = rig.panel->skillEditor();
        if (name == "A") {
            EXPECT_TRUE(editor->isReadOnly());
        }
        CraftParam edited = *library;
        edited.welding_speed = 0.5;
        editor->setSkillParam(edited, false);
        emit editor->sigFinished(true);
        settle();
        // The node must still point at the very same library object, and that object's speed must
        // be unchanged.
        EXPECT_EQ(rig.data(2)->skill_param_ptr, library) << name;
        EXPECT_NE(library->welding_speed, 0.5) << name;
    }
}

// ---- multi-layer dialog ----

class AttributeMultiLayer : public ::testing::Test {
protected:
    // Adds layout "L1" to the installation and opens a seam whose start node (row 0) points at
    // that layout object. The dialog is fetched once and reused by every test.
    void SetUp() override {
        LayersParameter layout;
        layout.name = "L1";
        layout.transition_radius = 0.02;
        layout.path_weldtype = FilletWeld;
        rig.layers()->addLayer(layout);
        WeldFlowInfo flow;
        flow.name = "mp";
        flow.nodes = {node(T::MultiLayerStartup), node(T::AirMoveNode), node(T::MultiLayerClosure)};
        flow.nodes[0].multi_channel_parameters.layers_parameter_ptr = rig.layers()->getLayer("L1");
        rig.open(flow);
        dialog = rig.panel->mpDialog();
    }
    MultiChannelParameters& params() { return rig.data(0)->multi_channel_parameters; }
    void openDialog() {
        // Clicking another row first forces the panel to reload node 0 even when it was already
        // selected.
        rig.click(1);
        rig.click(0);
        rig.ui->pbn_mp_cfg->click();
        settle();
    }
    void teach(QPushButton* button, PositionAnswer answer) {
        // Scripts the host's next position answer, then waits until the dialog leaves teaching. As
        // an ASSERT in a void helper, a failure only returns from `teach`.
        rig.cell.host().interaction().scriptPosition(std::move(answer));
        button->click();
        ASSERT_TRUE(waitFor([&] { return !dialog->isInTeaching(); }));
    }
    PanelRig rig;
    MpConfigDialog* dialog = nullptr;
};

PositionAnswer taught(double base) {
    PositionAnswer a;
    // For example, taught(1) gives pose[1] = 2, q[1] = -2 and offset[2] = 0.1. taught(7) gives
    // pose[0] = 7 and q[5] = -12.
    a.tcpPose = {base, base + 1, base + 2, base + 3, base + 4, base + 5};
    a.q = {-base, -base - 1, -base - 2, -base - 3, -base - 4, -base - 5};
    a.tcpOffset = {0, 0, base / 10, 0, 0, 0};
    return a;
}

TEST_F(AttributeMultiLayer, PageTextsAndManualCheck) {
    ModalAnswerer answers;
    rig.click(1);
    rig.click(0);
    ASSERT_EQ(rig.tab(), AttributePanel::MP_Tab);
    EXPECT_EQ(rig.ui->lb_mp_type->text(), "Fillet Weld");
    EXPECT_EQ(rig.ui->cbx_mp_names->currentText(), "L1");
    // Manual mode with neither point taught shows "ng" and raises a toast. After switching to
    // automatic and reloading, the same node shows "ok".
    EXPECT_EQ(rig.ui->pbn_mp_cfg->property("state").toString(), "ng");  // manual, points not set
    EXPECT_TRUE(toastTexts(rig.window.get()).contains("[MP]: O-Point not set."));
    params().mp_is_auto_mode = true;
    rig.click(1);
    rig.click(0);
    EXPECT_EQ(rig.ui->pbn_mp_cfg->property("state").toString(), "ok");
}

TEST_F(AttributeMultiLayer, AutomaticModeAppliesAtOnceAndKeepsPoints) {
    params().mp_is_auto_mode = true;
    // The preset O point must survive OK in automatic mode, where the point frame is hidden.
    params().mp_o_point = point(Common, "O_Point", "");
    openDialog();
    EXPECT_TRUE(dialog->form()->cbx_auto->isChecked());
    EXPECT_TRUE(dialog->form()->frame_op->isHidden());
    dialog->form()->rbn_cba->setChecked(true);
    dialog->form()->pbn_ok->click();
    settle();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(params().mp_is_return_mode);
    EXPECT_EQ(params().mp_o_point.name, "O_Point");
    EXPECT_EQ(params().layers_parameter_ptr, rig.layers()->getLayer("L1"));
}

TEST_F(AttributeMultiLayer, TeachingBothPointsInManualMode) {
    ModalAnswerer answers;
    openDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->form()->pbn_set_o_pt->property("state").toString(), "ng");
    dialog->form()->pbn_ok->click();
    settle();
    // OK without an O point opens exactly one modal, and the dialog stays open.
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts.last(), "[MP]: O-Point no set.");
    EXPECT_TRUE(dialog->isVisible());

    teach(dialog->form()->pbn_set_o_pt, taught(1));
    EXPECT_TRUE(toastTexts(rig.window.get()).contains("Request to teach O-Point"));
    EXPECT_TRUE(dialog->isVisible());
    // After the O point is taught, the P point is still "ng", so the next OK is refused with the
    // P-point text.
    EXPECT_EQ(dialog->form()->pbn_set_o_pt->property("state").toString(), "ok");
    EXPECT_EQ(dialog->form()->pbn_set_p_pt->property("state").toString(), "ng");
    dialog->form()->pbn_ok->click();
    settle();
    EXPECT_EQ(answers.texts.last(), "[MP]: P-Point no set.");

    teach(dialog->form()->pbn_set_p_pt, taught(7));
    dialog->form()->pbn_ok->click();
    settle();
    EXPECT_FALSE(dialog->isVisible());
    const MultiChannelParameters& m = params();
    EXPECT_EQ(m.mp_o_point.name, "O_Point");
    EXPECT_EQ(m.mp_p_point.name, "P_Point");
    // taught(1) puts pose[1] = 2 and q[1] = -2, which shows where pose and joints are stored.
    EXPECT_EQ(m.mp_o_point.tcp_pose[1], 2.0);  // the pose lands in tcp_pose, the joints in q
    EXPECT_EQ(m.mp_o_point.q[1], -2.0);
    EXPECT_EQ(m.mp_o_point.tcp_offset[2], 0.1);
    EXPECT_EQ(m.mp_p_point.tcp_pose[0], 7.0);
    EXPECT_EQ(m.mp_p_point.q[5], -12.0);
    EXPECT_EQ(rig.ui->pbn_mp_cfg->property("state").toString(), "ok");
}

TEST_F(AttributeMultiLayer, UntaughtAnswersKeepThePoints) {
    ModalAnswerer answers;
    openDialog();
    PositionAnswer cancelled;
    cancelled.accepted = false;
    // Three rejected answers: a cancel, a pose with five values and a joint set containing NaN.
    PositionAnswer short_pose = taught(1);
    short_pose.tcpPose.pop_back();
    PositionAnswer nan_joint = taught(1);
    nan_joint.q[3] = std::numeric_limits<double>::quiet_NaN();
    // Each one must produce the "Unteached position" modal, leave the O point unnamed and keep the
    // button "ng".
    for (PositionAnswer a : {cancelled, short_pose, nan_joint}) {
        teach(dialog->form()->pbn_set_o_pt, a);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(answers.texts.last(), "Unteached position");
        EXPECT_EQ(dialog->getO()->name, "");
        EXPECT_EQ(dialog->form()->pbn_set_o_pt->property("state").toString(), "ng");
    }
}

TEST_F(AttributeMultiLayer, WithoutUserInteractionTheDialogComesBack) {
    ModalAnswerer answers;
    openDialog();
    // Without user interaction, teaching ends at once with the "Unteached position" modal, and the
    // dialog stays visible.
    rig.cell.host().setUserInteractionAvailable(false);
    dialog->form()->pbn_set_p_pt->click();
    ASSERT_TRUE(waitFor([&] { return !dialog->isInTeaching(); }));
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_FALSE(answers.texts.isEmpty());
    EXPECT_EQ(answers.texts.last(), "Unteached position");
}

TEST(AttributeMultiLayerLife, DestroyedBeforeTheAnswer) {
    PanelRig rig;
    auto* dialog = new MpConfigDialog(rig.view->getViewApiPtr(), rig.window.get());
    QSignalSpy done(dialog, &MpConfigDialog::sigReceiveTeachDone);
    dialog->show();
    rig.cell.host().interaction().scriptPosition(taught(1));
    dialog->form()->pbn_set_o_pt->click();
    // The dialog is deleted while the scripted answer is still pending. The test then waits until
    // the host delivers that answer and settles; it passes if nothing goes wrong afterwards.
    delete dialog;
    const int before = rig.cell.host().interaction().answersDelivered;
    ASSERT_TRUE(waitFor([&] { return rig.cell.host().interaction().answersDelivered > before; }));
    settle();
}

TEST_F(AttributeMultiLayer, OptimiseCanOnlyBeSwitchedOff) {
    // An optimise flag that is already off shows a disabled box marked "(Unsupported)".
    params().mp_is_auto_optimize = false;
    openDialog();
    EXPECT_FALSE(dialog->form()->cbx_auto_optimize->isChecked());
    EXPECT_FALSE(dialog->form()->cbx_auto_optimize->isEnabled());
    EXPECT_TRUE(dialog->form()->cbx_auto_optimize->text().endsWith("(Unsupported)"));
    dialog->form()->pbn_cancel->click();
    params().mp_is_auto_optimize = true;
    openDialog();
    EXPECT_TRUE(dialog->form()->cbx_auto_optimize->isEnabled());
    // An enabled box can be cleared, and it becomes disabled as soon as it is cleared.
    dialog->form()->cbx_auto_optimize->click();
    EXPECT_FALSE(dialog->form()->cbx_auto_optimize->isEnabled());
}

// ---- reference-line form ----

WeldFlowInfo intersectionSeam(int points) {
    // Row i is a laser seek with target point "p(i+1)" named "P(i+1)". The intersection node comes
    // last, at index `points`.
    WeldFlowInfo flow;
    flow.name = "lines";
    for (int i = 0; i < points; ++i) {
        WeldNodeInfo seek = node(T::LaserSeek);
        const std::string uuid = "p" + std::to_string(i + 1);
        seek.laser_point_ids[Laser_Target_Point] = uuid;
        flow.laser_points_db[uuid] = point(Laser_Target_Point, "P" + std::to_string(i + 1), uuid);
        flow.nodes.push_back(seek);
    }
    flow.nodes.push_back(node(T::IntersectionNode));
    return flow;
}

void tick(QTableWidget* table, int row, int col) {
    table->item(row, col)->setCheckState(Qt::Checked);
}

TEST(AttributeLineForm, GridFromTheEndAndTicksFromTheNode) {
    PanelRig rig;
    rig.open(intersectionSeam(7));
    const int at = 7;
    // "gone" is not in the point database, so both the label and the ticks skip it.
    rig.data(at)->intersection_ref_lines["ref_line1"] = {"p1", "gone", "p3"};
    rig.click(at);
    EXPECT_EQ(rig.ui->lbl_selection1->text(), "Line1: P1, P3");
    EXPECT_EQ(rig.ui->lbl_selection2->text(), "Line2: ");
    rig.ui->pbn_add_line->click();
    IntersectionCfgForm* form = rig.panel->lineForm();
    ASSERT_TRUE(form->isVisible());
    QTableWidget* line1 = form->findChild<QTableWidget*>("tbw_line1");
    QTableWidget* line2 = form->findChild<QTableWidget*>("tbw_line2");
    ASSERT_EQ(line1->rowCount(), 2);
    // The candidates come nearest first (P7 … P1); the grid starts from the end of that list.
    QStringList cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < IntersectionCfgForm::COL_NUM; ++c)
            cells << (line1->item(r, c) ? line1->item(r, c)->text() : "-");
    // Ten cells for two rows means five columns. The seven points fill P1 to P7 in order, and the
    // last three cells stay empty.
    EXPECT_EQ(cells, (QStringList{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "-", "-", "-"}));
    std::vector<std::string> ticked;
    for (const auto& p : form->getLine1()) ticked.push_back(p.uuid);
    EXPECT_EQ(ticked, (std::vector<std::string>{"p1", "p3"}));

    // One point on line 2: refused with the toast; two: stored in grid order.
    tick(line2, 1, 0);
    QSignalSpy finished(form, &IntersectionCfgForm::sigFinished);
    form->findChild<QPushButton*>("pbn_confirm")->click();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(toastTexts(rig.window.get()).contains("Each line must select at least 2 points."));
    tick(line2, 0, 1);
    form->findChild<QPushButton*>("pbn_confirm")->click();
    settle();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(rig.data(at)->intersection_ref_lines.at("ref_line1"),
              (std::vector<std::string>{"p1", "p3"}));
    EXPECT_EQ(rig.data(at)->intersection_ref_lines.at("ref_line2"),
              (std::vector<std::string>{"p2", "p6"}));
    EXPECT_EQ(rig.ui->lbl_selection2->text(), "Line2: P2, P6");
}

TEST(AttributeLineForm, EmptyInputCancelAndRefill) {
    PanelRig rig;
    IntersectionCfgForm* form = rig.panel->lineForm();
    // With empty input, confirm emits nothing and the grid has no rows.
    form->setInput({}, {});
    QSignalSpy finished(form, &IntersectionCfgForm::sigFinished);
    form->findChild<QPushButton*>("pbn_confirm")->click();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(form->findChild<QTableWidget*>("tbw_line1")->rowCount(), 0);
    QVector<RoadPointSimple> pts{point(Laser_Target_Point, "A", "a"),
                                 point(Laser_Target_Point, "B", "b")};
    form->setInput(pts, {{"ref_line1", {"a", "b"}}});
    EXPECT_EQ(form->getLine1().size(), 2u);
    // A second `setInput` replaces the ticks rather than adding to them: only "b" stays checked.
    form->setInput(pts, {{"ref_line1", {"b"}}});
    ASSERT_EQ(form->getLine1().size(), 1u);
    EXPECT_EQ(form->getLine1()[0].uuid, "b");
    form->findChild<QPushButton*>("pbn_cancel")->click();
    ASSERT_EQ(finished.count(), 1);
    // Cancel still finishes, but its argument is false.
    EXPECT_FALSE(finished.at(0).at(0).toBool());
}

// ---- results go to the node the form was opened for ----

TEST(AttributeWrongNode, ResultsGoToTheNodeTheFormWasOpenedFor) {
    ModalAnswerer answers;
    PanelRig rig;
    LayersParameter layout;
    layout.name = "L1";
    rig.layers()->addLayer(layout);
    // Rows 0 and 1 are seeks, 2 the intersection, 3 a custom-skill line and 4 an automatic
    // multi-layer start.
    WeldFlowInfo flow = intersectionSeam(2);
    flow.nodes.push_back(node(T::LineNode, 0.01));
    WeldNodeInfo mp = node(T::MultiLayerStartup);
    mp.multi_channel_parameters.layers_parameter_ptr = rig.layers()->getLayer("L1");
    mp.multi_channel_parameters.mp_is_auto_mode = true;
    flow.nodes.push_back(mp);
    rig.open(flow);
    auto selectNew = [&](WeldNodeType type, double speed = -1) {
        // Inserts a fresh node and selects it, so the form that is still open was opened for a
        // different node. A speed replaces the data with a custom-skill node.
        auto* item = new WeldTreeItem(type, rig.tree->getWeldTreeEngine());
        if (speed >= 0) *item->getData() = node(type, speed);
        rig.tree->insert(item, true);
        settle();
        rig.clickItem(item);
        return item;
    };

    // Line form.
    rig.click(2);
    rig.ui->pbn_add_line->click();
    IntersectionCfgForm* form = rig.panel->lineForm();
    tick(form->findChild<QTableWidget*>("tbw_line1"), 0, 0);
    tick(form->findChild<QTableWidget*>("tbw_line1"), 0, 1);
    tick(form->findChild<QTableWidget*>("tbw_line2"), 0, 0);
    tick(form->findChild<QTableWidget*>("tbw_line2"), 0, 1);
    WeldTreeItem* other = selectNew(T::IntersectionNode);
    form->findChild<QPushButton*>("pbn_confirm")->click();
    settle();
    EXPECT_EQ(rig.data(2)->intersection_ref_lines.at("ref_line1").size(), 2u);
    EXPECT_TRUE(other->getData()->intersection_ref_lines.empty() ||
                other->getData()->intersection_ref_lines["ref_line1"].empty());

    // Skill editor.
    rig.click(3);
    rig.ui->pbn_modify->click();
    CraftParam edited = rig.panel->skillEditor()->getSkillParam();
    edited.welding_speed = 0.03;
    rig.panel->skillEditor()->setSkillParam(edited, false);
    WeldTreeItem* line = selectNew(T::LineNode, 0.01);
    emit rig.panel->skillEditor()->sigFinished(true);
    settle();
    EXPECT_DOUBLE_EQ(rig.data(3)->skill_param_ptr->welding_speed, 0.03);
    EXPECT_DOUBLE_EQ(line->getData()->skill_param_ptr->welding_speed, 0.01);

    // Multi-layer dialog.
    rig.click(4);
    rig.ui->pbn_mp_cfg->click();
    settle();
    rig.panel->mpDialog()->form()->rbn_cba->setChecked(true);
    WeldTreeItem* mp_new = selectNew(T::MultiLayerStartup);
    rig.panel->mpDialog()->form()->pbn_ok->click();
    settle();
    EXPECT_TRUE(rig.data(4)->multi_channel_parameters.mp_is_return_mode);
    EXPECT_FALSE(mp_new->getData()->multi_channel_parameters.mp_is_return_mode);

    // A node that left the seam gets nothing.
    rig.click(3);
    rig.ui->pbn_modify->click();
    WeldTreeItem* gone = rig.item(3);
    // The data pointer is kept, so the removed node's skill can still be read after the tree drops
    // it.
    const auto gone_data = gone->getData();
    rig.tree->remove(gone);
    settle();
    edited.welding_speed = 0.09;
    rig.panel->skillEditor()->setSkillParam(edited, false);
    emit rig.panel->skillEditor()->sigFinished(true);
    settle();
    // The speed stays at 0.03, the earlier edit, because results for a removed node are discarded.
    EXPECT_DOUBLE_EQ(gone_data->skill_param_ptr->welding_speed, 0.03);
}

}  // namespace
}  // namespace attribute_test
