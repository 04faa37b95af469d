#include "client/http_client_connector.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>

#include "bindings/jsonrpc/jsonrpc_client.h"

struct HttpClienntConnector::HttpClient {
    httplib::Client client;
    HttpClient(const std::string& host, int port) : client(host, port) {}
};

namespace {

// The room a reply's body takes up front is bounded: its length is the peer's word, the bytes
// are not yet here.
constexpr std::uint64_t kMostRoomUpFront = std::uint64_t{64} << 20;

template <typename Setter>
void setTimeout(std::chrono::microseconds value, Setter setter) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(value);
    setter(static_cast<time_t>(seconds.count()), static_cast<time_t>((value - seconds).count()));
}

}  // namespace

HttpClienntConnector::HttpClienntConnector(const std::string& host, int port, Timeouts timeouts)
    : http_client_(std::make_unique<HttpClient>(host, port)) {
    auto& client = http_client_->client;
    client.set_keep_alive(false);
    setTimeout(timeouts.connect, [&](time_t s, time_t us) { client.set_connection_timeout(s, us); });
    setTimeout(timeouts.read, [&](time_t s, time_t us) { client.set_read_timeout(s, us); });
    setTimeout(timeouts.write, [&](time_t s, time_t us) { client.set_write_timeout(s, us); });
}

HttpClienntConnector::~HttpClienntConnector() = default;

std::string HttpClienntConnector::Send(const std::string& request) { return Send(std::string(request)); }

std::string HttpClienntConnector::Send(std::string&& request) { return Send(std::move(request), nullptr); }

std::string HttpClienntConnector::Send(std::string&& request, const Progress& progress) {
    // The request a Post() of the text sends, byte for byte, with the text moved in rather than
    // copied; the reply's body gets its whole room at once rather than growing read by read.
    httplib::Request post;
    post.method = "POST";
    post.path = "/jsonrpc";
    post.headers.emplace("Content-Type", "application/json");
    post.body = std::move(request);
    std::string body;
    post.content_receiver = [&body, &progress](const char* data, std::size_t length, std::uint64_t offset,
                                               std::uint64_t total) {
        if (offset == 0) body.reserve(static_cast<std::size_t>(std::min(total, kMostRoomUpFront)));
        body.append(data, length);
        if (progress) progress(body.size(), total);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    if (http_client_->client.send(post, response, error) && response.status == 200) return body;
    throw telm::jsonrpc_client::JsonRpcException(kConnectorErrorCode, kConnectorErrorMessage);
}
