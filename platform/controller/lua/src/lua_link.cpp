/*
 * Frames messages on a socket as a 4-byte big-endian length followed by a msgpack body, with
 * kMaxMessageBytes as the cap when writing and reading. readMessage waits until the deadline for a
 * frame to begin, then allows at least ten more seconds for the rest of it; a short, oversized or
 * unparsable frame reads as Closed. toWire and fromWire carry clock times as nanosecond counts.
 */
#include "lua_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace telm::sim::lua_stand_in {
namespace {

constexpr std::size_t kHeaderBytes = 4;

// Waits until `fd` is readable or the deadline passes.
bool waitReadable(int fd, Clock::time_point deadline) {
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    // Rounded up and capped at 60000 ms, so the loop wakes to check the deadline again; EINTR
    // simply loops.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // the read reports it
  }
}

// Fills `bytes` completely; TimedOut or Closed otherwise.
ReadStatus readExactly(int fd, std::uint8_t* bytes, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    if (!waitReadable(fd, deadline)) return ReadStatus::TimedOut;
    const ssize_t n = ::recv(fd, bytes + done, size - done, 0);
    // recv returning 0 means the peer closed the socket.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return ReadStatus::Closed;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  return ReadStatus::Message;
}

}  // namespace

bool writeMessage(int fd, const nlohmann::json& message) {
  const std::vector<std::uint8_t> body = nlohmann::json::to_msgpack(message);
  if (body.size() > kMaxMessageBytes) return false;
  std::vector<std::uint8_t> frame(kHeaderBytes);
  for (std::size_t i = 0; i < kHeaderBytes; ++i) {
    // Big-endian length, e.g. a body of 300 bytes gives 00 00 01 2C.
    frame[i] = static_cast<std::uint8_t>(body.size() >> (8 * (kHeaderBytes - 1 - i)));
  }
  frame.insert(frame.end(), body.begin(), body.end());
  std::size_t done = 0;
  while (done < frame.size()) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of SIGPIPE.
    const ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

ReadStatus readMessage(int fd, nlohmann::json& message, Clock::time_point deadline) {
  if (!waitReadable(fd, deadline)) return ReadStatus::TimedOut;
  // Once a message has begun, the rest follows at once or the peer is gone.
  const Clock::time_point rest = std::max(deadline, Clock::now() + std::chrono::seconds(10));
  std::uint8_t header[kHeaderBytes];
  if (readExactly(fd, header, kHeaderBytes, rest) != ReadStatus::Message) return ReadStatus::Closed;
  std::size_t size = 0;
  for (std::uint8_t b : header) size = (size << 8) | b;
  if (size > kMaxMessageBytes) return ReadStatus::Closed;
  std::vector<std::uint8_t> body(size);
  if (readExactly(fd, body.data(), size, rest) != ReadStatus::Message) return ReadStatus::Closed;
  // With exceptions turned off, bad msgpack gives a discarded value rather than a throw.
  message = nlohmann::json::from_msgpack(body, true, false);
  return message.is_discarded() ? ReadStatus::Closed : ReadStatus::Message;
}

long long toWire(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

Clock::time_point fromWire(long long ticks) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ticks)));
}

}  // namespace telm::sim::lua_stand_in
