// The welding-configuration node and its send queue, with the kit's in-process
// host and a recording fake of the welding service.

#include <QSignalSpy>

#include "plc_wiring.h"
#include "weld_config_test_support.h"

namespace {

using namespace std::chrono_literals;
using namespace weld_config_test;
using nlohmann::json;

// A first start on an empty data file. The store gets every key with its default. sigInsReCreate
// fires once with true and sigMonitorEvent fires once with false. The startup send reaches the
// service as two calls, the signal type and then the IO recipe.
TEST_F(WeldConfigNodeTest, NewInstallationWritesDefaultsRegistersFirstAndSendsOff) {
    Pendant pendant(dataFile(), model_);
    bool registered_at_signal = false;
    // Connected before build, so it runs when the signal fires. It records whether the node was
    // already registered with the model at that moment, which shows that registration comes before
    // the signal.
    QObject::connect(model_.get(), &WeldModel::sigInsReCreate,
                     [&](bool) { registered_at_signal = model_->getInsNodePtrConfig() != nullptr; });
    QSignalSpy recreate(model_.get(), &WeldModel::sigInsReCreate);
    QSignalSpy monitor(model_.get(), &WeldModel::sigMonitorEvent);
    pendant.build();
    auto node = pendant.node();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(recreate.count(), 1);
    EXPECT_TRUE(recreate.at(0).at(0).toBool());
    EXPECT_TRUE(registered_at_signal);
    ASSERT_EQ(monitor.count(), 1);
    EXPECT_FALSE(monitor.at(0).at(0).toBool());

    // The node's settings live in the host's data model under "installation/" plus kName. isSet
    // checks that each key was written, not merely defaulted when read.
    auto& data = *pendant.host().data().model(std::string("installation/") + kName);
    for (const char* key : {"config_data", "current_name", "control_mode", "add_airmove", "add_line", "add_arc",
                            "start_program", "reset_program", "stop_program", "execution_successful",
                            "execution_failed", "disable_run_notify"})
        EXPECT_TRUE(data.isSet(key)) << key;
    // Each fallback differs from the expected value ("x" against empty, 9 against 0 and -1), so a
    // missing key would fail. A role port of -1 is stored as unassigned.
    EXPECT_EQ(data.get("config_data", std::string("x")), "");
    EXPECT_EQ(data.get("control_mode", 9), 0);
    EXPECT_EQ(data.get("stop_program", 9), -1);
    EXPECT_TRUE(node->getAllPt().empty());

    // Sends run off the test thread, so the calls are awaited. The recipe's eight ports follow the
    // role order: add air move, add line, add arc, start, reset, stop, success, failure.
    ASSERT_TRUE(service_.waitForCalls(2));
    const auto calls = service_.calls();
    EXPECT_EQ(calls[0].method, "ProgramSignal.setSignalType");
    EXPECT_EQ(calls[0].params, (json{{"type", 0}}));
    EXPECT_EQ(calls[1].method, "ProgramSignal.setIoRecipe");
    EXPECT_EQ(portsOf(calls[1].params["ports"]), kUnassigned);
}

// Stores two points, control mode 1 and two ports, flushes, and loads the same file into a second
// pendant. The laser point comes back with the forced type, its pose survives, the current name
// reads G2, and the load sends the stored settings.
TEST_F(WeldConfigNodeTest, LoadRestoresTheStoreForcesTypesAndSendsStoredSettings) {
    {
        // The inner scope destroys the first pendant before the second one reads the file. flush
        // is what puts the settings into the data file.
        Pendant first(dataFile(), model_);
        first.build();
        auto node = first.node();
        auto laser = point("u1", "G1", 0.5);
        laser.type = Laser_Target_Point;
        node->addPt(laser);
        node->addPt(point("u2", "G2"));
        node->set_control_mode(1);
        node->set_add_line(1);
        node->set_execution_failed(7);
        ASSERT_TRUE(first.host().data().flush());
    }
    // The first pendant's startup pair must have landed, so that `before` marks where the second
    // pendant's calls begin.
    ASSERT_TRUE(service_.waitForCalls(2));
    const auto before = service_.calls().size();
    Pendant second(dataFile(), model_);
    QSignalSpy recreate(model_.get(), &WeldModel::sigInsReCreate);
    second.build();
    auto node = second.node();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(recreate.count(), 1);
    // false marks an installation loaded from existing data rather than newly created.
    EXPECT_FALSE(recreate.at(0).at(0).toBool());
    ASSERT_EQ(node->getAllPt().size(), 2u);
    for (const auto& p : node->getAllPt()) EXPECT_EQ(p.type, Intersection_OutPut_Global_Point);
    EXPECT_EQ(node->getPtByUuid("u1").tcp_pose[0], 0.5);
    EXPECT_EQ(node->get_current_name(), "G2");

    ASSERT_TRUE(service_.waitForCalls(before + 2));
    const auto calls = service_.calls();
    EXPECT_EQ(calls[before].params, (json{{"type", 1}}));
    // add_line 1 fills slot 1 and execution_failed 7 fills slot 7. The six untouched roles stay
    // -1.
    EXPECT_EQ(portsOf(calls[before + 1].params["ports"]), (std::vector<int>{-1, 1, -1, -1, -1, -1, -1, 7}));
}

// A complete point: type, name and uuid, with six values each for tcp_pose, q and tcp.
constexpr char kPoint[] =
    R"({"type":"Common","name":"G1","uuid":"u1","tcp_pose":[0.4,0,0.3,3.14,0,0],"q":[0,0,0,0,0,0],"tcp":[0,0,0,0,0,0]})";

// what labels the case. config_data is the text stored before reloading, and points is how many
// points the reload must yield.
struct StoreCase {
    const char* what;
    std::string config_data;
    std::size_t points;
    bool kept = false;  // unreadable: kept beside the key, also after the next point change
};

class WeldConfigStoreTest : public WeldConfigNodeTest, public ::testing::WithParamInterface<StoreCase> {};

// Stores the case's text as config_data and reloads. It then checks the point count and that
// loading leaves the text as stored.
TEST_P(WeldConfigStoreTest, ConfigDataLoads) {
    {
        Pendant first(dataFile(), model_);
        first.build();
        first.node()->set_config_data(GetParam().config_data);
        ASSERT_TRUE(first.host().data().flush());
    }
    Pendant second(dataFile(), model_);
    second.build();
    auto node = second.node();
    EXPECT_EQ(node->getAllPt().size(), GetParam().points);
    EXPECT_EQ(node->get_config_data(), GetParam().config_data);  // loading rewrites nothing

    // Adding any point makes the node rewrite config_data from its points. At that moment an
    // unreadable text must appear under config_data_unreadable, and a readable one must not.
    RoadPointSimple added;
    added.name = "New";
    added.uuid = "new-1";
    node->addPt(added);
    EXPECT_EQ(second.host().data().model(std::string("installation/") + kName)->get(
                  "config_data_unreadable", std::vector<std::string>{}),
              GetParam().kept ? std::vector<std::string>{GetParam().config_data} : std::vector<std::string>{});
}

// Null, [] and empty text load nothing and keep nothing. Damaged text and a bare object load
// nothing and are kept. A point without poses, or with a pose value that does not read, still
// counts as one loaded point. A list with a non-point element loads its one real point. All three
// of these keep the text. Test names run case0 to case8 by position.
INSTANTIATE_TEST_SUITE_P(
    Texts, WeldConfigStoreTest,
    ::testing::Values(StoreCase{"null", "null", 0}, StoreCase{"empty array", "[]", 0}, StoreCase{"empty", "", 0},
                      StoreCase{"damaged", "[{\"name\":", 0, true}, StoreCase{"an object", "{\"name\":\"G1\"}", 0, true},
                      StoreCase{"one point", std::string("[") + kPoint + "]", 1},
                      StoreCase{"a point without poses", R"([{"type":"Common","name":"G1","uuid":"u1"}])", 1, true},
                      StoreCase{"an element that is no point", std::string("[3,") + kPoint + "]", 1, true},
                      StoreCase{"a point whose pose does not read",
                                R"([{"type":"Common","name":"G1","uuid":"u1","tcp_pose":[0.1,"x",0,0,0,0],)"
                                R"("q":[0,0,0,0,0,0],"tcp":[0,0,0,0,0,0]}])",
                                1, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// config_data is compact JSON with its keys in alphabetical order, and every number carries a
// decimal point (1.0, 0.0). Once the last point is gone the text is "null", not "[]".
TEST_F(WeldConfigNodeTest, SavingWritesCompactJsonOrNull) {
    Pendant pendant(dataFile(), model_);
    pendant.build();
    auto node = pendant.node();
    // point() with 1.0 puts 1.0 in the first slot of tcp_pose, q and tcp, as the expected text
    // shows.
    auto p = point("u1", "G1", 1.0);
    p.type = Intersection_OutPut_Global_Point;
    node->addPt(p);
    EXPECT_EQ(node->get_config_data(),
              R"([{"name":"G1","pose_offset":[0.0,0.0,0.0,0.0,0.0,0.0],"q":[1.0,0.0,0.0,0.0,0.0,0.0],)"
              R"("tcp":[1.0,0.0,0.0,0.0,0.0,0.0],"tcp_pose":[1.0,0.0,0.0,0.0,0.0,0.0],)"
              R"("type":"Intersection_OutPut_Global_Point","uuid":"u1"}])");
    node->removePt("u1");
    EXPECT_EQ(node->get_config_data(), "null");
}

// Covers several rules. addPt ignores a uuid it already holds, updatePt copies only poses, and a
// lookup by name returns the first match. Misses return default points of differing types.
// removePt rewrites config_data and notifies even for an unknown uuid.
TEST_F(WeldConfigNodeTest, PointOperationsFollowTheirLookupAndCopyRules) {
    Pendant pendant(dataFile(), model_);
    pendant.build();
    auto node = pendant.node();
    QSignalSpy changed(model_.get(), &WeldModel::sigInsWeldConfigChanged);

    node->addPt(point("u1", "G1", 1.0));
    node->addPt(point("u2", "G1", 2.0));  // same name, other uuid: both kept
    EXPECT_EQ(node->getAllPtNames(), (QStringList{"G1", "G1"}));
    // Snapshot that proves the duplicate-uuid add below writes nothing.
    const std::string written = node->get_config_data();
    node->set_current_name("G1");
    node->addPt(point("u1", "other", 9.0));  // uuid present: nothing changes
    EXPECT_EQ(node->get_config_data(), written);
    EXPECT_EQ(node->get_current_name(), "G1");
    EXPECT_EQ(node->getPtByName("G1").uuid, "u1");  // the first match

    // updatePt keeps name, type and pose offset.
    auto update = point("u2", "renamed", 5.0);
    // Type Common and pose offset 3.0 are set only to show that updatePt ignores both.
    update.type = Common;
    update.pose_offset[0] = 3.0;
    node->updatePt(update);
    // Kept to compare with the text that removePt rewrites further down, after u3 has been added
    // and removed again.
    const std::string after_update = node->get_config_data();
    const auto updated = node->getPtByUuid("u2");
    EXPECT_EQ(updated.name, "G1");
    EXPECT_EQ(updated.tcp_pose[0], 5.0);
    EXPECT_EQ(updated.q[0], 5.0);
    // The update's 5.0 reached q and tcp_offset as well as tcp_pose.
    EXPECT_EQ(updated.tcp_offset[0], 5.0);
    EXPECT_EQ(updated.pose_offset[0], 0.0);
    EXPECT_EQ(updated.type, Intersection_OutPut_Global_Point);

    // Lookups hand out whole copies, the stored pose offset included.
    auto offset = point("u3", "G3");
    offset.pose_offset[5] = 0.25;
    node->addPt(offset);
    EXPECT_EQ(node->getPtByUuid("u3").pose_offset[5], 0.25);
    EXPECT_EQ(node->getPtByName("G3").pose_offset[5], 0.25);
    node->removePt("u3");
    // Cleared so that the single signal expected below comes from the removePt("absent") call.
    changed.clear();
    node->set_current_name("G1");

    const auto absent = node->getPtByUuid("U1");  // case-sensitive
    EXPECT_TRUE(absent.name.empty());
    EXPECT_TRUE(absent.uuid.empty());
    // A miss by uuid yields type Intersection_OutPut_Global_Point, while a miss by name yields
    // Common. A miss therefore shows in the empty name and uuid, not in the type.
    EXPECT_EQ(absent.type, Intersection_OutPut_Global_Point);
    EXPECT_EQ(node->getPtByName("none").type, Common);

    node->setCurrentName("g1");  // no point bears it exactly
    EXPECT_EQ(node->get_current_name(), "G1");

    // removePt writes config_data from the held points whether or not the uuid was found, so the
    // garbage text is replaced. The signal carries the uuid that was asked for.
    node->set_config_data("stale");
    node->removePt("absent");  // rewrites and still notifies
    EXPECT_EQ(node->get_config_data(), after_update);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "absent");
    node->removePt("u2");  // named like current_name: cleared
    EXPECT_EQ(node->get_current_name(), "");
    // Only u1 remains.
    EXPECT_EQ(node->getAllPt().size(), 1u);
}

// Wiring the roles to 0 through 7 in recipe order makes the sent ports read 0 to 7. Calls 2 and 3
// belong to this send, after the startup pair.
TEST_F(WeldConfigNodeTest, IoModeRecipeUsesTheStandardDigitalIndexes) {
    Pendant pendant(dataFile(), model_);
    pendant.build();
    auto node = pendant.node();
    ASSERT_TRUE(service_.waitForCalls(2));
    node->set_control_mode(1);
    weld_config_test::wirePlcInOrder(*node);
    node->sendToServer();
    ASSERT_TRUE(service_.waitForCalls(4));
    EXPECT_EQ(portsOf(service_.calls()[3].params["ports"]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    node->set_add_line(16);  // beyond the 16 standard inputs: sent unassigned
    node->sendToServer();
    ASSERT_TRUE(service_.waitForCalls(6));
    // Slot 1 is add_line. The node keeps 16 while the recipe carries -1.
    EXPECT_EQ(portsOf(service_.calls()[5].params["ports"])[1], -1);
    EXPECT_EQ(node->get_add_line(), 16);
}

// The next answer is held for 300 ms, so the mode sends queue up behind it. The service must still
// see four type/recipe pairs in the order they were made: 0 from startup, then 1, 0 and 2. None
// are merged or reordered.
TEST_F(WeldConfigNodeTest, QuickSendsArriveInOrderAndTheLastWins) {
    Pendant pendant(dataFile(), model_);
    service_.delayNextAnswer(300ms);
    pendant.build();
    auto node = pendant.node();
    for (int mode : {1, 0, 2}) {
        node->set_control_mode(mode);
        node->sendToServer();
    }
    ASSERT_TRUE(service_.waitForCalls(8));
    std::vector<int> types;
    for (const auto& call : service_.calls())
        if (call.method == "ProgramSignal.setSignalType") types.push_back(call.params["type"]);
    EXPECT_EQ(types, (std::vector<int>{0, 1, 0, 2}));
    const auto calls = service_.calls();
    // Each send is a strict pair: the signal type at an even position and the recipe right after
    // it.
    for (std::size_t i = 0; i < calls.size(); i += 2) {
        EXPECT_EQ(calls[i].method, "ProgramSignal.setSignalType");
        EXPECT_EQ(calls[i + 1].method, "ProgramSignal.setIoRecipe");
    }
}

// A service that came back is sent the newest settings of its own client once more; another
// client, to which nothing was sent, gets nothing.
TEST_F(WeldConfigNodeTest, AResendCarriesTheNewestSettingsOfThatClient) {
    using Resend = ExternalControlSender::Resend;
    // Two sends, mode 2 then mode 1, so this client's newest settings are mode 1 with ports 0 to
    // 7.
    Pendant pendant(dataFile(), model_);
    pendant.build();
    auto node = pendant.node();
    weld_config_test::wirePlcInOrder(*node);
    for (int mode : {2, 1}) {
        node->set_control_mode(mode);
        node->sendToServer();
    }
    // Drained first so that `sent` counts every call made before the resends.
    ASSERT_TRUE(ExternalControlSender::instance().waitIdle(10s));
    const std::size_t sent = service_.calls().size();
    // resendLatest calls this while waiting for an answer. Returning true keeps it waiting.
    const auto keep_waiting = [] { return true; };

    RecordingService other;
    // Nothing was ever sent through the queue to this client's port, so there is nothing to repeat
    // and its service stays untouched.
    EXPECT_EQ(ExternalControlSender::instance().resendLatest(clientOf(other.port()), keep_waiting),
              Resend::NothingToSend);
    // Repeats only the newest send: one pair carrying type 1, not the earlier type 2.
    EXPECT_EQ(ExternalControlSender::instance().resendLatest(model_->getWeldClientPtr(), keep_waiting), Resend::Sent);
    const auto calls = service_.calls();
    ASSERT_EQ(calls.size(), sent + 2);
    EXPECT_EQ(calls[sent].method, "ProgramSignal.setSignalType");
    EXPECT_EQ(calls[sent].params, (json{{"type", 1}}));
    EXPECT_EQ(calls[sent + 1].method, "ProgramSignal.setIoRecipe");
    EXPECT_EQ(portsOf(calls[sent + 1].params["ports"]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(other.calls().empty());

    // A waiter that gives up (its poller is stopping) does not wait for a slow answer.
    service_.delayNextAnswer(2s);
    const auto start = std::chrono::steady_clock::now();
    // With the answer held for 2 s and a waiter that answers false, the resend must give up as
    // Unreachable in under a second.
    EXPECT_EQ(ExternalControlSender::instance().resendLatest(model_->getWeldClientPtr(), [] { return false; }),
              Resend::Unreachable);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// A pendant whose welding service is not up yet: the queue retries every 100 ms.
class WeldConfigLateServiceTest : public ::testing::Test {
protected:
    // Points the pendant at a port with nothing listening. The startup send then fails and falls
    // into the 100 ms retry set here.
    void SetUp() override {
        ExternalControlSender::instance().setRetryPolicy({100ms, 100});
        {
            RecordingService probe;  // a free port, closed again
            port_ = probe.port();
        }
        pendant_ = std::make_unique<Pendant>(dir_.filePath("data.json").toStdString(),
                                             std::make_shared<WeldModel>(clientOf(port_)));
        pendant_->build();
    }
    // Waits for the queue to drain, then restores the default retry policy so the short one does
    // not carry into other tests.
    void TearDown() override {
        EXPECT_TRUE(ExternalControlSender::instance().waitIdle(10s));
        ExternalControlSender::instance().setRetryPolicy({});
    }
    // Brings the service up after `after` and returns what it received.
    std::vector<Call> serviceUpAfter(std::chrono::milliseconds after) {
        // Until the sleep ends nothing listens on port_, so each attempt fails and is retried.
        std::this_thread::sleep_for(after);
        RecordingService late(port_);
        // The service must get the very port the client was built for, or nothing could arrive.
        EXPECT_EQ(late.port(), port_);
        EXPECT_TRUE(late.waitForCalls(2));
        EXPECT_TRUE(ExternalControlSender::instance().waitIdle(10s));
        return late.calls();
    }

    QTemporaryDir dir_;
    int port_ = 0;
    std::unique_ptr<Pendant> pendant_;
};

// A pendant that starts before the service: the construction's send is retried until it lands.
TEST_F(WeldConfigLateServiceTest, TheStartUpSendArrivesWhenTheServiceComesUpLater) {
    // After a second of failed attempts the startup send lands exactly once: type 0 and a recipe
    // equal to kUnassigned.
    const auto calls = serviceUpAfter(1s);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].params, (json{{"type", 0}}));
    EXPECT_EQ(portsOf(calls[1].params["ports"]), kUnassigned);
}

// A mode-1 send queued while the startup send is still retrying replaces it. The service sees a
// single pair, carrying type 1.
TEST_F(WeldConfigLateServiceTest, ANewerSendReplacesTheRetriedOne) {
    pendant_->node()->set_control_mode(1);
    pendant_->node()->sendToServer();
    const auto calls = serviceUpAfter(300ms);
    ASSERT_EQ(calls.size(), 2u);  // the replaced send gave way
    EXPECT_EQ(calls[0].params, (json{{"type", 1}}));
}

// Nothing ever listens on port_ in this test, so even a waiter that keeps waiting gets
// Unreachable.
TEST_F(WeldConfigLateServiceTest, AResendToAServiceStillGoneIsUnreachable) {
    const WeldClientPtr client = pendant_->node()->getWeldModel()->getWeldClientPtr();
    EXPECT_EQ(ExternalControlSender::instance().resendLatest(client, [] { return true; }),
              ExternalControlSender::Resend::Unreachable);
}

// A pendant built without a WeldModel still yields a node. sendToServer then leaves the queue idle
// within a second.
TEST(WeldConfigSendQueue, NoWeldModelNeitherCrashesNorSends) {
    QTemporaryDir dir;
    Pendant pendant(dir.filePath("data.json").toStdString(), nullptr);
    pendant.build();
    ASSERT_NE(pendant.node(), nullptr);
    pendant.node()->sendToServer();
    EXPECT_TRUE(ExternalControlSender::instance().waitIdle(1s));
}

}  // namespace
