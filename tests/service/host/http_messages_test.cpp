// The server's HTTP messages give the very bytes of the network library's
// own raw(), and taking a body gives the very message that set_body() gives.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/http_messages.h"

namespace {

using websocketpp::http::parser::request;
using websocketpp::http::parser::response;
using welding_service::WireRequest;
using welding_service::WireResponse;
using Headers = std::vector<std::pair<std::string, std::string>>;

// A body with every kind of byte, line ends and what looks like a header included.
std::string awkwardBody() {
    std::string body = "\r\n\r\nContent-Length: 3\r\n";
    for (int c = 0; c < 256; ++c) body += static_cast<char>(c);
    return body + "\xe7\x84\x8a\xe6\x8e\xa5";
}

TEST(HttpMessages, RequestBytesAreTheLibrarys) {
    const struct {
        const char* method;
        const char* uri;
        Headers headers;
        std::string body;
    } rows[] = {
        {"POST", "/jsonrpc", {{"Host", "127.0.0.1:30302"}, {"Content-Length", "2"}}, "{}"},
        {"GET", "/ws?x=1", {{"Upgrade", "websocket"}, {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}}, ""},
        {"POST", "/", {}, awkwardBody()},
        {"PUT", "/jsonrpc", {{"X", ""}, {"x-lower", "v"}}, std::string(3u << 20, 'b')},
    };
    for (const auto& row : rows) {
        WireRequest ours;
        ours.set_method(row.method);
        ours.set_uri(row.uri);
        ours.set_version("HTTP/1.1");
        for (const auto& [name, value] : row.headers) ours.append_header(name, value);
        ours.set_body(row.body);
        EXPECT_EQ(ours.raw(), static_cast<const request&>(ours).raw()) << row.method << ' ' << row.uri;
    }
}

TEST(HttpMessages, ResponseBytesAreTheLibrarysAndATakenBodyIsASetOne) {
    using websocketpp::http::status_code::value;
    namespace code = websocketpp::http::status_code;
    const struct {
        value status;
        const char* message;  // null: the library's text for the status
        Headers headers;
        std::string body;
    } rows[] = {
        {code::ok, nullptr, {{"Access-Control-Allow-Origin", "*"}, {"Server", "WebSocket++/0.8.2"}}, R"({"id":1})"},
        {code::internal_server_error, nullptr, {{"Access-Control-Allow-Origin", "*"}}, ""},
        // A length set before the body is replaced, or removed with an empty body.
        {code::ok, "Fine", {{"Content-Length", "99"}}, ""},
        {code::ok, "Fine", {{"Content-Length", "99"}}, "abc"},
        {code::switching_protocols, nullptr, {{"Upgrade", "websocket"}, {"Connection", "Upgrade"}}, ""},
        {code::ok, nullptr, {}, awkwardBody()},
        {code::ok, nullptr, {{"A", "1"}}, std::string(9u << 20, 'r')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " with " + std::to_string(row.body.size()) + " bytes");
        const auto make = [&row](auto& r) {
            r.set_version("HTTP/1.1");
            if (row.message)
                r.set_status(row.status, row.message);
            else
                r.set_status(row.status);
            for (const auto& [name, value] : row.headers) r.append_header(name, value);
        };
        WireResponse set, taken;
        make(set);
        make(taken);
        set.set_body(row.body);
        taken.takeBody(std::string(row.body));
        EXPECT_EQ(set.raw(), static_cast<const response&>(set).raw());
        EXPECT_EQ(taken.raw(), static_cast<const response&>(set).raw());
        EXPECT_EQ(taken.get_body().size(), row.body.size());  // the access log quotes the body's length
    }
}

}  // namespace
