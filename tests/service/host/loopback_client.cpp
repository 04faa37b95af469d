#include "loopback_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace welding_service::testing {

namespace {

int connectLoopback(std::uint16_t port, int timeout_ms) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The timeout is split into seconds and microseconds: 5000 gives {5, 0} and 1500 gives {1,
    // 500000}. Once it runs out, recv and send fail, and every read loop below stops.
    timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    // Turns off Nagle's algorithm, so small requests and frames go out at once instead of waiting
    // to be merged.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const sockaddr_in addr = loopbackAddress(port);
    // On failure the socket is closed here, because callers get only -1 and have no descriptor
    // left to close.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE.
        // A result of 0 is also treated as failure, so the loop cannot spin without progress.
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string lower(std::string s) {
    // The cast to unsigned char matters because std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

sockaddr_in loopbackAddress(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

HttpResponse httpRequest(std::uint16_t port, const std::string& method, const std::string& target,
                         const std::string& body, int timeout_ms) {
    HttpResponse response;
    const int fd = connectLoopback(port, timeout_ms);
    // The returned response keeps status 0, which callers read as "no response".
    if (fd < 0) return response;
    // Connection: close lets the reader treat end of stream as end of reply. Content-Length is
    // sent even for an empty body.
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::string raw;
    if (sendAll(fd, request)) {
        char buffer[65536];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) raw.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);

    const auto head_end = raw.find("\r\n\r\n");
    // If there is no blank line or no HTTP/1.1 status line, status stays 0 and nothing is parsed.
    if (head_end == std::string::npos || raw.compare(0, 9, "HTTP/1.1 ") != 0) return response;
    // atoi reads the digits after "HTTP/1.1 ". For "HTTP/1.1 200 OK" this gives 200.
    response.status = std::atoi(raw.c_str() + 9);
    std::size_t line = raw.find("\r\n") + 2;
    while (line < head_end) {
        const auto end = raw.find("\r\n", line);
        const auto colon = raw.find(':', line);
        // A line with no colon before its own CRLF is skipped. A repeated header name keeps the
        // last value.
        if (colon != std::string::npos && colon < end) {
            std::string value = raw.substr(colon + 1, end - colon - 1);
            // Only leading spaces are trimmed from the value; trailing text is kept as sent.
            value.erase(0, value.find_first_not_of(' '));
            response.headers[lower(raw.substr(line, colon - line))] = value;
        }
        line = end + 2;
    }
    // The body is everything after the blank line, taken as received; Content-Length is not
    // consulted.
    response.body = raw.substr(head_end + 4);
    return response;
}

WebSocketClient::~WebSocketClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool WebSocketClient::connect(std::uint16_t port, const std::string& path, int timeout_ms) {
    fd_ = connectLoopback(port, timeout_ms);
    if (fd_ < 0) return false;
    const std::string handshake = "GET " + path +
                                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!sendAll(fd_, handshake)) return false;
    char buffer[4096];
    // Reads until the end of the response head. One recv may also bring the first frame, which
    // stays in pending_.
    while (pending_.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    const auto end = pending_.find("\r\n\r\n");
    // Only a 101 status counts as upgraded; no response header is checked.
    const bool upgraded = pending_.compare(0, 12, "HTTP/1.1 101") == 0;
    pending_.erase(0, end + 4);
    return upgraded;
}

bool WebSocketClient::send(const std::string& payload, int opcode) {
    std::string frame;
    // The FIN bit is always set, so every payload goes out as a single frame with the given
    // opcode.
    frame += static_cast<char>(0x80 | opcode);
    const std::size_t n = payload.size();
    // The length uses the smallest form: below 126 it fits in 7 bits; below 65536 it is 126
    // followed by 2 big-endian bytes, so 300 gives 0x01 0x2C; above that it is 127 and 8 bytes.
    // The 0x80 bit marks the frame as masked, which client frames require.
    if (n < 126) {
        frame += static_cast<char>(0x80 | n);
    } else if (n < 65536) {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(n >> 8);
        frame += static_cast<char>(n & 0xFF);
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((n >> shift) & 0xFF);
    }
    // The mask is the same for every frame. Each payload byte i is XORed with mask[i % 4].
    const unsigned char mask[4] = {0x12, 0x34, 0x56, 0x78};
    frame.append(reinterpret_cast<const char*>(mask), 4);
    for (std::size_t i = 0; i < n; ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return sendAll(fd_, frame);
}

bool WebSocketClient::readExact(std::string& out, std::size_t n) {
    char buffer[65536];
    // Bytes already in pending_ are used first, and extra bytes stay there for the next frame.
    while (pending_.size() < n) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    out = pending_.substr(0, n);
    pending_.erase(0, n);
    return true;
}

std::optional<WsMessage> WebSocketClient::receive() {
    std::string head;
    // Each call returns exactly one frame. Only the opcode nibble and the length are used; the FIN
    // and mask bits are not examined.
    if (fd_ < 0 || !readExact(head, 2)) return std::nullopt;
    WsMessage message;
    message.opcode = static_cast<unsigned char>(head[0]) & 0x0F;
    std::uint64_t length = static_cast<unsigned char>(head[1]) & 0x7F;
    std::string ext;
    if (length == 126 || length == 127) {
        if (!readExact(ext, length == 126 ? 2 : 8)) return std::nullopt;
        length = 0;
        // The extended length is read big-endian: bytes 0x01 0x2C give 300.
        for (unsigned char c : ext) length = (length << 8) | c;
    }
    if (!readExact(message.payload, static_cast<std::size_t>(length))) return std::nullopt;
    return message;
}

void WebSocketClient::close() {
    if (fd_ < 0) return;
    // Opcode 8 is a close frame; its payload is a two-byte status followed by the text "bye".
    send(std::string("\x03\xe8", 2) + "bye", 8);
    // The peer's reply frame is read and discarded, whatever it holds.
    receive();
    ::close(fd_);
    // Resetting the descriptor makes a second close, and the destructor, do nothing.
    fd_ = -1;
}

}  // namespace welding_service::testing
