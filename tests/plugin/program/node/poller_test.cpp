// The external-control poller against a scripted welding service: the newest-timestamp
// rule, the signal of each event kind, result reports and a prompt stop.
#include <gtest/gtest.h>

#include <QObject>
#include <chrono>

#include "event_service.h"
#include "pendant_support.h"
#include "program/extern_control_thread.h"
#include "weld_manager/weld_model.h"

namespace {

using namespace std::chrono_literals;
using node_test::EventService;

// A poller over its own EventService. service is declared first, so its port exists when the
// client is made. Each of the four signals is recorded as a string, with "add" followed by the
// node type's int value.
struct Poller {
  EventService service;
  WeldModelPtr model;
  std::unique_ptr<ExternControlThread> thread;
  QObject receiver;
  std::vector<std::string> signals_seen;  // GUI thread

  Poller() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    model = std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", service.port(), options));
    thread = std::make_unique<ExternControlThread>(model);
    thread->setLoopInterval(20);
    // With the receiver as context, signals emitted on the poller thread reach these lambdas on
    // the test thread through its event queue.
    QObject::connect(thread.get(), &ExternControlThread::sigAddNode, &receiver,
                     [this](WeldNodeType type) { signals_seen.push_back("add " + std::to_string(int(type))); });
    QObject::connect(thread.get(), &ExternControlThread::sigStartProgram, &receiver,
                     [this] { signals_seen.push_back("start"); });
    QObject::connect(thread.get(), &ExternControlThread::sigStopProgram, &receiver,
                     [this] { signals_seen.push_back("stop"); });
    QObject::connect(thread.get(), &ExternControlThread::sigResetProgram, &receiver,
                     [this] { signals_seen.push_back("reset"); });
  }
  // Waits until every queued event was handed out and two more polls went by.
  void settle() {
    // drained only means the last event was handed out. The two further polls, counted from here,
    // show the poller came back after it and so has handled that answer.
    ASSERT_TRUE(telm::test::waitUntil([&] { return service.drained(); }));
    const int polls = service.polls();
    ASSERT_TRUE(telm::test::waitUntil([&] { return service.polls() >= polls + 2; }));
  }
};

TEST(ExternControlThread, NewestTimestampRuleAndSignals) {
  // WeldNodeType crosses threads in sigAddNode, so Qt needs it registered.
  qRegisterMetaType<WeldNodeType>("WeldNodeType");
  Poller p;
  p.service.push("Line", 5, "first");
  p.service.push("Line", 5, "again");
  p.service.push("StartProgram", 7);
  p.service.push("UpdateSkill", 8, "skill");
  p.service.push("AirLine", 8);  // not newer: ignored
  p.service.push("Arc", 9);
  p.service.push("StopProgram", 10);
  p.service.push("ResetProgram", 11);
  p.service.push("Not", 12, "last");
  p.thread->startMonitor();
  p.settle();
  ASSERT_TRUE(telm::test::waitUntil([&] { return p.signals_seen.size() >= 5; }));
  EXPECT_EQ(p.signals_seen, (std::vector<std::string>{"add 5", "start", "add 6", "stop", "reset"}));
  EXPECT_EQ(p.thread->cachedEvent().uuid, "last");
  p.thread->stopMonitor();
  EXPECT_FALSE(p.thread->isRunning());
}

TEST(ExternControlThread, ResultReportsCarryTheCachedEvent) {
  Poller p;
  // Before any event: type Not, timestamp 1, no uuid.
  p.thread->sendResultToWeldServer(true);
  ASSERT_TRUE(telm::test::waitUntil([&] { return p.service.reports().size() == 1; }));
  EXPECT_EQ(p.service.reports()[0]["type"], "Not");
  EXPECT_EQ(p.service.reports()[0]["timestamp"], 1);
  EXPECT_EQ(p.service.reports()[0]["uuid"], "");
  EXPECT_EQ(p.service.reports()[0]["code"], 1);

  p.service.push("UpdateSkill", 4, "skill");
  p.thread->startMonitor();
  p.settle();
  // The report takes the cached UpdateSkill event and sets code -1 for false, while the cached
  // event itself keeps code 1.
  p.thread->sendResultToWeldServer(false);
  ASSERT_TRUE(telm::test::waitUntil([&] { return p.service.reports().size() == 2; }));
  EXPECT_EQ(p.service.reports()[1]["type"], "UpdateSkill");
  EXPECT_EQ(p.service.reports()[1]["uuid"], "skill");
  EXPECT_EQ(p.service.reports()[1]["code"], -1);
  EXPECT_EQ(p.thread->cachedEvent().code, 1);
  EXPECT_TRUE(p.signals_seen.empty());
}

TEST(ExternControlThread, StopReturnsOnceTheCallUnderWayEnds) {
  Poller p;
  p.thread->setLoopInterval(60000);  // a long pause: the stop wakes it
  p.thread->startMonitor();
  // After the first poll the loop soon waits 60 s; a stop taking under 5 s shows it does not sit
  // out that pause.
  ASSERT_TRUE(telm::test::waitUntil([&] { return p.service.polls() >= 1; }));
  const auto start = std::chrono::steady_clock::now();
  p.thread->stopMonitor();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(p.thread->isRunning());

  // Each poll now takes 300 ms on the service. polls counts on from the first run, so reaching 2
  // means a poll of this run has been received, and stopMonitor has to wait for it to end.
  p.service.setDelay(300);
  p.thread->startMonitor();
  ASSERT_TRUE(telm::test::waitUntil([&] { return p.service.polls() >= 2; }));
  p.thread->stopMonitor();
  EXPECT_FALSE(p.thread->isRunning());
}

TEST(ExternControlThread, NoClientPollsNothing) {
  // With a null client the thread ends by itself within 5 s. Starting it again after the test's
  // model pointer is released ends as well.
  auto model = std::make_shared<WeldModel>(WeldClientPtr());
  ExternControlThread thread(model);
  thread.startMonitor();
  ASSERT_TRUE(thread.wait(5000));
  thread.sendResultToWeldServer(true);  // dropped
  model.reset();
  thread.startMonitor();
  ASSERT_TRUE(thread.wait(5000));
}

}  // namespace
