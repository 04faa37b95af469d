#pragma once
// The realtime link behind every transport: handshake maps, topic registry
// and free channels, the receive thread with its polling loop, frame
// reassembly and dispatch to subscribers, the write path, the keep-alive
// ping and the rate check. The transports (TCP, Unix socket, UDP) only open
// the socket and read the handshake, then hand both over with attach().
//
// Locks: mutex() serialises the public operations (recursive, so a callback
// or event handler may re-enter on the same thread); the tables of
// callbacks, counts, recipes and channels have a lock of their own that is
// never held across a callback or a write; one write lock serialises every
// write (frames and pings) whatever thread issues it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framing/package_dispatch.h"
#include "orvo/log.h"
#include "orvo/orvo_export.h"
#include "orvo_sdk/rtde.h"
#include "rtde/rtde_socket.h"

namespace telm {
namespace orvo_sdk {

/// What differs between the transports: log texts, thread name and features.
struct RtdeWording {
  const char* source;       // file name in every log record
  const char* thread_name;
  bool stream;              // has a connection state (TCP, Unix socket)
  bool keep_alive;          // pings an idle link and checks the rates (TCP)
  bool quick_ack;           // re-enables TCP quick acknowledgement before every read
  const char* login_timeout;
  const char* login_succeed;
  const char* login_no_link;
  const char* disconnect_failed;
  const char* disconnected;
  const char* set_topic_not_connected;
  const char* set_topic_not_logined;
  const char* run_out_input;
  const char* run_out_output;
  const char* remove_not_connected;
  const char* remove_not_logined;
  const char* publish_not_connected;
  const char* publish_not_logined;
  const char* send_failed;
  const char* send_timeout;
  const char* recv_failed;
  const char* recv_retry_fail;
  const char* parse_error;
  const char* type_error;
  bool unknown_channel_with_text;  // "Cannot find chanel" quotes the payload
  bool read_after_disconnect;      // a read ended by disconnect logs "doRead FAILED: ..."
};

/// Periods of the keep-alive tick and the rate check (5 s on a real link).
struct RtdeTimings {
  std::chrono::milliseconds tick{1000};
  std::chrono::milliseconds rate_period{5000};
};
/// Process-wide timings read by links created afterwards (tests shorten them).
ORVO_API RtdeTimings& rtdeTimings();

/// One rate-check result line for a channel, or empty when the count suffices.
ORVO_API std::string rateWarning(int chanel, int count, const RtdeRecipe* recipe, std::chrono::milliseconds period);

class ORVO_API RtdeLink {
 public:
  static constexpr int kChannelCount = 100;    // channels 0..99 per direction
  static constexpr int kRecipeChannel = 100;   // announcements travel here
  static constexpr int BUF_SIZE = 10240;

  explicit RtdeLink(const RtdeWording& wording);
  ~RtdeLink();  // ends and joins the receive thread
  RtdeLink(const RtdeLink&) = delete;
  RtdeLink& operator=(const RtdeLink&) = delete;

  std::recursive_mutex& mutex() { return mtx_; }
  const RtdeWording& wording() const { return wording_; }
  void setLogHandler(LogHandler handler);
  LogHandler logHandler() const;

  /// Takes over an opened socket and its handshake text (called holding
  /// mutex()). Throws the JSON library's errors for a handshake that is not
  /// the expected object; the socket is then dropped.
  void attach(std::shared_ptr<RtdeSocket> socket, const std::string& handshake, std::string rest);
  /// Reads the handshake from a connected stream socket and attaches it:
  /// 0, or -1 after logging `read_failed` and the cause. Throws as attach().
  int attachStream(std::shared_ptr<RtdeSocket> socket, const char* read_failed);
  /// Drops the current socket without any other change (before a new connect).
  void dropSocket();
  bool hasSocket() const;

  bool hasConnected() const { return connected_; }
  bool keepConnectCallback(std::function<void(bool)> callback);
  int login();
  int logout();
  bool hasLogined() const { return logined_; }
  int disconnect();
  int getProtocolVersion();
  std::map<std::string, int> getInputMaps();
  std::map<std::string, int> getOutputMaps();
  int setTopic(bool to_server, const std::vector<std::string>& names, double freq, int expected_chanel);
  int removeTopic(bool to_server, int chanel);
  std::unordered_map<int, RtdeRecipe> getRegisteredOutputRecipe();
  std::unordered_map<int, RtdeRecipe> getRegisteredInputRecipe();
  int subscribe(int chanel, std::function<void(InputParser&)> callback);
  int publish(int chanel, const std::function<void(OutputBuilder&)>& callback);
  int setEventHandler(std::function<void(int)> cb);

  /// Frames and writes one payload; 0 or -1.
  int send(const std::vector<std::uint8_t>& request);
  /// Handles one complete frame payload; 0, or -1 when an error was caught.
  int parse(char* data, std::size_t len);

 private:
  void threadMain();
  void pollLoop(const std::shared_ptr<RtdeSocket>& socket);
  void readOnce(const std::shared_ptr<RtdeSocket>& socket);
  void keepAliveTick(const std::shared_ptr<RtdeSocket>& socket);
  RtdeSocket::WriteResult writeBytes(RtdeSocket& socket, const char* data, std::size_t size);
  void rateCheck();
  void reset();
  void wake();
  bool checkRecipe(const std::vector<std::string>& names, const std::map<std::string, int>& rmap);
  void deliverEvent(int event);
  std::shared_ptr<RtdeSocket> currentSocket() const;
  bool onReceiveThread() const { return std::this_thread::get_id() == receive_thread_id_; }

  const RtdeWording& wording_;
  const RtdeTimings timings_;
  std::recursive_mutex mtx_;
  std::mutex wait_mtx_;
  std::condition_variable cv_;
  int wake_fd_ = -1;

  mutable std::mutex socket_mtx_;
  std::shared_ptr<RtdeSocket> sock_;
  std::string rest_;  // bytes that followed the handshake
  std::mutex write_mtx_;

  mutable std::mutex log_mtx_;
  LogHandler log_handler_;

  std::atomic<bool> running_{true};
  std::atomic<bool> connected_{false};
  std::atomic<bool> logined_{false};
  std::atomic<bool> wait_for_start_{false};
  std::atomic<int> cnt_{0};
  int retry = 0;  // receive thread only

  int protocol_version_ = -1;
  std::map<std::string, int> input_map_;
  std::map<std::string, int> output_map_;

  std::mutex tables_mtx_;
  std::unordered_map<int, std::function<void(InputParser&)>> input_cbs_;
  std::unordered_map<int, int> input_monit_;
  std::unordered_map<int, RtdeRecipe> to_server_recps_;
  std::unordered_map<int, RtdeRecipe> from_server_recps_;
  std::unordered_set<int> reserved_input_chanels_;   // the free input channels
  std::unordered_set<int> reserved_output_chanels_;  // the free output channels
  std::function<void(int)> event_cb_;
  std::function<void(bool)> connect_callback_;

  std::unique_ptr<PackageDispatch> dispatcher_;  // receive thread only
  std::atomic<unsigned> generation_{0};          // counts attached links
  unsigned polled_generation_ = 0;               // the link the reassembler's state belongs to
  char buffer_[BUF_SIZE] = {};

  std::thread::id receive_thread_id_;
  std::thread asio_thread_;
};

/// Log statement of a link: RTDE_LOG(link, LOGLEVEL_ERROR) << "text";
#define RTDE_LOG(link, level) ::telm::Log((link).logHandler()).Get((level), (link).wording().source, __LINE__)

}  // namespace orvo_sdk
}  // namespace telm
