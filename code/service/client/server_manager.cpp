#include "client/server_manager.h"

#include <websocketpp/config/debug_asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <asio/steady_timer.hpp>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "client/http_messages.h"
#include "client/library_log_stream.h"
#include "client/request_guard.h"
#include "client/request_limits.h"
#include "client/retained_memory.h"
#include "logger/log_text.h"
#include "logger/logger.h"
#include "welding_service/welding_rpc_service.h"

namespace welding_service {

namespace {

// The HTTP reply of the server. A body over the cap is refused by the library
// from its Content-Length, before it is read: that refusal is answered like
// any unreadable request, with status 200 and a JSON-RPC parse error.
class BoundedResponse : public WireResponse {
public:
    using Base = WireResponse;
    using Base::set_status;
    void set_status(websocketpp::http::status_code::value code, const std::string& message) {
        if (code != websocketpp::http::status_code::request_entity_too_large) {
            Base::set_status(code, message);
            return;
        }
        LOG_WARNING("Request refused: body larger than {} bytes", kMaxRequestBytes);
        Base::set_status(websocketpp::http::status_code::ok);
        append_header("Access-Control-Allow-Origin", "*");
        set_body(failureReplyText(jsonrpc_code::kParseError, "parse error: ",
                                  "request body larger than " + std::to_string(kMaxRequestBytes) + " bytes",
                                  nullptr));
    }
};

// The library's debug configuration (every log channel compiled in), with
// the request cap's reply above.
struct debug_custom1 : public websocketpp::config::debug_asio {
    typedef debug_custom1 type;
    typedef debug_asio base;
    typedef base::concurrency_type concurrency_type;
    typedef WireRequest request_type;
    typedef BoundedResponse response_type;
    typedef base::message_type message_type;
    typedef base::con_msg_manager_type con_msg_manager_type;
    typedef base::endpoint_msg_manager_type endpoint_msg_manager_type;
    typedef base::alog_type alog_type;
    typedef base::elog_type elog_type;
    typedef base::rng_type rng_type;
    struct transport_config : public base::transport_config {
        typedef type::concurrency_type concurrency_type;
        typedef type::alog_type alog_type;
        typedef type::elog_type elog_type;
        typedef type::request_type request_type;
        typedef type::response_type response_type;
        typedef websocketpp::transport::asio::basic_socket::endpoint socket_type;
    };
    typedef websocketpp::transport::asio::endpoint<transport_config> transport_type;
    static const size_t max_http_body_size = kMaxRequestBytes;
    static const size_t max_message_size = kMaxRequestBytes;
};

using Server = websocketpp::server<debug_custom1>;
using Handle = websocketpp::connection_hdl;
using Clock = std::chrono::system_clock;

double secondsSince(Clock::time_point start) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    return static_cast<double>(ns) / 1e9;
}

// Diagnostic lines go to standard output whole, each with its own line end,
// under the lock of the log's console lines (they share the stream) and
// flushed, so that none is lost when a signal ends the process.
template <typename... Parts>
void consoleLine(const Parts&... parts) {
    std::ostringstream line;
    (line << ... << parts);
    writeConsoleLine(line.str());
}

// The client's IPv4 address without the port: "[::ffff:1.2.3.4]:port" (an
// IPv4 client of an IPv6 socket) or "1.2.3.4:port" give "1.2.3.4"; other
// forms stay as they are.
std::string peerAddress(const std::string& remote) {
    static const std::regex mapped(
        R"(\[\s*::ffff:([0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3})\s*\])");
    static const std::regex plain(R"(([0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}):[0-9]+)");
    std::smatch match;
    if (std::regex_search(remote, match, mapped) || std::regex_match(remote, match, plain)) return match[1].str();
    return remote;
}

// Runs a handler body; nothing it throws may reach the network library, whose
// loop would otherwise end with it.
template <typename Body>
void guarded(const char* handler, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        LOG_ERROR("{} handler failed: {}", handler, e.what());
    } catch (...) {
        LOG_ERROR("{} handler failed", handler);
    }
}

// The request text read once, for the service and for the id of the server's
// own error replies; text that is not a request is reported here.
RequestText readRequest(const std::string& text) {
    RequestText read = readRequestText(text);
    if (read.error)
        consoleLine("Invalid id of request string \"", printableExcerpt(text), "\": ",
                    printableExcerpt(read.error_text));
    return read;
}

std::string failureLine(const std::string& text, const char* what) {
    return "HandleRequest \"" + printableExcerpt(text) + "\" failed because: (" + printableExcerpt(what) + ")";
}

}  // namespace

class ServerManager::Impl {
public:
    explicit Impl(std::shared_ptr<asio::io_context> loop) : loop_(std::move(loop)), idle_trim_(*loop_) {}

    bool init(std::shared_ptr<WeldingRpcService> rpc_service, const ListenEndpoint& where);
    std::uint16_t port() const { return port_; }
    void shutdown();

private:
    void onOpen(Handle hdl);
    void onClose(Handle hdl);
    void onMessage(Handle hdl, Server::message_ptr msg);
    void onHttp(Handle hdl);
    void onFail(Handle hdl);
    // Closes a new connection at once while kMaxConnections are open.
    void onAccepted(Handle hdl);
    // Empty when the request's Origin and Host may be served; else logs why not.
    std::string refusal(const Server::connection_ptr& con);
    // After a large request or connection: bounds the heap's free memory now,
    // and gives it back once no large request has come for a while.
    void afterLargeWork();

    int connectionIdOf(const Handle& hdl) const {
        const auto it = connections_.find(hdl);
        return it == connections_.end() ? -1 : it->second;
    }
    // Runs the request read from text since start; on a failure of the service
    // itself answers with the error reply the server builds, through the same
    // send path (which may keep the reply text).
    template <typename Send>
    void handleRequest(const std::string& text, RequestText read, Clock::time_point start,
                       const std::string& line_prefix, const std::string& library_error_prefix, Send&& send);

    std::shared_ptr<asio::io_context> loop_;
    Server web_server_;
    std::shared_ptr<WeldingRpcService> rpc_service_;
    std::map<Handle, int, std::owner_less<Handle>> connections_;
    std::vector<Handle> open_;  // every accepted connection still alive
    bool refusing_ = false;
    RequestGuard guard_;
    std::uint16_t port_ = 0;
    asio::steady_timer idle_trim_;
};

bool ServerManager::Impl::init(std::shared_ptr<WeldingRpcService> rpc_service, const ListenEndpoint& where) {
    rpc_service_ = std::move(rpc_service);
    try {
        web_server_.get_alog().set_ostream(&libraryLogStream());
        web_server_.get_elog().set_ostream(&libraryLogStream());
        web_server_.set_access_channels(websocketpp::log::alevel::all);
        web_server_.clear_access_channels(websocketpp::log::alevel::frame_payload);
        web_server_.init_asio(loop_.get());
        web_server_.set_reuse_addr(true);
        web_server_.set_open_handler([this](Handle hdl) { guarded("open", [&] { onOpen(hdl); }); });
        web_server_.set_close_handler([this](Handle hdl) { guarded("close", [&] { onClose(hdl); }); });
        web_server_.set_message_handler(
            [this](Handle hdl, Server::message_ptr msg) { guarded("message", [&] { onMessage(hdl, msg); }); });
        web_server_.set_http_handler([this](Handle hdl) { guarded("http", [&] { onHttp(hdl); }); });
        web_server_.set_fail_handler([this](Handle hdl) { onFail(hdl); });
        web_server_.set_tcp_pre_init_handler([this](Handle hdl) { guarded("accept", [&] { onAccepted(hdl); }); });
        web_server_.set_validate_handler([this](Handle hdl) {
            bool valid = false;
            guarded("validate", [&] {
                const auto con = web_server_.get_con_from_hdl(hdl);
                valid = refusal(con).empty();
                if (!valid) con->set_status(websocketpp::http::status_code::forbidden);
            });
            return valid;
        });
        web_server_.set_open_handshake_timeout(kRequestArrivalTimeout.count());
        guard_ = RequestGuard::configured(where.address);

        std::error_code ec;
        const auto address = asio::ip::make_address(where.address, ec);
        if (!ec) web_server_.listen(asio::ip::tcp::endpoint(address, where.port), ec);
        if (ec) {
            LOG_ERROR("Another Welding Service is running({}): {}", where.port, ec.message());
            return false;
        }
        port_ = web_server_.get_local_endpoint(ec).port();
        web_server_.start_accept();
        return true;
    } catch (const websocketpp::exception& e) {
        std::cerr << e.what() << std::endl;
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    } catch (...) {
        std::cerr << "other exception" << std::endl;
    }
    return false;
}

void ServerManager::Impl::shutdown() {
    asio::post(*loop_, [this] {
        std::error_code ec;
        idle_trim_.cancel();
        if (web_server_.is_listening()) web_server_.stop_listening(ec);
        for (const auto& entry : connections_)
            web_server_.close(entry.first, websocketpp::close::status::going_away, "", ec);
    });
}

void ServerManager::Impl::onOpen(Handle hdl) {
    const int id = rpc_service_->getConnId();
    const auto con = web_server_.get_con_from_hdl(hdl);
    consoleLine("[conn_id:", id, "]Create RPC Wss connection ", con->get_remote_endpoint(),
                " and add to connection pool.");
    connections_.emplace(hdl, id);
}

void ServerManager::Impl::onAccepted(Handle hdl) {
    open_.erase(std::remove_if(open_.begin(), open_.end(), [](const Handle& h) { return h.expired(); }), open_.end());
    if (open_.size() < kMaxConnections) {
        open_.push_back(hdl);
        refusing_ = false;
        return;
    }
    if (!refusing_) LOG_WARNING("Refusing new connections: {} are open", open_.size());
    refusing_ = true;
    std::error_code ec;
    auto& socket = web_server_.get_con_from_hdl(hdl)->get_raw_socket();
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    socket.close(ec);
}

std::string ServerManager::Impl::refusal(const Server::connection_ptr& con) {
    const std::string why = guard_.refusal(con->get_request_header("Origin"), con->get_request_header("Host"));
    if (!why.empty())
        LOG_WARNING("Request refused: {} (Origin \"{}\", Host \"{}\")", why,
                    printableExcerpt(con->get_request_header("Origin"), 200),
                    printableExcerpt(con->get_request_header("Host"), 200));
    return why;
}

void ServerManager::Impl::afterLargeWork() {
    trimFreeMemoryAbove(kRetainedWhileBusy);
    idle_trim_.expires_after(kIdleAfter);
    idle_trim_.async_wait([](const std::error_code& ec) {
        if (!ec) trimFreeMemoryAbove(kRetainedWhenIdle);
    });
}

void ServerManager::Impl::onClose(Handle hdl) {
    const auto it = connections_.find(hdl);
    if (it == connections_.end()) return;
    const auto con = web_server_.get_con_from_hdl(hdl);
    if (con->get_local_close_code() == websocketpp::close::status::message_too_big)
        LOG_WARNING("Request refused: WebSocket message larger than {} bytes", kMaxRequestBytes);
    consoleLine("[conn_id:", it->second, "]Erase RPC Wss connection ", con->get_remote_endpoint(),
                " from connection pool: ", printableExcerpt(con->get_remote_close_reason()));
    rpc_service_->eraseConnection(it->second);
    connections_.erase(it);
    afterLargeWork();
}

void ServerManager::Impl::onFail(Handle hdl) {
    try {
        int id = -1;
        const auto it = connections_.find(hdl);
        if (it != connections_.end()) {
            id = it->second;
            rpc_service_->eraseConnection(id);
            connections_.erase(it);
        }
        const auto con = web_server_.get_con_from_hdl(hdl);
        const auto ec = con->get_ec();
        consoleLine("[conn_id:", id, "]Fail handler: ", ec, " ", ec.message());
        // An upload cut off part way: its body goes with the connection, just after this.
        if (con->get_request_body().size() >= kLargeBytes) afterLargeWork();
    } catch (...) {
        // A failing connection must not take the loop down.
    }
}

template <typename Send>
void ServerManager::Impl::handleRequest(const std::string& text, RequestText read, Clock::time_point start,
                                        const std::string& line_prefix,
                                        const std::string& library_error_prefix, Send&& send) {
    const nlohmann::json id = read.idForErrors();
    bool large = text.size() >= kLargeBytes;
    std::string reply;
    try {
        rpc_service_->HandleRequest2(std::move(read), [&](std::string&& answer) {
            consoleLine(line_prefix, secondsSince(start), "s req: ", printableExcerpt(text), " rep: ",
                        printableExcerpt(answer));
            large = large || answer.size() >= kLargeBytes;
            send(std::move(answer));
        });
    } catch (const websocketpp::exception& e) {
        consoleLine(library_error_prefix, failureLine(text, e.what()));
        reply = failureReplyText(jsonrpc_code::kInvalidParams, "server error: ", e.what(), id);
    } catch (const std::exception& e) {
        consoleLine(failureLine(text, e.what()));
        reply = failureReplyText(jsonrpc_code::kParseError, "parse error: ", e.what(), id);
    } catch (...) {
        consoleLine("HandleRequest unkonw exception");
        reply = failureReplyText(jsonrpc_code::kParseError, "parse error: unkonw exception", "", id);
    }
    if (!reply.empty()) send(std::move(reply));
    if (large) afterLargeWork();
}

void ServerManager::Impl::onMessage(Handle hdl, Server::message_ptr msg) {
    const std::string& text = msg->get_payload();
    const int id = connectionIdOf(hdl);
    const auto start = Clock::now();
    RequestText read = readRequest(text);
    const auto opcode = msg->get_opcode();
    handleRequest(text, std::move(read), start, "[conn_id:" + std::to_string(id) + "] ", "",
                  [&](std::string&& reply) {
                      std::error_code ec;
                      web_server_.send(hdl, reply, opcode, ec);  // a failed send only loses this reply
                  });
}

void ServerManager::Impl::onHttp(Handle hdl) {
    const auto con = web_server_.get_con_from_hdl(hdl);
    if (!refusal(con).empty()) {
        con->set_status(websocketpp::http::status_code::forbidden);
        return;
    }
    con->append_header("Access-Control-Allow-Origin", "*");
    const int id = connectionIdOf(hdl);
    const std::string& body = con->get_request_body();
    LOG_INFO(">> Request: {}", printableExcerpt(body));
    const auto start = Clock::now();
    RequestText read = readRequest(body);
    if (con->get_request().get_method() != "POST" || con->get_resource() != "/jsonrpc") return;

    const std::string conn = "[conn_id:" + std::to_string(id) + "]";
    const std::string prefix = conn + "[http_ip:" + peerAddress(con->get_remote_endpoint()) + "] ";
    handleRequest(body, std::move(read), start, prefix, conn, [&](std::string&& reply) {
        LOG_INFO("<< Response: {}", printableExcerpt(reply));
        // The connection hands its response out read-only; the handler fills
        // it, as set_body would, but without copying a reply of megabytes.
        const_cast<BoundedResponse&>(con->get_response()).takeBody(std::move(reply));
        con->set_status(websocketpp::http::status_code::ok);
    });
}

ServerManager::ServerManager() : ServerManager(Singleton<asio::io_context>::shared_ptr()) {}

ServerManager::ServerManager(std::shared_ptr<asio::io_context> loop)
    : impl_(std::make_unique<Impl>(std::move(loop))) {}

ServerManager::~ServerManager() = default;

bool ServerManager::init(std::shared_ptr<WeldingRpcService> rpc_service) {
    return init(std::move(rpc_service), configuredListenEndpoint());
}

bool ServerManager::init(std::shared_ptr<WeldingRpcService> rpc_service, const ListenEndpoint& endpoint) {
    return impl_->init(std::move(rpc_service), endpoint);
}

std::uint16_t ServerManager::listeningPort() const { return impl_->port(); }

void ServerManager::shutdown() { impl_->shutdown(); }

}  // namespace welding_service
