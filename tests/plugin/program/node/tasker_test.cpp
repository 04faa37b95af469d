// The view's Tasker: external start, stop and add-node commands against a recording
// dashboard and a scripted welding service.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <nlohmann/json.hpp>

#include <pendio/host/dashboard.h>

#include "common/metatype/weld_flow_json.h"
#include "editor/project_form.h"

#include "event_service.h"
#include "node_cell.h"
#include "pendant_support.h"

namespace {

using node_test::Cell;
using node_test::EventService;
using Commands = std::vector<std::string>;

// Bundles a scripted event service, a recording dashboard and a node cell whose WeldClient points
// at both. Members are built in declaration order, so the service and dashboard already exist and
// have their ports when the constructor creates the client and the cell.
struct TaskerCell {
  EventService service;
  telm::pendio::host::Dashboard dashboard;
  std::unique_ptr<Cell> cell;

  TaskerCell() {
    // Every dashboard command is answered with "done " plus the command, so each command succeeds
    // and only the recorded list tells the tests apart.
    dashboard.onCommand = [](const std::string& command) { return "done " + command; };
    // Port 0 lets the dashboard pick a free port, which is then read back through dashboard.port()
    // for the client options.
    EXPECT_TRUE(dashboard.listen(0));
    WeldClient::Options options;
    options.dashboard_port = dashboard.port();
    Cell::Options cell_options;
    cell_options.client = std::make_shared<WeldClient>("127.0.0.1", service.port(), options);
    cell = std::make_unique<Cell>(cell_options);
    // Shows the last host page, where the tests expect to find the welding program node.
    cell->host().showPage(static_cast<int>(cell->host().pages().size()) - 1);
  }
  WeldingProgramNodeView::Tasker& tasker() { return cell->view()->tasker(); }
};

// Without an open seam page, both start and stop go out, in that order: "play" then "stop".
TEST(ProgramNodeTasker, StartAndStopReachTheDashboard) {
  TaskerCell t;
  EXPECT_TRUE(t.tasker().externalStartProgram());
  EXPECT_TRUE(t.tasker().externalStopProgram());
  ASSERT_TRUE(telm::test::waitUntil([&] { return t.dashboard.commands().size() >= 2; }));
  EXPECT_EQ(t.dashboard.commands(), (Commands{"play", "stop"}));
}

TEST(ProgramNodeTasker, StartOnAnUnconfirmedSeamSendsNoPlay) {
  TaskerCell t;
  t.cell->view()->showPage(WeldingProgramNodeView::eProject);
  EXPECT_TRUE(t.tasker().externalStartProgram());
  EXPECT_TRUE(t.tasker().externalStopProgram());
  ASSERT_TRUE(telm::test::waitUntil([&] { return !t.dashboard.commands().empty(); }));
  // This wait never succeeds, so it always lasts 600 ms. That is long enough for any delayed
  // "play" to arrive before the command list is compared.
  telm::test::waitUntil([] { return false; }, 600);  // past the 300 ms before a "play"
  EXPECT_EQ(t.dashboard.commands(), Commands{"stop"});
}

// "play" runs the stored program: only a start whose open seam the node stored sends it. A new
// seam under the name of a stored seam is refused by the view (which keeps the other seam).
TEST(ProgramNodeTasker, StartPlaysOnlyWhenTheOpenSeamWasStored) {
  struct Case {
    const char* name;
    bool stored;
  };
  // "fresh" names a seam that is not stored and is accepted, so it ends up stored. "A" clashes
  // with the stored seam, so the view refuses it.
  for (const Case& c : {Case{"fresh", true}, Case{"A", false}}) {
    SCOPED_TRACE(c.name);
    TaskerCell t;
    const WeldFlowInfo stored_a = node_test::goodSeam("A");
    t.cell->node()->addNewProject(stored_a);
    WeldingProgramNodeView* view = t.cell->view();
    view->onNewProject("seam 2");
    ProjectForm* form = view->getProjectForm();
    ASSERT_TRUE(form->addWeldNode(WeldNodeType::AirMoveNode, false));
    ASSERT_TRUE(form->addWeldNode(WeldNodeType::LineNode, false));
    form->findChild<QLineEdit*>("le_project_name")->setText(c.name);

    EXPECT_TRUE(t.tasker().externalStartProgram());
    EXPECT_TRUE(t.tasker().externalStopProgram());
    // The stop is sent at once, and a "play" only follows once the seam is stored, so "stop" comes
    // first.
    const Commands expected = c.stored ? Commands{"stop", "play"} : Commands{"stop"};
    ASSERT_TRUE(telm::test::waitUntil([&] { return t.dashboard.commands().size() >= expected.size(); }, 15000));
    telm::test::waitUntil([] { return false; }, 600);  // past the 300 ms before a "play"
    EXPECT_EQ(t.dashboard.commands(), expected);
    const auto seams = t.cell->node()->getWeldInfos();
    // The accepted seam adds a second entry. The refused one leaves only "A", compared below as
    // JSON to prove it was not overwritten.
    EXPECT_EQ(seams.size(), c.stored ? 2u : 1u);
    EXPECT_EQ(nlohmann::json(seams.at("A")), nlohmann::json(stored_a));
    EXPECT_EQ(view->currentPage(), c.stored ? WeldingProgramNodeView::eHome : WeldingProgramNodeView::eProject);
  }
}

// Both refused calls must each produce a report with code -1 on the service.
TEST(ProgramNodeTasker, RefusedAddNodeReportsFailure) {
  TaskerCell t;
  EXPECT_FALSE(t.tasker().externalAddNode(WeldNodeType::StartNode, QString()));
  // A StartNode is refused here as well.
  EXPECT_FALSE(t.tasker().externalAddNode(WeldNodeType::LineNode, QString()));  // no robot
  ASSERT_TRUE(telm::test::waitUntil([&] { return t.service.reports().size() == 2; }));
  for (const auto& report : t.service.reports()) EXPECT_EQ(report["code"], -1);
}

}  // namespace
