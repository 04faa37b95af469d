#pragma once
// RealtimeServer: the controller's realtime endpoint (TCP, Unix socket, UDP).
// A stream link gets the handshake (the segment maps as JSON ended by
// "}\n\n"); a UDP peer gets it in answer to "__getInputOutputMap". Clients
// announce topics on channel 100; the server then streams every output topic
// at its rate as CBOR frames [channel, values...] taken from the robot model,
// records input frames and counts pings. Tests script faults: frame shapes,
// raw bytes (unknown channels, malformed payloads), silence, closed links.
//
// Thread safety: every member may be called from any thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim_controller/robot_model.h"

namespace telm::sim {

// How streamed frames go onto the wire.
enum class StreamShape {
  Whole,   // one write per frame
  Split,   // each frame in two writes a little apart
  Packed,  // two frames per write
  Silent,  // nothing is sent (the link stays open)
};

class RealtimeServer {
 public:
  static constexpr int kProtocolVersion = 1;

  RealtimeServer(RobotModel& model, std::function<void(const std::string&)> log = {},
                 std::string bind_address = "127.0.0.1");
  ~RealtimeServer();  // stops
  RealtimeServer(const RealtimeServer&) = delete;
  RealtimeServer& operator=(const RealtimeServer&) = delete;

  // Each returns the bound port (0 picks a free one); throws std::runtime_error.
  int startTcp(int port = 0);
  int startUdp(int port = 0);
  void startUnix(const std::string& path);  // a stale socket file there is replaced
  void stop();                              // idempotent

  // The handshake object (protocol, version, input and output maps).
  nlohmann::json handshake() const;
  // Sends this text instead of the handshake (bad handshakes); empty restores it.
  void setHandshakeText(std::optional<std::string> text);
  void setStreamShape(StreamShape shape);
  // Writes the bytes as they are to every link (UDP: as one datagram).
  void sendRaw(const std::string& bytes);
  // A version-0 frame holding the CBOR of `payload`.
  static std::string frame(const nlohmann::json& payload);
  // Closes every stream link and forgets every UDP peer.
  void closeLinks();

  // Values outside the robot model.
  void setLineNumber(int line);
  int lineNumber() const;
  // Queues a robot message (a RobotMsg object) for the "R<n>_message" topics of robot index `robot`.
  void pushMessage(int robot, nlohmann::json message);
  // Queues several messages that travel together in one frame.
  void pushMessages(int robot, const std::vector<nlohmann::json>& messages);

  // Observation.
  int links() const;  // open stream links plus known UDP peers
  int pings() const;
  std::vector<nlohmann::json> announcements() const;  // recipes received on channel 100, in order
  std::vector<nlohmann::json> inputFrames() const;    // payloads received on input channels
  std::uint64_t framesSent() const;
  // Ports of the UDP peers that asked for the maps.
  std::vector<int> udpPeerPorts() const;
  // Polls `condition` until it holds; false on timeout.
  static bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace telm::sim
