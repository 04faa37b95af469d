// Robot messages pushed through the simulated controller's message topic, one
// row per kind of message: the signals they give and the state they change.

#include "proxy_fixture.h"

namespace telm::orvo_sdk::test {
namespace {

using nlohmann::json;
using sim::robotMessage;

// Whether `expected` appears in `all` in this order (other signals may come between).
bool inOrder(const std::vector<std::string>& all, const std::vector<std::string>& expected) {
    // The search resumes after the previous match, so a text expected twice must occur twice and
    // an empty expectation always holds; e.g. [a,x,b] contains [a,b] but not [b,a].
    auto at = all.begin();
    for (const auto& text : expected) {
        at = std::find(at, all.end(), text);
        if (at == all.end()) return false;
        ++at;
    }
    return true;
}

std::string join(const std::vector<std::string>& texts) {
    std::string out;
    // Each text goes on its own indented line, for the failure messages.
    for (const auto& t : texts) out += "\n  " + t;
    return out;
}

class MessageTest : public ProxyTest {
protected:
    // Every test in this suite starts with the proxy logged in to one robot.
    void SetUp() override { startLoggedIn(); }

    // Pushes the messages and an end mark in one frame and waits for the mark.
    std::vector<std::string> handle(std::vector<json> messages) {
        signals_->clear();
        // The dismiss mark goes last in the same frame, so once its signal arrives every earlier
        // message has been handled.
        messages.push_back(sim::popupDismissMessage("end"));
        push(messages, "popupDismiss(end)");
        return signals_->all();
    }
};

struct Row {
    const char* name;
    std::vector<json> messages;
    std::vector<std::string> expected;
    std::vector<std::string> absent;  // prefixes no signal may start with
};

TEST_F(MessageTest, EachKindOfMessage) {
    // Rows run in order on one proxy, so state a row leaves carries over to the checks after the
    // loop; a popup without a level and INFO give 4, WARNING gives 1 and ERROR gives 2.
    const Row rows[] = {
        {"popup 1001",
         {sim::popupMessage("Weld", "Check the torch", 1001)},
         {"popup(0,4,Weld,Check the torch,1001)"},
         {"robotMessageRecieved"}},
        {"popup 2001 warning",
         {sim::popupMessage("Weld", "done", 2001, "WARNING")},
         {"popup(0,1,Weld,done,2001)"},
         {}},
        {"popup 2002",
         {sim::popupMessage("Seam", "lost", 2002, "ERROR")},
         {"popup(0,2,Seam,lost,2002)"},
         {}},
        {"generic INFO",
         {robotMessage(10001, {"3"}, "INFO", "joint")},
         {"robotMessageRecieved(0,joint,4,10001,[10001] joint3 error: over current)",
          "robotMsg(0,joint,4,10001)"},
         {"popup("}},
        {"generic ERROR",
         {robotMessage(30001, {}, "ERROR", "safety")},
         {"popup(0,2,safety,[30001] Something is pulling the robot.,0)",
          "robotMessageRecieved(0,safety,2,30001,[30001] Something is pulling the robot.)"},
         {}},
        {"script error then popup",
         {sim::scriptErrorMessage("weld.lua", 12, 30042, {"3", "80"}),
          sim::popupMessage("t", "after", 2002)},
         {"scriptError(12,Joint 3 temperature too high(>80\u2103))", "popup(0,4,t,after,2002)"},
         {"robotMessageRecieved"}},
        {"script error without a line number",
         {robotMessage(5, {"oops"}, "ERROR", "weld.lua:x")},
         {"scriptError(0,oops)"},
         {}},
        {"unknown code",
         {robotMessage(12345, {"a"}, "INFO", "x")},
         {"robotMessageRecieved(0,x,4,12345,[12345] Max error code)"},
         {}},
        {"unknown mode texts",
         {robotMessage(30039, {"SafetyModeType.Bogus"}),
          robotMessage(30027, {"OperationalModeType.Unkown"}),
          robotMessage(30045, {"RobotModeType.Unkown"})},
         {"safetyModeChanged(0,0)", "operationalModeChanged(0,0)", "robotModeChanged(0,-1)"},
         {}},
        {"mode texts",
         {robotMessage(30039, {"SafetyModeType.ProtectiveStop"}),
          robotMessage(30027, {"OperationalModeType.Automatic"})},
         {"robotMessageRecieved(0,,4,30039,[30039] Safety mode changed: "
          "SafetyModeType.ProtectiveStop)",
          "safetyModeChanged(0,5)", "operationalModeChanged(0,1)"},
         {}},
        {"ICM connected",
         {sim::icmStatusMessage("Connected")},
         {"icmStatusChanged(true)"},
         {"robotMessageRecieved"}},
        {"ICM other", {sim::icmStatusMessage("Lost")}, {"icmStatusChanged(false)"}, {}},
        {"robot type",
         {robotMessage(30200, {"sim7", "heavy"})},
         {"robotTypeChanged(sim7,heavy)"},
         {}},
        {"robot type short", {robotMessage(30200, {"sim7"})}, {}, {"robotTypeChanged"}},
        {"link mode true", {robotMessage(30201, {"true"})}, {"linkModeChanged(0,true)"}, {}},
        {"link mode false", {robotMessage(30201, {"false"})}, {"linkModeChanged(0,false)"}, {}},
        {"link mode other",
         {robotMessage(30201, {"maybe"})},
         {"robotMessageRecieved(0,,4,30201,[30201] Link mode changed to maybe)"},
         {"linkModeChanged"}},
        {"freedrive", {robotMessage(30083, {"true"})}, {"freedriveEnabled(0,true)"}, {}},
        {"slow down abc before a good one",
         {robotMessage(30307, {"abc"}), robotMessage(30307, {"2", "30"})},
         {"robotMessageRecieved(0,,4,30307,[30307] Slow down level changed to 2(30%))",
          "slowDownChanged(0,2)"},
         {"robotMessageRecieved(0,,4,30307,[30307] Slow down level changed to abc"}},
        {"contexts",
         {sim::contextMessage(13, 1, 12, 3, "weld"), sim::contextMessage(14, 2, 7, 0, "")},
         {"runtimeContextUpdated(1,12,3,weld)", "interpContextUpdated(2,7,0,)"},
         {}},
        {"short context, dismiss, halt",
         {robotMessage(13, {"1", "2"}), sim::popupDismissMessage("prog"),
          sim::systemHaltMessage("safety")},
         {"popupDismiss(prog)", "systemHalt(safety)"},
         {"runtimeContextUpdated"}},
        {"short popup then a good one",
         {robotMessage(1, {"title"}), robotMessage(1, {"t", "x", "mode"}),
          sim::popupMessage("t", "ok", 3)},
         {"popup(0,4,t,ok,3)"},
         {"popup(0,4,title", "popup(0,4,t,x"}},
    };
    for (const Row& row : rows) {
        LogCapture log;
        const auto all = handle(row.messages);
        EXPECT_TRUE(inOrder(all, row.expected)) << row.name << ", got:" << join(all);
        // rfind at 0 tests for a prefix: no collected signal may begin with any absent prefix.
        for (const auto& prefix : row.absent) {
            for (const auto& text : all)
                EXPECT_NE(text.rfind(prefix, 0), 0U) << row.name << ": " << text;
        }
    }
    // Left by the rows: sim7 from the two-part robot type (the one-part row changes nothing),
    // freedrive on, slow down 2 because "abc" was skipped, and ICM off because "Lost" came after
    // "Connected".
    EXPECT_EQ(proxy_->getRealTimeState()->getRobotType(), "sim7");
    EXPECT_TRUE(proxy_->getRealTimeState()->isFreedriveEnabled());
    EXPECT_EQ(proxy_->getRealTimeState()->getSlowDownLevel(), 2);
    EXPECT_FALSE(proxy_->icmIsConnected());
}

TEST_F(MessageTest, BadMessagesAreWarningsAndSkipped) {
    LogCapture log;
    // Three bad messages: a non-numeric slow down level, a popup with one of its three parts, and
    // a code with no text.
    handle({robotMessage(30307, {"abc"}), robotMessage(1, {"only"}), robotMessage(12345)});
    // The warnings number the robot from 1, while the signals give its index 0.
    EXPECT_EQ(log.count(QtWarningMsg, "Robot message 30307 of robot 1 skipped"), 1);
    EXPECT_EQ(log.count(QtWarningMsg, "Robot message 1 of robot 1 skipped"), 1);
    EXPECT_EQ(log.count(QtWarningMsg, "Robot message code 12345 has no text"), 1);
}

// The model's mode changes reach the proxy both as a message and in the
// 50 Hz stream; each refresh runs once.
TEST_F(MessageTest, RobotModeChangesRunEachRefreshOnce) {
    const auto change = [this](const char* mode) {
        // Changes the mode in the model, which reaches the proxy both as message 30045 and in the
        // 50 Hz stream.
        controller_->model().with([mode](sim::ModelState& s) { sim::changeRobotMode(s, 0, mode); });
    };
    change("PowerOn");
    ASSERT_TRUE(signals_->waitFor("robotModeChanged(0,4)"));
    // Waiting on both the signal and the streamed state means both routes have delivered PowerOn
    // before the request log is cleared.
    ASSERT_TRUE(waitFor(
        [&] { return proxy_->getRealTimeState()->getRobotModeType() == RobotModeType::PowerOn; }));
    controller_->clearRequests();
    change("Idle");
    ASSERT_TRUE(signals_->waitFor(
        "robotMessageRecieved(0,R1,4,30045,[30045] Robot mode changed: RobotModeType.Idle)"));
    ASSERT_TRUE(controller_->waitForRequests("R1.RobotConfig.getGravity", 1,
                                             5s));  // the power-on refresh's last read
    // Gives a second run of the refresh time to show up; a count of one means the two routes
    // triggered it only once.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(controller_->requests("R1.RobotState.getJointUniqueIds").size(), 1U);
    EXPECT_EQ(controller_->requests("R1.RobotConfig.getGravity").size(), 1U);

    controller_->clearRequests();
    change("Running");
    ASSERT_TRUE(signals_->waitFor("robotModeChanged(0,8)"));
    ASSERT_TRUE(controller_->waitForRequests("R1.RobotConfig.getGravity", 1, 5s));
    std::this_thread::sleep_for(100ms);
    // Running gives 8, and its refresh reads gravity once but never the joint ids.
    EXPECT_EQ(controller_->requests("R1.RobotConfig.getGravity").size(), 1U);
    EXPECT_TRUE(controller_->requests("R1.RobotState.getJointUniqueIds").empty());
}

TEST_F(MessageTest, RobotModeWithTheRpcLinkDownIsNoController) {
    // With the RPC link cut, the streamed robot mode becomes NoController.
    proxy_->getRpcClient()->disconnect();
    ASSERT_TRUE(signals_->waitFor("disconnected()"));
    ASSERT_TRUE(waitFor([&] {
        return proxy_->getRealTimeState()->getRobotModeType() == RobotModeType::NoController;
    }));
    const auto all = handle({robotMessage(30045, {"RobotModeType.Running"}),
                             robotMessage(30039, {"SafetyModeType.Normal"})});
    // The mode message still comes through as text, but with no controller the mode signal gives
    // -1 rather than Running, and safety Normal gives 0.
    EXPECT_TRUE(inOrder(
        all, {"robotMessageRecieved(0,,4,30045,[30045] Robot mode changed: RobotModeType.Running)",
              "robotModeChanged(0,-1)", "safetyModeChanged(0,0)"}))
        << join(all);
}

}  // namespace
}  // namespace telm::orvo_sdk::test
