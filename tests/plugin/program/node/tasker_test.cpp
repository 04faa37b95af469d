// The view's Tasker: external start, stop and add-node commands against a recording
// dashboard and a scripted welding service.
#include <gtest/gtest.h>

#include <pendio/host/dashboard.h>

#include "event_service.h"
#include "node_cell.h"
#include "pendant_support.h"

namespace {

using node_test::Cell;
using node_test::EventService;
using Commands = std::vector<std::string>;

struct TaskerCell {
  EventService service;
  telm::pendio::host::Dashboard dashboard;
  std::unique_ptr<Cell> cell;

  TaskerCell() {
    dashboard.onCommand = [](const std::string& command) { return "done " + command; };
    EXPECT_TRUE(dashboard.listen(0));
    WeldClient::Options options;
    options.dashboard_port = dashboard.port();
    Cell::Options cell_options;
    cell_options.client = std::make_shared<WeldClient>("127.0.0.1", service.port(), options);
    cell = std::make_unique<Cell>(cell_options);
    cell->host().showPage(static_cast<int>(cell->host().pages().size()) - 1);
  }
  WeldingProgramNodeView::Tasker& tasker() { return cell->view()->tasker(); }
};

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
  telm::test::waitUntil([] { return false; }, 600);  // past the 300 ms before a "play"
  EXPECT_EQ(t.dashboard.commands(), Commands{"stop"});
}

TEST(ProgramNodeTasker, RefusedAddNodeReportsFailure) {
  TaskerCell t;
  EXPECT_FALSE(t.tasker().externalAddNode(WeldNodeType::StartNode, QString()));
  EXPECT_FALSE(t.tasker().externalAddNode(WeldNodeType::LineNode, QString()));  // no robot
  ASSERT_TRUE(telm::test::waitUntil([&] { return t.service.reports().size() == 2; }));
  for (const auto& report : t.service.reports()) EXPECT_EQ(report["code"], -1);
}

}  // namespace
