#pragma once
// The server's HTTP request and response types. The library's raw(), which
// builds the bytes for the wire (and which its debug channel quotes for every
// message), goes through a string stream and copies a body of megabytes
// several times; these build the very same bytes in one piece. The response
// also takes its body by move: set_body() copies it.

#include <websocketpp/http/request.hpp>
#include <websocketpp/http/response.hpp>

#include <string>

namespace welding_service {

class WireRequest : public websocketpp::http::parser::request {
public:
    std::string raw() const {
        std::string text = get_method() + ' ' + get_uri() + ' ' + get_version() + "\r\n" + raw_headers() + "\r\n";
        text.reserve(text.size() + m_body.size());
        text += m_body;
        return text;
    }
};

class WireResponse : public websocketpp::http::parser::response {
public:
    std::string raw() const {
        std::string text = get_version() + ' ' + std::to_string(get_status_code()) + ' ' + get_status_msg() +
                           "\r\n" + raw_headers() + "\r\n";
        text.reserve(text.size() + m_body.size());
        text += m_body;
        return text;
    }
    // set_body() without its copy.
    void takeBody(std::string&& body) {
        if (body.empty()) return set_body(body);
        replace_header("Content-Length", std::to_string(body.size()));
        m_body = std::move(body);
    }
};

}  // namespace welding_service
