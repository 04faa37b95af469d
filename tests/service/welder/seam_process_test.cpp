// The main road end to end: the welding service program, logged in to the
// simulated controller, answers the sample seams of examples/ over HTTP,
// restarts included (their joints are solved by the controller).

#include "loopback_client.h"
#include "service_process.h"
#include "sim_controller/sim_controller.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using nlohmann::json;
using namespace welding_service::testing;

json post(const std::string& method, const json& params) {
    const json request = {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}, {"id", 1}};
    const auto response = postJsonRpc(kFixedPort, request.dump());
    EXPECT_EQ(response.status, 200) << method;
    return json::parse(response.body);
}

json example(const std::string& name) {
    std::ifstream in(std::string(TELM_EXAMPLES_DIR) + "/" + name);
    return json::parse(in);
}

// Line numbers of the instructions of a reply, in order.
std::vector<int> lines(const json& reply) {
    std::vector<int> out;
    for (const auto& instruction : reply.at("result").at(0)) out.push_back(instruction.at("action_").at("index"));
    return out;
}

TEST(SeamServiceProcess, SampleSeamsAndRestartsOverHttpAgainstTheSimulatedController) {
    ServiceProcess service("seam_end_to_end");
    const auto extensions = service.home() / "telm_ws/extensions/Welding";
    std::filesystem::create_directories(extensions);
    std::filesystem::copy_file(TELM_BUILTIN_CURVE_FILE, extensions / "simulation_curve_io.json");
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    ASSERT_EQ(post("Welder.setWeldingMachineType", {{"type", "M500"}}).value("result", json()), 1);

    const json plain = post("getWeldSeamInstruction", example("seam_air_line_arc_seek.json"));
    ASSERT_TRUE(plain.contains("result")) << plain.dump();
    EXPECT_EQ(lines(plain).front(), 1);

    // A restart skips what was welded and begins at the stopped node, whose
    // joints the controller solved for the backed-off pose.
    for (const char* name : {"seam_restart_line.json", "seam_restart_arc.json"}) {
        const json request = example(name);
        const json reply = post("getWeldSeamInstruction", request);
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

    // A model the service does not know is refused, not run as another.
    json unknown = example("seam_air_line_arc_seek.json");
    unknown["welding_machine_brand"] = "XYZ";
    EXPECT_TRUE(post("getWeldSeamInstruction", unknown).contains("error"));

    service.sendSignal(SIGTERM);
    EXPECT_TRUE(service.waitExit().has_value());
}

}  // namespace
