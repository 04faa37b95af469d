// "getWeldSeamInstruction" over HTTP to the service's endpoint on a free
// loopback port: the sample seams, a restart and a refusal.

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <future>
#include <thread>

#include "client/server_manager.h"
#include "fake_links.h"
#include "loopback_client.h"
#include "seam_request.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"

using nlohmann::json;
using namespace instructions_test;
using namespace welding_service;

namespace {

// Each test gets its own service, welder manager, fake robot and event loop. The server is served
// on a separate thread, so the test thread can act as a client.
class SeamHttpTest : public ::testing::Test {
protected:
    std::shared_ptr<WelderManager> welder = std::make_shared<WelderManager>(
        SimulationCurveIo(TELM_BUILTIN_CURVE_FILE, "/nonexistent/simulation_curve_io.json"));
    std::shared_ptr<FakeRobot> robot = std::make_shared<FakeRobot>();
    std::shared_ptr<WeldingRpcService> service = std::make_shared<WeldingRpcService>();
    std::shared_ptr<asio::io_context> loop = std::make_shared<asio::io_context>();
    std::unique_ptr<ServerManager> server;
    std::thread thread;

    void SetUp() override {
        service->registerInterface(welder);
        // `setRobotKinematics` is process-wide, so `TearDown` clears it. Otherwise a later test
        // would still see this fixture's fake robot.
        weldingbusiness::setRobotKinematics(robot);
        server = std::make_unique<ServerManager>(loop);
        // Port 0 lets the OS pick a free loopback port, which `post` reads back through
        // `listeningPort()`.
        ASSERT_TRUE(server->init(service, ListenEndpoint{"127.0.0.1", 0}));
        thread = std::thread([this] { loop->run(); });
    }
    void TearDown() override {
        weldingbusiness::setRobotKinematics(nullptr);
        server->shutdown();
        // The join runs on a helper thread so it can be given a deadline. If the loop is still
        // running after 5 seconds, stopping it lets `run()` return and the join finish.
        auto done = std::async(std::launch::async, [this] { thread.join(); });
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) loop->stop();
        done.wait();
    }

    // Sends a JSON-RPC 2.0 call with id 7 and parses the body. Refusals also arrive with HTTP
    // status 200 and an `error` member, as the refusal test reads.
    json post(const std::string& method, const json& params) {
        const json request = {
            {"jsonrpc", "2.0"}, {"method", method}, {"params", params}, {"id", 7}};
        const auto response =
            welding_service::testing::postJsonRpc(server->listeningPort(), request.dump());
        EXPECT_EQ(response.status, 200);
        return json::parse(response.body);
    }
};

}  // namespace

TEST_F(SeamHttpTest, SelectedModelThenSeamGivesTheGoldenInstructions) {
    // The machine type is selected before the seam request, and a result of 1 confirms it.
    EXPECT_EQ(post("Welder.setWeldingMachineType", {{"type", "M500"}})["result"], 1);
    const json reply = post("getWeldSeamInstruction", loadExample("seam_every_kind.json"));
    ASSERT_TRUE(reply.contains("result")) << reply.dump();
    // Only the first element of `result` is rendered with `readable`, then compared with the
    // stored golden text.
    EXPECT_EQ(readable(reply["result"][0]), readFile(TELM_GOLDEN_DIR "/seam_every_kind.txt"));
}

TEST_F(SeamHttpTest, RestartMidArcAndARefusal) {
    post("Welder.setWeldingMachineType", {{"type", "AOTAI350"}});
    const json restart = post("getWeldSeamInstruction", loadExample("seam_restart_arc.json"));
    ASSERT_TRUE(restart.contains("result")) << restart.dump();
    EXPECT_EQ(restart["result"][0][0]["action_"]["index"], 6);
    // `ik_calls` is counted by the fake robot, so this pins how many kinematics calls the restart
    // request made.
    EXPECT_EQ(robot->ik_calls, 2);

    json unknown = loadExample("seam_air_line_arc_seek.json");
    // The same sample seam, refused only because of its brand field.
    unknown["welding_machine_brand"] = "UNKNOWN";
    const json refused = post("getWeldSeamInstruction", unknown);
    // -32602 is the JSON-RPC standard code for invalid params, and the reply still echoes the
    // request id.
    EXPECT_EQ(refused["error"]["code"], -32602);
    EXPECT_EQ(refused["id"], 7);
}
