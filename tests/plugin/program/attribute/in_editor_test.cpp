// The attribute panel where the operator meets it: in the seam editor page of the program node's
// view, in a kit host with the real installation pages; rows selected in the editor's tree, nodes
// added through the editor, seams confirmed by it and read back after a restart.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>

#include "attribute/attribute_panel.h"
#include "attribute/attribute_view_form.h"
#include "attribute/intersection_cfg_form.h"
#include "attribute/mp_config_dialog.h"
#include "attribute_fixture.h"
#include "component/combo_box.h"
#include "editor_cell.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "skill_param_edit_form.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"
#include "ui_attribute_panel.h"
#include "weld_parameter_installation_node.h"
#include "ui_mp_config_dialog.h"

namespace attribute_test {
namespace {

using T = WeldNodeType;

// Row layout the tests below rely on: 0 and 1 are laser seeks, 2 and 4 are lines, 3 is the
// intersection, 5 is the multi-layer start, 6 is an air move and 7 is the closure.
WeldFlowInfo editorSeam() {
    WeldFlowInfo flow;
    flow.name = "edited";
    flow.nodes = {node(T::LaserSeek),        node(T::LaserSeek),        node(T::LineNode, 0.01),
                  node(T::IntersectionNode), node(T::LineNode, 0.01),   node(T::MultiLayerStartup),
                  node(T::AirMoveNode),      node(T::MultiLayerClosure)};
    // For i = 0 and 1 this gives uuids "t1" and "t2" named "T1" and "T2". Each node refers to its
    // point by uuid, and the seam's point table holds the point under the same key.
    for (int i : {0, 1}) {
        const std::string uuid = "t" + std::to_string(i + 1);
        flow.nodes[i].laser_point_ids[Laser_Target_Point] = uuid;
        flow.laser_points_db[uuid] = point(Laser_Target_Point, "T" + std::to_string(i + 1), uuid);
    }
    // The intersection's output point is registered in the seam's table under the same uuid, so
    // the lookup by id finds "X1".
    flow.nodes[3].laser_point_ids[Intersection_OutPut_Point] = "o1";
    flow.laser_points_db["o1"] = point(Intersection_OutPut_Point, "X1", "o1");
    // The start is put in auto mode before the editor opens the seam.
    flow.nodes[5].multi_channel_parameters.mp_is_auto_mode = true;
    return flow;
}

// A seam that passes the editor's checks: an air move, a laser seek, two lines.
WeldFlowInfo plainSeam() {
    WeldFlowInfo flow;
    flow.name = "edited";
    flow.nodes = {node(T::AirMoveNode), node(T::LaserSeek), node(T::LineNode, 0.01),
                  node(T::LineNode, 0.01)};
    // The seek at row 1 measures "T1", which the line at row 2 can later pick as its laser point.
    flow.nodes[1].laser_point_ids[Laser_Target_Point] = "t1";
    flow.laser_points_db["t1"] = point(Laser_Target_Point, "T1", "t1");
    return flow;
}

// Fixture that puts a seam into the editor's node and opens it for editing. seam_ is declared
// before editor, so it is initialised first, and open() runs in the body only after every member
// exists.
struct InEditor {
    explicit InEditor(WeldFlowInfo seam = editorSeam()) : seam_(std::move(seam)) { open(); }
    void open() {
        // The seam is added only when no project named "edited" is stored yet. A restart therefore
        // opens the stored project instead of adding the initial seam again.
        if (!editor.cell.node()->getWeldInfos().count("edited"))
            editor.cell.node()->addNewProject(seam_);
        editor.view->onEditProject("edited");
        editor.settle();
        // panel and ui are fetched again on every open, so restart() refreshes them along with the
        // editor.
        panel = editor.form->attributePanel()->panel();
        ui = panel->form();
    }
    void restart() {
        editor.restart();
        open();
    }
    // Node data behind an editor row, as the editor helper resolves it.
    std::shared_ptr<WeldNodeInfo> data(int row) const { return editor.node(row); }
    WeldFlowInfo seam_;
    editor_test::Editor editor;
    AttributePanel* panel = nullptr;
    Ui_AttributePanel* ui = nullptr;
};

// Row -1 selects no seam node and is expected to fall back to the no-data page, like the air move
// at row 6.
TEST(AttributeInEditor, RowsSelectedInTheEditorShowTheirPages) {
    InEditor e;
    const struct {
        int row;
        AttributePanel::Tab tab;
    } cases[] = {{0, AttributePanel::Laser_Location_Tab},
                 {2, AttributePanel::Craft_Tab},
                 {3, AttributePanel::Intersection_Tab},
                 {5, AttributePanel::MP_Tab},
                 {6, AttributePanel::NA_Tab},
                 {-1, AttributePanel::NA_Tab}};
    // The row is streamed into the failure message so a wrong page names its row.
    for (const auto& c : cases) {
        e.editor.select(c.row);
        EXPECT_EQ(e.panel->currentTab(), c.tab) << c.row;
    }
}

// Each sub-form is opened on one node. The editor then adds a node, which becomes current, before
// the form is confirmed. The result must land on the node the form was opened for, not on the
// current one.
TEST(AttributeInEditor, SubFormResultsGoToTheNodeTheyWereOpenedFor) {
    ModalAnswerer answers;
    InEditor e;
    // Reference lines opened on the intersection, a node added meanwhile.
    e.editor.select(3);
    e.ui->pbn_add_line->click();
    IntersectionCfgForm* lines = e.panel->lineForm();
    // The first row's two cells are checked in both line tables. Confirming is then expected to
    // give the intersection's ref_line1 two entries.
    for (const char* name : {"tbw_line1", "tbw_line2"}) {
        auto* table = lines->findChild<QTableWidget*>(name);
        table->item(0, 0)->setCheckState(Qt::Checked);
        table->item(0, 1)->setCheckState(Qt::Checked);
    }
    // Adding through the editor moves the current node away from row 3, which the next assertion
    // checks.
    ASSERT_TRUE(e.editor.form->addWeldNode(T::IntersectionNode, false));
    e.editor.settle();
    WeldTreeItem* added = e.editor.form->currentNode();
    ASSERT_NE(added, e.editor.items().at(3));
    lines->findChild<QPushButton*>("pbn_confirm")->click();
    e.editor.settle();
    EXPECT_EQ(e.data(3)->intersection_ref_lines["ref_line1"].size(), 2u);
    EXPECT_TRUE(added->getData()->intersection_ref_lines["ref_line1"].empty());

    // The skill editor opened on a line.
    const int line = e.editor.items().indexOf(e.editor.items().at(2));
    e.editor.select(line);
    e.ui->pbn_modify->click();
    CraftParam edited = e.panel->skillEditor()->getSkillParam();
    edited.welding_speed = 0.04;
    // The speed is set in the open skill editor, but only the later sigFinished(true) hands it
    // back to the panel.
    e.panel->skillEditor()->setSkillParam(edited, false);
    ASSERT_TRUE(e.editor.form->addWeldNode(T::LineNode, false));
    e.editor.settle();
    WeldTreeItem* added_line = e.editor.form->currentNode();
    // Emitting sigFinished(true) stands for the operator accepting the skill editor after the new
    // line was added.
    emit e.panel->skillEditor()->sigFinished(true);
    e.editor.settle();
    EXPECT_DOUBLE_EQ(e.data(line)->skill_param_ptr->welding_speed, 0.04);
    ASSERT_TRUE(added_line->getData()->skill_param_ptr);
    // The added line must keep a skill of its own that was not touched by the edit.
    EXPECT_NE(added_line->getData()->skill_param_ptr->welding_speed, 0.04);

    // The multi-layer dialog opened on the start.
    WeldTreeItem* start = nullptr;
    // The loop keeps the last match. The seam has one multi-layer start, and the nodes added above
    // are not starts.
    for (WeldTreeItem* item : e.editor.items())
        if (item->nodeType() == T::MultiLayerStartup) start = item;
    ASSERT_NE(start, nullptr);
    e.editor.select(e.editor.items().indexOf(start));
    e.ui->pbn_mp_cfg->click();
    e.editor.settle();
    // Checking this radio button is expected to turn on return mode once the dialog is accepted.
    e.panel->mpDialog()->form()->rbn_cba->setChecked(true);
    ASSERT_TRUE(e.editor.form->addWeldNode(T::AirMoveNode, false));
    e.editor.settle();
    e.panel->mpDialog()->form()->pbn_ok->click();
    e.editor.settle();
    EXPECT_TRUE(start->getData()->multi_channel_parameters.mp_is_return_mode);
    // After the dialog closes, the panel follows the editor's current node, which is the air move
    // just added, not the start.
    EXPECT_EQ(e.panel->currentNode(), e.editor.form->currentNode());
}

TEST(AttributeInEditor, ConfirmedEditsReadBackAfterARestart) {
    InEditor e(plainSeam());
    // Imperial units are set before entering values: the hold time is in milliseconds in both
    // systems, so "750" must still be stored as 0.75 s.
    e.editor.cell.host().setUnitType(telm::pendio::IMPERIAL);
    e.editor.select(1);
    ASSERT_EQ(e.panel->currentTab(), AttributePanel::Laser_Location_Tab);
    ASSERT_TRUE(e.editor.cell.host().keyboard().enter(e.ui->led_seek_holdtime, "750"));
    // 255 is the largest job number an eight-bit field accepts.
    ASSERT_TRUE(e.editor.cell.host().keyboard().enter(e.ui->led_seek_job, "255"));
    e.editor.select(2);
    // The line at row 2 picks the point measured by the seek at row 1.
    e.ui->cbx_has_param_select_laser_pt->setCurrentIndex(
        e.ui->cbx_has_param_select_laser_pt->findText("T1"));
    // On failure the editor's toast texts are joined into the message to show why confirming was
    // refused.
    ASSERT_TRUE(e.editor.form->confirmProject())
        << editor_test::takeToasts().join("; ").toStdString();
    e.editor.settle();

    // restart() rebuilds the editor and reopens the stored project, so the checks below read back
    // confirmed data, not the widgets filled before.
    e.restart();
    e.editor.select(1);
    EXPECT_EQ(e.ui->led_seek_holdtime->text(), "750");
    EXPECT_EQ(e.ui->led_seek_job->text(), "255");
    EXPECT_DOUBLE_EQ(e.data(1)->laser_param.laser_seek_holdtime, 0.75);
    e.editor.select(2);
    EXPECT_EQ(e.ui->cbx_has_param_select_laser_pt->currentText(), "T1");
}


// The width an entry's text and icon need in a list, and the width the list gives them.
std::pair<int, int> entryRoom(const QComboBox* box, int index) {
    // The option is filled the way the box paints itself, so the style reports the edit field's
    // real width for this entry's text and icon.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.currentText = box->itemText(index);
    opt.currentIcon = box->itemIcon(index);
    opt.iconSize = box->iconSize();
    opt.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    // When the entry has an icon, its width plus 4 pixels of spacing is added to the room the text
    // needs.
    const int icon = opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4;
    // For example, text 150 pixels wide with a 16-pixel icon needs 170, compared against the field
    // width the style gives.
    return {box->fontMetrics().horizontalAdvance(opt.currentText) + icon, field.width()};
}

// Each page of the panel as the editor's column shows it on the pendant: every visible button,
// field, list and caption lies across the column's width (nothing is reached by scrolling
// sideways) with its text whole, and the skill and layout lists show names of the allowed length
// (24 characters) whole.
TEST(AttributeInEditor, EveryPageFitsTheColumnWithItsNamesWhole) {
    // The editor seam lacks these four kinds, so they are appended to reach every page the test
    // counts.
    WeldFlowInfo seam = editorSeam();
    for (T kind : {T::OffsetNode, T::LaserUntilEnd, T::LaserTrackStart, T::LaserTrackEnd})
        seam.nodes.push_back(node(kind, kind == T::LaserTrackStart ? 0.01 : -1));
    InEditor e(seam);
    // "Stainless fillet 8 mm P2" is 24 characters long, the allowed length, so the skill lists
    // must show it whole.
    e.editor.view->getInstallationWeldParamNode()->addSkillParam(skill("Stainless fillet 8 mm P2"));
    const AttributeViewForm* column = e.editor.form->attributePanel();
    const QWidget* viewport = column->viewport();
    // Collects the distinct pages seen over all rows. Nine are expected at the end.
    QSet<AttributePanel::Tab> seen;

    for (int row = 0; row < e.editor.items().size(); ++row) {
        e.editor.select(row);
        e.editor.settle();
        seen << e.panel->currentTab();
        SCOPED_TRACE(::testing::Message() << "row " << row << ", page " << int(e.panel->currentTab()));
        // A visible horizontal scroll bar would mean some content is reached only by scrolling
        // sideways.
        EXPECT_FALSE(column->horizontalScrollBar()->isVisible());
        for (QWidget* w : e.panel->findChildren<QWidget*>()) {
            // Hidden widgets belong to other pages and are skipped.
            if (!w->isVisible()) continue;
            const std::string name = w->objectName().toStdString();
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                 qobject_cast<QComboBox*>(w);
            if (control) {
                // The widget's top-left corner is mapped into viewport coordinates. Its rectangle
                // must lie within columns 0 to width-1.
                const QRect place(w->mapTo(viewport, QPoint(0, 0)), w->size());
                EXPECT_GE(place.left(), 0) << name;
                EXPECT_LE(place.right(), viewport->width() - 1) << name;
            }
            // Labels that wrap may break their text over lines, so only single-line captions must
            // fit their width.
            if (auto* caption = qobject_cast<QLabel*>(w); caption && !caption->wordWrap()) {
                EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->contentsRect().width())
                    << name;
            }
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width()) << name;
            }
        }
        // The skill, layout and track skill lists are checked entry by entry, not only for the
        // current text.
        for (const QComboBox* names : {static_cast<QComboBox*>(e.ui->cbx_skills), static_cast<QComboBox*>(e.ui->cbx_mp_names),
                                       static_cast<QComboBox*>(e.ui->cbx_track_skill)}) {
            if (!names->isVisible()) continue;
            // ASSERT stops the row if a visible list is empty, since the loop would otherwise pass
            // without checking anything.
            ASSERT_GT(names->count(), 0);
            for (int i = 0; i < names->count(); ++i) {
                const auto [need, room] = entryRoom(names, i);
                EXPECT_LE(need, room) << names->itemText(i).toStdString();
            }
        }
    }
    // Nine distinct pages are expected across all rows of the seam.
    EXPECT_EQ(seen.size(), 9) << "the pages of a laser seek, a skill, an intersection, a multi-layer start, "
                                 "no data, an offset, a laser until end and a track start and end";
}

// A skill name too long for the line node's skill box is cut in the middle with "…", both ends
// showing, within the box; a short one shows whole.
TEST(AttributeInEditor, ALongSkillNameIsCutInTheMiddleOfTheSkillBox) {
    InEditor e;
    // At 38 characters this name is longer than the 24 allowed, so it cannot fit the line node's
    // skill box.
    const std::string long_name = "Fillet_8mm_vertical_up_weave_two_layer";
    for (const std::string& name : {long_name, std::string("Fillet_6mm_flat")})
        e.editor.view->getInstallationWeldParamNode()->addSkillParam(skill(name));
    // Row 2 is a line with a skill, so the craft page and its skill box show.
    e.editor.select(2);
    e.editor.settle();
    ASSERT_EQ(e.panel->currentTab(), AttributePanel::Craft_Tab);
    ComboBox* box = e.ui->cbx_skills;
    box->setCurrentIndex(box->findText(QString::fromStdString(long_name)));
    ASSERT_EQ(box->currentText().toStdString(), long_name);
    // shownText is the text the box displays, which can differ from currentText, the entry's full
    // name.
    const QString shown = box->shownText();
    // U+2026 is the single-character ellipsis. Both ends of the name must survive around it.
    EXPECT_TRUE(shown.startsWith("Fillet_8mm") && shown.endsWith("two_layer") && shown.contains(QChar(0x2026)))
        << shown.toStdString();
    // Confirms that the full name does not fit, so the elision check is not vacuous.
    const auto [need, room] = entryRoom(box, box->currentIndex());
    EXPECT_GT(need, room) << "the name is longer than the box";
    EXPECT_LE(box->fontMetrics().horizontalAdvance(shown), room);
    // The box also exposes its displayed text as the "shownText" property, which must agree with
    // shownText().
    EXPECT_EQ(box->property("shownText").toString(), shown);
    box->setCurrentIndex(box->findText("Fillet_6mm_flat"));
    // A name that fits is shown unchanged, with no ellipsis.
    EXPECT_EQ(box->shownText(), "Fillet_6mm_flat");
}

}  // namespace
}  // namespace attribute_test
