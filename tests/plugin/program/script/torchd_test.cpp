// Script generation against the real torchd, logged in to the simulated controller: the stop
// parameters each seam request carries, the backed-off restart, and the waits while the
// controller's kinematics are slow. Requests pass through a recording relay on the way.
// The controller's headers come before Qt's, whose "signals" keyword they would trip over.
#include "service_process.h"
#include "sim_controller/sim_controller.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "generation_fixture.h"
#include "program/welding_program_node_view.h"
#include "script_check.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

using nlohmann::json;
using script_test::GenerationCell;
using welding_service::testing::kFixedPort;
using welding_service::testing::ServiceProcess;

// This one example file supplies both seams A and B and the stop parameters of an interrupted run.
constexpr char kExample[] = "seam_restart_line.json";

// Reads a JSON example from the build's examples folder; a missing or malformed file makes
// json::parse throw.
json loadExample(const std::string& name) {
  std::ifstream in(std::string(TELM_EXAMPLES_DIR) + "/" + name);
  return json::parse(in);
}

class TorchdScript : public ::testing::Test {
 protected:
  // The service's machine type is set to M500 through a client that skips the dashboard. The relay
  // then forwards seam requests to torchd, and the model gets the same welder type before seams A
  // and B are loaded.
  void SetUp() override {
    service_.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    ASSERT_TRUE(service_.start());
    ASSERT_TRUE(service_.waitUntilServing());
    WeldClient::Options options;
    options.connect_dashboard = false;
    ASSERT_EQ(WeldClient("127.0.0.1", kFixedPort, options).setWeldingMachineType("M500"), 1);
    g_.service().setReply(script_test::forwardToTorchd);
    g_.cell().model()->getInsNodePtrMachine()->set_welder_type("M500");
    g_.setSeams({script_test::exampleSeam(kExample, "A"), script_test::exampleSeam(kExample, "B")});
  }

  ServiceProcess service_{"program_script_torchd"};
  GenerationCell g_;
  json example_ = loadExample(kExample);
};

TEST_F(TorchdScript, StopParametersFollowTheBackOffSwitch) {
  const StopParameters none;
  const auto first = g_.generate();
  // The number of lone "do" lines is taken as the number of seam blocks generated.
  ASSERT_EQ(std::count(first.begin(), first.end(), "do"), 2) << script_test::joined(first);
  for (const auto& request : g_.service().requests()) EXPECT_EQ(request.at("stop_parameters"), json(none));

  // The run stopped in seam B at the example's line, pose and joints.
  const StopParameters stop = example_.at("stop_parameters").get<StopParameters>();
  auto* view = g_.cell().view();
  view->recordLineNumber(stop.line_number);
  // The report lists the stop pose and joints as two brace lists, then 2; the view gets it under
  // popup code 2003 as the stop of the run.
  QString report = QString::asprintf("{%f,%f,%f,%f,%f,%f}|{%f,%f,%f,%f,%f,%f}|2", stop.tcp_pose[0], stop.tcp_pose[1],
                                     stop.tcp_pose[2], stop.tcp_pose[3], stop.tcp_pose[4], stop.tcp_pose[5], stop.q[0],
                                     stop.q[1], stop.q[2], stop.q[3], stop.q[4], stop.q[5]);
  view->onPopup(0, 0, "INFO", report, 2003);

  // A back-off distance of "0" still sends empty stop parameters for requests 2 and 3, even with
  // back-off switched on.
  g_.setRetract(true, "0");
  g_.generate();
  for (std::size_t i = 2; i < 4; ++i) EXPECT_EQ(g_.service().requests().at(i).at("stop_parameters"), json(none));

  // With back-off 10 the third generation uses the recorded stop; its seam A and seam B requests
  // are indexes 4 and 5.
  g_.setRetract(true, "10");
  const auto restart = g_.generate();
  const auto requests = g_.service().requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[4].at("stop_parameters"), json(none)) << "seam A ran to its end";
  const StopParameters sent = requests[5].at("stop_parameters").get<StopParameters>();
  EXPECT_EQ(sent.line_number, stop.line_number);
  // The back-off entered as 10 arrives as 0.01, one thousandth of the entered value.
  EXPECT_DOUBLE_EQ(sent.rebound_distance, 0.01);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(sent.tcp_pose[i], stop.tcp_pose[i], 1e-6);
    EXPECT_NEAR(sent.q[i], stop.q[i], 1e-6);
  }
  // Seam B's script starts past the welded start; seam A's does not.
  const auto a = script_test::forwardToTorchd(requests[4]).value();
  const auto b = script_test::forwardToTorchd(requests[5]).value();
  EXPECT_EQ(a.at(0).at(0).at("action_").at("index"), 1);
  EXPECT_GT(b.at(0).at(0).at("action_").at("index").get<int>(), 1);
  EXPECT_LE(b.at(0).at(0).at("action_").at("index").get<int>(), stop.line_number);
  EXPECT_EQ(script_test::luaLoadError(script_test::joined(restart)), "");
}

TEST_F(TorchdScript, SlowKinematicsKeepTheNodeUndefinedAndNestedRequestsEmpty) {
  // Both kinematics calls are held for 600 ms, so generation is still waiting when the timer below
  // fires at 150 ms.
  for (const char* method : {"R1.RobotAlgorithm.inverseKinematics", "R1.RobotAlgorithm.inverseKinematics1"})
    service_.controller()->setDelay(method, std::chrono::milliseconds(600));
  const StopParameters stop = example_.at("stop_parameters").get<StopParameters>();
  g_.cell().view()->recordLineNumber(stop.line_number);
  // A pause in seam A at the example's stop pose, with back-off 10, gives this generation a
  // restart to compute.
  g_.node()->setProgramPausedPt([&] {
    RoadPointSimple point;
    std::copy(stop.tcp_pose.begin(), stop.tcp_pose.end(), point.tcp_pose.begin());
    std::copy(stop.q.begin(), stop.q.end(), point.q.begin());
    return point;
  }());
  g_.node()->setProgramPausedSeam(QStringLiteral("A"));
  g_.setRetract(true, "10");

  bool defined = true;
  std::vector<std::string> nested;
  // The timer runs during the outer generation's wait. Then the node must report itself undefined,
  // and a nested generateScript must write only the failure script without sending a request.
  QTimer::singleShot(150, [&] {
    defined = g_.node()->isDefined();
    auto writer = std::make_shared<script_test::Lines>();
    g_.node()->generateScript(writer);
    nested = writer->lines;
  });
  const auto lines = g_.generate();
  EXPECT_FALSE(defined);
  ASSERT_FALSE(nested.empty());
  EXPECT_EQ(nested.front(), "local program_success = false");
  EXPECT_NE(script_test::joined(nested).find("No Valid Weld Seam Instruction Data."), std::string::npos);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "do"), 2) << "the outer generation is complete";
  EXPECT_EQ(g_.service().requests().size(), 2u) << "the nested generation sent nothing";
}

}  // namespace
