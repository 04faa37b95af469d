// Decoding of the record parameters of the remote methods: the service's own
// readers (stop parameters, model name) and the data model's (IO recipe,
// event, curve) as the dispatcher applies them.

#include <gtest/gtest.h>

#include "welding_service/service_param_codecs.h"
#include "welding_service/unavailable_method.h"
#include "welding_service/welding_rpc_service.h"

namespace {

using nlohmann::json;
using namespace welding_service;

// Registers four methods that return their decoded record as JSON, so each test sees exactly what
// the parameter reader produced.
class ParamCodecs : public ::testing::Test {
protected:
    ParamCodecs() {
        auto& table = service_.dispatcher();
        // Returns the fields in a fixed order, line_number, rebound_distance, tcp_pose, q, which
        // is the order the expected arrays use.
        table.addMethod("stop", {"stop_parameters"}, [](const StopParameters& s) {
            return json{s.line_number, s.rebound_distance, s.tcp_pose, s.q};
        });
        table.addMethod("model", {"welding_machine_brand"},
                        [](WeldingMachineModelType m) { return static_cast<int>(m); });
        table.addMethod("ports", {"ports"}, [](const IoWaypointPort& p) {
            return json{p.air_move_port, p.line_port,  p.arc_port,
                        p.start_port,   p.reset_port, p.stop_program_port,
                        p.execution_successful, p.execution_failed};
        });
        table.addMethod("event", {"event"}, [](const ProgramEvent& e) { return json(e); });
    }

    // The result, or the error object.
    json call(const std::string& method, const std::string& params) {
        // The reply is captured through the callback and parsed. The return value is the result
        // when there is one, otherwise the whole error object.
        std::string reply;
        service_.HandleRequest2(R"({"jsonrpc":"2.0","id":1,"method":")" + method + R"(","params":)" + params + "}",
                                [&](const std::string& r) { reply = r; });
        const json parsed = json::parse(reply);
        return parsed.contains("result") ? parsed["result"] : parsed["error"];
    }

    WeldingRpcService service_;
};

// An empty record gives line_number -1, rebound_distance 0, and six zeros each for tcp_pose and q.
// Unknown keys such as "extra" are ignored. Both the named form and the positional form decode.
TEST_F(ParamCodecs, StopParametersDecodeWithDefaults) {
    const json zeros = json::array({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    struct Case {
        const char* params;
        json expected;
    };
    const Case cases[] = {
        {R"({"stop_parameters":{}})", json{-1, 0.0, zeros, zeros}},
        {R"({"stop_parameters":{"line_number":12,"rebound_distance":0.005,"tcp_pose":[1,2,3,0.1,0.2,0.3],"q":[0,1,2,3,4,5]}})",
         json{12, 0.005, {1.0, 2.0, 3.0, 0.1, 0.2, 0.3}, {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}}},
        {R"([{"rebound_distance":2,"extra":true}])", json{-1, 2.0, zeros, zeros}},
        // Absent pose or joints of a restart read as zeros, as they always have.
        {R"([{"line_number":3,"tcp_pose":[1,2,3,4,5,6]}])", json{3, 0.0, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, zeros}},
    };
    for (const auto& c : cases) EXPECT_EQ(call("stop", c.params), c.expected) << c.params;
}

// A pose or joint list of the wrong length is refused, not padded: 5 pose values or 7 joint values
// are errors. So is a non-number anywhere inside.
TEST_F(ParamCodecs, DamagedRestartPointsAreRefused) {
    // A restart must never start from a made-up pose.
    struct Case {
        const char* params;
        const char* problem;  // a fragment of the reader's report
    };
    const Case cases[] = {
        {R"([{"line_number":3,"tcp_pose":[1,2,3,4,5],"q":[0,0,0,0,0,0]}])", "\"tcp_pose\" has 5 values"},
        {R"([{"line_number":3,"tcp_pose":[1,2,3,4,5,6],"q":[0,0,0,0,0,0,0]}])", "\"q\" has 7 values"},
        {R"([{"line_number":3,"tcp_pose":[1,2,3,4,5,"x"],"q":[0,0,0,0,0,0]}])", "type must be number, but is string"},
        {R"([{"line_number":"3"}])", "type must be number, but is string"},
        {R"({"stop_parameters":{"rebound_distance":"far"}})", "type must be number, but is string"},
    };
    // Reader failures come back as -32602 with "invalid parameter: stop_parameters: " followed by
    // the reader's own text.
    for (const auto& c : cases) {
        const json error = call("stop", c.params);
        EXPECT_EQ(error["code"], -32602) << c.params;
        const std::string message = error.value("message", "");
        EXPECT_EQ(message.rfind("invalid parameter: stop_parameters: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    // An array fails the dispatcher's object check first, so the message is the generic one and
    // has no "stop_parameters:" part.
    EXPECT_EQ(call("stop", "[[]]"),
              json({{"code", -32602}, {"message", R"(invalid parameter: must be object, but is array for parameter "stop_parameters")"}}));
}

// The six known names map to ordinals 0 to 5. Any other string, including "m350" in lower case,
// maps to 0, the same as "M500". A number is refused.
TEST_F(ParamCodecs, ModelNameWithUnknownNamesAsM500) {
    struct Case {
        const char* params;
        json expected;
    };
    const Case cases[] = {
        {R"(["M500"])", 0},     {R"(["M350"])", 1},      {R"(["AOTAI500"])", 2},
        {R"(["AOTAI350"])", 3}, {R"(["CLOOSM500"])", 4}, {R"(["UNKNOWN"])", 5},
        {R"(["XYZ"])", 0},      {R"(["m350"])", 0},
        {R"([3])", json{{"code", -32602}, {"message", R"(invalid parameter: must be string, but is unsigned integer for parameter "welding_machine_brand")"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(call("model", c.params), c.expected) << c.params;
}

// Each of the eight ports defaults to -1. Ports that are given are taken as they are, so a recipe
// with only line_port 9 leaves the other seven at -1.
TEST_F(ParamCodecs, IoRecipeLeavesUnnamedPortsUnused) {
    // An incomplete recipe must not arm inputs or outputs by default.
    EXPECT_EQ(call("ports", R"({"ports":{}})"), json({-1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(call("ports", R"([{"air_move_port":0,"line_port":1,"arc_port":2,"start_port":3,"reset_port":4,"stop_program_port":5,"execution_successful":6,"execution_failed":7}])"),
              json({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(call("ports", R"([{"line_port":9}])"), json({-1, 9, -1, -1, -1, -1, -1, -1}));
}

// A missing code becomes 1 and a missing uuid becomes ""; type and timestamp are kept as given.
TEST_F(ParamCodecs, EventWithDefaults) {
    EXPECT_EQ(call("event", R"({"event":{"type":"Line","timestamp":1700000000000}})"),
              json({{"code", 1}, {"timestamp", 1700000000000}, {"type", "Line"}, {"uuid", ""}}));
}

// Registers "later" with three record parameters and no operation behind it.
TEST(UnavailableMethods, DecodeTheirParametersFirst) {
    // A damaged parameter is refused before the missing operation is reached.
    WeldingRpcService service;
    addUnavailableMethod<WeldFlowInfo, StopParameters, WeldingMachineModelType>(
        service.dispatcher(), "later", {"flow", "stop", "model"});
    struct Case {
        const char* params;
        const char* reply_start;
    };
    // First case: the one-value tcp_pose makes the stop reader refuse the call with -32602. Second
    // case: every parameter decodes, "XYZ" included since it maps to M500's ordinal, so the call
    // reaches the missing operation and gets -32603.
    const Case cases[] = {
        {R"([{"name":"s","nodes":[]},{"line_number":0,"tcp_pose":[1]},"XYZ"])",
         R"({"error":{"code":-32602,"message":"invalid parameter: stop_parameters: )"},
        {R"([{"name":"s","nodes":[]},{},"XYZ"])",
         R"({"error":{"code":-32603,"message":"internal server error: later is not available"},"id":2,"jsonrpc":"2.0"})"},
    };
    for (const auto& c : cases) {
        std::string reply;
        service.HandleRequest2(std::string(R"({"jsonrpc":"2.0","id":2,"method":"later","params":)") + c.params + "}",
                               [&](const std::string& r) { reply = r; });
        // Only the start of the reply is compared; in the first case the reader's own text follows
        // the prefix.
        EXPECT_EQ(reply.rfind(c.reply_start, 0), 0u) << reply;
    }
}

}  // namespace
