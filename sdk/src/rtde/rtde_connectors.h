#pragma once
// The three transports of the realtime client. Each opens its socket and
// reads the controller's maps, then hands both to its RtdeLink, which does
// everything else.

#include <string>

#include "rtde/rtde_link.h"

namespace telm {
namespace orvo_sdk {

/// TCP with no-delay, keep-alive, quick acknowledgement, a ping on an idle
/// link and a check of every subscribed topic's rate.
class ORVO_API AsioTcp {
 public:
  AsioTcp();
  /// 0, 1 when already connected, -1; throws for a non-numeric address or a bad handshake.
  int connect(const std::string& ip, int port);
  RtdeLink& link() { return link_; }

 private:
  RtdeLink link_;
};

/// Unix-domain stream socket at a fixed path, for a client on the controller's computer.
class ORVO_API AsioUds {
 public:
  explicit AsioUds(std::string socket_path);
  int connect();
  RtdeLink& link() { return link_; }

 private:
  std::string path_;
  bool had_socket_ = false;
  RtdeLink link_;
};

/// UDP: the maps come by one request datagram; no connection state.
class ORVO_API AsioUdp {
 public:
  AsioUdp();
  /// Sends the map request and waits up to 3 s for the reply; 0, or throws.
  int start(const std::string& ip, int port);
  RtdeLink& link() { return link_; }

 private:
  RtdeLink link_;
};

}  // namespace orvo_sdk
}  // namespace telm
