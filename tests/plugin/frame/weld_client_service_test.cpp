// WeldClient against the real torchd, logged in to the simulated controller:
// the twelve calls and their results, in an order where each builds on the last.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "client/weld_client.h"
#include "common/metatype/meta_instruction_json.h"
#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "common/metatype/welding_curve_json.h"
#include "service_process.h"

namespace {

using nlohmann::json;
using welding_service::testing::ServiceProcess;

// Parses the whole file as one JSON document; callers then index into it with at, which throws on
// a missing index or key rather than yielding null.
json readJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Joins with commas and no trailing separator: {"a","b"} gives "a,b" and an empty list gives "",
// which is what the "no user curves" entry expects.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

std::vector<std::string> curveNames(const std::vector<WeldingCurve>& curves) {
    std::vector<std::string> names;
    for (const auto& curve : curves) names.push_back(curve.welder_name);
    return names;
}

// All calls share one service and one client and run in vector order, so later expectations rely
// on earlier ones: M500 is selected before the conversions, and "mine" is saved before it is
// listed and then deleted twice.
TEST(WeldClientService, TwelveCallsAgainstTorchd) {
    // The built-in curve file is installed before start, and the test waits until the service is
    // serving so that the first call does not race its startup.
    ServiceProcess service("frame_weld_client");
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());

    WeldClient::Options options;
    options.connect_dashboard = false;
    WeldClient client("127.0.0.1", welding_service::testing::kFixedPort, options);

    // The user curve is the first entry of the built-in file, renamed and marked as an external
    // file. After saving, the listing is expected to show "mine" alone, without the installed
    // built-in curves.
    WeldingCurve mine = readJson(TELM_BUILTIN_CURVE_FILE).at(0).get<WeldingCurve>();
    mine.welder_name = "mine";
    mine.file_source_type = EXTERNAL_FILE;
    const json seam = readJson(TELM_EXAMPLES_DIR "/seam_air_line_arc_seek.json");
    ProgramEvent result_event;
    result_event.type = Line;
    result_event.timestamp = 1;
    result_event.uuid = "node-1";
    IoWaypointPort ports;
    ports.start_port = 1;
    ports.execution_successful = 2;

    // Both results and expectations go through std::to_string, so a bool reads "1" or "0" and the
    // double -2.0 becomes the same fixed-point text on both sides.
    const auto text = [](auto value) { return std::to_string(value); };
    struct Call {
        const char* what;
        std::function<std::string()> call;
        std::string expected;
    };
    const std::vector<Call> calls = {
        {"models", [&] { auto m = client.getAllWeldingMachineModel(); return text(m.first) + " " + joined(m.second); },
         "0 M500,M350,AOTAI500,AOTAI350,CLOOSM500"},
        {"no user curves", [&] { return joined(curveNames(client.getAllWeldingCurve())); }, ""},
        {"current, nothing selected", [&] { return text(client.convertCurrentToAnalogVoltage(180.0)); }, text(-2.0)},
        {"select unknown", [&] { return text(client.setWeldingMachineType("no such model")); }, "0"},
        {"select M500", [&] { return text(client.setWeldingMachineType("M500")); }, "1"},
        {"current converts", [&] { return text(client.tryConvertCurrentToAnalogVoltage(180.0).value.value_or(-9) > 0); },
         "1"},
        {"voltage converts", [&] { return text(client.tryConvertVoltageToAnalogVoltage(20.0).value.value_or(-9) > 0); },
         "1"},
        {"save a curve", [&] { return text(client.updateWeldingCurve(mine)); }, "1"},
        {"saved curve listed", [&] { return joined(curveNames(client.getAllWeldingCurve())); }, "mine"},
        {"delete it", [&] { return text(client.deleteWeldingCurve("mine")); }, "1"},
        {"delete it again", [&] { return text(client.deleteWeldingCurve("mine")); }, "0"},
        {"signal mode 2", [&] { return text(client.setSignalType(2)); }, "0"},
        {"io recipe", [&] { return text(client.trySetIoRecipe(ports).ok()); }, "1"},
        {"run result", [&] { return text(client.setInstructionHostRunResult(result_event)); }, "0"},
        {"no slave event", [&] { auto e = client.getSlaveEvent(); return text(int(e.type)) + " " + text(e.timestamp); },
         "0 0"},
        {"seam", [&] {
             // The weld flow, stop parameters and brand all come from keys of the example seam
             // file; a missing key throws inside the call.
             const auto reply = client.getWeldSeamInstruction(seam.at("weld_flow_info").get<WeldFlowInfo>(),
                                                              seam.at("stop_parameters").get<StopParameters>(),
                                                              seam.at("welding_machine_brand").get<std::string>());
             // Only checks that the reply's first member is non-empty, not its contents.
             return text(!reply.first.empty());
         },
         "1"},
    };
    // EXPECT rather than ASSERT lets every call run even after an earlier mismatch, and the label
    // tells which call failed.
    for (const auto& call : calls) EXPECT_EQ(call.call(), call.expected) << call.what;
}

}  // namespace
