// The WebSocket and HTTP endpoint in-process on a free loopback port.

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <chrono>
#include <future>
#include <thread>

#include "logger/logger.h"
#include "running_server.h"
#include "loopback_client.h"
#include "rpc_test_methods.h"

namespace {

using namespace welding_service;
using namespace welding_service::testing;

using ServerTest = RunningServer;

const char* kAddCall = R"({"jsonrpc":"2.0","method":"test.add","params":[2,3],"id":4})";
// Members come out in key order id, jsonrpc, result, so the tests can compare whole reply texts
// byte for byte.
const char* kAddReply = R"({"id":4,"jsonrpc":"2.0","result":5})";

TEST_F(ServerTest, PostToJsonRpcAnswersInTheBody) {
    auto response = postJsonRpc(port_, kAddCall);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, kAddReply);
    EXPECT_EQ(response.headers["access-control-allow-origin"], "*");
    // The CORS header is set while no content type accompanies the JSON body.
    EXPECT_EQ(response.headers.count("content-type"), 0u);
}

TEST_F(ServerTest, PostAnswersNotificationsAndBadTextWithReplies) {
    struct Case {
        const char* body;
        const char* reply;
    };
    // A notification still gets a reply body, the JSON empty string; a parse failure gets -32700
    // with id null; and when the result cannot be serialised, the error keeps the request's id 9.
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","method":"test.touch"})", R"("")"},
        {"[1,", R"({"error":{"code":-32700,"message":"parse error: [json.exception.parse_error.101] parse error at line 1, column 4: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},"id":null,"jsonrpc":"2.0"})"},
        // The reply cannot be written (invalid UTF-8): the server answers itself.
        {R"({"jsonrpc":"2.0","method":"test.badUtf8","id":9})",
         R"({"error":{"code":-32700,"message":"parse error: [json.exception.type_error.316] invalid UTF-8 byte at index 0: 0xFF"},"id":9,"jsonrpc":"2.0"})"},
    };
    for (const auto& c : cases) {
        const auto response = postJsonRpc(port_, c.body);
        EXPECT_EQ(response.status, 200) << c.body;
        EXPECT_EQ(response.body, c.reply) << c.body;
    }
    // The notification's method never ran; touched would be 1 otherwise.
    EXPECT_EQ(probe_.touched, 0);
}

TEST_F(ServerTest, OtherMethodsAndPathsGet500WithAnEmptyBody) {
    struct Case {
        const char* method;
        const char* target;
    };
    // Only POST to exactly /jsonrpc is served: a query string, other letter case or another method
    // each count as a different route.
    const Case cases[] = {
        {"GET", "/jsonrpc"}, {"POST", "/"}, {"POST", "/jsonrpc?x=1"}, {"POST", "/JSONRPC"}, {"PUT", "/jsonrpc"},
    };
    for (const auto& c : cases) {
        auto response = httpRequest(port_, c.method, c.target, kAddCall);
        EXPECT_EQ(response.status, 500) << c.method << " " << c.target;
        EXPECT_EQ(response.body, "") << c.method << " " << c.target;
        EXPECT_EQ(response.headers["access-control-allow-origin"], "*") << c.method << " " << c.target;
    }
}

TEST_F(ServerTest, WebSocketAnswersWithTheRequestsOpcodeOnAnyPath) {
    WebSocketClient ws;
    // Path and query are ignored for WebSocket upgrades.
    ASSERT_TRUE(ws.connect(port_, "/any/path?q=1"));
    struct Case {
        std::string request;
        int opcode;
        std::string reply;
    };
    // Opcode 1 is a text frame and 2 a binary one; every reply, errors included, mirrors the
    // request's opcode.
    const Case cases[] = {
        {kAddCall, 1, kAddReply},
        {kAddCall, 2, kAddReply},
        {R"({"jsonrpc":"2.0","method":"test.touch"})", 1, R"("")"},
        {"not json", 2, R"({"error":{"code":-32700,"message":"parse error: [json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing value - invalid literal; last read: 'no'"},"id":null,"jsonrpc":"2.0"})"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ws.send(c.request, c.opcode));
        const auto reply = ws.receive();
        ASSERT_TRUE(reply.has_value()) << c.request;
        EXPECT_EQ(reply->opcode, c.opcode) << c.request;
        EXPECT_EQ(reply->payload, c.reply) << c.request;
    }
    ws.close();
}

TEST_F(ServerTest, LargeWebSocketMessageRoundTrips) {
    WebSocketClient ws;
    ASSERT_TRUE(ws.connect(port_));
    // 200000 characters check that a large message and its equally large reply pass through
    // unchanged.
    const std::string name(200000, 'w');
    ASSERT_TRUE(ws.send(R"({"jsonrpc":"2.0","method":"test.name","params":[")" + name + R"("],"id":1})"));
    const auto reply = ws.receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->payload, R"({"id":1,"jsonrpc":"2.0","result":"hello )" + name + R"("})");
    ws.close();
}

TEST_F(ServerTest, ConnectionIdsCountWebSocketsOnly) {
    {
        WebSocketClient first, second;
        ASSERT_TRUE(first.connect(port_));
        ASSERT_TRUE(second.connect(port_));
        // A round trip on each makes sure both open handlers have run.
        for (auto* ws : {&first, &second}) {
            ASSERT_TRUE(ws->send(kAddCall));
            ASSERT_TRUE(ws->receive().has_value());
        }
        first.close();
        second.close();
    }
    // Three HTTP requests follow, so the id check below shows they claim none.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(postJsonRpc(port_, kAddCall).status, 200);
    // Two WebSocket connections took 0 and 1; HTTP requests took none; a closed id is not reused.
    std::promise<int> next;
    // getConnId is read on the loop thread through post, so it does not race the server's
    // handlers; the promise carries the value back to the test thread.
    asio::post(*loop_, [&] { next.set_value(probe_.service.getConnId()); });
    // Ids 0 and 1 went to the two WebSockets, so the next is 2 even though both have closed.
    EXPECT_EQ(next.get_future().get(), 2);
}

TEST_F(ServerTest, SecondServerOnTheSamePortFails) {
    auto other_loop = std::make_shared<asio::io_context>();
    ServerManager other(other_loop);
    // The fixture's server already holds port_ on the same address, so binding it again fails.
    EXPECT_FALSE(other.init(probe_.shared, ListenEndpoint{"127.0.0.1", port_}));
}

TEST(ServerSettings, ListenAddressComesFromTheEnvironment) {
    struct Case {
        const char* value;  // nullptr: unset
        const char* address;
    };
    const Case cases[] = {{nullptr, "127.0.0.1"}, {"", "127.0.0.1"}, {"::", "::"}, {"0.0.0.0", "0.0.0.0"}};
    for (const auto& c : cases) {
        // setenv changes the whole process's environment, so the variable is unset again after the
        // loop for the tests that follow.
        if (c.value) ::setenv(kListenAddressVariable, c.value, 1);
        else ::unsetenv(kListenAddressVariable);
        const auto endpoint = configuredListenEndpoint();
        EXPECT_EQ(endpoint.address, c.address);
        EXPECT_EQ(endpoint.port, 30302);
    }
    ::unsetenv(kListenAddressVariable);
}

TEST(ServerSettings, UnusableAddressFailsInit) {
    ProbeService probe;
    auto loop = std::make_shared<asio::io_context>();
    ServerManager server(loop);
    EXPECT_FALSE(server.init(probe.shared, ListenEndpoint{"not-an-address", 0}));
    // A failed init leaves no listening port, reported as 0.
    EXPECT_EQ(server.listeningPort(), 0);
}

}  // namespace

namespace {

TEST_F(ServerTest, RequestsAreQuotedCappedAndEscapedInDiagnostics) {
    // The process id makes the marker unlikely to occur in unrelated output.
    const std::string marker = "quoted-marker-" + std::to_string(::getpid());
    // The body carries an escaped newline inside the name, 100000 bytes of padding, and after the
    // JSON a CR LF and an escape sequence, none of which may reach the console raw.
    const std::string body = R"({"jsonrpc":"2.0","method":"test.name","params":[")" + marker +
                             R"(\n"],"id":1,"pad":")" + std::string(100000, 'p') + "\"}\r\n\x1b[31m";
    ::testing::internal::CaptureStdout();
    const auto response = postJsonRpc(port_, body);
    // The logger writes on its own thread: give it a moment before reading.
    Singleton<Logger>::instance().flushPending();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(response.status, 200);

    std::size_t quoted = 0;
    // Counts every occurrence, resuming one past each hit.
    for (std::size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1)) ++quoted;
    EXPECT_GE(quoted, 2u) << out.substr(0, 3000);  // the id diagnostics and the request line
    // The log's own lines go to the console only from warnings up.
    EXPECT_EQ(out.find(">> Request"), std::string::npos) << out.substr(0, 3000);
    // The body is over 100 KB, so staying under 20000 bytes shows the quoted request was capped.
    EXPECT_LT(out.size(), 20000u) << out.substr(0, 3000);
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_EQ(out.find('\r'), std::string::npos);
    // The cap notes the full size of the body, not of the part shown.
    EXPECT_NE(out.find("...(" + std::to_string(body.size()) + " bytes)"), std::string::npos);
}

}  // namespace
