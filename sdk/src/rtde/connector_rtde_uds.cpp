/*
 * Connects the RTDE client over a Unix stream socket at the path given at construction, while
 * holding the link's recursive mutex. It answers 1 if already connected, and drops the earlier
 * socket on every attempt after the first. Socket creation, path length and connect failures are
 * gathered into one error value, logged and answered with -1. On success the link attaches the
 * stream and performs the handshake.
 */
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "rtde/rtde_connectors.h"

namespace telm {
namespace orvo_sdk {
namespace {

const RtdeWording kRtdeUdsWording{
    file_name(__FILE__),
    "rtde_uds",
    true,
    false,
    false,
    "RTDE Uds client login TIMEOUT: ",
    "RTDE Uds client login succeed.",
    "",
    "RTDE Uds client disconnect FAILED: ",
    "RTDE Uds client disconnected.",
    "setTopic: RTDEUds  client has not connected",
    "setTopic: RTDE Uds client has not logined",
    "setTopic: Run out of input channels.",
    "setTopic: Run out of Output channels.",
    "RTDE Uds client has not connected",
    "RTDE Uds client has not logined",
    "publish: RTDE Uds client has not connected",
    "publish: RTDE Uds client has not logined",
    "RTDE send failed: ",
    "RTDE send TIMEOUT",
    "RTDE client recv package failed: ",
    "RTDE client recv retry fail",
    "RTDE parse_error: ",
    "RTDE type_error: ",
    false,
    true,
};

constexpr timeval kHandshakeLimit{10, 0};

}  // namespace

AsioUds::AsioUds(std::string socket_path) : path_(std::move(socket_path)), link_(kRtdeUdsWording) {}

int AsioUds::connect() {
  std::lock_guard<std::recursive_mutex> lock(link_.mutex());
  if (link_.hasConnected()) {
    RTDE_LOG(link_, LOGLEVEL_WARNING) << "RTDE client already connected";
    return 1;
  }
  // had_socket_ is set on the first attempt, so only later attempts drop a socket.
  if (had_socket_) {
    link_.dropSocket();
    RTDE_LOG(link_, LOGLEVEL_DEBUG) << "Disconnect before connect to " << path_;
  } else {
    RTDE_LOG(link_, LOGLEVEL_INFO) << "connecting to " << path_;
  }
  had_socket_ = true;
  sockaddr_un peer{};
  peer.sun_family = AF_UNIX;
  int error = 0;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  auto socket = fd >= 0 ? std::make_shared<RtdeSocket>(fd, false) : nullptr;
  if (!socket) {
    error = errno;
  } else if (path_.size() >= sizeof peer.sun_path) {
    // The path must leave room for its terminating zero. With the usual 108-byte sun_path, paths
    // of at most 107 characters fit.
    error = ENAMETOOLONG;
  } else {
    // Copies the terminating zero as well.
    std::memcpy(peer.sun_path, path_.c_str(), path_.size() + 1);
    // Bounds the handshake read; the link itself runs without time-outs.
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kHandshakeLimit, sizeof kHandshakeLimit);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) error = errno;
  }
  if (error != 0) {
    RTDE_LOG(link_, LOGLEVEL_ERROR) << "Connect to " << path_ << " FAILED: " << errorText(error);
    return -1;
  }
  RTDE_LOG(link_, LOGLEVEL_INFO) << "Connect to RTDE Uds successed";
  return link_.attachStream(std::move(socket), "RTDE Uds client recv connect info FAILED: ");
}

}  // namespace orvo_sdk
}  // namespace telm
