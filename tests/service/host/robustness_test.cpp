// Random and mutated requests never take the service down and are always
// answered with a reply the protocol allows: in-process through the request
// handling, and over HTTP and WebSocket through the server.

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <future>
#include <thread>

#include "running_server.h"
#include "loopback_client.h"
#include "request_fuzzer.h"
#include "rpc_test_methods.h"

namespace {

using namespace welding_service;
using namespace welding_service::testing;

// The reply text the server would send for this request.
std::string answer(ProbeService& probe, const std::string& request) {
    std::string reply;
    try {
        probe.service.HandleRequest2(request, [&](const std::string& r) { reply = r; });
    } catch (const std::exception& e) {
        reply = failureReplyText(-32700, "parse error: ", e.what(), peekRequestId(request));
    }
    return reply;
}

TEST(Robustness, HundredThousandRequestsInProcess) {
    ProbeService probe;
    RequestFuzzer fuzzer(20261213);
    int errors = 0, results = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string request = fuzzer.next();
        const std::string reply = answer(probe, request);
        ASSERT_TRUE(isWellFormedReply(reply)) << "request #" << i << ": " << request << "\nreply: " << reply;
        if (reply.find("\"error\"") != std::string::npos) ++errors;
        if (reply.find("\"result\"") != std::string::npos) ++results;
    }
    // The mix reaches both outcomes, not just the parser's rejection.
    EXPECT_GT(errors, 1000);
    EXPECT_GT(results, 100);
}

TEST(Robustness, OversizedAndBinaryBodiesInProcess) {
    ProbeService probe;
    std::string binary(1 << 16, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 + 7);
    const std::string cases[] = {
        binary,
        R"({"jsonrpc":"2.0","method":")" + std::string(4 << 20, 'm') + R"(","id":1})",
        R"({"jsonrpc":"2.0","method":"test.name","params":[")" + std::string(1 << 20, '\x01') + R"("],"id":1})",
        "[" + std::string(200000, ' ') + "]",
        std::string(100000, '['),
        R"({"jsonrpc":"2.0","method":"test.name","params":["\ud800"],"id":1})",
        std::string("{\"jsonrpc\":\"2.0\",\"method\":\"x\xff\",\"id\":1}"),
    };
    for (const auto& request : cases)
        EXPECT_TRUE(isWellFormedReply(answer(probe, request))) << request.substr(0, 80);
}

using ServerRobustness = RunningServer;

TEST_F(ServerRobustness, MutatedRequestsOverHttpAndWebSocket) {
    RequestFuzzer fuzzer(4242);
    for (int i = 0; i < 3000; ++i) {
        const std::string request = fuzzer.next();
        const auto response = postJsonRpc(port_, request);
        ASSERT_EQ(response.status, 200) << "request #" << i << ": " << request;
        ASSERT_TRUE(isWellFormedReply(response.body)) << request << "\nreply: " << response.body;
    }
    WebSocketClient ws;
    ASSERT_TRUE(ws.connect(port_));
    for (int i = 0; i < 2000; ++i) {
        const std::string request = fuzzer.next();
        // A text message must be UTF-8; anything goes in a binary one.
        const int opcode = i % 2 && isUtf8(request) ? 1 : 2;
        ASSERT_TRUE(ws.send(request, opcode));
        const auto reply = ws.receive();
        ASSERT_TRUE(reply.has_value()) << request;
        ASSERT_EQ(reply->opcode, opcode) << request;
        ASSERT_TRUE(isWellFormedReply(reply->payload)) << request << "\nreply: " << reply->payload;
    }
    ws.close();
}

TEST_F(ServerRobustness, BodiesBeyondTheLimitAreRefusedAndServingGoesOn) {
    // Beyond the body limit the library answers with an error status; a text
    // WebSocket message that is not UTF-8 closes that connection. Neither
    // affects the next request.
    const auto oversized = postJsonRpc(port_, std::string(33 * 1000 * 1000, ' '));
    EXPECT_NE(oversized.status, 200);
    EXPECT_EQ(postJsonRpc(port_, R"({"jsonrpc":"2.0","method":"test.add","params":[1,1],"id":1})").body,
              R"({"id":1,"jsonrpc":"2.0","result":2})");

    WebSocketClient ws;
    ASSERT_TRUE(ws.connect(port_));
    ASSERT_TRUE(ws.send("{\"id\":\xff}", 1));
    const auto reply = ws.receive();
    EXPECT_TRUE(!reply.has_value() || reply->opcode == 8);
    EXPECT_EQ(postJsonRpc(port_, R"({"jsonrpc":"2.0","method":"test.add","params":[1,2],"id":1})").body,
              R"({"id":1,"jsonrpc":"2.0","result":3})");
}

}  // namespace
