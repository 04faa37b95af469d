#pragma once
// The request engine shared by the TCP and Unix-socket RPC transports.
//
// One connection, one request at a time: each request text is framed at
// version 1, written, and answered by the next reply frame that belongs to
// it, within the request timeout. All socket work runs on the calling thread;
// the private event loop runs only while a request is in progress. The
// transports differ only in how they connect, in socket tuning and in the
// wording of their messages.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "bindings/jsonrpc/connector.h"
#include "connectors/request_text.h"
#include "framing/package_dispatch.h"
#include "orvo/orvo_export.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API StreamConnector : public Connector {
 public:
  static constexpr int BUF_SIZE = 10240;

  /// The texts and habits that tell the two transports apart.
  struct Wording {
    const char* client;             ///< "<client> has not connected", "... is busy(" ...
    const char* send_failed;        ///< prefix of EC_SEND_FAILED
    const char* recv_failed;        ///< prefix of EC_RECV_ERROR after a read error
    const char* read_failed;        ///< prefix of EC_RECV_ERROR for an aborted request
    bool read_failed_names_request; ///< "<prefix><request> error: <message>"
    const char* timeout_time;       ///< separator before the elapsed milliseconds
    const char* logout;             ///< log line of logout()
    bool dump_partial_reads;        ///< log the receive buffer after "Read more ..."
    bool warn_unparsed_reply;       ///< warn when a reply is accepted without an id check
  };

  ~StreamConnector() override;

  std::string Send(const std::string& request) override;
  void setLogHandler(LogHandler handler) override;
  int setEventHandler(std::function<void(int)> handler) override;
  bool hasConnected() override;
  int login(const std::string& usrname, const std::string& passwd) override;
  bool hasLogined() override;
  int setRequestTimeout(int timeout) override;
  int logout() override;
  int disconnect() override;
  void forceSend(bool enable) override;
  LogHandler getLogHandler() override;

 protected:
  explicit StreamConnector(const Wording& wording);

  using ConnectionLock = std::unique_lock<std::recursive_mutex>;

  /// The connection lock, waited for without limit (connect).
  ConnectionLock lockConnection() { return ConnectionLock(mtx_); }
  /// Closes and drops a socket left from before; false when there was none.
  /// The old connection is gone afterwards, so both flags are cleared.
  bool dropOldSocket();
  /// New event loop and socket of the address family, then a blocking connect.
  /// configureSocket runs between open and connect. Marks the transport
  /// connected on success.
  std::error_code openAndConnect(const void* address, std::size_t address_size, int family, int protocol);
  /// Socket options set once, before connecting (may throw std::system_error).
  virtual void configureSocket(int fd) { (void)fd; }
  /// Socket tuning before each read; `reply_started` when part of a reply
  /// frame has already arrived.
  virtual void tuneBeforeRead(int fd, bool reply_started) {
    (void)fd;
    (void)reply_started;
  }

  LogHandler logHandler() { return getLogHandler(); }

 private:
  struct Link;  // event loop and socket
  enum class Outcome { Pending, Answered, LoginRefused, ReadError, WriteError, TimerExpired, Aborted };

  std::string transact(const std::string& request, bool require_login);
  std::string requestWithTimeout(const std::string& request, std::chrono::milliseconds timeout);
  [[noreturn]] void failRequest(std::chrono::steady_clock::time_point start);
  void startRead();
  // Right after a request went out whole, its reply is awaited with one poll() and read here:
  // the event loop would need a system call more (re-arming the socket, or a read that finds
  // nothing yet). The wait is at most kReadAtOnceMs, so that a disconnect from another thread,
  // which stops the event loop, is not held up longer; the loop takes over after it. False
  // when nothing was read.
  bool readAtOnce(std::chrono::steady_clock::time_point deadline);
  static constexpr long long kReadAtOnceMs = 10;
  void onRead(const std::error_code& ec, std::size_t size);
  int readCallback(const char* data, std::size_t len);
  bool probeLiveness();
  void loseConnection(bool report);
  void stopEventLoop();
  void notify(int event);
  std::string inflightDescription();

  const Wording wording_;
  std::recursive_mutex mtx_;  // the connection lock
  std::unique_ptr<Link> link_;
  std::mutex io_guard_;  // guards swapping the event loop that another thread may stop

  std::mutex handlers_mtx_;
  LogHandler log_handler_;
  std::function<void(int)> event_cb_;

  PackageDispatch dispatcher_;
  std::unique_ptr<char[]> buffer_;
  std::vector<char> frame_;  // the request frame being written
  std::string request_;
  std::string reply_;
  RequestText current_;
  std::mutex inflight_mtx_;
  std::string inflight_;  // safe description of the request in flight

  std::atomic<bool> connected_{false};
  std::atomic<bool> logined_{false};
  std::atomic<bool> force_send_{false};
  std::atomic<int> timeout_{100};
  std::atomic<bool> abort_requested_{false};

  // State of the request cycle; touched only by the thread holding mtx_.
  std::uint64_t cycle_ = 0;
  Outcome outcome_ = Outcome::Pending;
  std::error_code outcome_ec_;
  std::uint64_t frames_seen_ = 0;
  bool read_pending_ = false;
  bool write_pending_ = false;
};

}  // namespace orvo_sdk
}  // namespace telm
