#pragma once
// A ServerManager on a free loopback port with its own event loop thread,
// serving a ProbeService; shut down in order when the fixture ends.

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "client/server_manager.h"
#include "rpc_test_methods.h"

namespace welding_service::testing {

class RunningServer : public ::testing::Test {
protected:
    void SetUp() override {
        loop_ = std::make_shared<asio::io_context>();
        server_ = std::make_unique<ServerManager>(loop_);
        ASSERT_TRUE(server_->init(probe_.shared, ListenEndpoint{"127.0.0.1", 0}));
        port_ = server_->listeningPort();
        ASSERT_NE(port_, 0);
        thread_ = std::thread([this] { loop_->run(); });
    }
    void TearDown() override {
        if (!thread_.joinable()) return;
        server_->shutdown();
        // The loop ends once nothing is left to do; never wait forever.
        auto done = std::async(std::launch::async, [this] { thread_.join(); });
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) loop_->stop();
        done.wait();
        server_.reset();
    }

    ProbeService probe_;
    std::shared_ptr<asio::io_context> loop_;
    std::unique_ptr<ServerManager> server_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace welding_service::testing
