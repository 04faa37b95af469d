// A few "Welder." calls over HTTP to the service's endpoint on a free
// loopback port, with a real welder manager on scratch curve files.

#include "client/server_manager.h"
#include "config/atomic_file.h"
#include "curve_fixtures.h"
#include "loopback_client.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using nlohmann::json;
using namespace welding_service;
using welding_service::testing::postJsonRpc;

// Each test gets its own scratch directory, manager, service and server, and the server's event
// loop runs on a separate thread from SetUp until TearDown joins it.
class WelderHttpTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string built_in = dir.file("extensions/Welding/simulation_curve_io.json");
    std::string user = dir.file("config/Welding/simulation_curve_io.json");
    std::shared_ptr<WelderManager> manager;
    std::shared_ptr<WeldingRpcService> service = std::make_shared<WeldingRpcService>();
    std::shared_ptr<asio::io_context> loop = std::make_shared<asio::io_context>();
    std::unique_ptr<ServerManager> server;
    std::uint16_t port = 0;
    std::thread thread;

    void SetUp() override {
        // Only the built-in file is written, so the user file stays absent until a test stores a
        // curve.
        writeCurveFile(built_in, sampledCurves({"M500", "AOTAI350"}));
        manager = std::make_shared<WelderManager>(SimulationCurveIo(built_in, user));
        service->registerInterface(manager);
        server = std::make_unique<ServerManager>(loop);
        // Port 0 lets the system pick a free loopback port, which listeningPort then reports for
        // post to use.
        ASSERT_TRUE(server->init(service, ListenEndpoint{"127.0.0.1", 0}));
        port = server->listeningPort();
        // The loop thread starts only after init has succeeded, so it always has a listening
        // server to run.
        thread = std::thread([this] { loop->run(); });
    }
    void TearDown() override {
        // The fault hook is process-wide, so it is cleared here to keep a refusing hook set by one
        // test from breaking later tests.
        atomic_file::setFaultHookForTesting({});
        server->shutdown();
        // Joining from a helper thread bounds the wait: if run has not returned within 5 seconds,
        // stop forces it to return, and the final wait then completes the join.
        auto done = std::async(std::launch::async, [this] { thread.join(); });
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) loop->stop();
        done.wait();
    }

    // Expects HTTP 200 for every call and returns the reply's "result" member, or a null JSON
    // value when the reply has none, as with an error reply.
    json post(const std::string& method, const json& params) {
        const json request = {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}, {"id", 1}};
        const auto response = postJsonRpc(port, request.dump());
        EXPECT_EQ(response.status, 200);
        return json::parse(response.body).value("result", json());
    }
};

TEST_F(WelderHttpTest, ListsTheBuiltInModels) {
    const auto response =
        postJsonRpc(port, R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingMachineModel","id":"m"})");
    EXPECT_EQ(response.status, 200);
    // The string id "m" is echoed back unchanged, the keys come in alphabetical order, and the
    // result pairs 0 with the built-in names in file order.
    EXPECT_EQ(response.body, R"({"id":"m","jsonrpc":"2.0","result":[0,["M500","AOTAI350"]]})");
}

TEST_F(WelderHttpTest, StoresSelectsAndConverts) {
    EXPECT_EQ(post("Welder.updateWeldingCurve", {{"curve", asJson(sampledCurve("M500", 400.0, 40.0))}}), true);
    EXPECT_EQ(post("Welder.setWeldingMachineType", {{"type", "M500"}}), 1);
    // 100 A is a quarter of the stored curve's 400 A span, and the test expects 2.5 for it.
    EXPECT_NEAR(post("Welder.convertCurrentToAnalogVoltage", {{"actual_current", 100}}).get<double>(), 2.5, 1e-12);
    EXPECT_EQ(post("Welder.getAllWeldingCurve", json::array()).size(), 1u);
    // A curve that arrived through updateWeldingCurve is selected as EXTERNAL_FILE, not as a
    // built-in.
    EXPECT_EQ(manager->selectedCurve().file_source_type, EXTERNAL_FILE);
}

TEST_F(WelderHttpTest, InterruptedStoreAnswersFalse) {
    ASSERT_EQ(post("Welder.updateWeldingCurve", {{"curve", asJson(sampledCurve("Cell A"))}}), true);
    const std::string before = readText(user);
    // From here every atomic write is refused, so the rename must answer false and leave the user
    // file byte for byte as it was.
    atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
    EXPECT_EQ(post("Welder.renameWeldingCurve", {{"old_name", "Cell A"}, {"name", "Cell B"}}), false);
    EXPECT_EQ(readText(user), before);
}

}  // namespace
