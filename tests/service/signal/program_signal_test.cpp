// External control: input edges to events, the two queues, the result pulse,
// the remote methods, and a controller link that drops and comes back.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/metatype/program_event_json.h"
#include "log_capture.h"
#include "recording_backend.h"
#include "signal/program_signal.h"
#include "welding_service/method_groups.h"

namespace {

using namespace std::chrono_literals;

// Returns a generator of "uuid-1", "uuid-2", ...; the counter sits in a shared atomic, so copies
// of the function share one sequence and increments from the worker thread do not race.
std::function<std::string()> counterUuids() {
    auto n = std::make_shared<std::atomic<int>>(0);
    return [n] { return "uuid-" + std::to_string(++*n); };
}

// Inputs 0 to 5 map to the six event kinds; outputs 10 and 11 are pulsed for results with code 1
// and -1, as MatchingResultsPulseTheirOutputFor500ms shows.
IoWaypointPort recipe() {
    IoWaypointPort p;
    p.air_move_port = 0;
    p.line_port = 1;
    p.arc_port = 2;
    p.start_port = 3;
    p.reset_port = 4;
    p.stop_program_port = 5;
    p.execution_successful = 10;
    p.execution_failed = 11;
    return p;
}

// Polls until pred holds or the time is up.
template <typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = 10s) {
    // Checks once more after the deadline, so a predicate that becomes true during the last sleep
    // still counts.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return pred();
}

// Type 1 starts the worker, and asking for it again returns -1 with one warning. Type 2 keeps the
// worker running, and type 0 stops it, with a second 0 also refused. The log texts are matched
// exactly, including the double space.
TEST(ProgramSignalType, StartsAndStopsTheWorkerOnce) {
    logcapture::reset();
    RobotLinkScope link;
    ProgramSignal signal(counterUuids());
    EXPECT_EQ(signal.setSignalType(1), 0);
    EXPECT_EQ(signal.setSignalType(1), -1);
    EXPECT_EQ(logcapture::count("Io thread running has been started.", spdlog::level::warn), 1);
    EXPECT_EQ(signal.setSignalType(2), 0);
    EXPECT_TRUE(signal.ioWorkerRunning());
    EXPECT_EQ(signal.signalType(), 2);
    EXPECT_EQ(signal.setSignalType(0), 0);
    EXPECT_EQ(signal.setSignalType(0), -1);
    EXPECT_EQ(logcapture::count("The thread Io  has not been started.", spdlog::level::warn), 1);
}

// Pairs an input operation, called through a member pointer with (level, uuid), with the event
// kind it queues and its info log line.
struct ActionCase {
    int (ProgramSignal::*operation)(bool, const std::string&);
    ProgramEventType type;
    const char* log_text;
};

class InputActions : public ::testing::TestWithParam<ActionCase> {};

// Only rising levels queue an event: "a" and "d" rise, "b" comes while the level is still high and
// "c" is a fall. Each queued event carries code 1 and a timestamp within 5000 of
// getCurrentTimestamp(); the empty queue then answers Not, and the log line appears exactly twice.
TEST_P(InputActions, RaiseOncePerRisingLevel) {
    logcapture::reset();
    ProgramSignal signal(counterUuids());
    const auto op = GetParam().operation;
    EXPECT_EQ((signal.*op)(true, "a"), 0);
    EXPECT_EQ((signal.*op)(true, "b"), 0);  // still high: nothing new
    EXPECT_EQ((signal.*op)(false, "c"), 0);
    EXPECT_EQ((signal.*op)(true, "d"), 0);
    for (const char* uuid : {"a", "d"}) {
        const ProgramEvent e = signal.getSlaveEvent();
        EXPECT_EQ(e.type, GetParam().type);
        EXPECT_EQ(e.uuid, uuid);
        EXPECT_EQ(e.code, 1);
        EXPECT_NEAR(static_cast<double>(e.timestamp), static_cast<double>(ProgramSignal::getCurrentTimestamp()),
                    5000.0);
    }
    EXPECT_EQ(signal.getSlaveEvent().type, Not);
    EXPECT_EQ(logcapture::count(GetParam().log_text, spdlog::level::info), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Six, InputActions,
    ::testing::Values(ActionCase{&ProgramSignal::InstructionArcOffLine, AirLine, "Insert Arc off Line"},
                      ActionCase{&ProgramSignal::InstructionArcOnLine, Line, "Insert Arc on Line"},
                      ActionCase{&ProgramSignal::InstructionArcOnCircle, Arc, "Insert Arc on Circle"},
                      ActionCase{&ProgramSignal::RunProgram, StartProgram, "Insert StartProgram"},
                      ActionCase{&ProgramSignal::ResetProgram, ResetProgram, "Insert ResetProgram"},
                      ActionCase{&ProgramSignal::stopProgram, StopProgram, "Insert stopProgram"}));

// Each rise is followed by a fall so that every call rises again. 101 events overflow the queue of
// 100, so the oldest, e1, is dropped and e2 to e101 come out in order. The empty answer is Not
// with timestamp 0, an empty uuid and code 1.
TEST(ProgramSignalQueue, KeepsTheNewest100AndAnswersNotWhenEmpty) {
    ProgramSignal signal(counterUuids());
    for (int i = 1; i <= 101; ++i) {
        signal.InstructionArcOnLine(true, "e" + std::to_string(i));
        signal.InstructionArcOnLine(false, "");
    }
    EXPECT_EQ(signal.getSlaveEvent().uuid, "e2");
    for (int i = 3; i <= 101; ++i) ASSERT_EQ(signal.getSlaveEvent().uuid, "e" + std::to_string(i));
    const ProgramEvent none = signal.getSlaveEvent();
    EXPECT_EQ(none.type, Not);
    EXPECT_EQ(none.timestamp, 0);
    EXPECT_EQ(none.uuid, "");
    EXPECT_EQ(none.code, 1);
}

// Port 64 lies outside the 64-bit mask and is ignored, yet the recipe keeps it as given. Port 63
// is the highest bit: all ones raises Arc, the same bits again report (Not, false), and 0 reports
// Arc falling as (Arc, false).
TEST(ProgramSignalIoRecipe, WatchesOnlyPortsTheInputMaskCanShow) {
    ProgramSignalIo io;
    IoWaypointPort p;  // all -1
    p.line_port = 64;  // would alias input 0
    p.arc_port = 63;
    io.setIoRecipe(p);
    EXPECT_EQ(io.getIoRecipe().line_port, 64);
    EXPECT_EQ(io.updateSignalMarkers(~0ull), std::make_pair(Arc, true));
    EXPECT_EQ(io.updateSignalMarkers(~0ull), std::make_pair(Not, false));
    EXPECT_EQ(io.updateSignalMarkers(0), std::make_pair(Arc, false));
}

// Two watched inputs rising in the same mask are reported on successive calls, Line before
// StopProgram. After the recipe stops watching Line, StopProgram's high level is kept, so only its
// later fall to 0 is reported.
TEST(ProgramSignalIoRecipe, ReportsOneChangePerCallInEventOrderAndKeepsLevelsAcrossRecipes) {
    ProgramSignalIo io;
    IoWaypointPort p = recipe();
    p.line_port = 7;
    p.stop_program_port = 1;
    io.setIoRecipe(p);
    const std::uint64_t both = (1u << 7) | (1u << 1);
    EXPECT_EQ(io.updateSignalMarkers(both), std::make_pair(Line, true));
    EXPECT_EQ(io.updateSignalMarkers(both), std::make_pair(StopProgram, true));
    EXPECT_EQ(io.updateSignalMarkers(both), std::make_pair(Not, false));
    p.line_port = -1;
    io.setIoRecipe(p);
    EXPECT_EQ(io.updateSignalMarkers(1u << 1), std::make_pair(Not, false));  // Line no longer watched
    EXPECT_EQ(io.updateSignalMarkers(0), std::make_pair(StopProgram, false));
}

// The recipe is set before the worker starts. signal_ is declared after link_, so it is destroyed
// first and the worker never outlives the link scope.
class ProgramSignalWorker : public ::testing::Test {
protected:
    void SetUp() override {
        logcapture::reset();
        signal_.setIoRecipe(recipe());
        ASSERT_EQ(signal_.setSignalType(1), 0);
    }
    void TearDown() override { signal_.setSignalType(0); }

    // Pops events until the queue answers Not.
    std::vector<ProgramEvent> drain() {
        std::vector<ProgramEvent> events;
        for (ProgramEvent e = signal_.getSlaveEvent(); e.type != Not; e = signal_.getSlaveEvent())
            events.push_back(e);
        return events;
    }
    // The first write of `text`; end() when none.
    static std::vector<RecordingBackend::Write>::const_iterator find(const std::vector<RecordingBackend::Write>& w,
                                                                     const std::string& text) {
        return std::find_if(w.begin(), w.end(), [&](const auto& x) { return x.what == text; });
    }

    RobotLinkScope link_;
    ProgramSignal signal_{counterUuids()};
};

// Input 1 is the Line port. Waiting five worker cycles with the input still high must add no
// event. The low level is held for 250 ms so the worker sees it before the next rise, which brings
// a second event with a fresh uuid.
TEST_F(ProgramSignalWorker, AHeldInputRaisesOneEventAndANewRiseAnother) {
    link_.backend().pushInputBits(1u << 1);
    std::vector<ProgramEvent> events;
    const auto collect = [&] {
        auto more = drain();
        events.insert(events.end(), more.begin(), more.end());
    };
    ASSERT_TRUE(eventually([&] { return collect(), !events.empty(); }));
    std::this_thread::sleep_for(5 * std::chrono::milliseconds(ProgramSignal::kCycleMs));  // the input stays high
    collect();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Line);
    link_.backend().pushInputBits(0);
    std::this_thread::sleep_for(250ms);
    link_.backend().pushInputBits(1u << 1);
    ASSERT_TRUE(eventually([&] { return collect(), events.size() == 2; }));
    EXPECT_EQ(events[1].type, Line);
    EXPECT_NE(events[1].uuid, events[0].uuid);
}

// Inputs 5, 0 and 3 rise together, and the events are queued as AirLine, StartProgram,
// StopProgram, not by bit order. The test expects at least 80 between the first two timestamps,
// since they are reported in separate updates.
TEST_F(ProgramSignalWorker, InputsRisingTogetherQueueInEventOrder) {
    link_.backend().pushInputBits((1u << 5) | (1u << 0) | (1u << 3));
    std::vector<ProgramEvent> events;
    ASSERT_TRUE(eventually([&] {
        auto more = drain();
        events.insert(events.end(), more.begin(), more.end());
        return events.size() >= 3;
    }));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, AirLine);
    EXPECT_EQ(events[1].type, StartProgram);
    EXPECT_EQ(events[2].type, StopProgram);
    EXPECT_GE(events[1].timestamp - events[0].timestamp, 80);
}

// Each case raises one more input (bits accumulate, so input 1 stays high and does not rise again)
// and answers the fetched event with its code. Code 1 pulses output 10 and code -1 output 11, high
// then low about 500 ms later. Exactly two writes per case count because the records are cleared
// each time, and the next case waits for the pulse to end.
TEST_F(ProgramSignalWorker, MatchingResultsPulseTheirOutputFor500ms) {
    struct Case {
        int input;
        ProgramEventType type;
        int code;
        const char* output;
    };
    std::uint64_t bits = 0;
    for (const Case c : {Case{1, Line, 1, "10"}, Case{2, Arc, -1, "11"}}) {
        link_.backend().clearRecords();
        bits |= 1u << c.input;
        link_.backend().pushInputBits(bits);
        ProgramEvent fetched;
        ASSERT_TRUE(eventually([&] { return (fetched = signal_.getSlaveEvent()).type == c.type; }));
        fetched.code = c.code;
        signal_.InstructionHostRunResult(fetched);
        const std::string high = std::string("DO ") + c.output + " 1";
        const std::string low = std::string("DO ") + c.output + " 0";
        ASSERT_TRUE(eventually([&] {
            const auto w = link_.backend().writes();
            return find(w, low) != w.end();
        }));
        const auto w = link_.backend().writes();
        ASSERT_EQ(w.size(), 2u);
        const auto pulse = std::chrono::duration_cast<std::chrono::milliseconds>(find(w, low)->when -
                                                                                  find(w, high)->when);
        EXPECT_NEAR(static_cast<double>(pulse.count()), 500.0, 50.0);
        ASSERT_TRUE(eventually([&] { return !signal_.pulseRunning(); }));
    }
    // Across both cases the warning appears exactly once.
    EXPECT_EQ(logcapture::count("Failed to add instruction.", spdlog::level::warn), 1);
}

// A second rise makes Line the expected event, so a result for the older AirLine event is
// rejected: a warning is logged with both uuids, and no output is written in the following 200 ms.
TEST_F(ProgramSignalWorker, AResultForAnOlderEventIsDroppedWithoutAPulse) {
    link_.backend().pushInputBits(1u << 0);
    ProgramEvent first;
    ASSERT_TRUE(eventually([&] { return (first = signal_.getSlaveEvent()).type == AirLine; }));
    link_.backend().pushInputBits(1u << 0 | 1u << 1);
    ProgramEvent second;
    ASSERT_TRUE(eventually([&] { return (second = signal_.getSlaveEvent()).type == Line; }));
    signal_.InstructionHostRunResult(first);
    ASSERT_TRUE(eventually([&] { return logcapture::count("Event UUID does not match.", spdlog::level::warn) == 1; }));
    EXPECT_EQ(logcapture::count("Event UUID : " + first.uuid, spdlog::level::info), 1);
    EXPECT_EQ(logcapture::count("Expectation UUID : " + second.uuid, spdlog::level::info), 1);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(link_.backend().writes().empty());
}

// Two results for the same event give two whole pulses: high, low, then high again no earlier than
// the first low, for four writes, waited for up to 3 s.
TEST_F(ProgramSignalWorker, AResultDuringAPulseWaitsForItsEnd) {
    link_.backend().pushInputBits(1u << 3);
    ProgramEvent event;
    ASSERT_TRUE(eventually([&] { return (event = signal_.getSlaveEvent()).type == StartProgram; }));
    signal_.InstructionHostRunResult(event);
    signal_.InstructionHostRunResult(event);
    ASSERT_TRUE(eventually([&] { return link_.backend().writes().size() == 4; }, 3000ms));
    const auto w = link_.backend().writes();
    EXPECT_EQ(w[1].what, "DO 10 0");
    EXPECT_EQ(w[2].what, "DO 10 1");
    EXPECT_GE(w[2].when, w[1].when);
}

// With execution_successful at -1, a code-1 result (the default code of a fetched event) writes
// nothing and starts no pulse.
TEST_F(ProgramSignalWorker, UnusedResultOutputIsNeverDriven) {
    IoWaypointPort p = recipe();
    p.execution_successful = -1;
    signal_.setIoRecipe(p);
    link_.backend().pushInputBits(1u << 4);
    ProgramEvent event;
    ASSERT_TRUE(eventually([&] { return (event = signal_.getSlaveEvent()).type == ResetProgram; }));
    signal_.InstructionHostRunResult(event);
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(link_.backend().writes().empty());
    EXPECT_FALSE(signal_.pulseRunning());
}

// While the controller is away no record comes, the cached inputs keep their
// last value (no event is invented) and pulses go nowhere; once the link has
// logged in again everything works on.
TEST_F(ProgramSignalWorker, KeepsWorkingWhileTheControllerIsAwayAndAfterItReturns) {
    // Zero relogin interval so each write attempt may log in again at once. While the link is lost
    // the event still reaches the queue, the result is handled and logged, and the pulse ends with
    // no writes and with the worker still running.
    Robot::instance().setReloginInterval(std::chrono::milliseconds(0));
    link_.backend().loseLink();
    link_.backend().pushInputBits(1u << 1);
    ProgramEvent event;
    ASSERT_TRUE(eventually([&] { return (event = signal_.getSlaveEvent()).type == Line; }));
    signal_.InstructionHostRunResult(event);
    ASSERT_TRUE(eventually([&] { return logcapture::contains("Return status of added event"); }));
    ASSERT_TRUE(eventually([&] { return !signal_.pulseRunning(); }));
    EXPECT_TRUE(link_.backend().writes().empty());
    EXPECT_TRUE(signal_.ioWorkerRunning());

    // After the link returns, the input is dropped for 250 ms and raised again so a fresh rise is
    // seen; the new result's pulse then produces both writes.
    link_.backend().loseLink(false);
    link_.backend().pushInputBits(0);
    std::this_thread::sleep_for(250ms);
    link_.backend().pushInputBits(1u << 1);
    ASSERT_TRUE(eventually([&] { return (event = signal_.getSlaveEvent()).type == Line; }));
    signal_.InstructionHostRunResult(event);
    ASSERT_TRUE(eventually([&] { return link_.backend().writes().size() == 2; }));
    Robot::instance().setReloginInterval(Robot::kReloginInterval);
}

// Methods are named "ProgramSignal.<name>" and take JSON parameters. The empty event serialises
// its type as the string "Not", and a recipe giving only line_port is accepted. A type sent as the
// string "1" instead of a number raises JsonRpcException.
TEST(ProgramSignalMethods, TravelAsJsonThroughTheMethodTable) {
    RobotLinkScope link;
    welding_service::JsonRpcDispatcher table;
    welding_service::registerProgramSignalMethods(table);
    using nlohmann::json;
    EXPECT_EQ(table.invoke("ProgramSignal.getSlaveEvent", json::array()),
              json::parse(R"({"type":"Not","timestamp":0,"uuid":"","code":1})"));
    EXPECT_EQ(table.invoke("ProgramSignal.setIoRecipe", json::parse(R"({"ports":{"line_port":1}})")), 0);
    EXPECT_EQ(table.invoke("ProgramSignal.InstructionHostRunResult",
                           json::parse(R"({"event":{"type":"Line","timestamp":5,"uuid":"x","code":-1}})")),
              0);
    EXPECT_EQ(table.invoke("ProgramSignal.setSignalType", json::parse(R"({"type":7})")), 0);
    EXPECT_THROW(table.invoke("ProgramSignal.setSignalType", json::parse(R"({"type":"1"})")),
                 welding_service::JsonRpcException);
}

}  // namespace
