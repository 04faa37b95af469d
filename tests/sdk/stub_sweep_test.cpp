// Every remote method of the robot API, called through its public class with
// sample arguments against a recording connector: wire name, parameter keys
// and their order, each value in its place and in its JSON kind, "params"
// left out when empty, result conversion, the error of a reply of the wrong
// kind, and fake mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "orvo/detail/method_macros.h"
#include "orvo/orvo_exception.h"
#include "recording_connector.h"
#include "orvo/rpc.h"
#include "rpc/orvo_api_impl.h"
#include "sim_controller/sim_controller.h"
#include "stub_samples.h"

namespace {

using nlohmann::json;
using telm::common_interface::OrvoApi;
using telm::common_interface::OrvoException;
using telm::common_interface::ReturnValue;
using telm::jsonrpc_client::IClientConnector;
using telm::jsonrpc_client::OrvoApiImpl;
using telm::testing::RecordingConnector;
using telm::testing::Tag;
namespace ci = telm::common_interface;
using namespace telm::common_interface;  // the method table names the API types unqualified

// ---- results ----
template <typename R>
json resultJson(const R& r) {
  // Uses the type's own JSON conversion; the overload below handles message lists.
  return json(r);
}
// Builds each message as an object of its five members, with the level going through its enum
// conversion, so results compare as plain JSON.
json resultJson(const std::vector<ci::RobotMsg>& messages) {
  json out = json::array();
  for (const auto& m : messages) {
    out.push_back({{"args", m.args}, {"code", m.code}, {"level", json(m.level)}, {"source", m.source},
                   {"timestamp", m.timestamp}});
  }
  return out;
}

// A reply that cannot convert to R; none for a plain enum, whose unknown
// texts and other kinds read as its first enumerator.
template <typename R>
std::optional<json> wrongKind() {
  // String results get a number and every other type gets a string; for example, a vector or
  // double result is sent "wrong kind".
  if constexpr (std::is_enum_v<R>) return std::nullopt;
  else if constexpr (std::is_same_v<R, std::string>) return json(42);
  else return json("wrong kind");
}

// One row per remote method, built from its table entry; every sweep test iterates this same list.
struct MethodCase {
  std::string cls;
  std::string name;
  std::string prefix;                       // wire prefix of the class's object in the sweep
  std::vector<std::pair<std::string, json>> params;  // key -> JSON it must travel as
  std::function<json(OrvoApi&)> call;       // calls through the public class, the result as JSON
  json sample_reply;                        // a result of the method's type
  // Empty for enum results, which the wrong-kind test then skips.
  std::optional<json> wrong_reply;
};

// R is the method's declared result type. sample_reply is R's default from ReturnValue, passed
// through resultJson, and the exception-free and fake-mode tests expect exactly that value back.
template <typename R, typename Call>
MethodCase makeCase(const char* cls, const char* name, const char* prefix,
                    std::vector<std::pair<std::string, json>> params, Call call) {
  return {cls, name, prefix, std::move(params),
          [call](OrvoApi& api) { return resultJson(call(api)); },
          resultJson(ReturnValue<R>()()), wrongKind<R>()};
}

// The two steps let ORVO_PP_NAME expand before # turns it into text.
#define SWEEP_STR(x) SWEEP_STR_I(x)
#define SWEEP_STR_I(x) #x
// Seeds from the key, the same seed SWEEP_SAMPLE uses, so the argument sent under a key matches
// the JSON expected under that key. A value moved to another key would carry a different seed's
// value.
#define SWEEP_EXPECT(p) \
  {ORVO_PP_PARAM_KEY(p), telm::testing::expected(Tag<ORVO_PP_PARAM_TYPE(p)>{}, telm::testing::seedOf(ORVO_PP_PARAM_KEY(p)))}
#define SWEEP_SAMPLE(p) \
  telm::testing::sample(Tag<ORVO_PP_PARAM_TYPE(p)>{}, telm::testing::seedOf(ORVO_PP_PARAM_KEY(p)))
// Each ORVO_METHOD row of a .def file becomes one case. SWEEP_CLASS, SWEEP_PREFIX and SWEEP_OBJECT
// must be defined before each include and undefined after it, so the next class can redefine them.
#define SWEEP_METHOD(...)                                                                            \
  cases.push_back(makeCase<ORVO_PP_RESULT(__VA_ARGS__)>(                                             \
      SWEEP_CLASS, SWEEP_STR(ORVO_PP_NAME(__VA_ARGS__)), SWEEP_PREFIX,                               \
      {ORVO_PP_MAP(SWEEP_EXPECT, __VA_ARGS__)}, [](OrvoApi& api) {                                   \
        return SWEEP_OBJECT(api)->ORVO_PP_NAME(__VA_ARGS__)(ORVO_PP_MAP(SWEEP_SAMPLE, __VA_ARGS__)); \
      }));

// Redefines ORVO_METHOD so that including each table pushes its methods; SWEEP_ROBOT stays defined
// for the whole function.
std::vector<MethodCase> allMethods() {
  std::vector<MethodCase> cases;
#define ORVO_METHOD SWEEP_METHOD
// R1 is the robot name the fixture's SetUp makes the tree report.
#define SWEEP_ROBOT(api) (api).getRobotInterface("R1")
#define SWEEP_PREFIX "Math."
#define SWEEP_CLASS "Math"
#define SWEEP_OBJECT(api) (api).getMath()
#include "bindings/jsonrpc/api/math.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "SystemInfo."
#define SWEEP_CLASS "SystemInfo"
#define SWEEP_OBJECT(api) (api).getSystemInfo()
#include "bindings/jsonrpc/api/system_info.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "Serial."
#define SWEEP_CLASS "Serial"
#define SWEEP_OBJECT(api) (api).getSerial()
#include "bindings/jsonrpc/api/serial.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "Socket."
#define SWEEP_CLASS "Socket"
#define SWEEP_OBJECT(api) (api).getSocket()
#include "bindings/jsonrpc/api/socket.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "RuntimeMachine."
#define SWEEP_CLASS "RuntimeMachine"
#define SWEEP_OBJECT(api) (api).getRuntimeMachine()
#include "bindings/jsonrpc/api/runtime_machine.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "RegisterControl."
#define SWEEP_CLASS "RegisterControl"
#define SWEEP_OBJECT(api) (api).getRegisterControl()
#include "bindings/jsonrpc/api/register_control.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
// The axis object is reached by the name A1, which SetUp also makes the tree report.
#define SWEEP_PREFIX "A1.AxisInterface."
#define SWEEP_CLASS "AxisInterface"
#define SWEEP_OBJECT(api) (api).getAxisInterface("A1")
#include "bindings/jsonrpc/api/axis_interface.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
// The per-robot classes, reached through robot R1.
#define SWEEP_PREFIX "R1.ForceControl."
#define SWEEP_CLASS "ForceControl"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getForceControl()
#include "bindings/jsonrpc/api/force_control.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.IoControl."
#define SWEEP_CLASS "IoControl"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getIoControl()
#include "bindings/jsonrpc/api/io_control.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.MotionControl."
#define SWEEP_CLASS "MotionControl"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getMotionControl()
#include "bindings/jsonrpc/api/motion_control.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.RobotAlgorithm."
#define SWEEP_CLASS "RobotAlgorithm"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getRobotAlgorithm()
#include "bindings/jsonrpc/api/robot_algorithm.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.RobotConfig."
#define SWEEP_CLASS "RobotConfig"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getRobotConfig()
#include "bindings/jsonrpc/api/robot_config.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.RobotManage."
#define SWEEP_CLASS "RobotManage"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getRobotManage()
#include "bindings/jsonrpc/api/robot_manage.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.RobotState."
#define SWEEP_CLASS "RobotState"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getRobotState()
#include "bindings/jsonrpc/api/robot_state.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.SyncMove."
#define SWEEP_CLASS "SyncMove"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getSyncMove()
#include "bindings/jsonrpc/api/sync_move.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#define SWEEP_PREFIX "R1.Trace."
#define SWEEP_CLASS "Trace"
#define SWEEP_OBJECT(api) SWEEP_ROBOT(api)->getTrace()
#include "bindings/jsonrpc/api/trace.def"
#undef SWEEP_PREFIX
#undef SWEEP_CLASS
#undef SWEEP_OBJECT
#undef ORVO_METHOD
  return cases;
}

// Per-class method counts of the API reference.
const std::map<std::string, int> kMethodCounts = {
    {"Math", 20},          {"SystemInfo", 6},      {"Serial", 10},       {"Socket", 12},
    {"RuntimeMachine", 39}, {"RegisterControl", 63}, {"Trace", 5},         {"RobotManage", 27},
    {"MotionControl", 83}, {"IoControl", 77},       {"RobotAlgorithm", 25}, {"RobotConfig", 71},
    {"RobotState", 59},    {"ForceControl", 41},    {"SyncMove", 29},     {"AxisInterface", 24},
};

// SetUp answers the two name queries so updateRobotNames creates the R1 and A1 objects. It then
// points api_ at the tree and clears the recording, so each test sees only its own requests.
class StubSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    connector_->respondWithResult("getRobotNames", json::array({"R1"}));
    connector_->respondWithResult("getAxisNames", json::array({"A1"}));
    // A failing ASSERT here aborts SetUp and fails the test when the name refresh returns nonzero.
    ASSERT_EQ(tree_.updateRobotNames(), 0);
    api_.attach(&tree_);
    connector_->clear();
  }
  // An OrvoApi over a tree it does not own.
  struct Api : OrvoApi {
    // Points the public API at tree_ without handing it over. api_ is declared after tree_, so it
    // is destroyed first and never outlives the tree it points at.
    void attach(OrvoApiImpl* tree) { d_ = tree; }
  };

  // Declared before tree_, so it is constructed first and can be passed to tree_.
  std::shared_ptr<RecordingConnector> connector_ = std::make_shared<RecordingConnector>();
  // false here; the fake-mode test constructs its tree with true.
  OrvoApiImpl tree_{connector_, false};
  Api api_;
  // Built fresh for each test.
  std::vector<MethodCase> cases_ = allMethods();
};

// The set catches a method listed twice, and comparing the whole map also catches a class missing
// from, or added to, the counts.
TEST_F(StubSweep, CoversEveryMethodOnce) {
  std::map<std::string, int> counts;
  std::set<std::string> names;
  for (const auto& c : cases_) {
    ++counts[c.cls];
    EXPECT_TRUE(names.insert(c.cls + "." + c.name).second) << "listed twice: " << c.cls << "." << c.name;
  }
  // 591 is the sum of the sixteen counts in kMethodCounts: 20 + 6 + 10 + 12 + 39 + 63 + 5 + 27 +
  // 83 + 77 + 25 + 71 + 59 + 41 + 29 + 24.
  EXPECT_EQ(cases_.size(), 591u);
  EXPECT_EQ(counts, kMethodCounts);
}

TEST_F(StubSweep, RequestsCarryNameKeysAndValues) {
  for (const auto& c : cases_) {
    SCOPED_TRACE(c.prefix + c.name);
    connector_->clear();
    // Every request this case sends is answered with the method's default result.
    connector_->respondToOthers([&c](const json& request) {
      return RecordingConnector::resultReply(request, c.sample_reply);
    });
    json result;
    ASSERT_NO_THROW(result = c.call(api_));
    // The default must come back unchanged after the reply is converted to R and back to JSON.
    EXPECT_EQ(result, c.sample_reply);
    const auto requests = connector_->requests();
    ASSERT_EQ(requests.size(), 1u);
    const json request = json::parse(requests[0]);
    EXPECT_EQ(request["method"], c.prefix + c.name);
    EXPECT_EQ(request["jsonrpc"], "2.0");
    // The id is checked only by its length.
    EXPECT_EQ(request["id"].get<std::string>().size(), 18u);
    if (c.params.empty()) {
      // A method without parameters sends no params member at all, not an empty object.
      EXPECT_FALSE(request.contains("params"));
      continue;
    }
    ASSERT_TRUE(request.contains("params"));
    const json& params = request["params"];
    std::vector<std::string> sent_keys;
    // A parsed json object keeps its keys sorted, so this compares the key sets, not the order
    // sent; the text scan below checks the order.
    for (const auto& [key, value] : params.items()) sent_keys.push_back(key);
    std::vector<std::string> want_keys;
    for (const auto& [key, value] : c.params) want_keys.push_back(key);
    std::sort(want_keys.begin(), want_keys.end());
    EXPECT_EQ(sent_keys, want_keys);
    // Keys travel in byte order in the text itself.
    std::size_t at = 0;
    for (const auto& key : want_keys) {
      // Each key is searched from where the previous one was found, so a key that appears before
      // its predecessor in the raw text is not found.
      const std::size_t found = requests[0].find("\"" + key + "\":", at);
      EXPECT_NE(found, std::string::npos) << key;
      at = found;
    }
    for (const auto& [key, want] : c.params) {
      // carries allows extra record members but requires the JSON kind of each number to match.
      EXPECT_TRUE(telm::testing::carries(params[key], want)) << key << ": " << params[key] << " want " << want;
    }
  }
}

TEST_F(StubSweep, ReplyOfTheWrongKindFails) {
  for (const auto& c : cases_) {
    // Enum results have no wrong reply and are skipped.
    if (!c.wrong_reply) continue;
    SCOPED_TRACE(c.prefix + c.name);
    connector_->respondToOthers([&c](const json& request) {
      return RecordingConnector::resultReply(request, *c.wrong_reply);
    });
    try {
      c.call(api_);
      ADD_FAILURE() << "no exception";
    } catch (const OrvoException& e) {
      EXPECT_EQ(e.code(), ci::EC_INVALID);
      // rfind at position 0 tests a prefix: the message must start with the wire name followed by
      // a dash.
      EXPECT_EQ(std::string(e.what()).rfind(c.prefix + c.name + "-", 0), 0u) << e.what();
    }
  }
}

TEST_F(StubSweep, ExceptionFreeFailureReturnsTheDefault) {
  // With exception freedom on, a failure is reported through error_no and the default result
  // instead of a throw.
  tree_.setExceptionFree(true);
  for (const auto& c : cases_) {
    SCOPED_TRACE(c.prefix + c.name);
    connector_->respondToOthers([](const json& request) -> std::string {
      // Every request gets an error reply carrying the JSON-RPC invalid-params code -32602.
      return json{{"id", request["id"]}, {"error", {{"code", -32602}, {"message", "bad"}}}}.dump();
    });
    EXPECT_EQ(c.call(api_), c.sample_reply);  // the sample reply is the type's default
    // error_no is a static member, so it is checked after each call.
    EXPECT_EQ(IClientConnector::error_no, ci::EC_INVALID_PARAMS);
  }
}

TEST(StubFakeMode, EveryMethodAnswersItsDefaultAndSendsNothing) {
  auto connector = std::make_shared<RecordingConnector>();
  OrvoApiImpl tree(connector, true);
  struct Api : OrvoApi {
    explicit Api(OrvoApiImpl* tree) { d_ = tree; }
  } api(&tree);
  // A value that no call sets, so any write to error_no in fake mode shows up.
  IClientConnector::error_no = -77;
  for (const auto& c : allMethods()) {
    // In fake mode every robot and axis name reaches the one fake object.
    SCOPED_TRACE(c.cls + "." + c.name);
    // Each method must return its default result.
    EXPECT_EQ(c.call(api), c.sample_reply);
  }
  EXPECT_TRUE(connector->requests().empty());
  EXPECT_EQ(IClientConnector::error_no, -77);
  // The fake tree reports the single robot robot1, even though the cases ask for R1.
  EXPECT_EQ(tree.getRobotNames(), std::vector<std::string>{"robot1"});
}

// Wire names of the objects that a robot and an axis share by class.
TEST_F(StubSweep, AxisCompanionsAndRobotsUseTheirOwnNames) {
  // Each call is paired with the wire name it must send.
  const struct {
    std::function<void()> call;
    const char* method;
  } cases[] = {
      {[&] { api_.getSyncMove("A1")->frameAdd("f", {}, ""); }, "A1.SyncMove.frameAdd"},
      {[&] { api_.getTrace("A1")->textmsg("hi"); }, "A1.Trace.textmsg"},
      {[&] { api_.getSyncMove("R1")->frameAdd("f", {}, ""); }, "R1.SyncMove.frameAdd"},
      {[&] { api_.getTrace("R1")->textmsg("hi"); }, "R1.Trace.textmsg"},
      {[&] { api_.getAxisInterface("A1")->getExtMinPosition(); }, "A1.AxisInterface.getExtMinPosition"},
  };
  for (const auto& c : cases) {
    connector_->clear();
    c.call();
    ASSERT_EQ(connector_->requests().size(), 1u);
    EXPECT_EQ(json::parse(connector_->requests()[0])["method"], c.method);
  }
  // Repeated lookups of the same name return the same object.
  EXPECT_EQ(api_.getSyncMove("A1"), api_.getSyncMove("A1"));
  // An unknown name gives nullptr.
  EXPECT_EQ(api_.getTrace("nobody"), nullptr);
}

TEST_F(StubSweep, SpecialValuesTravelAsSpecified) {
  tree_.setExceptionFree(true);  // only the requests matter here
  const double nan = std::numeric_limits<double>::quiet_NaN();
  api_.getMath()->interpolatePose({1.0, nan}, {2.0}, nan);
  // NaN is written as null both inside a list and as a scalar, and the keys appear in byte order.
  EXPECT_NE(connector_->requests().back().find(R"("params":{"alpha":null,"p1":[1.0,null],"p2":[2.0]})"),
            std::string::npos)
      << connector_->requests().back();
  api_.getSerial()->serialSendAllString(false, {'A', 'B', char(0xFF)}, "S");
  // char(0xFF) travels as the signed number -1, just as 'A' travels as 65.
  EXPECT_NE(connector_->requests().back().find(R"("str":[65,66,-1])"), std::string::npos)
      << connector_->requests().back();
  api_.getRegisterControl()->modbusSetOutputRunstate("R1", "sig", ci::StandardOutputRunState::SystemEmergencyStop);
  // SystemEmergencyStop shares a value with ExternalEmergencyStop and is written under that name.
  EXPECT_NE(connector_->requests().back().find(R"("runstate":"ExternalEmergencyStop")"), std::string::npos);
}

// The simulated controller answers every method: modelled ones from its
// model (sample arguments may be refused as invalid parameters), all others
// with their type's default. No method is unknown to it and no answer fails
// to convert.
TEST(StubSweepAgainstController, EveryMethodIsAnswered) {
  telm::sim::ControllerOptions options;
  options.user = "sweep";
  options.password = "sweep-pass";
  telm::sim::SimController controller(options);
  // The model reports axis A1, so the axis classes have an object to reach.
  controller.model().with([](telm::sim::ModelState& s) { s.axis_names = {"A1"}; });
  // Port 0 lets the system pick a free port, which startRpcTcp returns.
  const int port = controller.startRpcTcp(0);
  telm::orvo_sdk::RpcClient client;
  client.setRequestTimeout(2000);
  ASSERT_EQ(client.connect("127.0.0.1", port), 0);
  ASSERT_EQ(client.login("sweep", "sweep-pass"), 0);
  int answered = 0;
  for (const auto& c : allMethods()) {
    SCOPED_TRACE(c.prefix + c.name);
    try {
      // c.call takes an OrvoApi&, so the client is called the same way the fixture's api_ is.
      c.call(client);
      ++answered;
    } catch (const OrvoException& e) {
      // Refused sample arguments must arrive as one of these two codes; an exception of any other
      // type escapes the loop and fails the test.
      EXPECT_TRUE(e.code() == ci::EC_INVALID_PARAMS || e.code() == ci::EC_INTERNAL_ERROR) << e.what();
    }
  }
  // Of the 591 methods, more than 500 must return without an exception.
  EXPECT_GT(answered, 500);  // most sample arguments are acceptable
}

}  // namespace
