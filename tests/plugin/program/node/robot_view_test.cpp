// The program node view with a robot proxy logged in to the simulated controller: the
// "line_number" topic over a run, the run-confirmation popup and its answer, refused remote calls.
#include "sim_robot.h"  // first: the controller's model has members named like Qt's keywords

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "click.h"
#include "event_service.h"
#include "home/exec_form.h"
#include "message_log.h"
#include "node_cell.h"
#include "orvo/api_types.h"
#include "pendant_support.h"
#include "rigport/robot_proxy.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

using node_test::Cell;
using telm::common_interface::RuntimeState;

int lineNumberRecipes(telm::test::SimRobot& robot) {
  int count = 0;
  for (const auto& [channel, recipe] : robot.proxy->getRtdeClient()->getRegisteredOutputRecipe()) {
    for (const auto& segment : recipe.segments) count += segment == "line_number" ? 1 : 0;
  }
  return count;
}

int lineNumberAnnouncements(telm::test::SimRobot& robot) {
  int count = 0;
  for (const auto& recipe : robot.controller.realtime().announcements())
    count += recipe.dump().find("line_number") != std::string::npos ? 1 : 0;
  return count;
}

// The values written to "_weld_user_input_value", in order.
std::vector<int> writtenAnswers(telm::test::SimRobot& robot) {
  std::vector<int> written;
  for (const auto& request : robot.controller.requests()) {
    if (request.method.find("setInt32") == std::string::npos) continue;
    EXPECT_NE(request.params.dump().find("_weld_user_input_value"), std::string::npos) << request.raw;
    written.push_back(request.params.is_array() ? request.params.back().get<int>() : request.params.value("value", -99));
  }
  return written;
}

Cell::Options withRobot(telm::test::SimRobot& robot) {
  Cell::Options options;
  options.robot = robot.proxy;
  return options;
}

TEST(ProgramNodeViewRobot, LineNumberTopicOverARun) {
  telm::test::SimRobot robot;
  Cell cell(withRobot(robot));
  auto* view = cell.view();
  ASSERT_EQ(view->getRobotProxyPtr(), robot.proxy);

  view->handleRuntimeState(RuntimeState::Running);
  view->handleRuntimeState(RuntimeState::Paused);
  view->handleRuntimeState(RuntimeState::Running);  // resumed: asks nothing more
  EXPECT_EQ(lineNumberRecipes(robot), 1);
  ASSERT_TRUE(telm::test::waitUntil([&] { return lineNumberAnnouncements(robot) == 1; }));

  for (int line : {12, 13, -1}) {
    robot.controller.realtime().setLineNumber(line);
    ASSERT_TRUE(telm::test::waitUntil([&] { return view->getPausedLineNo() == (line == -1 ? 13 : line); }));
  }
  view->handleRuntimeState(RuntimeState::Stopped);
  EXPECT_EQ(lineNumberRecipes(robot), 0);
  EXPECT_EQ(view->getPausedLineNo(), 13);  // kept after the stop
}

TEST(ProgramNodeViewRobot, ATakenChannelIsLeftToItsOwner) {
  for (RuntimeState end : {RuntimeState::Stopped, RuntimeState::Aborting}) {
    SCOPED_TRACE(static_cast<int>(end));
    telm::test::SimRobot robot;
    Cell cell(withRobot(robot));
    auto rtde = robot.proxy->getRtdeClient();
    ASSERT_EQ(rtde->setTopic(false, {"line_number"}, 1.0, 4), 4);
    for (RuntimeState state : {RuntimeState::Running, RuntimeState::Paused, RuntimeState::Running})
      cell.view()->handleRuntimeState(state);
    EXPECT_EQ(lineNumberRecipes(robot), 2);
    ASSERT_TRUE(telm::test::waitUntil([&] { return lineNumberAnnouncements(robot) == 2; }));
    cell.view()->handleRuntimeState(end);
    const auto recipes = rtde->getRegisteredOutputRecipe();
    EXPECT_EQ(lineNumberRecipes(robot), 1);  // the owner's
    EXPECT_EQ(recipes.count(4), 1u);
    EXPECT_EQ(lineNumberAnnouncements(robot), 2) << "the resume asked for nothing";
  }
}

TEST(ProgramNodeViewRobot, RunConfirmationAnswerAndRefusedCalls) {
  telm::test::SimRobot robot;
  Cell cell(withRobot(robot));
  auto* view = cell.view();
  for (int answer : {1, 2, 0}) EXPECT_TRUE(view->answerRunConfirmation(answer));
  EXPECT_EQ(writtenAnswers(robot), (std::vector<int>{1, 2, 0}));

  // A refused call and a dropped link leave the page working.
  for (const auto& request : robot.controller.requests()) {
    if (request.method.find("setInt32") != std::string::npos) {
      robot.controller.setError(request.method, -1, "refused");
      break;
    }
  }
  view->answerRunConfirmation(1);
  robot.controller.stop();
  view->answerRunConfirmation(1);
  EXPECT_EQ(view->getTcpOffset().size(), 6u);
  view->handleRuntimeState(RuntimeState::Running);
  view->handleRuntimeState(RuntimeState::Stopped);
  SUCCEED();
}

// The script's run-mode question opens the real confirmation over the host window; the
// operator's answer reaches the controller.
TEST(ProgramNodeViewRobot, RunConfirmationPopupAnsweredByTheOperator) {
  telm::test::SimRobot robot;
  Cell cell(withRobot(robot));
  cell.host().pageArea()->show();
  cell.host().showPage(static_cast<int>(cell.host().pages().size()) - 1);
  auto* view = cell.view();
  ExecForm* form = view->getExecForm();
  ASSERT_NE(form, nullptr);
  struct Row {
    int mode;
    const char* choice;  // radio button ticked first, or none
    const char* button;
    int written;
  };
  const std::vector<Row> rows = {
      {1001, nullptr, "pbn_confirm", 1},         // Original Trajectory
      {1001, "rbn_sim_fast", "pbn_confirm", 2},  // Fast Simulation
      {1001, nullptr, "pbn_cancel", 0},
      {1002, nullptr, "pbn_confirm", 1},  // welding
      {1002, nullptr, "pbn_cancel", 0},
  };
  std::vector<int> expected;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.mode) + " " + row.button);
    view->onPopup(0, 0, "", "", row.mode);
    QApplication::processEvents();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->getMode(), row.mode == 1002 ? ExecForm::eWelderOpen : ExecForm::eWelderClose);
    if (row.choice) seams_test::clickOn(form->findChild<QRadioButton*>(row.choice));
    seams_test::clickOn(form->findChild<QPushButton*>(row.button));
    EXPECT_FALSE(form->isVisible());
    expected.push_back(row.written);
    ASSERT_TRUE(telm::test::waitUntil([&] { return writtenAnswers(robot).size() == expected.size(); }));
  }
  EXPECT_EQ(writtenAnswers(robot), expected);
}

TEST(ProgramNodeViewRobot, AddNodeWhileTheProgramRunsIsRefusedAndReported) {
  telm::test::SimRobot robot;
  node_test::EventService service;
  Cell::Options options = withRobot(robot);
  WeldClient::Options client_options;
  client_options.connect_dashboard = false;
  options.client = std::make_shared<WeldClient>("127.0.0.1", service.port(), client_options);
  Cell cell(options);
  robot.controller.model().with([](telm::sim::ModelState& s) { s.runtime_state = "Running"; });
  ASSERT_TRUE(telm::test::waitUntil(
      [&] { return robot.proxy->getRealTimeState()->getRuntimeState() == RuntimeState::Running; }));
  frame_test::MessageLog log;
  EXPECT_FALSE(cell.view()->tasker().externalAddNode(WeldNodeType::LineNode, QString()));
  EXPECT_TRUE(log.contains(QtDebugMsg, "The program has not been paused"));
  ASSERT_TRUE(telm::test::waitUntil([&] { return service.reports().size() == 1; }));
  EXPECT_EQ(service.reports()[0]["code"], -1);
}

// The feedback display while the controller does not answer its IO reads (stopped, or a link gone
// quiet): the failure is logged once, and after it the reads rest for about a second instead of
// holding the GUI thread on every tick; once the controller answers, the display follows it again
// and the recovery is logged once.
TEST(ProgramNodeViewRobot, FeedbackReadsRestWhileTheControllerDoesNotAnswer) {
  telm::test::SimRobot robot;
  // The pendant's own time-out: how long a silent controller holds each read is what is measured.
  robot.proxy->setRequestTimeout(telm::orvo_sdk::RobotProxy::kRequestTimeoutMs);
  Cell cell(withRobot(robot));
  cell.host().io().setBackend(robot.backend());
  auto machine = cell.model()->getInsNodePtrMachine();
  ASSERT_NE(machine, nullptr);
  machine->set_welder_comm_mode(1);
  machine->set_feedback_current(cell.host().io().getIo("standard_analog_input_0"));
  machine->set_feedback_voltage(cell.host().io().getIo("standard_analog_input_1"));
  cell.host().pageArea()->show();
  cell.host().showPage(static_cast<int>(cell.host().pages().size()) - 1);  // the display's timer runs

  const std::string read = "R1.IoControl.getStandardAnalogInput";
  frame_test::MessageLog log;
  robot.controller.setFault(read, telm::sim::ReplyFault::NoReply);
  robot.controller.clearRequests();
  const std::vector<double> waits = telm::test::eventLoopWaits(3000);
  EXPECT_LT(telm::test::median(waits), 20.0) << "GUI thread kept events waiting";
  EXPECT_LE(robot.controller.requests(read).size(), 5u) << "about one read a second, not one a tick";
  EXPECT_EQ(log.matching(QtWarningMsg, "reading the feedback failed").size(), 1u);

  robot.controller.clearScript(read);
  robot.io([](telm::sim::RobotIo& io) { return io.standard_analog_inputs[0] = 2.0; });
  auto* current = cell.view()->findChild<QLabel*>("lbl_feedback_current");
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(telm::test::waitUntil([&] { return current->text() == "110.00"; }, 3000)) << current->text().toStdString();
  EXPECT_EQ(log.matching(QtInfoMsg, "feedback readable again").size(), 1u);
  EXPECT_EQ(log.matching(QtWarningMsg, "reading the feedback failed").size(), 1u);
}

}  // namespace
