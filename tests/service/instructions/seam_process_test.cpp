// The main road end to end: the welding service program, logged in to the
// simulated controller, answers the sample seams of examples/ over HTTP,
// restarts included (their joints are solved by the controller), and refuses
// every seam it cannot turn into a correct program.

#include "loopback_client.h"
#include "seam_refusals.h"
#include "seam_request.h"
#include "service_process.h"
#include "sim_controller/sim_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using nlohmann::json;
using namespace instructions_test;
using namespace welding_service::testing;

json post(const std::string& method, const json& params) {
    const json request = {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}, {"id", 1}};
    const auto response = postJsonRpc(kFixedPort, request.dump());
    EXPECT_EQ(response.status, 200) << method;
    return json::parse(response.body);
}

// The service logs in to the controller just after it starts listening: until
// then a call that needs the controller is answered "not logged in".
json postOnceLoggedIn(const std::string& method, const json& params) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    json reply = post(method, params);
    while (reply.dump().find("not logged in to the controller") != std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reply = post(method, params);
    }
    return reply;
}

// Line numbers of the instructions of a reply, in order.
std::vector<int> lines(const json& reply) {
    std::vector<int> out;
    for (const auto& instruction : reply.at("result").at(0)) out.push_back(instruction.at("action_").at("index"));
    return out;
}

TEST(SeamServiceProcess, SampleSeamsRestartsAndRefusalsOverHttpAgainstTheSimulatedController) {
    ServiceProcess service("seam_end_to_end");
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());

    // No curve selected yet: set values cannot be converted, so no program.
    const json unselected = post("getWeldSeamInstruction", loadExample("seam_air_line_arc_seek.json"));
    EXPECT_EQ(unselected["error"]["code"], -32603) << unselected.dump();

    ASSERT_EQ(post("Welder.setWeldingMachineType", {{"type", "M500"}}).value("result", json()), 1);

    const json every_kind = post("getWeldSeamInstruction", loadExample("seam_every_kind.json"));
    ASSERT_TRUE(every_kind.contains("result")) << every_kind.dump();
    EXPECT_EQ(readable(every_kind["result"][0]), readFile(TELM_GOLDEN_DIR "/seam_every_kind.txt"));

    // A restart skips what was welded and begins at the stopped node, whose
    // joints the controller solved for the backed-off pose.
    for (const char* name : {"seam_restart_line.json", "seam_restart_arc.json"}) {
        const json request = loadExample(name);
        const json reply = postOnceLoggedIn("getWeldSeamInstruction", request);
        ASSERT_TRUE(reply.contains("result")) << name << ": " << reply.dump();
        const int stop_line = request.at("stop_parameters").at("line_number");
        const auto seen = lines(reply);
        ASSERT_FALSE(seen.empty()) << name;
        EXPECT_GT(seen.front(), 1) << name;  // the welded start is not run again
        EXPECT_LE(seen.front(), stop_line) << name;
    }

    std::size_t ik_calls = 0;
    for (const auto& request : service.controller()->requests())
        if (request.method.find("inverseKinematics") != std::string::npos) ++ik_calls;
    EXPECT_GE(ik_calls, 2u);

    const json seam = loadExample("seam_air_line_arc_seek.json");
    for (const SeamRefusal& c : seamRefusals()) {
        SCOPED_TRACE(c.what);
        json params = seam;
        c.edit(params);
        const json reply = post("getWeldSeamInstruction", params);
        EXPECT_EQ(reply["error"]["code"], c.code) << reply.dump().substr(0, 300);
        EXPECT_EQ(reply["error"]["message"], c.message);
    }

    service.sendSignal(SIGTERM);
    EXPECT_TRUE(service.waitExit().has_value());
}

}  // namespace

namespace {

// The controller restarts on its ports while the service runs: the next
// restart request succeeds without restarting the service, and while the
// controller is away the reply names the lost link within the request time.
TEST(SeamServiceProcess, ControllerRestartIsRecoveredByTheNextRequest) {
    ServiceProcess service("seam_link_recovery");
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    ASSERT_EQ(post("Welder.setWeldingMachineType", {{"type", "M500"}}).value("result", json()), 1);
    const json request = loadExample("seam_restart_line.json");
    const json first = postOnceLoggedIn("getWeldSeamInstruction", request);
    ASSERT_TRUE(first.contains("result")) << first.dump();

    service.stopController();
    const auto asked = std::chrono::steady_clock::now();
    const json away = post("getWeldSeamInstruction", request);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(8));
    ASSERT_TRUE(away.contains("error")) << away.dump();
    const std::string message = away["error"]["message"];
    EXPECT_NE(message.find("lost the controller link"), std::string::npos) << message;
    EXPECT_EQ(message.find("back-off along the line failed"), std::string::npos) << message;

    ASSERT_TRUE(service.startController());
    // Logins are spaced out by a few seconds; the one that failed while the
    // controller was away was just now.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    const json back = post("getWeldSeamInstruction", request);
    EXPECT_TRUE(back.contains("result")) << back.dump().substr(0, 400);
    const std::string again = "Logged in to the robot controller again";
    EXPECT_NE(service.waitForLog(again, 10000).find(again), std::string::npos);
}

}  // namespace
