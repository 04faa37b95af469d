// The whole cell in one process: the plug-in in a pendant host with a robot proxy, torchd, and
// the controller's Lua stand-in on the one simulated controller torchd is logged in to. The run
// confirmation answers the script, a stop in seam 2 arms the back-off, and the next script
// restarts seam 2 from where the stand-in stopped.
#include "service_process.h"  // first: the controller's model has members named like Qt's keywords
#include "sim_controller/lua_controller.h"
#include "sim_controller/sim_controller.h"

#include "pendio/host/rigport_io_backend.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <array>
#include <cstdio>
#include <future>
#include <nlohmann/json.hpp>

#include "common/metatype/stop_parameters_json.h"
#include "generation_fixture.h"
#include "home/exec_form.h"
#include "home/home_form.h"
#include "pendant_support.h"
#include "program/welding_program_node_view.h"
#include "script_check.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

using nlohmann::json;
using welding_service::testing::ServiceProcess;

int firstIndex(const json& reply) { return reply.at(0).at(0).at("action_").at("index").get<int>(); }

TEST(CellRun, ConfirmationStopAndBackedOffRestart) {
  ServiceProcess service("program_script_cell");
  service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
  ASSERT_TRUE(service.start());
  ASSERT_TRUE(service.waitUntilServing());
  telm::sim::SimController& controller = *service.controller();
  controller.scriptEndpoint().startTcp(30000 + telm::sim::SimController::kScriptPortOffset);
  controller.model().with([](telm::sim::ModelState& s) { s.robots[0].operational_mode = "Manual"; });
  WeldClient::Options options;
  options.connect_dashboard = false;
  ASSERT_EQ(WeldClient("127.0.0.1", welding_service::testing::kFixedPort, options).setWeldingMachineType("M500"), 1);
  std::string error;
  auto proxy = telm::pendio::host::connectRobot("127.0.0.1:30000", "orvo", "739048", error);
  ASSERT_TRUE(proxy) << error;

  script_test::GenerationCell g(0, proxy);
  g.service().setReply(script_test::forwardToTorchd);
  g.cell().model()->getInsNodePtrMachine()->set_welder_type("M500");
  g.setSeams({script_test::exampleSeam("seam_restart_line.json", "A", false),
              script_test::exampleSeam("seam_restart_line.json", "B", false)});
  auto* view = g.cell().view();

  // The first run: confirmed as Fast Simulation, stopped by the controller during seam 2.
  const std::string script = script_test::joined(g.generate());
  ASSERT_EQ(g.service().requests().size(), 2u);
  telm::sim::LuaController lua(controller);
  telm::sim::LuaRunOptions run_options;
  run_options.instruction_time = std::chrono::milliseconds(300);
  run_options.time_limit = std::chrono::seconds(60);
  auto run = std::async(std::launch::async, [&] { return lua.run(script, run_options); });
  ExecForm* exec = view->getExecForm();
  ASSERT_TRUE(telm::test::waitUntil([&] { return exec->isVisible(); }, 20000)) << "popup 1001 opens the confirmation";
  exec->findChild<QRadioButton*>("rbn_sim_fast")->setChecked(true);
  exec->on_pbn_confirm_clicked();
  // The operator stops the run at the third line of seam 2, as the view follows the lines.
  int seam = 1;
  int last = 0;
  ASSERT_TRUE(telm::test::waitUntil(
      [&] {
        const int line = view->getPausedLineNo();
        if (line < last) ++seam;
        last = line;
        return seam == 2 && line == 3;
      },
      60000));
  lua.requestStop();
  ASSERT_TRUE(telm::test::waitUntil(
      [&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
  const telm::sim::LuaRunResult result = run.get();
  ASSERT_EQ(result.outcome, telm::sim::LuaOutcome::Stopped) << result.error;
  ASSERT_EQ(result.actions.size(), 2u);
  EXPECT_EQ(result.actions[0].run_mode, "raw_point_sim");
  ASSERT_EQ(result.line_number, 3);

  // The stop reports reach the view: the switch is enabled, the stop belongs to seam 2.
  auto* retract = view->getHomeForm()->findChild<QCheckBox*>(QStringLiteral("cbx_enable_retract"));
  ASSERT_TRUE(telm::test::waitUntil([&] { return retract->isEnabled() && g.node()->getProgramPausedSeam(); }, 10000));
  EXPECT_EQ(*g.node()->getProgramPausedSeam(), "B");
  ASSERT_TRUE(telm::test::waitUntil([&] { return view->getPausedLineNo() == result.line_number; }, 10000))
      << view->getPausedLineNo() << " vs " << result.line_number;

  // The restart with 10 mm back-off.
  g.setRetract(true, "10");
  g.generate();
  const auto requests = g.service().requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].at("stop_parameters"), json(StopParameters{}));
  const StopParameters stop = requests[3].at("stop_parameters").get<StopParameters>();
  EXPECT_EQ(stop.line_number, result.line_number);
  EXPECT_DOUBLE_EQ(stop.rebound_distance, 0.01);
  // The pose and joints the stand-in's stop handler reported.
  std::array<double, 12> reported{};
  int reported_seam = 0;
  for (const auto& popup : result.popups) {
    if (popup.mode != 2003) continue;
    double* v = reported.data();
    ASSERT_EQ(std::sscanf(popup.text.c_str(), "{%lf,%lf,%lf,%lf,%lf,%lf}|{%lf,%lf,%lf,%lf,%lf,%lf}|%d", v, v + 1, v + 2,
                          v + 3, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9, v + 10, v + 11, &reported_seam),
              13)
        << popup.text;
  }
  EXPECT_EQ(reported_seam, 2);
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(stop.tcp_pose[i], reported[i]) << i;
    EXPECT_DOUBLE_EQ(stop.q[i], reported[6 + i]) << i;
  }
  const auto reply = script_test::forwardToTorchd(requests[3]);
  ASSERT_TRUE(reply);
  EXPECT_GT(firstIndex(*reply), 1) << "seam 2 starts at the backed-off point";
  EXPECT_LE(firstIndex(*reply), result.line_number);
}

}  // namespace
