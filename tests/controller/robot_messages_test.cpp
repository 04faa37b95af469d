// Robot messages and the state segments the simulated controller streams:
// mode changes through "RobotManage." and the model queue their messages,
// control commands drive a controller, and an SDK realtime client reads the
// values with the pops the pendant uses.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <mutex>
#include <vector>

#include "controller_fixture.h"
#include "orvo_sdk/rtde.h"
#include "sim_controller/control_commands.h"
#include "sim_controller/robot_messages.h"

namespace telm::sim::test {
namespace {

using nlohmann::json;

// A registered Modbus signal with its value and error.
ModbusSignal modbusSignal(const char* name, int value, int error) {
  // value and error are the fields that the realtime test reads back through the modbus_signals
  // and modbus_signals_errors topics.
  ModbusSignal signal;
  signal.name = name;
  signal.device = "127.0.0.1,502";
  signal.value = value;
  signal.error = error;
  return signal;
}

using namespace std::chrono_literals;

// Codes and first arguments of every message queued so far, in order.
std::vector<std::pair<int, std::string>> queued(SimController& controller) {
  // Runs under the model's with() and flattens every batch into (code, first argument) pairs in
  // queue order. A message without args contributes "".
  return controller.model().with([](ModelState& s) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& batch : s.robot_messages) {
      for (const auto& m : batch.messages) {
        out.emplace_back(m["code"].get<int>(), m["args"].empty() ? "" : m["args"][0].get<std::string>());
      }
    }
    return out;
  });
}

TEST_F(LoggedInTest, RobotManageCommandsQueueTheirModeMessages) {
  struct Case {
    const char* method;
    json params;
    std::vector<std::pair<int, std::string>> messages;
  };
  // Cases run in order on one controller, so the state checked after the loop is what the last
  // calls left behind. poweron queues two messages, PowerOn and then Idle.
  const Case cases[] = {
      {"poweroff", nullptr, {{30045, "RobotModeType.PowerOff"}}},
      {"poweron", nullptr, {{30045, "RobotModeType.PowerOn"}, {30045, "RobotModeType.Idle"}}},
      {"startup", nullptr, {{30045, "RobotModeType.Running"}}},
      {"setOperationalMode", {{"mode", "Automatic"}}, {{30027, "OperationalModeType.Automatic"}}},
      {"setLinkModeEnable", {{"enable", true}}, {{30201, "true"}}},
      {"freedrive", {{"enable", false}}, {{30083, "false"}}},
  };
  for (const Case& c : cases) {
    // Clearing before each command means each case compares only the messages that its own command
    // queued.
    controller_->model().with([](ModelState& s) { s.robot_messages.clear(); });
    EXPECT_EQ(result(std::string("R1.RobotManage.") + c.method, c.params), 0) << c.method;
    EXPECT_EQ(queued(*controller_), c.messages) << c.method;
  }
  // Automatic and link mode come from the cases above. Running comes from startup, because the
  // later cases do not change the robot mode.
  EXPECT_EQ(result("R1.RobotManage.getOperationalMode"), "Automatic");
  EXPECT_EQ(result("R1.RobotManage.isLinkModeEnabled"), true);
  EXPECT_EQ(result("R1.RobotState.getRobotModeType"), "Running");
  // A mode name outside the known set is rejected with the JSON-RPC invalid-params code.
  EXPECT_EQ(errorCode("R1.RobotManage.setOperationalMode", {{"mode", "Sideways"}}), -32602);  // invalid params
}

// Each change function queues its own batch, hence three batches. Robot index 0 is reported as
// source "R1". Numeric arguments such as slow-down level 2 and percent 30 are queued as strings.
TEST_F(ControllerTest, ModelChangesQueueMessagesInTheirTextForms) {
  controller_->model().with([](ModelState& s) {
    changeSafetyMode(s, 0, "ProtectiveStop");
    changeSlowDown(s, 0, 2, 30);
    changeRobotType(s, 0, "sim6", "heavy");
  });
  const auto messages = controller_->model().with([](ModelState& s) { return s.robot_messages; });
  ASSERT_EQ(messages.size(), 3U);
  EXPECT_EQ(messages[0].messages[0]["args"], json({"SafetyModeType.ProtectiveStop"}));
  EXPECT_EQ(messages[0].messages[0]["code"], 30039);
  EXPECT_EQ(messages[0].messages[0]["source"], "R1");
  EXPECT_EQ(messages[1].messages[0]["args"], json({"2", "30"}));
  EXPECT_EQ(messages[2].messages[0]["args"], json({"sim6", "heavy"}));
  // Index 3 lies past the robots of a default controller, so the change throws std::out_of_range
  // and nothing is queued for it.
  EXPECT_THROW(controller_->model().with([](ModelState& s) { changeRobotMode(s, 3, "Idle"); }), std::out_of_range);
}

TEST(RobotMessageForms, BuildersWriteTheFieldsThePendantReads) {
  // The numeric 2001 is appended to the args as the string "2001", after the title and text.
  EXPECT_EQ(popupMessage("Weld", "Check the torch", 2001, "WARNING")["args"], json({"Weld", "Check the torch", "2001"}));
  EXPECT_EQ(popupMessage("t", "x", 1)["code"], 1);
  EXPECT_EQ(popupDismissMessage("prog")["code"], 2);
  EXPECT_EQ(systemHaltMessage("prog")["args"], json({"prog"}));
  // The first argument, 13, does not appear among the args. Only the remaining four do, all as
  // strings.
  EXPECT_EQ(contextMessage(13, 1, 12, 3, "weld")["args"], json({"1", "12", "3", "weld"}));
  EXPECT_EQ(pnValueMessage(1, 0, 2, 7)["args"], json({"1", "0", "2", "7"}));
  EXPECT_EQ(icmStatusMessage("Connected")["code"], 40);
  const json error = scriptErrorMessage("main.lua", 12, 30001, {"x"});
  // A script error names its source as "file:line".
  EXPECT_EQ(error["source"], "main.lua:12");
  EXPECT_EQ(error["level"], "ERROR");
  EXPECT_TRUE(error["timestamp"].is_number_unsigned());
}

// Each line is one JSON object with a "cmd" field. runControlCommand answers "ok" or text starting
// with "error: ". All cases share one controller, and each predicate reads the model through
// with(), which returns the predicate's result.
TEST(ControlCommands, EachCommandChangesTheController) {
  SimController controller(ControllerOptions{});
  struct Case {
    const char* line;
    std::function<bool(ModelState&)> holds;
  };
  const Case cases[] = {
      {R"({"cmd":"robot_mode","mode":"PowerOff"})", [](ModelState& s) { return s.robots[0].robot_mode == "PowerOff"; }},
      {R"({"cmd":"safety_mode","mode":"Recovery"})", [](ModelState& s) { return s.robots[0].safety_mode == "Recovery"; }},
      {R"({"cmd":"operational_mode","mode":"Automatic"})",
       [](ModelState& s) { return s.robots[0].operational_mode == "Automatic"; }},
      {R"({"cmd":"link_mode","enabled":true})", [](ModelState& s) { return s.robots[0].link_mode; }},
      {R"({"cmd":"freedrive","enabled":true})", [](ModelState& s) { return s.robots[0].freedrive; }},
      {R"({"cmd":"slow_down","level":1,"percent":50})", [](ModelState& s) { return s.robots[0].slow_down_level == 1; }},
      {R"({"cmd":"input","index":3,"value":true})", [](ModelState& s) { return bool(s.robots[0].io.standard_inputs[3]); }},
      {R"({"cmd":"input","group":"tool","index":1,"value":true})",
       [](ModelState& s) { return bool(s.robots[0].io.tool_inputs[1]); }},
      {R"({"cmd":"runtime_state","state":"Running"})", [](ModelState& s) { return s.runtime_state == "Running"; }},
      {R"({"cmd":"message","code":1,"args":["t","x","2001"]})",
       [](ModelState& s) { return s.robot_messages.back().messages[0]["args"][2] == "2001"; }},
      {R"({"cmd":"messages","messages":[{"code":30001,"source":"a.lua:3"},{"code":1,"args":["t","x","1"]}]})",
       [](ModelState& s) { return s.robot_messages.back().messages.size() == 2; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runControlCommand(controller, c.line), "ok") << c.line;
    EXPECT_TRUE(controller.model().with(c.holds)) << c.line;
  }
  // The rejected lines, in order: empty text, a non-object, an unknown cmd, robot 4, input index
  // 99, an unknown input group, and "line" without its fields.
  for (const char* bad : {"", "[1]", "{\"cmd\":\"fly\"}", R"({"cmd":"robot_mode","robot":4,"mode":"Idle"})",
                          R"({"cmd":"input","index":99,"value":true})", R"({"cmd":"input","group":"x","index":0,"value":true})",
                          R"({"cmd":"line"})"}) {
    // rfind with position 0 only matches at the start, so this is a starts-with check on the
    // "error: " prefix.
    EXPECT_EQ(runControlCommand(controller, bad).rfind("error: ", 0), 0U) << bad;
  }
}

// One base port fixes the other ports: script on base+2, RPC on base+4, realtime on base+10. A
// second controller asked for the same base throws std::runtime_error.
TEST(BasePort, OneBaseServesScriptRpcAndRealtime) {
  SimController controller;
  const int base = controller.startOnFreeBase();
  EXPECT_EQ(controller.rpcPort(), base + 4);
  EXPECT_EQ(controller.scriptEndpoint().port(), base + 2);
  orvo_sdk::RtdeClient rtde(0);
  EXPECT_EQ(rtde.connect("127.0.0.1", base + 10), 0);
  RawRpcClient rpc;
  EXPECT_TRUE(rpc.connectTcp(base + 4));
  SimController second;
  EXPECT_THROW(second.startOnBase(base), std::runtime_error);  // taken
}

// What a realtime client receives of a topic: every frame's values as JSON-able pops.
class StreamedValues : public ::testing::Test {
 protected:
  // Two robots so that the "R2_" topics exist. startTcp(0) binds a free port and returns it. The
  // login with empty user and password is expected to succeed.
  void SetUp() override {
    ControllerOptions options;
    options.robots = 2;
    controller_ = std::make_unique<SimController>(options);
    port_ = controller_->realtime().startTcp(0);
    ASSERT_EQ(client_.connect("127.0.0.1", port_), 0);
    ASSERT_EQ(client_.login("", ""), 0);
  }
  void TearDown() override { client_.disconnect(); }

  template <class Read>
  void subscribe(const std::vector<std::string>& topic, double rate, Read read) {
    // setTopic returns a channel id, and a negative value fails the test.
    const int channel = client_.setTopic(false, topic, rate, 0);
    ASSERT_GE(channel, 0);
    // read runs before frames_ is counted, so by the time waitFrames sees a count, the values of
    // that frame are already stored.
    client_.subscribe(channel, [this, read](orvo_sdk::InputParser& p) {
      read(p);
      std::lock_guard<std::mutex> lock(mutex_);
      ++frames_;
    });
  }
  // Polls frames_ under mutex_ for up to five seconds. Returns false on timeout.
  bool waitFrames(int count) {
    return RealtimeServer::waitUntil(
        [&] {
          std::lock_guard<std::mutex> lock(mutex_);
          return frames_ >= count;
        },
        5s);
  }

  std::unique_ptr<SimController> controller_;
  orvo_sdk::RtdeClient client_{0};
  int port_ = 0;
  std::mutex mutex_;
  int frames_ = 0;
};

// Pops must follow the topic order given to subscribe: three int vectors, one double vector, five
// doubles, then an int32.
TEST_F(StreamedValues, StateSegmentsPopAsTheirKinds) {
  controller_->model().with([](ModelState& s) {
    s.modbus.signals.push_back(modbusSignal("a", 5, 0));
    s.modbus.signals.push_back(modbusSignal("b", 9, 2));
  });
  // setLineNumber(17) is expected to appear as the middle entry of runtime_context.
  controller_->realtime().setLineNumber(17);
  std::vector<int> context, modbus, errors;
  std::vector<double> voltages;
  double main_voltage = 0, robot_voltage = 0, current = 0, temperature = 0, humidity = 0;
  int collision = -1;
  // values guards the captured locals, which the callback writes and the test reads after
  // waitFrames.
  std::mutex values;
  subscribe({"runtime_context", "modbus_signals", "modbus_signals_errors", "R2_actual_joint_voltage",
             "R2_actual_main_voltage", "R2_actual_robot_voltage", "R2_actual_robot_current",
             "R2_masterboard_temperature", "R2_controlbox_humidity", "R2_collision_level"},
            50.0, [&](orvo_sdk::InputParser& p) {
              std::lock_guard<std::mutex> lock(values);
              context = p.popVectorInt();
              modbus = p.popVectorInt();
              errors = p.popVectorInt();
              voltages = p.popVectorDouble();
              main_voltage = p.popDouble();
              robot_voltage = p.popDouble();
              current = p.popDouble();
              temperature = p.popDouble();
              humidity = p.popDouble();
              collision = p.popInt32();
            });
  ASSERT_TRUE(waitFrames(1));
  std::lock_guard<std::mutex> lock(values);
  // The Modbus values and errors come from the two signals registered above, in registration
  // order.
  EXPECT_EQ(context, (std::vector<int>{0, 17, 0}));
  EXPECT_EQ(modbus, (std::vector<int>{5, 9}));
  EXPECT_EQ(errors, (std::vector<int>{0, 2}));
  // The voltage topic yields six values of 48.0. Current, temperature and humidity are only
  // required to be positive.
  EXPECT_EQ(voltages, std::vector<double>(6, 48.0));
  EXPECT_EQ(main_voltage, 48.0);
  EXPECT_EQ(robot_voltage, 48.0);
  EXPECT_GT(current, 0.0);
  EXPECT_GT(temperature, 0.0);
  EXPECT_GT(humidity, 0.0);
  EXPECT_GE(collision, 0);
}

// Messages pushed in one pushMessages call must come out as one vector in one frame. A later model
// change must arrive as its own message.
TEST_F(StreamedValues, MessagesQueuedTogetherArriveInOneFrame) {
  std::vector<std::vector<orvo_sdk::RobotMsg>> frames;
  std::mutex values;
  subscribe({"R2_message"}, 200.0, [&](orvo_sdk::InputParser& p) {
    std::lock_guard<std::mutex> lock(values);
    frames.push_back(p.popRobotMsgVector());
  });
  // Wait until the topic is announced, so the messages below are not before its start.
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return !controller_->realtime().announcements().empty(); }, 5s));
  std::this_thread::sleep_for(20ms);
  // Robot index 1 is the second robot, which matches the "R2_message" topic.
  controller_->realtime().pushMessages(1, {scriptErrorMessage("weld.lua", 12, 30001, {"x"}),
                                           popupMessage("Weld", "done", 2002, "WARNING")});
  ASSERT_TRUE(waitFrames(1));
  {
    std::lock_guard<std::mutex> lock(values);
    ASSERT_EQ(frames[0].size(), 2U);
    EXPECT_EQ(frames[0][0].source, "weld.lua:12");
    EXPECT_EQ(frames[0][0].level, common_interface::ERROR);
    EXPECT_EQ(frames[0][1].args, (std::vector<std::string>{"Weld", "done", "2002"}));
  }
  // Changing robot 1's mode queues a 30045 message, which must reach the same topic.
  controller_->model().with([](ModelState& s) { changeRobotMode(s, 1, "Idle"); });
  ASSERT_TRUE(waitFrames(2));
  std::lock_guard<std::mutex> lock(values);
  // The mode message is the last entry of the newest frame.
  const auto& last = frames.back().back();
  EXPECT_EQ(last.code, 30045);
  EXPECT_EQ(last.args, std::vector<std::string>{"RobotModeType.Idle"});
}

}  // namespace
}  // namespace telm::sim::test
