// The welding program node view on the pendant host engine without a robot: script lines,
// popups of the generated script, the feedback display and the run-mode switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include "home/home_form.h"
#include "message_log.h"
#include "node_cell.h"
#include "orvo/api_types.h"
#include "tree/wtree_view.h"
#include "weld_config_installation_node.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

using node_test::Cell;
using telm::common_interface::RuntimeState;

// recordLineNumber keeps the last line other than -1; a -1 never overwrites it. Example: {12, -1,
// -1} gives 12. With nothing recorded, or only -1, the result is 0.
TEST(ProgramNodeView, PausedLineNumber) {
  const std::vector<std::pair<std::vector<int>, int>> rows = {
      {{}, 0}, {{12, 13}, 13}, {{12, 13, -1}, 13}, {{12, 13, 13, -1}, 13}, {{12, -1, -1}, 12}, {{-1}, 0},
  };
  for (const auto& [lines, paused] : rows) {
    Cell cell;
    for (int line : lines) cell.view()->recordLineNumber(line);
    EXPECT_EQ(cell.view()->getPausedLineNo(), paused) << ::testing::PrintToString(lines);
  }
}

// Popup mode 2003 reads a paused point from text that holds two brace groups of six numbers each,
// split by '|'. The first group is the TCP pose and the second the joints. Text around the groups
// is allowed, but wrong counts, missing braces, empty fields, words or nan are all refused.
TEST(ProgramNodeView, PausedPointFromPoseText) {
  using Six = std::array<double, 6>;
  struct Row {
    const char* text;
    bool taken;
    Six pose;
    Six joints;
  };
  const std::vector<Row> rows = {
      {"{1,2,3,4,5,6}|{7,8,9,10,11,12}", true, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}},
      {"stop at {0.1, -0.2,0.3,0,0,3.14} | {1,2,3,4,5,6} end", true, {0.1, -0.2, 0.3, 0, 0, 3.14}, {1, 2, 3, 4, 5, 6}},
      {"{1,2} | {3}", false, {}, {}},
      {"1,2,3,4,5,6|7,8,9,10,11,12", false, {}, {}},
      {"{1,2,3,4,5,6,7}|{7,8,9,10,11,12}", false, {}, {}},
      {"{1,,3,4,5,6}|{7,8,9,10,11,12}", false, {}, {}},
      {"{1,x,3,4,5,6}|{7,8,9,10,11,12}", false, {}, {}},
      {"{1,2,3,4,5,nan}|{7,8,9,10,11,12}", false, {}, {}},
      {"", false, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Cell cell;
    // A pose of all nines is set beforehand, so a refused text can be shown to leave the earlier
    // point untouched.
    RoadPointSimple before;
    before.tcp_pose = {9, 9, 9, 9, 9, 9};
    cell.node()->setProgramPausedPt(before);
    frame_test::MessageLog log;
    cell.view()->onPopup(0, 0, "", row.text, 2003);
    const RoadPointSimple& paused = cell.node()->getProgramPausedPt();
    if (row.taken) {
      EXPECT_EQ(paused.tcp_pose, row.pose);
      EXPECT_EQ(paused.q, row.joints);
      EXPECT_TRUE(log.contains(QtDebugMsg, "set-program-paused-pt: "));
    } else {
      EXPECT_EQ(paused.tcp_pose, before.tcp_pose);
      EXPECT_TRUE(log.contains(QtWarningMsg, "paused point ignored"));
    }
  }
}

// Mode 2002 sets the program flag only for the exact lowercase text "true"; "TRUE" counts as
// false. The debug line logs the retract-enable value as the opposite of the flag.
TEST(ProgramNodeView, RunOutcomeSetsTheProgramFlag) {
  const std::vector<std::pair<const char*, bool>> rows = {{"true", true}, {"TRUE", false}, {"false", false}};
  for (const auto& [text, finished] : rows) {
    Cell cell;
    cell.node()->setProgramFlag(!finished);
    frame_test::MessageLog log;
    cell.view()->onPopup(0, 0, "", text, 2002);
    EXPECT_EQ(cell.node()->getProgramFlag(), finished) << text;
    EXPECT_TRUE(log.contains(QtDebugMsg, QString("set-retract-enable: ") + (finished ? "false" : "true")));
  }
}

// Mode 2001 caches a reported global point under its uuid. The point is written into the weld
// config only when the program stops, and the cache is then emptied.
TEST(ProgramNodeView, ReportedPointReachesTheWeldConfigAtTheStop) {
  Cell cell;
  auto config = cell.model()->getInsNodePtrConfig();
  ASSERT_NE(config, nullptr);
  RoadPointSimple global;
  global.uuid = "g7";
  global.name = "G7";
  config->addPt(global);

  cell.view()->onPopup(0, 0, "g7", "{1, 2}|{3}", 2001);  // refused: nothing cached
  EXPECT_TRUE(cell.model()->cachedPoints().isEmpty());
  cell.view()->onPopup(0, 0, "g7", "{1,2,3,4,5,6}|{7,8,9,10,11,12}", 2001);
  ASSERT_EQ(cell.model()->cachedPoints().size(), 1);
  EXPECT_EQ(cell.model()->cachedPoints().first().type, Intersection_OutPut_Global_Point);

  // The stop is the step that moves the cached pose and joints into point g7.
  cell.view()->handleRuntimeState(RuntimeState::Stopped);
  const RoadPointSimple point = config->getPtByUuid("g7");
  EXPECT_EQ(point.tcp_pose, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(point.q, (std::array<double, 6>{7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(cell.model()->cachedPoints().isEmpty());
}

// With no robot proxy, each call here either returns false or zeros, or does nothing, and none of
// them fails.
TEST(ProgramNodeView, WithoutARobotNothingIsWrittenAndGettersGiveZeros) {
  Cell cell;
  EXPECT_FALSE(cell.view()->answerRunConfirmation(1));
  EXPECT_EQ(cell.view()->getJointPositions(), std::vector<double>(6, 0.0));
  EXPECT_EQ(cell.view()->getTcpPose(), std::vector<double>(6, 0.0));
  EXPECT_EQ(cell.view()->getTcpOffset(), std::vector<double>(6, 0.0));
  EXPECT_FALSE(cell.view()->tasker().externalAddNode(WeldNodeType::LineNode, QString()));
  cell.view()->handleRuntimeState(RuntimeState::Running);
  cell.view()->onPopup(0, 0, "", "", 1001);
  SUCCEED();
}

// With comm mode 1, each timer tick turns the analog inputs into label texts. The voltage readings
// in this table give: 0.5 → "2.50", 0.75 → "3.75", 2.0 → "5.00", and 1.0, 0.8 or 0.0 → "0.00". A
// current input of 2.0 reads "110.00".
TEST(ProgramNodeView, FeedbackFromTheAnalogInputs) {
  struct Row {
    double voltage_reading;
    const char* shown;
  };
  const std::vector<Row> rows = {{0.5, "2.50"}, {0.75, "3.75"}, {2.0, "5.00"}, {1.0, "0.00"}, {0.8, "0.00"}, {0.0, "0.00"}};
  Cell cell;
  auto machine = cell.model()->getInsNodePtrMachine();
  ASSERT_NE(machine, nullptr);
  machine->set_welder_comm_mode(1);
  // Here the voltage is wired to input 0 and the current to input 1, the reverse of the robot
  // test.
  machine->set_feedback_voltage(cell.host().io().getIo("standard_analog_input_0"));
  machine->set_feedback_current(cell.host().io().getIo("standard_analog_input_1"));
  auto* voltage = cell.view()->findChild<QLabel*>("lbl_feedback_voltage");
  auto* current = cell.view()->findChild<QLabel*>("lbl_feedback_current");
  ASSERT_NE(voltage, nullptr);
  ASSERT_TRUE(cell.host().io().setAnalog("standard_analog_input_1", 2.0));
  for (const Row& row : rows) {
    ASSERT_TRUE(cell.host().io().setAnalog("standard_analog_input_0", row.voltage_reading));
    cell.view()->onTimerUpdateTimeout();
    EXPECT_EQ(voltage->text(), row.shown) << row.voltage_reading;
    EXPECT_EQ(current->text(), "110.00");
  }
  // Comm mode 0 turns both readings into "0.00", whatever is on the inputs.
  machine->set_welder_comm_mode(0);
  cell.view()->onTimerUpdateTimeout();
  EXPECT_EQ(voltage->text(), "0.00");
  EXPECT_EQ(current->text(), "0.00");
}

// In the node area beside the program tree every part of the status bar keeps its own room.
TEST(ProgramNodeView, StatusBarPartsDoNotOverlap) {
  // Placed at the host's page size, the status bar must show six visible direct children. Each
  // must fit inside the bar, be no narrower than its minimum size hint, and overlap no other part.
  Cell cell;
  cell.host().pageArea()->resize(telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight);
  cell.host().pageArea()->show();
  cell.host().showPage(static_cast<int>(cell.host().pages().size()) - 1);
  // One tick first, so the readings show their running texts and the widths are measured with
  // those texts in place.
  cell.view()->onTimerUpdateTimeout();  // the readings show their running texts ("0.00")
  QApplication::processEvents();
  // Posted layout requests are flushed, so the geometries checked below are the laid-out ones.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  auto* bar = cell.view()->findChild<QFrame*>("frame_status_bar");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  std::vector<QWidget*> parts;
  for (QWidget* part : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (part->isVisible()) parts.push_back(part);
  ASSERT_EQ(parts.size(), 6u);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const QRect here = parts[i]->geometry();
    EXPECT_TRUE(bar->rect().contains(here)) << parts[i]->objectName().toStdString();
    EXPECT_GE(here.width(), parts[i]->minimumSizeHint().width()) << parts[i]->objectName().toStdString();
    // Inside a part too: the run-mode switch and the readings.
    for (QWidget* inner : parts[i]->findChildren<QWidget*>())
      EXPECT_GE(inner->width(), inner->minimumSizeHint().width()) << inner->objectName().toStdString();
    for (std::size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(here.intersects(parts[j]->geometry()))
          << parts[i]->objectName().toStdString() << " / " << parts[j]->objectName().toStdString();
  }
}

// The seam list's preview opens on the tree's left edge, not scrolled sideways past the nodes.
TEST(ProgramNodeView, SeamPreviewOpensOnTheTreeStart) {
  Cell cell;
  for (const char* name : {"Seam1", "Seam2"}) cell.node()->addNewProject(node_test::goodSeam(name));
  // The seams are added, then the cell restarts, so they already exist the first time the page is
  // shown.
  cell.restart();  // the seams are there before the page is first shown
  cell.host().pageArea()->resize(telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight);
  cell.host().pageArea()->show();
  cell.host().showPage(static_cast<int>(cell.host().pages().size()) - 1);
  QApplication::processEvents();
  WeldTreeView* preview = cell.view()->getHomeForm()->preview();
  ASSERT_GT(preview->count(), 0);
  // The scene's left edge must map to x ≥ 0 in the viewport, and the horizontal scroll bar must
  // sit at its minimum.
  EXPECT_GE(preview->mapFromScene(preview->sceneRect().topLeft()).x(), 0);
  EXPECT_EQ(preview->horizontalScrollBar()->value(), preview->horizontalScrollBar()->minimum());
}

// updateRunMode only shows a mode: it ticks the box and sets "ON" without recording a step. A
// click changes the node's welder state and records one "set_welder_runmode" step each time.
TEST(ProgramNodeView, RunModeSwitch) {
  Cell cell;
  cell.host().showPage(static_cast<int>(cell.host().pages().size()) - 1);
  auto* box = cell.view()->findChild<QCheckBox*>("chk_run_mode");
  auto* label = cell.view()->findChild<QLabel*>("lbl_run_mode");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  const auto steps = cell.steps().size();
  cell.view()->updateRunMode(WeldingProgramNodeContribution::RunMode_Common);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(label->text(), "ON");
  EXPECT_EQ(cell.steps().size(), steps);  // shown, not stored

  box->click();
  EXPECT_EQ(label->text(), "OFF");
  EXPECT_EQ(cell.node()->getWelderState(), WeldingProgramNodeContribution::RunMode_Sim);
  box->click();
  EXPECT_EQ(cell.node()->getWelderState(), WeldingProgramNodeContribution::RunMode_Common);
  // The two clicks add exactly two steps, both "set_welder_runmode". The earlier updateRunMode
  // added none.
  EXPECT_EQ(cell.steps(), (std::vector<std::string>(steps + 2, "set_welder_runmode")));
}

}  // namespace
