// The seam editor page inside the program node's view, without a robot: adding nodes and their
// starting data, Confirm, Cancel and Delete.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "attribute/attribute_panel.h"
#include "attribute/attribute_view_form.h"
#include "common/metatype/qt_meta_types.h"
#include "common/metatype/type_conversion.h"
#include "editor/node_adder_panel.h"
#include "editor_cell.h"
#include "line_laser_installation_node.h"
#include "message_log.h"
#include "multilayer_installation_node.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"
#include "weld_parameter_installation_node.h"

namespace {

using editor_test::Editor;
using editor_test::takeToasts;
using K = WeldNodeType;

// Both helpers look a widget up by object name and return null if no child has that name.
QLineEdit* nameEdit(Editor& e) { return e.form->findChild<QLineEdit*>("le_project_name"); }
QPushButton* button(Editor& e, const char* name) { return e.form->findChild<QPushButton*>(name); }

// Each row gives a starting seam, the highlighted row, the kind to add, the expected index of the
// new node and the expected toast. For example, a seam of air move and line with row 0 highlighted
// puts a new line at index 1, after the highlight; with no highlight it goes to the end, index 2.
TEST(ProjectForm, InsertionPositionAndRules) {
  struct Row {
    std::vector<K> seam;
    int highlighted;  // -1: none
    K kind;
    int position;     // -1: refused
    QString toast;
  };
  const std::vector<Row> rows = {
      {{}, -1, K::AirMoveNode, 0, ""},
      {{K::AirMoveNode, K::LineNode}, -1, K::LineNode, 2, ""},
      {{K::AirMoveNode, K::LineNode}, 0, K::LineNode, 1, ""},
      {{K::AirMoveNode, K::ArcNode}, -1, K::LineNode, -1, "Invalid: Only Arc node can be inserted"},
      {{K::LineNode}, -1, K::MultiLayerClosure, -1, "Invalid: MPEnd node must have an AirMove Node before it"},
      {{K::AirMoveNode, K::ArcNode, K::ArcNode, K::ArcNode}, 1, K::ArcNode, -1,
       "Invalid: Cannot insert in the middle of an completed arc group."},
      {{K::AirMoveNode}, -1, K::MultiLayerClosure, 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "seam of " << row.seam.size() << ", highlighted " << row.highlighted
                                      << ", kind " << int(row.kind));
    Editor e;
    ASSERT_TRUE(e.append(row.seam));
    // Passing -1 clears the highlight, so the new node is appended at the end.
    e.select(row.highlighted);
    takeToasts();
    const bool added = e.form->addWeldNode(row.kind, false);
    Editor::settle();
    EXPECT_EQ(added, row.position >= 0);
    if (row.position >= 0) {
      // An accepted add grows the seam by exactly one. The new node becomes the current node, the
      // checked node and the node shown in the attribute panel.
      ASSERT_EQ(e.items().size(), int(row.seam.size()) + 1);
      EXPECT_EQ(e.items().at(row.position)->nodeType(), row.kind);
      EXPECT_EQ(e.form->currentNode(), e.items().at(row.position));
      EXPECT_EQ(e.form->getCheckedNode(), e.items().at(row.position));
      EXPECT_EQ(e.form->attributePanel()->panel()->currentNode(), e.items().at(row.position));
      EXPECT_TRUE(takeToasts().isEmpty());
    } else {
      // A refused add leaves the seam length unchanged and shows exactly the one expected toast.
      EXPECT_EQ(e.items().size(), int(row.seam.size()));
      EXPECT_EQ(takeToasts(), QStringList{row.toast});
    }
  }
}

// The name field shows a seam name of the allowed length (24 characters, even of the widest
// letter) whole: its text does not scroll within the field.
TEST(ProjectForm, TheNameFieldShowsNamesOfTheAllowedLengthWhole) {
  // The three names run from ordinary text to 24 of the widest letter. For each, the cursor's x
  // position is measured at the first and the last character position.
  Editor e;
  QLineEdit* field = nameEdit(e);
  for (const QString name : {"Intersection demo", "Multi-Layer Multi-Pass_1", "WWWWWWWWWWWWWWWWWWWWWWWW"}) {
    SCOPED_TRACE(name.toStdString());
    e.view->onNewProject(name);
    Editor::settle();
    ASSERT_EQ(field->text(), name);
    // Moves the cursor and reads the centre of the cursor rectangle that the field reports through
    // its input-method query.
    const auto cursorX = [field](int position) {
      field->setCursorPosition(position);
      return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = cursorX(0);
    const int end = cursorX(name.size());
    // A negative start means the text was shifted left to fit.
    EXPECT_GE(start, 0) << "the text scrolled";
    EXPECT_LT(end, field->width());
    // The distance between the two cursor positions must match the font's advance width for the
    // whole name, within 2 pixels.
    EXPECT_NEAR(end - start, field->fontMetrics().horizontalAdvance(name), 2);
  }
}

// Touch targets of the editor that no Part sizes, through the plug-in's style sheet: the palette's
// tabs, the rows and width of a list's drop-down, and the scroll bars of the tree and the panel.
TEST(ProjectForm, TouchTargetsAreFingerSized) {
  // With a line node selected, the palette tabs, the skill list and the attribute panel are on
  // screen to be measured.
  Editor e;
  ASSERT_TRUE(e.append({K::AirMoveNode, K::LineNode}));
  e.select(1);
  for (const char* tab : {"pbn_basic", "pbn_advance", "pbn_smart"}) {
    EXPECT_GE(e.form->findChild<QPushButton*>(tab)->height(), 40) << tab;
  }
  WeldTreeView* tree = e.form->weldTreeView();
  // The tree's scroll bars are held at exactly 30 pixels. The attribute panel's vertical bar must
  // be at least 40.
  EXPECT_EQ(tree->verticalScrollBar()->sizeHint().width(), 30);
  EXPECT_EQ(tree->horizontalScrollBar()->sizeHint().height(), 30);
  EXPECT_GE(e.form->attributePanel()->verticalScrollBar()->sizeHint().width(), 40);

  auto* skills = e.form->findChild<QComboBox*>("cbx_skills");
  ASSERT_TRUE(skills && skills->isVisible());
  // Adding a name longer than the list's width means the popup must widen for every row to fit.
  skills->addItem("A skill name of twenty-four");  // wider than the list
  skills->showPopup();
  Editor::settle();
  QAbstractItemView* rows = skills->view();
  int widest = 0;
  // Every popup row must be at least 40 pixels tall. Meanwhile the loop records the widest item
  // text measured in the combo box's font.
  for (int i = 0; i < skills->count(); ++i) {
    EXPECT_GE(rows->visualRect(rows->model()->index(i, 0)).height(), 40) << i;
    widest = std::max(widest, skills->fontMetrics().horizontalAdvance(skills->itemText(i)));
  }
  // The popup viewport must be wider than the widest item text, so no item is cut off.
  EXPECT_GT(rows->viewport()->width(), widest);
  skills->hidePopup();
}

// The Point button is disabled with no node. Selecting an air move or a line enables it, selecting
// a multi-layer startup disables it, and clearing the selection disables it again.
TEST(ProjectForm, PointButtonFollowsTheCurrentNode) {
  Editor e;
  EXPECT_FALSE(button(e, "pbn_point")->isEnabled());
  ASSERT_TRUE(e.append({K::AirMoveNode, K::MultiLayerStartup, K::LineNode}));
  for (const auto& [row, enabled] : std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, true}}) {
    e.select(row);
    EXPECT_EQ(button(e, "pbn_point")->isEnabled(), enabled) << row;
  }
  e.select(-1);
  EXPECT_EQ(e.form->currentNode(), nullptr);
  EXPECT_FALSE(button(e, "pbn_point")->isEnabled());
}

// Fetches the view's three installation nodes so tests can change the defaults that new nodes
// copy.
struct Installation {
  explicit Installation(Editor& e) {
    skills = e.view->getInstallationWeldParamNode();
    layers = e.view->getInstallationMpNode();
    laser = e.view->getInstallationLaserNode();
  }
  WeldParameterInstallationNodePtr skills;
  MultilayerInstallationNodePtr layers;
  LineLaserInstallationNodePtr laser;
};

// The node added last after an air move (which every kind accepts before it).
std::shared_ptr<WeldNodeInfo> added(Editor& e, K kind) {
  // Each call starts a fresh seam, so the result is always the node at index 1, after a single air
  // move.
  e.view->onNewProject("defaults");
  Editor::settle();
  if (!e.append({K::AirMoveNode, kind})) return nullptr;
  return e.node(1);
}

// Sets a default layout named V-groove, laser job 7, search speed 0.02 and hold time 0.5. Every
// node kind is then added and its starting data checked against these values.
TEST(ProjectForm, StartingDataByKindFromTheInstallation) {
  Editor e;
  Installation ins(e);
  ASSERT_TRUE(ins.skills && ins.layers && ins.laser);
  LayersParameter layout;
  layout.name = "V-groove";
  ins.layers->addLayer(layout);
  ins.layers->setDefaultLayer("V-groove");
  ins.laser->set_template_number(7);
  ins.laser->set_exploring_speed(0.02);
  ins.laser->set_positioning_retention_time(0.5);
  const auto skill = ins.skills->getSkillParam(ins.skills->get_default_skill_param_name());
  ASSERT_NE(skill, nullptr);

  // LaserTrackStart is in both lists, so it gets the default skill and the laser values.
  const std::vector<K> with_skill = {K::LineNode, K::ArcNode, K::MovepNode, K::LaserTrackStart};
  const std::vector<K> with_laser = {K::LaserSeek, K::LaserUntilStart, K::LaserUntilEnd, K::LaserTrackStart,
                                     K::LaserTrackEnd};
  // Each kind gets its own fresh seam through added().
  for (K kind : {K::AirMoveNode, K::LineNode, K::ArcNode, K::MovepNode, K::MultiLayerStartup, K::MultiLayerClosure,
                 K::IntersectionNode, K::OffsetNode, K::LaserSeek, K::LaserUntilStart, K::LaserUntilEnd,
                 K::LaserTrackStart, K::LaserTrackEnd}) {
    SCOPED_TRACE(int(kind));
    frame_test::MessageLog log;
    const auto node = added(e, kind);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->q, std::vector<double>(6, 0.0));  // no robot: six zeros
    EXPECT_EQ(node->tcp_pose, std::vector<double>(6, 0.0));
    EXPECT_EQ(node->tcp_offset, std::vector<double>(6, 0.0));
    // Counts the kind in the list to test membership; any count above zero means the kind takes
    // the skill.
    const bool skilled = std::count(with_skill.begin(), with_skill.end(), kind) > 0;
    EXPECT_EQ(node->skill_param_ptr, skilled ? skill : nullptr);  // the library's own object
    const auto& mp = node->multi_channel_parameters;
    EXPECT_EQ(mp.layers_parameter_ptr, kind == K::MultiLayerStartup ? ins.layers->getLayer("V-groove") : nullptr);
    EXPECT_TRUE(mp.mp_is_h_plane);
    EXPECT_FALSE(mp.mp_is_auto_mode);
    const bool lasered = std::count(with_laser.begin(), with_laser.end(), kind) > 0;
    // Laser kinds take the installation's 7, 0.02 and 0.5. Every other kind keeps 0, 0.01 and 0.0.
    // The compensation period is 0.01 for every kind.
    EXPECT_EQ(node->laser_param.laser_channel_, lasered ? 7 : 0);
    EXPECT_DOUBLE_EQ(node->laser_param.laser_until_speed, lasered ? 0.02 : 0.01);
    EXPECT_DOUBLE_EQ(node->laser_param.laser_seek_holdtime, lasered ? 0.5 : 0.0);
    EXPECT_DOUBLE_EQ(node->laser_param.laser_track_compensation_period, 0.01);
    // The debug line carrying the installation's laser values must appear exactly when the kind is
    // a laser kind.
    EXPECT_EQ(log.contains(QtDebugMsg, "add new laser node: param[job:7, until_speed:0.02, seek_holdtime:0.5"),
              lasered);
    // Only an offset node starts with the two reference-point keys, each empty. Every other kind
    // starts with an empty map.
    const std::map<std::string, std::string> refs = {{"ref_pt1", ""}, {"ref_pt2", ""}};
    EXPECT_EQ(node->offset_ref_pts, (kind == K::OffsetNode ? refs : std::map<std::string, std::string>{}));
  }

  // A default name that names no skill or layout gives none.
  ins.skills->set_default_skill_param_name("No Such Skill");
  // Points the default layout at a name the layer node does not hold; the skill default was
  // already renamed the same way.
  ins.layers->setDefaultLayer("No Such Layout");
  EXPECT_EQ(added(e, K::LineNode)->skill_param_ptr, nullptr);
  EXPECT_EQ(added(e, K::MultiLayerStartup)->multi_channel_parameters.layers_parameter_ptr, nullptr);
}

// No laser installation, and both the skill and layer pointers set to null. Nodes are still added,
// with null pointers, a horizontal plane and the laser defaults 0 and 0.01.
TEST(ProjectForm, StartingDataWithoutTheInstallationNodes) {
  node_test::Cell::Options options;
  options.laser = false;
  Editor e(options);
  e.cell.model()->setInsNodeSkillPtr(nullptr);
  e.cell.model()->setInsNodeMpPtr(nullptr);
  const auto line = added(e, K::LineNode);
  EXPECT_EQ(line->skill_param_ptr, nullptr);
  const auto mp = added(e, K::MultiLayerStartup);
  EXPECT_EQ(mp->multi_channel_parameters.layers_parameter_ptr, nullptr);
  EXPECT_TRUE(mp->multi_channel_parameters.mp_is_h_plane);
  const auto seek = added(e, K::LaserSeek);
  EXPECT_EQ(seek->laser_param.laser_channel_, 0);
  EXPECT_DOUBLE_EQ(seek->laser_param.laser_until_speed, 0.01);
}

// Laser jobs 255 and 0 are accepted and stored as the seek node's channel. Jobs 300 and -1 are
// refused with one toast that starts with "Invalid: " and contains the number.
TEST(ProjectForm, ALaserJobOutsideOneByteIsRefused) {
  Editor e;
  Installation ins(e);
  for (const auto& [job, ok] : std::vector<std::pair<int, bool>>{{300, false}, {-1, false}, {255, true}, {0, true}}) {
    SCOPED_TRACE(job);
    ins.laser->set_template_number(job);
    // A new seam per row makes the item count start at zero, so an accepted add gives exactly 1.
    e.view->onNewProject("jobs");
    Editor::settle();
    takeToasts();
    EXPECT_EQ(e.form->addWeldNode(K::LaserSeek, false), ok);
    Editor::settle();
    EXPECT_EQ(e.items().size(), ok ? 1 : 0);
    if (ok) {
      EXPECT_EQ(e.node(0)->laser_param.laser_channel_, job);
    } else {
      const QStringList toasts = takeToasts();
      ASSERT_EQ(toasts.size(), 1);
      EXPECT_TRUE(toasts[0].startsWith("Invalid: ")) << toasts[0].toStdString();
      EXPECT_TRUE(toasts[0].contains(QString::number(job))) << toasts[0].toStdString();
    }
  }
  // Nodes without laser data are not concerned.
  ins.laser->set_template_number(300);
  // The job is still 300 here, yet the air move is added because it takes no laser data.
  EXPECT_TRUE(e.form->addWeldNode(K::AirMoveNode, false));
}

// A seam that passes every check: an air move and a line with the installation's default skill.
void buildPassingSeam(Editor& e) {
  // Node 1's skill pointer is the installation's default skill object, so setting its speed
  // changes the library entry itself.
  ASSERT_TRUE(e.append({K::AirMoveNode, K::LineNode}));
  e.node(1)->skill_param_ptr->welding_speed = 0.01;
}

// Sets four motion values on the skill installation and a name with surrounding spaces. Confirm
// must emit one signal with true, the trimmed name and a flow holding both nodes and the shared
// motion values.
TEST(ProjectForm, ConfirmHandsOnTheTrimmedNameAndTheInstallationsMotionValues) {
  Editor e;
  Installation ins(e);
  ins.skills->set_joint_speed(1.5F);
  ins.skills->set_tool_speed(0.3F);
  ins.skills->set_blend_radius(0.005F);
  ins.skills->set_offset_distance(0.02F);
  buildPassingSeam(e);
  // The name holds non-ASCII UTF-8 bytes between its spaces, so trimming must keep the inner bytes
  // intact.
  nameEdit(e)->setText(QString::fromUtf8("  Naht \xc3\xa4 7  "));
  QSignalSpy done(e.form, &ProjectForm::signal_project_edit_done);
  EXPECT_TRUE(e.form->confirmProject());
  ASSERT_EQ(done.count(), 1);
  EXPECT_TRUE(done[0][0].toBool());
  EXPECT_EQ(done[0][1].toString(), QString::fromUtf8("Naht \xc3\xa4 7"));
  const auto flow = done[0][2].value<WeldFlowInfo>();
  // The flow's name is a std::string, so it is compared with the same UTF-8 bytes.
  EXPECT_EQ(flow.name, "Naht \xc3\xa4 7");
  ASSERT_EQ(flow.nodes.size(), 2u);
  EXPECT_EQ(flow.nodes[1].node_type, K::LineNode);
  const SharedParameters expected = ins.skills->getMotionParam();
  EXPECT_FLOAT_EQ(flow.shared_parameters.share_motion_parameters.joint_speed, 1.5F);
  EXPECT_FLOAT_EQ(flow.shared_parameters.share_motion_parameters.tool_speed, 0.3F);
  // Joint acceleration is not set here, so it must equal the installation's own motion parameters.
  EXPECT_FLOAT_EQ(flow.shared_parameters.share_motion_parameters.joint_acc,
                  expected.share_motion_parameters.joint_acc);
  EXPECT_FLOAT_EQ(flow.shared_parameters.blend_radius, 0.005F);
  EXPECT_FLOAT_EQ(flow.shared_parameters.offset_distance, 0.02F);
  EXPECT_FLOAT_EQ(flow.shared_parameters.back_off_distance, 10.0F);
  // The view stored it and went back to the list.
  Editor::settle();
  // After settling, the view has stored the seam under its trimmed name and returned to the home
  // page.
  EXPECT_EQ(e.view->currentPage(), WeldingProgramNodeView::eHome);
  EXPECT_EQ(e.cell.node()->getWeldInfos().count(QString::fromUtf8("Naht \xc3\xa4 7")), 1u);
}

TEST(ProjectForm, ConfirmRefusals) {
  struct Row {
    const char* what;
    std::function<void(Editor&)> setup;
    QString toast;
  };
  // Three refusals: an unfinished arc group, a name of spaces only, and a seam with no
  // weld-parameter installation. For the last row only the toast count is checked, not its text.
  const std::vector<Row> rows = {
      {"failing check", [](Editor& e) { ASSERT_TRUE(e.append({K::AirMoveNode, K::ArcNode})); },
       "Unfinished arc group."},
      {"blank name", [](Editor& e) {
         buildPassingSeam(e);
         nameEdit(e)->setText("   ");
       },
       "Please enter a name for the seam."},
      {"no weld parameter installation", [](Editor& e) {
         buildPassingSeam(e);
         e.cell.model()->setInsNodeSkillPtr(nullptr);
       },
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Editor e;
    row.setup(e);
    takeToasts();
    QSignalSpy done(e.form, &ProjectForm::signal_project_edit_done);
    // Clicking OK and then confirming directly gives two refusals, yet exactly one toast is
    // expected.
    e.form->on_pbn_project_ok_clicked();
    EXPECT_FALSE(e.form->confirmProject());
    EXPECT_EQ(done.count(), 0);
    const QStringList toasts = takeToasts();
    EXPECT_EQ(toasts.size(), 1) << "two refusals in a row show their message once";
    // The text is compared only when the row names one and a toast was actually shown.
    if (!row.toast.isEmpty() && !toasts.isEmpty()) {
        EXPECT_EQ(toasts[0], row.toast);
    }
    // A refused confirm leaves the view on the seam editor page.
    EXPECT_EQ(e.view->currentPage(), WeldingProgramNodeView::eProject);
  }
}

TEST(ProjectForm, AFailingCheckMarksTheNode) {
  // The third node gets its own new skill carrying the custom parameter name, whose speed is 0.
  // Confirm refuses with a toast that counts nodes from 1, and the failing node's line_no is set
  // to 3.
  Editor e;
  ASSERT_TRUE(e.append({K::AirMoveNode, K::LineNode, K::LineNode}));
  e.node(2)->skill_param_ptr = std::make_shared<CraftParam>();
  e.node(2)->skill_param_ptr->name = getCustomParamName().toStdString();  // speed 0
  takeToasts();
  EXPECT_FALSE(e.form->confirmProject());
  EXPECT_EQ(takeToasts(), QStringList{"Node[3], Welding Speed cannot be 0."});
  EXPECT_EQ(e.items().at(2)->getData()->line_no, 3u);
}

// Cancel emits false with the trimmed name and an empty flow. The tree keeps both nodes.
TEST(ProjectForm, CancelEmitsAnEmptySeamAndKeepsTheTree) {
  Editor e;
  buildPassingSeam(e);
  nameEdit(e)->setText(" kept ");
  QSignalSpy done(e.form, &ProjectForm::signal_project_edit_done);
  QTest::mouseClick(button(e, "pbn_project_cancel"), Qt::LeftButton);
  ASSERT_EQ(done.count(), 1);
  EXPECT_FALSE(done[0][0].toBool());
  EXPECT_EQ(done[0][1].toString(), "kept");
  const auto flow = done[0][2].value<WeldFlowInfo>();
  EXPECT_TRUE(flow.name.empty());
  EXPECT_TRUE(flow.nodes.empty());
  EXPECT_EQ(e.items().size(), 2);
}

// Deleting the highlighted line at row 1 highlights the air move that followed it, which is now at
// row 1. With nothing highlighted, Delete removes nothing. Two deletes at row 0 then empty the
// tree and clear the current node, the panel's node and the Point button.
TEST(ProjectForm, DeleteSelectsTheNextNodeAndTheLastLeavesNone) {
  Editor e;
  ASSERT_TRUE(e.append({K::AirMoveNode, K::LineNode, K::AirMoveNode}));
  e.select(1);
  QTest::mouseClick(button(e, "pbn_delete"), Qt::LeftButton);
  Editor::settle();
  EXPECT_EQ(e.kinds(), (std::vector<K>{K::AirMoveNode, K::AirMoveNode}));
  EXPECT_EQ(e.form->currentNode(), e.items().at(1));
  e.select(-1);
  e.form->on_pbn_delete_clicked();  // nothing highlighted: nothing removed
  EXPECT_EQ(e.items().size(), 2);
  for (int i = 0; i < 2; ++i) {
    e.select(0);
    e.form->on_pbn_delete_clicked();
    Editor::settle();
  }
  EXPECT_TRUE(e.items().isEmpty());
  EXPECT_EQ(e.form->currentNode(), nullptr);
  EXPECT_EQ(e.form->attributePanel()->panel()->currentNode(), nullptr);
  EXPECT_FALSE(button(e, "pbn_point")->isEnabled());
}

// Editing an unknown name opens an empty seam. Opening a bad seam with editProject shows one toast
// at once and keeps its name, with no current node. newProject clears the opened name and the tree
// and checks nothing.
TEST(ProjectForm, EditChecksAtOnceAndNewDoesNot) {
  Editor e;
  e.view->onEditProject("missing");  // not stored: an empty seam
  Editor::settle();
  WeldFlowInfo bad = node_test::badSeam("bad");
  takeToasts();
  e.form->editProject(bad);
  EXPECT_EQ(takeToasts().size(), 1);
  EXPECT_EQ(e.form->openedProjectName(), "bad");
  EXPECT_EQ(nameEdit(e)->text(), "bad");
  EXPECT_EQ(e.form->currentNode(), nullptr);
  e.form->newProject("fresh");
  EXPECT_TRUE(takeToasts().isEmpty());
  EXPECT_TRUE(e.form->openedProjectName().isEmpty());
  EXPECT_TRUE(e.items().isEmpty());
  EXPECT_EQ(nameEdit(e)->text(), "fresh");
}

// The view takes a confirmed seam under its own name or a free one, never over another seam.
TEST(ProjectForm, ARenameOntoAnotherStoredSeamIsRefused) {
  // Stores seams A and B and opens A for editing.
  Editor e;
  for (const char* name : {"A", "B"}) e.cell.node()->addNewProject(node_test::goodSeam(name));
  e.view->onEditProject("A");
  Editor::settle();
  ASSERT_EQ(e.form->openedProjectName(), "A");
  // Node 0 is given the installation's default skill object before confirming.
  e.node(0)->skill_param_ptr = e.view->getInstallationWeldParamNode()->getSkillParam(
      e.view->getInstallationWeldParamNode()->get_default_skill_param_name());
  nameEdit(e)->setText("B");
  takeToasts();
  // Renaming to B is emitted by the form but refused by the view with one toast, and the editor
  // page stays open. Going back to A is stored over A, so there are still only two seams.
  EXPECT_TRUE(e.form->confirmProject());  // handed on; the view refuses it
  Editor::settle();
  EXPECT_EQ(takeToasts().size(), 1);
  EXPECT_EQ(e.view->currentPage(), WeldingProgramNodeView::eProject);
  nameEdit(e)->setText("A");
  EXPECT_TRUE(e.form->confirmProject());
  Editor::settle();
  EXPECT_EQ(e.view->currentPage(), WeldingProgramNodeView::eHome);
  EXPECT_EQ(e.cell.node()->getWeldInfos().size(), 2u);
}

// A node added from the palette goes right after the highlighted row 0, so it lands between the
// two air moves.
TEST(ProjectForm, ThePaletteAddsAfterTheHighlightedNode) {
  Editor e;
  ASSERT_TRUE(e.append({K::AirMoveNode, K::AirMoveNode}));
  e.select(0);
  emit e.form->nodeAdderPanel()->sigAddNewNode(K::LineNode);
  Editor::settle();
  EXPECT_EQ(e.kinds(), (std::vector<K>{K::AirMoveNode, K::LineNode, K::AirMoveNode}));
}

}  // namespace
