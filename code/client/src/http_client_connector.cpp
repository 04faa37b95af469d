#include "client/http_client_connector.h"

#include <httplib.h>

#include "bindings/jsonrpc/jsonrpc_client.h"

struct HttpClienntConnector::HttpClient {
    httplib::Client client;
    HttpClient(const std::string& host, int port) : client(host, port) {}
};

namespace {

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

std::string HttpClienntConnector::Send(const std::string& request) {
    auto response = http_client_->client.Post("/jsonrpc", request, "application/json");
    if (response && response->status == 200) return std::move(response->body);
    throw telm::jsonrpc_client::JsonRpcException(kConnectorErrorCode, kConnectorErrorMessage);
}
