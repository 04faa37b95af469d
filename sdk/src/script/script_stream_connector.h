#pragma once
// The engine shared by the script connectors over TCP and Unix sockets.
//
// Link: one stream socket, held by a shared pointer so that the receive thread
// can keep using it while another thread drops the link (the drop shuts the
// socket down, which wakes the receive thread; the descriptor closes when the
// last user lets go). Exactly one thread succeeds in dropping a given link,
// and only that thread reports Disconnected: the event comes once per link.
//
// Receive thread: waits until logged in, then polls the socket and a wake-up
// descriptor, feeds what arrives to the EventSplitter and delivers each event
// object. Logout, a drop and destruction wake it; it never spins on a closed
// link. The connectors differ only in how they connect and in their wording.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "orvo/orvo_export.h"
#include "script/connector_script.h"
#include "script/event_splitter.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API ScriptStreamConnector : public ConnectorScript {
 public:
  static constexpr std::size_t kReceiveBufferSize = 65536;
  static constexpr int kSendBufferSize = 10 * 1024 * 1024;

  /// Log texts of one send operation.
  struct SendTexts {
    const char* not_connected;
    const char* not_logined;
    const char* write_failed;  ///< followed by the error text
  };
  /// The texts that tell the transports apart.
  struct Wording {
    const char* thread_name;
    bool quick_ack;                 ///< ask TCP for immediate acknowledgements before each read
    const char* login_timeout;      ///< followed by the elapsed microseconds and "us"
    const char* logout;
    const char* disconnected;
    const char* recv_failed;        ///< followed by the error text
    SendTexts file;
    SendTexts string;
    SendTexts chunk;
  };

  ~ScriptStreamConnector() override;

  void setLogHandler(LogHandler handler) override;
  bool hasConnected() override;
  int login(const std::string& usrname, const std::string& passwd) override;
  bool hasLogined() override;
  int logout() override;
  int disconnect() override;
  int sendFile(const std::string& path) override;
  int sendString(const std::string& script) override;
  int send(const std::string& chunck_name, std::function<int(ScriptWriter&)> cb) override;
  int subscribeVariableUpdate(ScriptClient::VariableUpdateCallback cb) override;
  int subscribeScriptError(ScriptClient::ScriptErrorCallback cb) override;
  int subscribeScriptError(ScriptClient::ScriptErrorTracebackCallback cb) override;
  int setEventHandler(ScriptClient::EventCallback cb) override;

 protected:
  /// Starts the receive thread (which uses nothing of the subclasses).
  explicit ScriptStreamConnector(const Wording& wording);

  using ConnectionLock = std::unique_lock<std::recursive_mutex>;
  ConnectionLock lockConnection() { return ConnectionLock(mtx_); }
  /// The start of every connect: true (after logging `warning`) when the
  /// probe finds the link up, so that connect answers 1 and changes nothing.
  bool alreadyConnected(const char* warning);
  /// Opens a stream socket of `family`, lets `configure` tune it, connects it
  /// (blocking) to `address` and makes it the new link. Drops what is left of
  /// an earlier link first, without an event.
  std::error_code openAndConnect(int family, const void* address, std::size_t address_size,
                                 const std::function<void(int fd)>& configure);
  LogHandler logHandler();

 private:
  struct Link;

  std::shared_ptr<Link> currentLink();
  /// Drops `expected` (any link when null) if it is still the current one;
  /// reports Disconnected when `report`. False when another thread dropped it.
  bool dropLink(const Link* expected, bool report);
  void wake();
  void notifyEvent(int event);

  bool readyToSend(const SendTexts& texts);
  int writeScript(const SendTexts& texts, const std::string& script, bool check_terminator);

  void receiveLoop();
  void receiveFrom(const std::shared_ptr<Link>& link);
  void acknowledgeLogin();
  void deliverEvent(std::string_view text);

  const Wording wording_;
  std::recursive_mutex mtx_;  // held through connect, disconnect and the sends

  std::mutex link_mtx_;
  std::shared_ptr<Link> link_;
  std::uint64_t links_made_ = 0;

  std::mutex callbacks_mtx_;
  LogHandler log_handler_;
  ScriptClient::VariableUpdateCallback var_update_cb_;
  ScriptClient::ScriptErrorCallback error_cb0_;
  ScriptClient::ScriptErrorTracebackCallback error_cb_;
  ScriptClient::EventCallback event_cb_;

  std::atomic<bool> running_{true};
  std::atomic<bool> connected_{false};
  std::atomic<bool> logined_{false};

  // Login handshake: login asks (login_asked_), the receive thread answers
  // once it is receiving (login_answered_).
  std::mutex state_mtx_;
  std::condition_variable state_cv_;
  std::uint64_t login_asked_ = 0;
  std::uint64_t login_answered_ = 0;

  int wake_fd_ = -1;
  // Receive thread only.
  EventSplitter splitter_;
  std::vector<char> buffer_;
  std::thread recv_thread_;
};

}  // namespace orvo_sdk
}  // namespace telm
