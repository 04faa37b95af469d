// "getWeldSeamInstruction" through the service's request handling, with the
// built-in example curves and a fake robot controller.

#include <gtest/gtest.h>

#include "fake_links.h"
#include "long_seam.h"
#include "recording_backend.h"
#include "seam_refusals.h"
#include "seam_request.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"

using nlohmann::json;
using namespace instructions_test;

namespace {

class SeamRpcTest : public ::testing::Test {
protected:
    std::shared_ptr<welding_service::WelderManager> welder =
        std::make_shared<welding_service::WelderManager>(
            SimulationCurveIo(TELM_BUILTIN_CURVE_FILE, "/nonexistent/simulation_curve_io.json"));
    std::shared_ptr<FakeRobot> robot = std::make_shared<FakeRobot>();
    welding_service::WeldingRpcService service;

    void SetUp() override {
        service.registerInterface(welder);
        weldingbusiness::setRobotKinematics(robot);
        ASSERT_EQ(welder->setWeldingMachineType("M500"), 1);
    }
    void TearDown() override { weldingbusiness::setRobotKinematics(nullptr); }

    json call(const json& params) {
        std::string reply;
        service.HandleRequest2(json({{"jsonrpc", "2.0"},
                                     {"id", 1},
                                     {"method", "getWeldSeamInstruction"},
                                     {"params", params}})
                                   .dump(),
                               [&](const std::string& r) { reply = r; });
        return json::parse(reply);
    }
    json result(const json& params) {
        const json reply = call(params);
        EXPECT_FALSE(reply.contains("error")) << reply.dump();
        return reply.value("result", json::array({json::array(), json::object()}));
    }
};


}  // namespace

TEST_F(SeamRpcTest, EveryNodeKindGivesTheGoldenInstructions) {
    const json params = loadExample("seam_every_kind.json");
    const json reply = result(params);
    EXPECT_EQ(readable(reply[0]), readFile(TELM_GOLDEN_DIR "/seam_every_kind.txt"));
    EXPECT_EQ(reply[1], params["weld_flow_info"]["laser_points_db"]);
    // A set value reaches the controller as the curve's analog voltage (M500:
    // 30..500 A on 0..10 V): 180 A is 3.191... V.
    const json& line = reply[0][1]["action_"];
    EXPECT_NEAR(line["welder_param"]["current"].get<double>(), (180.0 - 30.0) * 10.0 / 470.0, 1e-9);
}

TEST_F(SeamRpcTest, SelectsTheModelsDriverFamily) {
    const json params = loadExample("seam_air_line_arc_seek.json");
    ASSERT_EQ(welder->setWelderType(WelderType_Megmeet), 0);
    json aotai = params;
    aotai["welding_machine_brand"] = "AOTAI500";
    result(aotai);
    EXPECT_EQ(welder->type(), WelderType_AoTai);
    json megmeet = params;
    megmeet["welding_machine_brand"] = "M350";
    result(megmeet);
    EXPECT_EQ(welder->type(), WelderType_Megmeet);
}

TEST_F(SeamRpcTest, RestartsMidLineAndMidArc) {
    struct Case {
        const char* example;
        const char* first_instructions;
        std::size_t first_index;
    };
    const Case cases[] = {
        {"seam_restart_line.json",
         "2 ActionType_Line: Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine "
         "Robot_WaitArrival "
         "Welder_UpdateParameter Welder_ArcOn\n",
         2},
        {"seam_restart_arc.json",
         "6 ActionType_Arc: Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine "
         "Robot_WaitArrival "
         "Welder_UpdateParameter Welder_ArcOn\n",
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        const json params = loadExample(c.example);
        const json reply = result(params);
        ASSERT_FALSE(reply[0].empty());
        EXPECT_EQ(readable(json::array({reply[0][0]})), c.first_instructions);
        EXPECT_EQ(reply[0][0]["action_"]["index"], c.first_index);
        EXPECT_EQ(reply[1], params["weld_flow_info"]["laser_points_db"]);
    }
    EXPECT_EQ(robot->ik_calls, 1 + 2);
    // The line restart starts 0.02 m before the stop at x 0.48.
    const json line = result(loadExample("seam_restart_line.json"));
    EXPECT_NEAR(line[0][0]["action_"]["roadpoints"][0]["tcp_pose"][0].get<double>(), 0.46, 1e-12);
}

TEST_F(SeamRpcTest, RefusalsNameTheirCause) {
    const json seam = loadExample("seam_air_line_arc_seek.json");
    for (const SeamRefusal& c : seamRefusals()) {
        SCOPED_TRACE(c.what);
        json params = seam;
        c.edit(params);
        const json reply = call(params);
        ASSERT_TRUE(reply.contains("error")) << reply.dump().substr(0, 300);
        EXPECT_EQ(reply["error"]["code"], c.code);
        EXPECT_EQ(reply["error"]["message"], c.message);
    }
}

TEST_F(SeamRpcTest, WhatTheServiceLacksIsAnInternalError) {
    weldingbusiness::setRobotKinematics(nullptr);
    Robot::instance().useBackend(nullptr);  // no controller link plugged in
    json reply = call(loadExample("seam_restart_line.json"));
    EXPECT_EQ(reply["error"]["code"], -32603);
    EXPECT_EQ(reply["error"]["message"],
              "internal server error: the restart at line 3 needs the robot controller (inverse "
              "kinematics), which "
              "is not linked");

    welding_service::WelderManager fresh(
        SimulationCurveIo("/nonexistent/a.json", "/nonexistent/b.json"));
    reply = call(
        loadExample("seam_air_line_arc_seek.json"));  // the newest manager serves, without a curve
    EXPECT_EQ(reply["error"]["code"], -32603);
    EXPECT_EQ(reply["error"]["message"],
              "internal server error: the skill of the action at line 2, current: 180 A cannot be "
              "converted: no "
              "conversion curve is selected (\"Welder.setWeldingMachineType\" selects one)");
}

TEST_F(SeamRpcTest, TheRequestsFlowAndPointsComeBackUnchanged) {
    const json params = loadExample("seam_restart_arc.json");
    const json reply = result(params);
    EXPECT_EQ(reply[1], params["weld_flow_info"]["laser_points_db"]);
    // Without a restart the full seam runs from its first node.
    json no_stop = params;
    no_stop["stop_parameters"]["line_number"] = -1;
    EXPECT_EQ(result(no_stop)[0][0]["action_"]["index"], 1);
}

TEST_F(SeamRpcTest, WithoutAnotherLinkTheRestartUsesTheServicesRobotLink) {
    weldingbusiness::setRobotKinematics(nullptr);
    RobotLinkScope link;
    link.backend().ik_answer = {{0.6, 0.5, 0.4, 0.3, 0.2, 0.1}, 0};
    const json reply = result(loadExample("seam_restart_line.json"));
    ASSERT_FALSE(reply[0].empty());
    EXPECT_EQ(reply[0][0]["action_"]["roadpoints"][0]["q"], json({0.6, 0.5, 0.4, 0.3, 0.2, 0.1}));
    const auto calls = link.backend().calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "interpolatePose"), 1);

    link.backend().ik_answer.second = -3;  // the controller finds no solution
    const json refused = call(loadExample("seam_restart_line.json"));
    EXPECT_EQ(refused["error"]["code"], -32603);
}

// A call whose params are an array of `zeros` zeros, the first of them `first`.
std::string manyValues(int zeros, const std::string& first = "0") {
    std::string text = R"({"jsonrpc":"2.0","id":7,"method":"getWeldSeamInstruction","params":[)";
    text.reserve(text.size() + 2 * static_cast<std::size_t>(zeros) + first.size() + 2);
    text += first;
    for (int i = 1; i < zeros; ++i) text += ",0";
    return text + "]}";
}

// The request text read straight (the weld flow node by node) answers exactly
// as the library's parse of the same text would: the same reply and the same
// text on the standard error stream, whatever the request holds.
TEST_F(SeamRpcTest, RequestsReadStraightAnswerAsParsedOnes) {
    const auto answer = [this](welding_service::RequestText read) {
        std::string reply;
        testing::internal::CaptureStderr();
        service.HandleRequest2(std::move(read), [&](const std::string& r) { reply = r; });
        return reply + "\nstderr: " + testing::internal::GetCapturedStderr();
    };
    // As the library parses it (what the service did before it read texts straight).
    const auto parsed = [](const std::string& text) {
        welding_service::RequestText read;
        read.text_bytes = text.size();
        try {
            read.value = welding_service::parseRequestText(text);
        } catch (const std::exception& e) {
            read.error = std::current_exception();
            read.error_text = e.what();
        }
        return read;
    };
    const json seam = loadExample("seam_every_kind.json");
    const std::string flow = seam["weld_flow_info"].dump();
    const std::string rest = R"("stop_parameters":{},"welding_machine_brand":"M500")";
    // A pass whose skill is not an object: reported on the standard error stream.
    json damaged_pass = seam["weld_flow_info"];
    for (auto& node : damaged_pass["nodes"])
        if (node.contains("multi_channel")) node["multi_channel"]["layers_parameter"]["channel_parameter"][0]["y"] = "x";
    ASSERT_NE(damaged_pass, seam["weld_flow_info"]);
    json short_pose = seam["weld_flow_info"];
    short_pose["nodes"][1]["tcp_pose"] = {1, 2, 3};
    const std::string call = R"({"jsonrpc":"2.0","id":7,"method":"getWeldSeamInstruction","params":)";
    const std::string texts[] = {
        call + seam.dump() + "}",
        call + "{" + rest + R"(,"weld_flow_info":)" + flow + "}}",
        R"({"params":{"weld_flow_info":)" + flow + "," + rest + R"(},"id":"p","method":"getWeldSeamInstruction","jsonrpc":"2.0"})",
        call + R"({"weld_flow_info":)" + damaged_pass.dump() + "," + rest + "}}",
        call + R"({"weld_flow_info":)" + short_pose.dump() + "," + rest + "}}",
        call + R"({"weld_flow_info":)" + damaged_pass.dump() + "}}",
        R"({"jsonrpc":"1.0","id":7,"method":"getWeldSeamInstruction","params":{"weld_flow_info":)" + damaged_pass.dump() + "}}",
        R"({"jsonrpc":"2.0","method":"getWeldSeamInstruction","params":{"weld_flow_info":)" + damaged_pass.dump() + "}}",
        "[" + call + seam.dump() + "}]",
        call + R"({"weld_flow_info":[],)" + rest + "}}",
        call + R"({"weld_flow_info":)" + flow + R"(,"weld_flow_info":)" + flow + "," + rest + "}}",
        call + R"({"weld_flow_info":{"name":"\u00e9","nodes":[]},)" + rest + "}}",
        call + seam.dump() + "} trailing",
        call + seam.dump(),
        // The bounds: nesting, and values (the request's own four keys, three values and the
        // params array count as well).
        call + R"({"weld_flow_info":)" + std::string(300, '[') + std::string(300, ']') + "}}",
        call + R"({"weld_flow_info":{"name":"n","nodes":)" + std::string(300, '[') + std::string(300, ']') + "}}}",
        manyValues(1000000 - 9),  // at the bound
        manyValues(1000000 - 8),
        manyValues(1200000, "0 x"),         // a syntax error before the bound
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 160));
        EXPECT_EQ(answer(welding_service::readRequestText(text)), answer(parsed(text)));
    }
}

// A seam of many unreadable nodes, read straight or (after an escape) by the
// library: the refusal names the first few problems and how many nodes were
// left unread, so that its size does not grow with the request.
TEST_F(SeamRpcTest, ManyUnreadableNodesGetAShortRefusal) {
    constexpr int kNodes = 20000;
    const std::string one =
        "node \"\" read in part: [json.exception.out_of_range.403] key 'line_no' not found";
    std::string expected = "invalid parameter: weld_flow_info: " + one;
    for (int i = 1; i < 10; ++i) expected += "; " + one;
    expected += "; " + std::to_string(kNodes - 10) + " more nodes not read";
    for (const char* x : {"", "\n"}) {
        SCOPED_TRACE(x);
        std::string reply;
        service.HandleRequest2(welding_service::testing::emptyNodesSeamRequest(kNodes, x),
                               [&](const std::string& r) { reply = r; });
        ASSERT_LT(reply.size(), 2000u) << reply.substr(0, 300);
        const json error = json::parse(reply).at("error");
        EXPECT_EQ(error["code"], -32602);
        EXPECT_EQ(error["message"], expected);
    }
}
