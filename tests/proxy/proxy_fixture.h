#pragma once
// A simulated controller served from a free base port and a proxy connected
// to it; a recorder of the proxy's signals (as texts, in order of emission,
// from any thread) and of the Qt log lines.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rigport/robot_proxy.h"
#include "sim_controller/robot_messages.h"
#include "sim_controller/sim_controller.h"

namespace telm::orvo_sdk::test {

using namespace std::chrono_literals;

// Polls `condition`, delivering queued events meanwhile; false after `timeout`.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Qt log lines, captured while an instance lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines(QtMsgType type) const;
    int count(QtMsgType type, const std::string& fragment) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text);
    QtMessageHandler previous_;
};

// Every signal of a proxy as one text each, e.g. "popup(0,1,Weld,done,2002)".
class SignalLog {
public:
    explicit SignalLog(RobotProxy& proxy);
    std::vector<std::string> all() const;
    // The recorded texts that start with `prefix`.
    std::vector<std::string> of(const std::string& prefix) const;
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 5s) const;
    void clear();
    void add(std::string text);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

// Connects `proxy` from `base`. The proxy's 100 ms request time-out suits a
// controller nearby; a sanitizer build on a loaded machine may miss it for the
// first request of a new link (the version query, -7), which is tried again.
inline int connectWithRetry(RobotProxy& proxy, int base) {
    constexpr int kVersionQueryFailed = -7;
    int result = proxy.connect("127.0.0.1", base);
    for (int attempt = 0; attempt < 5 && result == kVersionQueryFailed; ++attempt) {
        std::this_thread::sleep_for(200ms);  // let a busy machine catch up
        result = proxy.connect("127.0.0.1", base);
    }
    return result;
}

class ProxyTest : public ::testing::Test {
protected:
    static constexpr int kTestRequestTimeoutMs = 1000;

    void TearDown() override {
        proxy_.reset();
        controller_.reset();
    }

    // A controller with `robots` robots on a free base; the proxy is created, not connected.
    void startController(int robots = 1) {
        sim::ControllerOptions options;
        options.robots = robots;
        controller_ = std::make_unique<sim::SimController>(options);
        base_ = controller_->startOnFreeBase();
        proxy_ = std::make_unique<RobotProxy>();
        signals_ = std::make_unique<SignalLog>(*proxy_);
    }

    // Connects the fixture's proxy (see connectWithRetry) and gives its link a longer time-out.
    int connectProxy() {
        const int result = connectWithRetry(*proxy_, base_);
        proxy_->setRequestTimeout(kTestRequestTimeoutMs);
        return result;
    }

    // Connected, logged in and robot 0 selected.
    void startLoggedIn(int robots = 1) {
        startController(robots);
        ASSERT_EQ(connectProxy(), 0);
        ASSERT_EQ(proxy_->login("orvo", "739048"), 0);
        ASSERT_EQ(proxy_->selectRobot(0), 0);
        waitStreaming();
    }

    // The controller takes up the proxy's topics on its own thread; messages
    // queued before it did are not the topic's. It applies them in order, so
    // once a state frame went out the message topics are live.
    void waitStreaming() {
        ASSERT_TRUE(waitFor([this] { return controller_->realtime().framesSent() > 0; }));
    }

    // Queues messages for robot `robot` (one frame) and waits until `last` was recorded.
    void push(const std::vector<nlohmann::json>& messages, const std::string& last, int robot = 0) {
        controller_->realtime().pushMessages(robot, messages);
        EXPECT_TRUE(signals_->waitFor(last)) << "waiting for " << last;
    }

    std::unique_ptr<sim::SimController> controller_;
    std::unique_ptr<RobotProxy> proxy_;
    std::unique_ptr<SignalLog> signals_;
    int base_ = 0;
};

}  // namespace telm::orvo_sdk::test
