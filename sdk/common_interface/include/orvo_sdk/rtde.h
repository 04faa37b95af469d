#pragma once
// The realtime data-exchange client: one streaming link to the controller
// (TCP, Unix-domain socket or UDP) over which the controller streams topics
// of robot state on numbered channels and the client may write topics.
//
// Thread safety: every RtdeClient member may be called from any thread.
// Subscriber callbacks, and the event handler when the link is lost while
// reading, run on the client's receive thread; they may call back into the
// client (a publish made there is written at once). Callbacks must not throw
// anything but standard exceptions; those are caught and logged.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "orvo/api_types.h"
#include "orvo/orvo_export.h"
#include "orvo/rtde_types.h"

namespace telm {
namespace orvo_sdk {

using common_interface::Payload;
using common_interface::RobotMsg;
using common_interface::RtdeRecipe;
using RobotMsgVector = std::vector<RobotMsg>;

/// Reads the values of one received frame in order (the channel is skipped).
/// A wrong kind raises the JSON library's type error; reading past the end
/// consumes nothing and yields 0, false, NaN or an empty value.
class ORVO_API InputParser {
 public:
  InputParser();
  ~InputParser();
  InputParser(const InputParser&) = delete;
  InputParser& operator=(const InputParser&) = delete;

  bool popBool();
  int popInt32();
  int64_t popInt64();
  int16_t popInt16();
  double popDouble();  ///< NaN for a value that is not a number
  char popChar();
  std::vector<int> popVectorInt();
  std::vector<int16_t> popVectorInt16();
  std::vector<double> popVectorDouble();
  std::vector<std::vector<double>> popVectorVectorDouble();
  std::vector<common_interface::JointStateType> popVectorJointStateType();
  common_interface::RobotModeType popRobotModeType();
  common_interface::OperationalModeType popOperationalModeType();
  common_interface::SafetyModeType popSafetyModeType();
  common_interface::RuntimeState popRuntimeState();
  RobotMsgVector popRobotMsgVector();
  Payload popPayload();

  struct Impl;
  std::unique_ptr<Impl> impl;
};

/// Appends values to the frame that publish() is building; calls chain.
class ORVO_API OutputBuilder {
 public:
  OutputBuilder();
  ~OutputBuilder();
  OutputBuilder(const OutputBuilder&) = delete;
  OutputBuilder& operator=(const OutputBuilder&) = delete;

  OutputBuilder& push(int value);
  OutputBuilder& push(double value);
  OutputBuilder& push(const std::vector<double>& value);
  OutputBuilder& push(const std::tuple<int, bool>& value);
  OutputBuilder& push(int16_t& value);
  OutputBuilder& push(const std::vector<int>& value);
  OutputBuilder& push(const std::vector<int16_t>& value);
  OutputBuilder& push(const std::string& value);
  OutputBuilder& push(char value);  ///< written as the character's code
  OutputBuilder& push(const RtdeRecipe& value);

  struct Impl;
  std::unique_ptr<Impl> impl;
};

/// Writes "len: <sz> data: " and the bytes, each control or non-ASCII byte as "-".
ORVO_API std::ostream& print(std::ostream& os, const char* data, std::size_t sz);

/// The realtime client. Mode 0: TCP; 1: Unix-domain socket; any other: UDP.
/// Results: 0 success, -1 failure unless a member says otherwise.
class ORVO_API RtdeClient {
 public:
  enum Event : int { Connected = 0, Disconnected = 1 };

  /// The Unix-socket path the controller serves (mode 1).
  static constexpr const char* kDefaultSocketPath = "/run/telm/rtde.socket";

  explicit RtdeClient(int mode = 0);
  /// Mode 1 connects to `socket_path` instead of the default path.
  RtdeClient(int mode, const std::string& socket_path);
  ~RtdeClient();  ///< logs out, disconnects and joins the receive thread
  RtdeClient(const RtdeClient&) = delete;
  RtdeClient& operator=(const RtdeClient&) = delete;

  /// An empty handler keeps the current one.
  void setLogHandler(std::function<void(int level, const char* file, int line, const std::string& message)> handler);

  /// 0 connected (handshake read), 1 already connected, -1 failed. Throws for
  /// an address text that is not numeric and a handshake that is not the
  /// expected JSON. Mode 1 ignores ip and port. UDP: asks for the maps and
  /// throws on any failure, including no reply within 3 s.
  int connect(const std::string& ip, int port);
  bool hasConnected() const;
  /// Keeps the callback (never called) and returns hasConnected().
  bool hasConnected1(std::function<void(bool)> callback);
  /// Starts polling; waits up to 1 s for the receive thread. Credentials are not used.
  int login(const std::string& usrname, const std::string& passwd);
  bool hasLogined();
  int logout();
  /// Ends the link and forgets maps, recipes, channels and callbacks; the
  /// event handler receives Disconnected. UDP: -1.
  int disconnect();
  int getProtocolVersion();
  std::map<std::string, int> getInputMaps();
  std::map<std::string, int> getOutputMaps();

  /// Registers and announces a topic; returns the granted channel (the wanted
  /// one when free), -1 on failure, -2 when no channel of that direction is free.
  int setTopic(bool to_server, const std::vector<std::string>& names, double freq, int expected_chanel);
  /// Frees a channel this client registered; 0, or 1 when not connected or not logged in.
  int removeTopic(bool to_server, int chanel);
  std::unordered_map<int, RtdeRecipe> getRegisteredOutputRecipe();
  std::unordered_map<int, RtdeRecipe> getRegisteredInputRecipe();

  /// Installs the callback of a channel, replacing an earlier one; 0.
  int subscribe(int chanel, std::function<void(InputParser&)> callback);
  /// Builds one frame [chanel, values the callback pushes] and sends it.
  int publish(int chanel, std::function<void(OutputBuilder&)> callback);
  /// Installs the event handler (an empty one removes it); 0.
  int setEventHandler(std::function<void(int)> cb);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace orvo_sdk
}  // namespace telm

extern "C" {
ORVO_API telm::orvo_sdk::RtdeClient* createRtdeClient(int mode);
ORVO_API void destroyRtdeClient(telm::orvo_sdk::RtdeClient* cli);
}
