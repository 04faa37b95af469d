/*
 * Carries scripts to the controller, and its events back, over one stream link that the TCP and
 * Unix-domain transports share. Caller threads connect, log in and send under the connection lock,
 * writing each script followed by a terminator. A receive thread started in the constructor sleeps
 * until login, then polls the link and an eventfd, cuts the bytes into JSON objects and dispatches
 * them to the callbacks. The link sits in a shared pointer that each user copies, so any thread
 * can drop it while the descriptor stays open for the others.
 */
#include "script/script_stream_connector.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "orvo_sdk/lua_literal.h"
#include "script/json2lua.h"
#include "script/script_writer.h"

namespace telm {
namespace orvo_sdk {
namespace {

// Ends every script on the wire; a script holding it anywhere but at its very end is refused.
constexpr std::string_view kScriptTerminator = "\r\n\r\n";
constexpr auto kLoginWait = std::chrono::seconds(1);
// Event texts quoted in log lines are cut here: an object may be megabytes long.
constexpr std::size_t kQuotedTextMax = 1024;

std::string errorText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string_view quoted(std::string_view text) { return text.substr(0, kQuotedTextMax); }

// The member `key` of an object, or null when it is missing.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
  // A missing key yields a null that outlives every caller, so the returned reference stays valid;
  // it compares unequal to any string, and get_ref on it throws.
  static const nlohmann::json null_value;
  const auto it = object.find(key);
  return it == object.end() ? null_value : *it;
}

// One line with no indentation; a string value keeps its quotes, so x comes out as "x".
std::string compactScript(const nlohmann::json& value) { return value.dump(); }

// Writes all of `data`; 0, or the errno of the failure.
int writeAll(int fd, std::string_view data) {
  // A short send drops the bytes that went out and loops for the rest. MSG_NOSIGNAL turns a write
  // to a closed peer into EPIPE instead of a signal.
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Reads a whole regular file; 0, or the errno of the failure.
int readFile(const std::string& path, std::string& text) {
  // Only regular files are read: a directory gives EISDIR and a pipe or device gives EINVAL. Once
  // open succeeds, the descriptor is closed on every path.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  char piece[4096];
  while (error == 0) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n > 0) {
      text.append(piece, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  ::close(fd);
  return error;
}

}  // namespace

struct ScriptStreamConnector::Link {
  Link(int descriptor, std::uint64_t number) : fd(descriptor), serial(number) {}
  ~Link() { ::close(fd); }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  const int fd;
  const std::uint64_t serial;  // tells a new link from an old one at the same address
};

ConnectorScript::~ConnectorScript() = default;

ScriptStreamConnector::ScriptStreamConnector(const Wording& wording)
    : wording_(wording), buffer_(kReceiveBufferSize) {
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_fd_ < 0) {
    throw std::system_error(errno, std::generic_category(), "script client wake-up descriptor");
  }
  recv_thread_ = std::thread([this] { receiveLoop(); });
}

ScriptStreamConnector::~ScriptStreamConnector() {
  {
    // Clearing both flags under the state mutex means the receive thread's wait and a pending
    // login both see them after the notify.
    std::lock_guard<std::mutex> lock(state_mtx_);
    running_ = false;
    logined_ = false;
  }
  state_cv_.notify_all();
  // Dropped without report, so no Disconnected event fires from the destructor.
  dropLink(nullptr, false);
  wake();
  if (recv_thread_.joinable()) {
    recv_thread_.join();
  }
  ::close(wake_fd_);
}

// ---- handlers ---------------------------------------------------------------

void ScriptStreamConnector::setLogHandler(LogHandler handler) {
  if (!handler) return;
  std::lock_guard<std::mutex> lock(callbacks_mtx_);
  log_handler_ = std::move(handler);
}

LogHandler ScriptStreamConnector::logHandler() {
  std::lock_guard<std::mutex> lock(callbacks_mtx_);
  return log_handler_;
}

int ScriptStreamConnector::subscribeVariableUpdate(ScriptClient::VariableUpdateCallback cb) {
  std::lock_guard<std::mutex> lock(callbacks_mtx_);
  var_update_cb_ = std::move(cb);
  return 0;
}

int ScriptStreamConnector::subscribeScriptError(ScriptClient::ScriptErrorCallback cb) {
  std::lock_guard<std::mutex> lock(callbacks_mtx_);
  error_cb0_ = std::move(cb);
  return 0;
}

int ScriptStreamConnector::subscribeScriptError(ScriptClient::ScriptErrorTracebackCallback cb) {
  std::lock_guard<std::mutex> lock(callbacks_mtx_);
  error_cb_ = std::move(cb);
  return 0;
}

int ScriptStreamConnector::setEventHandler(ScriptClient::EventCallback cb) {
  std::lock_guard<std::mutex> lock(callbacks_mtx_);
  event_cb_ = std::move(cb);
  return 0;
}

void ScriptStreamConnector::notifyEvent(int event) {
  ScriptClient::EventCallback cb;
  {
    std::lock_guard<std::mutex> lock(callbacks_mtx_);
    // Copied under the lock and called outside it, so the handler may itself set a handler without
    // deadlock.
    cb = event_cb_;
  }
  if (!cb) return;
  // The handler's failure must not unwind through the connector (or a thread).
  try {
    cb(event);
  } catch (const std::exception& e) {
    TELM_LOG(logHandler(), LOGLEVEL_WARNING) << "Script client event handler FAILED: " << e.what();
  } catch (...) {
    TELM_LOG(logHandler(), LOGLEVEL_WARNING) << "Script client event handler FAILED: unknown exception";
  }
}

// ---- the link ---------------------------------------------------------------

std::shared_ptr<ScriptStreamConnector::Link> ScriptStreamConnector::currentLink() {
  std::lock_guard<std::mutex> lock(link_mtx_);
  return link_;
}

void ScriptStreamConnector::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

bool ScriptStreamConnector::dropLink(const Link* expected, bool report) {
  std::shared_ptr<Link> old;
  {
    std::lock_guard<std::mutex> lock(link_mtx_);
    // When expected is set, only that very link is dropped, so an old link's failure cannot drop a
    // newer one. Returning false lets exactly one caller report each drop.
    if (!link_ || (expected != nullptr && link_.get() != expected)) {
      return false;  // already dropped by another path, which reported it
    }
    old = std::move(link_);
    connected_ = false;
    logined_ = false;
  }
  // Shutting down wakes a receive thread that still polls this socket; the
  // descriptor closes once the last holder lets go.
  ::shutdown(old->fd, SHUT_RDWR);
  old.reset();
  // The wake makes the receive thread's poll return, so it sees logined_ is false and goes back to
  // waiting.
  wake();
  if (report) {
    notifyEvent(ScriptClient::Disconnected);
  }
  return true;
}

std::error_code ScriptStreamConnector::openAndConnect(int family, const void* address, std::size_t address_size,
                                                      const std::function<void(int fd)>& configure) {
  // Any previous link is dropped silently first, so connect replaces it without a Disconnected
  // event.
  dropLink(nullptr, false);
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return {errno, std::generic_category()};
  }
  // Options go on before connect, so the time-outs and SYN count bound the connect itself.
  configure(fd);
  int result;
  do {
    result = ::connect(fd, static_cast<const sockaddr*>(address), static_cast<socklen_t>(address_size));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const std::error_code ec(errno, std::generic_category());
    ::close(fd);
    return ec;
  }
  std::lock_guard<std::mutex> lock(link_mtx_);
  link_ = std::make_shared<Link>(fd, ++links_made_);
  connected_ = true;
  return {};
}

bool ScriptStreamConnector::hasConnected() {
  if (!connected_) return false;
  const auto link = currentLink();
  if (!link) return false;
  // Peek, so that the probe never takes a byte away from the receive thread.
  char byte;
  const ssize_t n = ::recv(link->fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  // Waiting data, no data yet, or an interrupt all count as alive; a 0 from an orderly close, or
  // any other error, drops the link and reports Disconnected.
  if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))) {
    return true;
  }
  dropLink(link.get(), true);
  return false;
}

bool ScriptStreamConnector::alreadyConnected(const char* warning) {
  // The probe drops a dead link it finds, so connect goes on to open a new one.
  if (!hasConnected()) return false;
  TELM_LOG(logHandler(), LOGLEVEL_WARNING) << warning;
  return true;
}

int ScriptStreamConnector::disconnect() {
  auto lock = lockConnection();
  // Reported here rather than through dropLink, so the log line comes before the event.
  if (!dropLink(nullptr, false)) {
    return 0;  // nothing was up
  }
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << wording_.disconnected;
  notifyEvent(ScriptClient::Disconnected);
  return 0;
}

// ---- login ------------------------------------------------------------------

int ScriptStreamConnector::login(const std::string& usrname, const std::string& passwd) {
  (void)usrname;
  (void)passwd;
  // The credentials are not used; only a live link is required.
  if (!hasConnected()) return -1;
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(state_mtx_);
  // Setting the flag releases the receive thread from its wait. Example: the first login asks 1,
  // and the thread, about to poll, sets answered to 1, which ends the wait below; overlapping
  // logins asking 2 and 3 are both answered by one catch-up to 3.
  logined_ = true;
  const std::uint64_t asked = ++login_asked_;
  state_cv_.notify_all();
  wake();  // a receive thread that is already receiving answers from its poll
  // The predicate also ends the wait while the connector is being destroyed; logined_ is false
  // then, so login returns -1.
  const bool answered =
      state_cv_.wait_for(lock, kLoginWait, [&] { return login_answered_ >= asked || !running_; });
  lock.unlock();
  if (!answered) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << wording_.login_timeout << elapsed.count() << "us";
    return -1;
  }
  if (!logined_) {
    return -1;  // the link went down meanwhile (already reported)
  }
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << "Script Client login";
  return 0;
}

bool ScriptStreamConnector::hasLogined() { return logined_; }

int ScriptStreamConnector::logout() {
  // The wake makes a polling receive thread leave receiveFrom; the link itself stays connected.
  logined_ = false;
  wake();
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << wording_.logout;
  return 0;
}

void ScriptStreamConnector::acknowledgeLogin() {
  {
    std::lock_guard<std::mutex> lock(state_mtx_);
    login_answered_ = login_asked_;
  }
  state_cv_.notify_all();
}

// ---- sending ----------------------------------------------------------------

bool ScriptStreamConnector::readyToSend(const SendTexts& texts) {
  if (!connected_) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << texts.not_connected;
    return false;
  }
  if (!logined_) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << texts.not_logined;
    return false;
  }
  return true;
}

int ScriptStreamConnector::writeScript(const SendTexts& texts, const std::string& script, bool check_terminator) {
  // The terminator ends a script on the wire: one inside would cut it in two.
  const std::size_t inner = script.find(kScriptTerminator);
  // Only the first occurrence is examined. Example: "a\r\n\r\n" has it at 1, and 1 + 4 equals the
  // size 5, so it passes and gets a second terminator; "a\r\n\r\nb" is refused.
  if (check_terminator && inner != std::string::npos && inner + kScriptTerminator.size() != script.size()) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR)
        << "Script send fail! The script contains '\\r\\n\\r\\n' at index [" << inner << "]" << std::endl;
    return -1;
  }
  const auto link = currentLink();
  if (!link) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << texts.not_connected;
    return -1;
  }
  // Script and terminator go out as two writes; the connection lock that every sender holds keeps
  // another script from landing between them.
  int error = writeAll(link->fd, script);
  if (error == 0) {
    error = writeAll(link->fd, kScriptTerminator);
  }
  if (error != 0) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << texts.write_failed << errorText(error);
    // A failed write drops the link and fires Disconnected, since the stream may now hold half a
    // script.
    dropLink(link.get(), true);
    return -1;
  }
  return 0;
}

int ScriptStreamConnector::sendString(const std::string& script) {
  auto lock = lockConnection();
  if (!readyToSend(wording_.string)) return -1;
  return writeScript(wording_.string, script, true);
}

int ScriptStreamConnector::sendFile(const std::string& path) {
  auto lock = lockConnection();
  if (!readyToSend(wording_.file)) return -1;
  std::string script;
  if (const int error = readFile(path, script)) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR)
        << "SCRIPT client send FAILED: cannot read " << luaStringLiteral(path) << ": " << errorText(error);
    return -1;
  }
  return writeScript(wording_.file, script, true);
}

int ScriptStreamConnector::send(const std::string& chunck_name, std::function<int(ScriptWriter&)> cb) {
  auto lock = lockConnection();
  if (!isLuaIdentifier(chunck_name)) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR)
        << "SCRIPT client send FAILED: chunk name " << luaStringLiteral(chunck_name) << " is not a Lua identifier";
    return -1;
  }
  if (!readyToSend(wording_.chunk)) return -1;
  detail::ScriptWriter writer(chunck_name);
  if (cb) {
    cb(writer);  // its result has no meaning for the send
  }
  return writeScript(wording_.chunk, writer.build(), true);
}

// ---- receiving --------------------------------------------------------------

void ScriptStreamConnector::receiveLoop() {
  ::pthread_setname_np(::pthread_self(), wording_.thread_name);
  std::uint64_t last_serial = 0;
  while (running_) {
    {
      std::unique_lock<std::mutex> lock(state_mtx_);
      // Sleeps until a login or shutdown; after a logout or a drop the loop comes back here.
      state_cv_.wait(lock, [this] { return !running_ || logined_; });
    }
    if (!running_) break;
    const auto link = currentLink();
    if (!link) {
      TELM_LOG(logHandler(), LOGLEVEL_ERROR) << "doRead FAILED: SCRIPT client has not connected, socket will be closed";
      // With no link the login is refused: the flag clears, and the acknowledgement releases the
      // waiting login, which then returns -1.
      logined_ = false;
      acknowledgeLogin();
      continue;
    }
    // Serials start at 1 and last_serial at 0, so the first link also resets the splitter.
    if (link->serial != last_serial) {
      splitter_.reset();  // nothing of an earlier link's stream carries over
      last_serial = link->serial;
    }
    // Acknowledged only now, so a successful login means this thread is about to poll the link.
    acknowledgeLogin();
    TELM_LOG(logHandler(), LOGLEVEL_INFO) << "Start orvo_script recv polling...";
    receiveFrom(link);
    TELM_LOG(logHandler(), LOGLEVEL_INFO) << "Pause orvo_script recv polling...";
  }
}

void ScriptStreamConnector::receiveFrom(const std::shared_ptr<Link>& link) {
  const EventSplitter::Sink sink = [this](EventSplitter::Piece kind, std::string_view text) {
    switch (kind) {
      case EventSplitter::Piece::Object:
        deliverEvent(text);
        break;
      case EventSplitter::Piece::Stray:
        TELM_LOG(logHandler(), LOGLEVEL_WARNING) << "Script client skipped text outside events |" << text << "|";
        break;
      case EventSplitter::Piece::Oversize:
        TELM_LOG(logHandler(), LOGLEVEL_WARNING)
            << "Script client dropped an event over " << EventSplitter::kDefaultMaxObject << " bytes |" << text
            << "...|";
        break;
    }
  };
  while (running_ && logined_) {
    pollfd fds[2] = {{link->fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    // No time-out: the eventfd is the only way to end a wait when no data comes.
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      if (dropLink(link.get(), true)) {
        TELM_LOG(logHandler(), LOGLEVEL_ERROR) << wording_.recv_failed << errorText(error);
      }
      return;
    }
    // The wake is handled before any data, and continue rechecks running_ and logined_, so a
    // logout or destruction ends the loop here. A wake while still logged in is answered with
    // acknowledgeLogin, which releases a login waiting on it.
    if (fds[1].revents != 0) {
      std::uint64_t count;
      [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &count, sizeof count);
      if (logined_) acknowledgeLogin();
      continue;
    }
    if (fds[0].revents == 0) continue;
    // TCP_QUICKACK does not stay set, so it is renewed before every read.
    if (wording_.quick_ack) {
      const int on = 1;
      ::setsockopt(link->fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    }
    const ssize_t n = ::recv(link->fd, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (n > 0) {
      splitter_.feed(std::string_view(buffer_.data(), static_cast<std::size_t>(n)), sink);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    // End of stream or a read error: the controller is gone.
    const std::string cause = n == 0 ? "end of stream" : errorText(errno);
    // Only the path that actually dropped the link logs the cause, so each drop is logged once.
    if (dropLink(link.get(), true)) {
      TELM_LOG(logHandler(), LOGLEVEL_ERROR) << wording_.recv_failed << cause;
    }
    return;
  }
}

void ScriptStreamConnector::deliverEvent(std::string_view text) {
  try {
    // parse throws on malformed text. An exception from a callback lands in the same handlers
    // below and is logged the same way, with the text cut to kQuotedTextMax bytes.
    const auto object = nlohmann::json::parse(text);
    const auto& event = member(object, "event");
    if (event == "updateVariable") {
      ScriptClient::VariableUpdateCallback cb;
      {
        std::lock_guard<std::mutex> lock(callbacks_mtx_);
        cb = var_update_cb_;
      }
      if (cb) {
        // The value is converted only when a callback is set; a missing or non-string name makes
        // get_ref throw, which is logged like a parse failure.
        const std::string value = decodeJsonToLua(member(object, "value"));
        cb(member(object, "name").get_ref<const std::string&>(), value);
      }
    } else if (event == "error") {
      ScriptClient::ScriptErrorCallback cb0;
      ScriptClient::ScriptErrorTracebackCallback cb;
      {
        std::lock_guard<std::mutex> lock(callbacks_mtx_);
        cb0 = error_cb0_;
        cb = error_cb_;
      }
      const std::string data = compactScript(member(object, "data"));
      // The traceback callback wins when both are set, and it gets an empty string when the object
      // has no traceback member. Events of any other kind are ignored.
      if (cb) {
        cb(data, object.contains("traceback") ? compactScript(member(object, "traceback")) : std::string());
      } else if (cb0) {
        cb0(data);
      }
    }
  } catch (const std::exception& e) {
    TELM_LOG(logHandler(), LOGLEVEL_WARNING) << "Parse json string |" << quoted(text) << "| FAILED:" << e.what();
  } catch (...) {
    TELM_LOG(logHandler(), LOGLEVEL_WARNING)
        << "Parse json string |" << quoted(text) << "| FAILED:unknown exception";
  }
}

}  // namespace orvo_sdk
}  // namespace telm
