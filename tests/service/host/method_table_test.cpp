// The service's remote methods: exact names and parameter lists, and that a
// group registers only its own names.

#include <gtest/gtest.h>

#include <map>

#include "welding_service/method_groups.h"
#include "welding_service/welding_rpc_service.h"

namespace {

using Params = std::vector<std::string>;

// Each method name maps to its parameter names in order. The order matters, because positional
// arguments are bound by index; for example, too few positional arguments to test.add reports the
// missing count.
const std::map<std::string, Params> kMethods = {
    {"getWeldSeamInstruction", {"weld_flow_info", "stop_parameters", "welding_machine_brand"}},
    {"calibrateHandEye", {"handeye_type", "sensor_type", "fp_in_base", "robot_pose_list", "sensor_point_list"}},
    {"Welder.setWeldingMachineType", {"type"}},
    {"Welder.convertCurrentToAnalogVoltage", {"actual_current"}},
    {"Welder.convertVoltageToAnalogVoltage", {"actual_voltage"}},
    {"Welder.getWeldingParameterControlMethod", {}},
    {"Welder.getAllWeldingMachineModel", {}},
    {"Welder.updateWeldingCurve", {"curve"}},
    {"Welder.deleteWeldingCurve", {"name"}},
    {"Welder.getAllWeldingCurve", {}},
    {"Welder.renameWeldingCurve", {"old_name", "name"}},
    {"ProgramSignal.setSignalType", {"type"}},
    {"ProgramSignal.getSlaveEvent", {}},
    {"ProgramSignal.setIoRecipe", {"ports"}},
    {"ProgramSignal.InstructionHostRunResult", {"event"}},
};

// registerInterface is given nullptr; the test only inspects the dispatcher's table and never
// calls a method. Equal sizes plus every listed name being found makes the two name sets match
// exactly.
TEST(MethodTable, FifteenMethodsWithTheirParameterNames) {
    welding_service::WeldingRpcService service;
    service.registerInterface(nullptr);
    const auto names = service.dispatcher().names();
    ASSERT_EQ(names.size(), kMethods.size());
    for (const auto& name : names) {
        const auto expected = kMethods.find(name);
        ASSERT_NE(expected, kMethods.end()) << name;
        EXPECT_EQ(service.dispatcher().paramNames(name), expected->second) << name;
    }
}

// addMethod returns false both for a name already present and for "rpc.discover". A refused add
// leaves the table unchanged: "a" keeps its first parameter list, {"x"}.
TEST(MethodTable, ReservedAndDuplicateNamesAreRefused) {
    welding_service::JsonRpcDispatcher table;
    EXPECT_TRUE(table.addMethod("a", {"x"}, [](int x) { return x; }));
    EXPECT_FALSE(table.addMethod("a", {}, [] { return 1; }));
    EXPECT_FALSE(table.addMethod("rpc.discover", {}, [] { return 1; }));
    EXPECT_EQ(table.names(), std::vector<std::string>{"a"});
    EXPECT_EQ(table.paramNames("a"), Params{"x"});
}

TEST(MethodTable, RecordParametersMustBeObjects) {
    // Each record-typed parameter is checked before the method runs.
    welding_service::WeldingRpcService service;
    // With nullptr as the interface, each case can only end in a decoding error. A call that got
    // past decoding would reach no backing object.
    service.registerInterface(nullptr);
    struct Case {
        const char* method;
        const char* params;
        const char* message;
    };
    // 4294967296 is 2^32, one past the largest 32-bit unsigned value, so "type" is refused as out
    // of range.
    const Case cases[] = {
        {"getWeldSeamInstruction", R"([[], {}, "M500"])",
         R"(invalid parameter: must be object, but is array for parameter "weld_flow_info")"},
        {"getWeldSeamInstruction", R"([{}, {}, 3])",
         R"(invalid parameter: must be string, but is unsigned integer for parameter "welding_machine_brand")"},
        {"ProgramSignal.setIoRecipe", R"({"ports": 1})",
         R"(invalid parameter: must be object, but is unsigned integer for parameter "ports")"},
        {"ProgramSignal.InstructionHostRunResult", R"({"event": "x"})",
         R"(invalid parameter: must be object, but is string for parameter "event")"},
        {"calibrateHandEye", R"([1, 2, {}, [], []])",
         R"(invalid parameter: must be array, but is object for parameter "fp_in_base")"},
        {"ProgramSignal.setSignalType", R"({"type": 4294967296})",
         R"(invalid parameter: exceeds value range of integer for parameter "type")"},
    };
    // Each case is sent as a call with id 1; the callback stores the reply text, which is then
    // parsed and checked for code and message.
    for (const auto& c : cases) {
        const std::string request = std::string(R"({"jsonrpc":"2.0","id":1,"method":")") + c.method +
                                    R"(","params":)" + c.params + "}";
        std::string reply;
        service.HandleRequest2(request, [&](const std::string& r) { reply = r; });
        const auto parsed = nlohmann::json::parse(reply);
        EXPECT_EQ(parsed["error"]["code"], -32602) << c.method << " " << c.params;
        EXPECT_EQ(parsed["error"]["message"], c.message) << c.method << " " << c.params;
    }
}

}  // namespace
