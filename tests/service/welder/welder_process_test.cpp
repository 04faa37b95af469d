// The welding service program with the shipped built-in curves in its HOME:
// the curve files are found where the plug-in installs them, and a stored
// curve survives a restart.

#include "curve_fixtures.h"
#include "loopback_client.h"
#include "service_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using nlohmann::json;
using namespace welding_service::testing;

// Posts to the fixed port the service process listens on, fails the test on a non-200 status or an
// error reply, and returns the result or null.
json post(const std::string& method, const json& params) {
    const json request = {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}, {"id", 1}};
    const auto response = postJsonRpc(kFixedPort, request.dump());
    EXPECT_EQ(response.status, 200) << method;
    const json reply = json::parse(response.body);
    EXPECT_FALSE(reply.contains("error")) << reply.dump();
    return reply.value("result", json());
}

TEST(WelderServiceProcess, ReadsShippedCurvesAndKeepsStoredCurvesAcrossRestarts) {
    ServiceProcess service("welder_curves");
    // The shipped built-in file is installed into the HOME before start, so the service finds it
    // where the plug-in puts it.
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);

    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    // The five shipped models are listed in file order, and no user curves exist yet.
    EXPECT_EQ(post("Welder.getAllWeldingMachineModel", json::array()),
              json::parse(R"([0, ["M500", "M350", "AOTAI500", "AOTAI350", "CLOOSM500"]])"));
    // A known model name answers 1.
    EXPECT_EQ(post("Welder.setWeldingMachineType", {{"type", "M350"}}), 1);
    // 30..350 A over 0..10 V.
    EXPECT_NEAR(post("Welder.convertCurrentToAnalogVoltage", {{"actual_current", 190}}).get<double>(), 5.0, 1e-9);
    EXPECT_EQ(post("Welder.updateWeldingCurve", {{"curve", asJson(sampledCurve("Cell A"))}}), true);
    // SIGTERM must end the process, so waitExit has a value, and by then the stored curve is on
    // disk.
    service.sendSignal(SIGTERM);
    ASSERT_TRUE(service.waitExit().has_value());

    const auto user_file = service.home() / "telm_ws/config/Welding/simulation_curve_io.json";
    // The user file under HOME holds only the stored "Cell A", not the built-ins.
    EXPECT_EQ(json::parse(service.readFile(user_file)).size(), 1u);

    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    // After the restart the stored curve is read back and listed ahead of the built-ins.
    EXPECT_EQ(post("Welder.getAllWeldingMachineModel", json::array()).at(1).at(0), "Cell A");
    EXPECT_EQ(post("Welder.setWeldingMachineType", {{"type", "Cell A"}}), 1);
    // 25 V gives 5.0 from the reloaded curve, so its voltage pieces survived the restart.
    EXPECT_NEAR(post("Welder.convertVoltageToAnalogVoltage", {{"actual_voltage", 25}}).get<double>(), 5.0, 1e-9);
    service.sendSignal(SIGTERM);
    EXPECT_TRUE(service.waitExit().has_value());
}

}  // namespace
