// ScriptClient against the simulated controller's script endpoint, over TCP
// and over a Unix socket: every case runs on both unless it names one.

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvo_sdk/script.h"
#include "sim_controller/sim_controller.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using telm::orvo_sdk::ScriptClient;
using telm::orvo_sdk::ScriptWriter;
using telm::sim::eventBatch;
using telm::sim::scriptErrorEvent;
using telm::sim::variableUpdateEvent;
using telm::sim::WritePattern;
using Strings = std::vector<std::string>;

// Upper bound for every wait in these tests. A missed event fails after this time instead of
// hanging.
constexpr auto kWait = 5s;

enum class Transport { Tcp, Uds };

// Supplies the suffix of the test names.
std::string transportName(const testing::TestParamInfo<Transport>& info) {
  return info.param == Transport::Tcp ? "Tcp" : "Uds";
}

// Reads the calling thread's name, so the tests can check which thread ran a callback. The zeroed
// 32-byte buffer keeps the result terminated.
std::string threadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// Everything one client reports, in order, with waits. Variable updates and
// script errors share one list, so that their order is checked too.
class Recorder {
 public:
  // Installs all handlers before any connect, so no log line or event is missed. Both error
  // callbacks write to the same list. The cases show that when the two-argument one is installed,
  // only it delivers.
  void install(ScriptClient& client, bool traceback_callback = true) {
    client.setLogHandler([this](int level, const char*, int, const std::string& text) {
      add(lines_, std::to_string(level) + " " + text);
    });
    client.subscribeVariableUpdate([this](const std::string& name, const std::string& value) {
      add(threads_, threadName());
      add(deliveries_, "var " + name + "=" + value);
    });
    client.subscribeScriptError([this](const std::string& data) { add(deliveries_, "error " + data); });
    if (traceback_callback) {
      client.subscribeScriptError2([this](const std::string& data, const std::string& traceback) {
        add(deliveries_, "error " + data + " | " + traceback);
      });
    }
    // Events are stored as their integer code in text form.
    client.setEventHandler([this](int event) { add(events_, std::to_string(event)); });
  }

  Strings deliveries() const { return get(deliveries_); }
  Strings events() const { return get(events_); }
  Strings lines() const { return get(lines_); }
  Strings threads() const { return get(threads_); }

  // Each returns false once kWait passes without the count being reached.
  bool waitDeliveries(std::size_t count) const { return waitFor(deliveries_, count); }
  bool waitEvents(std::size_t count) const { return waitFor(events_, count); }

  // Substring match over every log line so far.
  bool logged(const std::string& text) const {
    for (const auto& line : lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // threads_ is not cleared, so thread names gathered over several rounds are all checked at the
  // end.
  void clear() {
    std::lock_guard<std::mutex> lock(mtx_);
    deliveries_.clear();
    events_.clear();
    lines_.clear();
  }

 private:
  // Notifies after the lock is released, so a woken waiter does not block on it at once.
  void add(Strings& list, std::string text) {
    {
      std::lock_guard<std::mutex> lock(mtx_);
      list.push_back(std::move(text));
    }
    cv_.notify_all();
  }
  Strings get(const Strings& list) const {
    std::lock_guard<std::mutex> lock(mtx_);
    return list;
  }
  // The predicate is checked under the lock that add takes, so an addition cannot slip between the
  // check and the wait.
  bool waitFor(const Strings& list, std::size_t count) const {
    std::unique_lock<std::mutex> lock(mtx_);
    return cv_.wait_for(lock, kWait, [&] { return list.size() >= count; });
  }

  mutable std::mutex mtx_;
  mutable std::condition_variable cv_;
  Strings deliveries_;
  Strings events_;
  Strings lines_;
  Strings threads_;
};

class ScriptClientTest : public testing::TestWithParam<Transport> {
 protected:
  void SetUp() override {
    if (GetParam() == Transport::Tcp) {
      // Port 0 lets the endpoint choose a free port, which it returns.
      port_ = endpoint().startTcp(0);
    } else {
      // The pid and a counter across tests give each run its own socket path, also when several
      // test processes run at once.
      static std::atomic<int> counter{0};
      socket_path_ = "/tmp/orvo-script-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".socket";
      endpoint().startUnix(socket_path_);
    }
    client_ = makeClient();
    recorder_.install(*client_);
  }

  // The client is destroyed first: its destructor may still log and report into recorder_, and it
  // closes its link before the controller stops.
  void TearDown() override {
    client_.reset();
    controller_.stop();
  }

  telm::sim::ScriptEndpoint& endpoint() { return controller_.scriptEndpoint(); }

  // Mode 0 is TCP. Mode 1 is the Unix socket at the given path.
  std::unique_ptr<ScriptClient> makeClient() const {
    return GetParam() == Transport::Tcp ? std::make_unique<ScriptClient>(0)
                                        : std::make_unique<ScriptClient>(1, socket_path_);
  }

  // Mode 1 ignores the address and port: give it ones that would not work.
  int connect(ScriptClient& client) const {
    // These are the values that check for TCP: the Unix mode must connect to its socket path
    // whatever they are.
    return GetParam() == Transport::Tcp ? client.connect("127.0.0.1", port_) : client.connect("no address", -7);
  }

  // Connects once the controller has let go of any earlier connection.
  void connectAndLogin(ScriptClient& client) {
    // Waits up to 1000 × 5 ms for an earlier link to go. Without this, the connection count
    // checked next could include the old link.
    for (int i = 0; i < 1000 && endpoint().openConnections() > 0; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(endpoint().openConnections(), 0);
    ASSERT_EQ(connect(client), 0);
    ASSERT_EQ(client.login("user", "password"), 0);
    ASSERT_TRUE(endpoint().waitForConnections(1, kWait));
  }

  // The scripts the controller received, once `count` have arrived.
  Strings receivedScripts(std::size_t count) {
    // Fails the test, but still returns what has arrived, if fewer than count scripts come within
    // kWait.
    EXPECT_TRUE(endpoint().waitForScripts(count, kWait));
    return endpoint().scripts();
  }

  telm::sim::SimController controller_;
  int port_ = 0;
  std::string socket_path_;
  Recorder recorder_;
  std::unique_ptr<ScriptClient> client_;
};

INSTANTIATE_TEST_SUITE_P(Transports, ScriptClientTest, testing::Values(Transport::Tcp, Transport::Uds),
                         transportName);

// ---- sending ----------------------------------------------------------------

TEST_P(ScriptClientTest, SendsScriptsAndChunksWithTheTerminator) {
  // send wraps the composer's text as "def name() \n...\nend\n". The composer returns -5 and send
  // still returns 0. The script ending in the terminator arrives as "b = 2" followed by an empty
  // script, which is why four are expected.
  connectAndLogin(*client_);
  EXPECT_EQ(client_->sendString("a = 1"), 0);
  EXPECT_EQ(client_->send("blink",
                          [](ScriptWriter& w) {
                            w.append("x = 1");
                            return -5;  // the composer's result has no meaning
                          }),
            0);
  EXPECT_EQ(client_->sendString("b = 2\r\n\r\n"), 0) << "a script ending in the terminator goes out with two";
  EXPECT_EQ(receivedScripts(4), (Strings{"a = 1", "def blink() \nx = 1\nend\n", "b = 2", ""}));
}

TEST_P(ScriptClientTest, SendFileSendsTheFileText) {
  // The pid keeps parallel runs from sharing the file.
  const std::string path = testing::TempDir() + "orvo_script_file_" + std::to_string(::getpid()) + ".lua";
  // The temporary stream is flushed and closed at the end of the statement, before sendFile reads
  // the file.
  std::ofstream(path) << "print(1)\nx = 2\n";
  connectAndLogin(*client_);
  EXPECT_EQ(client_->sendFile(path), 0);
  EXPECT_EQ(receivedScripts(1), (Strings{"print(1)\nx = 2\n"}));
  std::remove(path.c_str());
}

// Each refusal returns -1 and logs where it failed. For the composed chunk, the index counts in
// the wrapped text: "def ok() \n" is 10 characters and "x = 1" 5 more, so the terminator sits at
// 15. The chunk name with code is logged as a quoted literal with its line feed escaped.
TEST_P(ScriptClientTest, RefusedSendsSendNothing) {
  const std::string directory = testing::TempDir();
  const struct {
    const char* what;
    std::function<int(ScriptClient&)> send;
    const char* logged;
  } refusals[] = {
      {"terminator inside", [](ScriptClient& c) { return c.sendString("a\r\n\r\nb"); }, "at index [1]"},
      {"terminator twice at the end", [](ScriptClient& c) { return c.sendString("a\r\n\r\n\r\n"); }, "at index [1]"},
      {"chunk name digit first", [](ScriptClient& c) { return c.send("1abc", nullptr); }, "not a Lua identifier"},
      {"chunk name with blank", [](ScriptClient& c) { return c.send("a b", nullptr); }, "not a Lua identifier"},
      {"chunk name reserved", [](ScriptClient& c) { return c.send("end", nullptr); }, "not a Lua identifier"},
      {"chunk name with code", [](ScriptClient& c) { return c.send("x()\nos.exit()", nullptr); },
       R"#("x()\nos.exit()")#"},
      {"chunk name empty", [](ScriptClient& c) { return c.send("", nullptr); }, "not a Lua identifier"},
      {"composed terminator",
       [](ScriptClient& c) {
         return c.send("ok", [](ScriptWriter& w) {
           w.append("x = 1\r\n\r\ny = 2");
           return 0;
         });
       },
       "at index [15]"},
      {"missing file", [](ScriptClient& c) { return c.sendFile("/nonexistent/orvo/script.lua"); }, "cannot read"},
      {"directory", [&](ScriptClient& c) { return c.sendFile(directory); }, "Is a directory"},
  };
  connectAndLogin(*client_);
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // Cleared per row, so each log check sees only that row's lines.
    recorder_.clear();
    EXPECT_EQ(refusal.send(*client_), -1);
    EXPECT_TRUE(recorder_.logged(refusal.logged));
  }
  // "marker" is the only script the controller gets, which proves that none of the refused sends
  // wrote anything.
  EXPECT_EQ(client_->sendString("marker"), 0);
  EXPECT_EQ(receivedScripts(1), (Strings{"marker"}));
  EXPECT_TRUE(client_->hasConnected()) << "a refused send leaves the link as it was";
}

// Every send fails with "not connected" before a connect, and with "not logined" after a connect
// without login. The log texts differ per method and transport and are matched as they stand.
TEST_P(ScriptClientTest, SendsNeedALinkAndALogin) {
  const bool tcp = GetParam() == Transport::Tcp;
  const struct {
    const char* what;
    std::function<int(ScriptClient&)> send;
    const char* not_connected;
    const char* not_logined;
  } sends[] = {
      {"sendString", [](ScriptClient& c) { return c.sendString("a = 1"); },
       tcp ? "SCRIPT Tcp client send FAILED: not connected" : "SCRIPT Uds client send FAILED: not connected",
       tcp ? "SCRIPT Tcp client send FAILED: not logined" : "SCRIPT Uds client send FAILED: not logined"},
      {"sendFile", [](ScriptClient& c) { return c.sendFile("/etc/hostname"); },
       tcp ? "SCRIPT Tcp client send FAILED: not connected" : "SCRIPT client send FAILED: not connected",
       tcp ? "SCRIPT Tcp client send FAILED: not logined" : "SCRIPT client send FAILED: not logined"},
      {"send", [](ScriptClient& c) { return c.send("chunk", nullptr); },
       tcp ? "SCRIPT Tcp client send FAILED: not connected" : "SCRIPT Uds client send FAILED: not connected",
       tcp ? "SCRIPT client send FAILED: not logined" : "SCRIPT Uds client send FAILED: not logined"},
  };
  for (const auto& send : sends) {
    SCOPED_TRACE(send.what);
    recorder_.clear();
    EXPECT_EQ(send.send(*client_), -1);
    EXPECT_TRUE(recorder_.logged(send.not_connected));
  }
  // A login with no link fails, and the link is then opened without one.
  EXPECT_EQ(client_->login("user", "password"), -1) << "no login without a link";
  ASSERT_EQ(connect(*client_), 0);
  for (const auto& send : sends) {
    SCOPED_TRACE(send.what);
    recorder_.clear();
    EXPECT_EQ(send.send(*client_), -1);
    EXPECT_TRUE(recorder_.logged(send.not_logined));
  }
  EXPECT_TRUE(endpoint().scripts().empty());
}

// ---- events -----------------------------------------------------------------

TEST_P(ScriptClientTest, EventsArriveInOrderAcrossSplitAndPackedWrites) {
  // eventBatch joins events with an optional separator after them. Values are delivered as Lua
  // literals: strings quoted, null as nil, and object keys sorted. "end" is bracketed because it
  // is reserved, and "k v" because of its blank.
  const Strings batches = {
      eventBatch({variableUpdateEvent("a", 1), variableUpdateEvent("b", json::array({1, 2})),
                  variableUpdateEvent("c", "} {")}),
      eventBatch({scriptErrorEvent("boom", "line 3"), variableUpdateEvent("d", nullptr)}, "\r\n\r\n"),
      eventBatch({variableUpdateEvent("e", json{{"k v", true}, {"end", "{\"x\": \"}\"}"}})}, " \t "),
  };
  // A script error reaches the two-argument callback with data and traceback as Lua literals, in
  // stream order with the variable updates.
  const Strings expected = {
      "var a=1", "var b={1,2}", R"(var c="} {")", R"(error "boom" | "line 3")", "var d=nil",
      R"(var e={["end"] = "{\"x\": \"}\"}",["k v"] = true})",
  };
  std::string packed;
  for (const auto& batch : batches) packed += batch;
  // A WritePattern of {5, 1ms} writes 5-byte pieces 1 ms apart. An empty pattern writes each text
  // whole.
  const struct {
    const char* what;
    Strings writes;
    WritePattern pattern;
  } layouts[] = {
      {"one write per batch", batches, {}},
      {"all batches in one write", {packed}, {}},
      {"pieces of 5 bytes", {packed}, {5, 1ms}},
      {"pieces of 64 bytes", {packed}, {64, 2ms}},
  };
  connectAndLogin(*client_);
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    recorder_.clear();
    for (const auto& text : layout.writes) ASSERT_EQ(endpoint().push(text, layout.pattern), 1);
    ASSERT_TRUE(recorder_.waitDeliveries(expected.size()));
    EXPECT_EQ(recorder_.deliveries(), expected);
  }
  // Every variable callback, in every layout, must run on the transport's named receive thread.
  const std::string receive_thread = GetParam() == Transport::Tcp ? "orvo_script_tcp" : "orvo_script_uds";
  for (const auto& name : recorder_.threads()) EXPECT_EQ(name, receive_thread);
}

// A missing traceback delivers an empty string. A null one delivers "null", and object data is
// delivered as compact JSON. This JSON form differs from the Lua literals used for variable
// values.
TEST_P(ScriptClientTest, ScriptErrorsReachTheInstalledCallback) {
  const struct {
    const char* what;
    json event;
    bool traceback_callback;
    const char* delivered;
  } cases[] = {
      {"with traceback", scriptErrorEvent("boom", "at line 3"), true, R"(error "boom" | "at line 3")"},
      {"without traceback", scriptErrorEvent("boom"), true, R"(error "boom" | )"},
      {"null traceback", scriptErrorEvent("boom", nullptr), true, R"(error "boom" | null)"},
      {"object data", scriptErrorEvent(json{{"line", 3}, {"msg", "a\nb"}}), true,
       R"(error {"line":3,"msg":"a\nb"} | )"},
      {"no data", json{{"event", "error"}}, true, "error null | "},
      {"one-argument callback only", scriptErrorEvent("boom", "tb"), false, R"(error "boom")"},
  };
  connectAndLogin(*client_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.clear();
    // Clears the two-argument callback, so the row without it is left with the one-argument
    // callback only. install then replaces the other handlers.
    client_->subscribeScriptError2(nullptr);
    recorder_.install(*client_, c.traceback_callback);
    // The marker update after each error tells the wait that the row's error has been handled.
    ASSERT_EQ(endpoint().push(eventBatch({c.event, variableUpdateEvent("end_of_case", 0)})), 1);
    ASSERT_TRUE(recorder_.waitDeliveries(2));
    EXPECT_EQ(recorder_.deliveries(), (Strings{c.delivered, "var end_of_case=0"}));
  }
}

// A missing value is delivered as nil. A non-string name and a trailing comma are logged as parse
// failures with the object between bars. Unknown or missing event kinds deliver nothing. Stray
// text is logged, and the last valid event is still delivered.
TEST_P(ScriptClientTest, BadEventsAreLoggedAndTheRestOfTheBatchDelivered) {
  connectAndLogin(*client_);
  const std::string batch = std::string(R"({"event":"updateVariable","name":"no_value"})") + "\n" +
                            R"({"event":"updateVariable","name":5,"value":1})" + "\n" +
                            R"({"event":"updateVariable","name":"broken",})" + "\n" +
                            R"({"event":"somethingElse","name":"x","value":1})" + "\n" +
                            R"({"name":"no_event","value":1})" + "\n" + "stray words\n" +
                            R"({"event":"updateVariable","name":"after","value":3})" + "\r\n\r\n";
  ASSERT_EQ(endpoint().push(batch), 1);
  ASSERT_TRUE(recorder_.waitDeliveries(2));
  EXPECT_EQ(recorder_.deliveries(), (Strings{"var no_value=nil", "var after=3"}));
  EXPECT_TRUE(recorder_.logged(R"(Parse json string |{"event":"updateVariable","name":5,"value":1}| FAILED:)"));
  EXPECT_TRUE(recorder_.logged(R"(Parse json string |{"event":"updateVariable","name":"broken",}| FAILED:)"));
  EXPECT_TRUE(recorder_.logged("|stray words|"));
}

// Replaces only the variable callback, so the recorder's error callback stays. The "sync" error
// event then acts as a barrier: its delivery shows the batch before it was handled.
TEST_P(ScriptClientTest, ACallbackThatThrowsLosesOnlyItsOwnEvent) {
  connectAndLogin(*client_);
  Strings seen;
  std::mutex mtx;
  client_->subscribeVariableUpdate([&](const std::string& name, const std::string&) {
    if (name == "throws") throw std::runtime_error("callback failed");
    std::lock_guard<std::mutex> lock(mtx);
    seen.push_back(name);
  });
  ASSERT_EQ(endpoint().push(eventBatch({variableUpdateEvent("throws", 1), variableUpdateEvent("next", 2)})), 1);
  ASSERT_EQ(endpoint().push(eventBatch({scriptErrorEvent("sync")})), 1);
  ASSERT_TRUE(recorder_.waitDeliveries(1));
  std::lock_guard<std::mutex> lock(mtx);
  EXPECT_EQ(seen, Strings{"next"});
  EXPECT_TRUE(recorder_.logged("FAILED:callback failed"));
}

// Events pushed while logged out stay unread on the link. Repeated hasConnected probes consume
// none of them, and both are delivered once login returns.
TEST_P(ScriptClientTest, EventsWaitInTheLinkWhileLoggedOutAndTheProbeTakesNothing) {
  connectAndLogin(*client_);
  EXPECT_EQ(client_->logout(), 0);
  EXPECT_FALSE(client_->hasLogined());
  ASSERT_EQ(endpoint().push(eventBatch({variableUpdateEvent("a", 1), variableUpdateEvent("b", 2)})), 1);
  std::this_thread::sleep_for(50ms);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(client_->hasConnected());
  EXPECT_TRUE(recorder_.deliveries().empty());
  ASSERT_EQ(client_->login("user", "password"), 0);
  ASSERT_TRUE(recorder_.waitDeliveries(2));
  EXPECT_EQ(recorder_.deliveries(), (Strings{"var a=1", "var b=2"}));
}

// A second login on a link already receiving returns 0 and keeps delivery going.
TEST_P(ScriptClientTest, LoginWhileReceivingKeepsReceiving) {
  connectAndLogin(*client_);
  EXPECT_EQ(client_->login("user", "password"), 0);
  ASSERT_EQ(endpoint().push(eventBatch({variableUpdateEvent("a", 1)})), 1);
  ASSERT_TRUE(recorder_.waitDeliveries(1));
  EXPECT_TRUE(client_->hasLogined());
}

// The responder answers each script with an echo event, written in 3-byte pieces 1 ms apart with
// the link left open. The script comes back as a quoted Lua string.
TEST_P(ScriptClientTest, RepliesToAScriptArrive) {
  endpoint().setResponder([](const std::string& script) {
    return telm::sim::ScriptReply{eventBatch({variableUpdateEvent("echo", script)}), {3, 1ms}, false};
  });
  connectAndLogin(*client_);
  ASSERT_EQ(client_->sendString("x = \"1\""), 0);
  ASSERT_TRUE(recorder_.waitDeliveries(1));
  EXPECT_EQ(recorder_.deliveries(), Strings{R"(var echo="x = \"1\"")"});
}

// ---- the link ---------------------------------------------------------------

TEST_P(ScriptClientTest, ConnectOnAnUpLinkAnswersOne) {
  connectAndLogin(*client_);
  EXPECT_EQ(connect(*client_), 1);
  EXPECT_TRUE(client_->hasLogined());
  EXPECT_EQ(endpoint().openConnections(), 1);
}

// A link dropped by the controller raises event 1 once. A later disconnect and a failing send add
// no second event, and the 20 ms sleep gives any duplicate time to show. The same client then
// reconnects and receives again.
TEST_P(ScriptClientTest, LostLinkIsReportedOnceAndAReconnectWorks) {
  connectAndLogin(*client_);
  endpoint().dropConnections();
  ASSERT_TRUE(recorder_.waitEvents(1));
  EXPECT_FALSE(client_->hasConnected());
  EXPECT_FALSE(client_->hasLogined());
  EXPECT_EQ(client_->disconnect(), 0);
  EXPECT_EQ(client_->sendString("a = 1"), -1);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(recorder_.events(), Strings{"1"});

  connectAndLogin(*client_);
  ASSERT_EQ(endpoint().push(eventBatch({variableUpdateEvent("again", true)})), 1);
  ASSERT_TRUE(recorder_.waitDeliveries(1));
  EXPECT_EQ(recorder_.deliveries(), Strings{"var again=true"});
}

// The reply written before the close is delivered before the loss is noticed, and the loss is
// reported once.
TEST_P(ScriptClientTest, ControllerClosingAfterItsReplyDeliversTheReplyThenTheLoss) {
  endpoint().setResponder([](const std::string&) {
    return telm::sim::ScriptReply{eventBatch({scriptErrorEvent("fatal", "tb")}), {}, true};
  });
  connectAndLogin(*client_);
  ASSERT_EQ(client_->sendString("crash()"), 0);
  ASSERT_TRUE(recorder_.waitEvents(1));
  EXPECT_EQ(recorder_.deliveries(), Strings{R"(error "fatal" | "tb")"});
  EXPECT_FALSE(client_->hasConnected());
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(recorder_.events(), Strings{"1"});
}

// The receive thread and the writes race to notice the loss; either way the
// event comes once and later sends fail cleanly.
TEST_P(ScriptClientTest, ALossSeenByWritesAndTheReceiverIsReportedOnce) {
  connectAndLogin(*client_);
  endpoint().dropConnections();
  int result = 0;
  for (int attempt = 0; attempt < 200 && result == 0; ++attempt) {
    result = client_->sendString("a = 1");
    if (result == 0) std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(client_->sendString("a = 1"), -1);
  EXPECT_FALSE(client_->hasConnected());
  ASSERT_TRUE(recorder_.waitEvents(1));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(recorder_.events(), Strings{"1"});
}

// A second disconnect also returns 0 without a second event, and the client can connect again
// afterwards.
TEST_P(ScriptClientTest, DisconnectReportsOnceAndLeavesTheClientReusable) {
  connectAndLogin(*client_);
  EXPECT_EQ(client_->disconnect(), 0);
  EXPECT_EQ(client_->disconnect(), 0);
  EXPECT_FALSE(client_->hasConnected());
  EXPECT_EQ(recorder_.events(), Strings{"1"});
  connectAndLogin(*client_);
  EXPECT_EQ(client_->sendString("after = 1"), 0);
  EXPECT_EQ(receivedScripts(1), Strings{"after = 1"});
}

// Destroying a connected client reports event 1 from its destructor, while recorder_ is still
// alive.
TEST_P(ScriptClientTest, DestroyingAConnectedClientReportsDisconnected) {
  connectAndLogin(*client_);
  client_.reset();
  EXPECT_EQ(recorder_.events(), Strings{"1"});
}

// The handler's exception is logged and does not stop the disconnect.
TEST_P(ScriptClientTest, AnEventHandlerThatThrowsDoesNotBreakDisconnect) {
  connectAndLogin(*client_);
  client_->setEventHandler([](int) { throw std::runtime_error("handler failed"); });
  EXPECT_EQ(client_->disconnect(), 0);
  EXPECT_TRUE(recorder_.logged("handler failed"));
  EXPECT_FALSE(client_->hasConnected());
}

// ---- one transport or none ----------------------------------------------------

TEST(ScriptClientTcp, AddressesThatCannotWork) {
  Recorder recorder;  // outlives the client, whose destructor still logs
  ScriptClient client(0);
  recorder.install(client);
  // An IPv6 address returns -1 and logs. Text that is no address at all raises std::system_error
  // instead.
  EXPECT_EQ(client.connect("::1", 1), -1) << "the script link is IPv4 only";
  EXPECT_TRUE(recorder.logged("SCRIPT client connected FAILED: "));
  EXPECT_THROW(client.connect("not an address", 1), std::system_error);

  // Starting and then stopping an endpoint gives a port with no listener. That failed connect
  // reports no event.
  telm::sim::ScriptEndpoint endpoint("127.0.0.1", nullptr);
  const int port = endpoint.startTcp(0);
  endpoint.stop();  // nobody listens there now
  EXPECT_EQ(client.connect("127.0.0.1", port), -1);
  EXPECT_FALSE(client.hasConnected());
  EXPECT_TRUE(recorder.events().empty());
}

// The log names the socket path. Without a path, the client uses kDefaultScriptSocketPath. The
// address and port given to connect play no part.
TEST(ScriptClientUds, MissingSocketFailsNamingItsPath) {
  const struct {
    std::function<std::unique_ptr<ScriptClient>()> make;
    const char* path;
  } clients[] = {
      {[] { return std::make_unique<ScriptClient>(1, "/nonexistent/orvo/script.socket"); },
       "/nonexistent/orvo/script.socket"},
      {[] { return std::make_unique<ScriptClient>(1); }, telm::orvo_sdk::kDefaultScriptSocketPath},
  };
  for (const auto& c : clients) {
    SCOPED_TRACE(c.path);
    Recorder recorder;
    auto client = c.make();
    recorder.install(*client);
    EXPECT_EQ(client->connect("127.0.0.1", 30002), -1);
    EXPECT_TRUE(recorder.logged(std::string("Connect to ") + c.path + " FAILED: "));
  }
}

// With mode 7, every call that needs a link returns -1. Setting handlers, logout and disconnect
// still return 0.
TEST(ScriptClientMode, UnknownModeHasNoLink) {
  ScriptClient client(7);
  client.setLogHandler(nullptr);
  EXPECT_EQ(client.connect("127.0.0.1", 1), -1);
  EXPECT_FALSE(client.hasConnected());
  EXPECT_EQ(client.login("u", "p"), -1);
  EXPECT_FALSE(client.hasLogined());
  EXPECT_EQ(client.sendString("a = 1"), -1);
  EXPECT_EQ(client.sendFile("/etc/hostname"), -1);
  EXPECT_EQ(client.send("chunk", nullptr), -1);
  EXPECT_EQ(client.subscribeVariableUpdate(nullptr), 0);
  EXPECT_EQ(client.setEventHandler(nullptr), 0);
  EXPECT_EQ(client.logout(), 0);
  EXPECT_EQ(client.disconnect(), 0);
}

// destroyScriptClient also accepts a null pointer.
TEST(ScriptClientExports, CreateAndDestroy) {
  ScriptClient* client = createScriptClient(1);
  ASSERT_NE(client, nullptr);
  EXPECT_FALSE(client->hasConnected());
  destroyScriptClient(client);
  destroyScriptClient(nullptr);
}

}  // namespace
