#include "connectors/stream_connector.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <asio/error.hpp>
#include <asio/write.hpp>

#include "connectors/login_digest.h"
#include "connectors/rpc_envelope.h"
#include "connectors/stream_link.h"
#include "framing/frame_encode.h"
#include "orvo/orvo_exception.h"

namespace telm {
namespace orvo_sdk {
namespace {

using common_interface::OrvoException;
using std::chrono::milliseconds;

constexpr milliseconds kLockWait{100};

// Waits up to kLockWait for the connection lock. Polls try_lock rather than
// using a timed wait: the lock is free in the common case, a caller that
// finds it taken is answered "busy" anyway, and thread sanitizers follow
// try_lock but not the timed wait of the C library.
bool tryLockForAWhile(std::unique_lock<std::recursive_mutex>& lock) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (!lock.try_lock()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

bool endsWith(const char* data, std::size_t size, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return size >= n && std::memcmp(data + size - n, suffix, n) == 0;
}

}  // namespace

StreamConnector::StreamConnector(const Wording& wording)
    : wording_(wording),
      link_(std::make_unique<Link>()),
      dispatcher_([this](char* data, std::size_t len, char) { return readCallback(data, len); }),
      buffer_(new char[BUF_SIZE]()) {}

// Releases the socket and the event loop without logging, event or logout.
StreamConnector::~StreamConnector() = default;

void StreamConnector::setLogHandler(LogHandler handler) {
  if (!handler) return;
  std::lock_guard<std::mutex> guard(handlers_mtx_);
  log_handler_ = std::move(handler);
}

LogHandler StreamConnector::getLogHandler() {
  std::lock_guard<std::mutex> guard(handlers_mtx_);
  return log_handler_;
}

int StreamConnector::setEventHandler(std::function<void(int)> handler) {
  std::lock_guard<std::mutex> guard(handlers_mtx_);
  event_cb_ = std::move(handler);
  return 0;
}

void StreamConnector::notify(int event) {
  std::function<void(int)> cb;
  {
    std::lock_guard<std::mutex> guard(handlers_mtx_);
    cb = event_cb_;
  }
  if (cb) cb(event);
}

bool StreamConnector::hasLogined() { return logined_; }

void StreamConnector::forceSend(bool enable) { force_send_ = enable; }

int StreamConnector::setRequestTimeout(int timeout) {
  if (timeout > 0) timeout_ = timeout;
  return 0;
}

int StreamConnector::logout() {
  logined_ = false;
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << wording_.logout;
  return 0;
}

bool StreamConnector::dropOldSocket() {
  if (!link_->sock) return false;
  std::error_code ignored;
  link_->sock->close(ignored);
  link_->sock.reset();
  connected_ = false;
  logined_ = false;
  read_pending_ = false;
  write_pending_ = false;
  return true;
}

std::error_code StreamConnector::openAndConnect(const void* address, std::size_t address_size, int family,
                                                int protocol) {
  auto io = std::make_shared<asio::io_context>(1);
  link_->sock.reset();
  link_->work.reset();
  {
    std::lock_guard<std::mutex> guard(io_guard_);
    link_->io = io;  // the previous loop goes with everything still queued in it
  }
  link_->work = std::make_unique<Link::WorkGuard>(io->get_executor());
  link_->sock = std::make_unique<asio::generic::stream_protocol::socket>(*io);
  read_pending_ = false;
  write_pending_ = false;
  dispatcher_.reset();

  link_->sock->open(asio::generic::stream_protocol(family, protocol));
  configureSocket(link_->sock->native_handle());
  std::error_code ec;
  link_->sock->connect(asio::generic::stream_protocol::endpoint(address, address_size, protocol), ec);
  if (!ec) connected_ = true;
  return ec;
}

void StreamConnector::stopEventLoop() {
  std::shared_ptr<asio::io_context> io;
  {
    std::lock_guard<std::mutex> guard(io_guard_);
    io = link_->io;
  }
  if (io) io->stop();
}

void StreamConnector::loseConnection(bool report) {
  std::error_code ignored;
  if (link_->sock) link_->sock->cancel(ignored);
  connected_ = false;
  link_->sock.reset();
  logined_ = false;
  stopEventLoop();
  read_pending_ = false;
  write_pending_ = false;
  if (report) notify(kEventDisconnected);
}

bool StreamConnector::hasConnected() {
  ConnectionLock lock(mtx_, std::defer_lock);
  const bool owned = tryLockForAWhile(lock);
  if (!connected_) return false;
  // Another thread's request is using the socket: its own outcome tells.
  if (!owned) return true;
  return probeLiveness();
}

bool StreamConnector::probeLiveness() {
  if (!link_->sock) {
    loseConnection(true);
    return false;
  }
  // Peek, so that a reply byte waiting in the socket is not lost.
  char byte = 0;
  ssize_t n = 0;
  do {
    n = ::recv(link_->sock->native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) return true;
  const std::string why = n == 0 ? std::error_code(asio::error::eof).message()
                                 : std::error_code(errno, std::system_category()).message();
  TELM_LOG(logHandler(), LOGLEVEL_DEBUG) << "Check connection with server FAILED: " << why;
  loseConnection(true);
  return false;
}

int StreamConnector::disconnect() {
  ConnectionLock lock(mtx_, std::defer_lock);
  const bool owned = tryLockForAWhile(lock);
  if (!connected_) return 0;
  if (!owned) {
    // A request on another thread holds the connection: end it, then wait.
    abort_requested_ = true;
    stopEventLoop();
    lock.lock();
    abort_requested_ = false;
    if (!connected_) return 0;
  }
  std::error_code ec;
  if (link_->sock) link_->sock->cancel(ec);
  loseConnection(false);
  if (ec) return -1;
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << "RPC client disconnected.";
  notify(kEventDisconnected);
  return 0;
}

int StreamConnector::login(const std::string& usrname, const std::string& passwd) {
  transact(loginRequestText(usrname, passwd), false);
  logined_ = true;
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << "RPC Client login";
  return 0;
}

std::string StreamConnector::Send(const std::string& request) { return transact(request, true); }

std::string StreamConnector::inflightDescription() {
  std::lock_guard<std::mutex> guard(inflight_mtx_);
  return inflight_;
}

std::string StreamConnector::transact(const std::string& request, bool require_login) {
  ConnectionLock lock(mtx_, std::defer_lock);
  const bool owned = tryLockForAWhile(lock);
  const auto refuse = [this](int code, const std::string& what) {
    throw OrvoException(code, std::string(wording_.client) + what);
  };
  if (!connected_) {
    logined_ = false;
    refuse(common_interface::EC_DISCONNECTED, " has not connected");
  }
  if (require_login && !force_send_ && !logined_) {
    refuse(common_interface::EC_NOT_LOGINED, " has not logined");
  }
  if (!owned) {
    refuse(common_interface::EC_REQUEST_BUSY, " is busy(" + inflightDescription() + ")");
  }
  if (!link_->sock) {
    connected_ = false;
    logined_ = false;
    refuse(common_interface::EC_INVAL_SOCKET, " socket has not open");
  }
  request_ = request;
  current_ = RequestText(request_);
  {
    std::lock_guard<std::mutex> guard(inflight_mtx_);
    inflight_ = current_.describe();
  }
  dispatcher_.reset();
  return requestWithTimeout(request_, milliseconds(timeout_.load()));
}

std::string StreamConnector::requestWithTimeout(const std::string& request, milliseconds timeout) {
  frame_.clear();
  if (!encode(1, request, frame_)) {
    throw OrvoException(common_interface::EC_SEND_FAILED, std::string(wording_.send_failed) + "request too large");
  }
  auto& sock = *link_->sock;
  auto& io = *link_->io;

  io.restart();
  // Completions of earlier requests compare their cycle and leave this one alone.
  const std::uint64_t cycle = ++cycle_;
  reply_.clear();
  outcome_ = Outcome::Pending;
  outcome_ec_.clear();
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + timeout;
  // Most requests fit the socket's send buffer: what goes at once is written
  // here, and only a rest is left to the event loop.
  ssize_t sent = 0;
  do {
    sent = ::send(sock.native_handle(), frame_.data(), frame_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
    outcome_ = Outcome::WriteError;
    outcome_ec_ = std::error_code(errno, std::system_category());
  } else if (static_cast<std::size_t>(std::max<ssize_t>(sent, 0)) == frame_.size()) {
    if (!readAtOnce(deadline)) startRead();
  } else {
    const std::size_t done = static_cast<std::size_t>(std::max<ssize_t>(sent, 0));
    write_pending_ = true;
    asio::async_write(sock, asio::buffer(frame_.data() + done, frame_.size() - done),
                      [this, cycle](const std::error_code& ec, std::size_t) {
                        write_pending_ = false;
                        if (cycle != cycle_ || outcome_ != Outcome::Pending) return;
                        if (ec) {
                          outcome_ = Outcome::WriteError;
                          outcome_ec_ = ec;
                          return;
                        }
                        startRead();
                      });
  }

  // The loop's own wait is the request timer: nothing is left armed after it.
  while (outcome_ == Outcome::Pending) {
    if (io.run_one_until(deadline) > 0) continue;
    if (abort_requested_ || io.stopped()) {
      outcome_ = Outcome::Aborted;  // another thread is disconnecting
      outcome_ec_ = asio::error::operation_aborted;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      outcome_ = Outcome::TimerExpired;  // outcome_ec_ stays "Success", as an expired timer's
    }
  }
  if (outcome_ == Outcome::Answered) return std::move(reply_);
  failRequest(start);
}

void StreamConnector::failRequest(std::chrono::steady_clock::time_point start) {
  const std::string reason = outcome_ec_.message();
  switch (outcome_) {
    case Outcome::LoginRefused:
      logined_ = false;  // a refused login also ends an earlier one
      throw OrvoException(common_interface::EC_NOT_LOGINED,
                          std::string(wording_.client) + " login refused by the controller");
    case Outcome::WriteError:
      disconnect();
      throw OrvoException(common_interface::EC_SEND_FAILED, wording_.send_failed + reason);
    case Outcome::ReadError:
      disconnect();
      throw OrvoException(common_interface::EC_RECV_ERROR, wording_.recv_failed + reason);
    case Outcome::TimerExpired: {
      const auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
      if (write_pending_) {
        // Half a frame may be on the wire: the stream cannot carry another request.
        disconnect();
      } else {
        probeLiveness();
      }
      throw OrvoException(common_interface::EC_RECV_TIMEOUT, "RPC request timeout. request: " + current_.describe() +
                                                                 " timer ec:" + reason + wording_.timeout_time +
                                                                 std::to_string(elapsed.count()) + " ms");
    }
    case Outcome::Aborted:
    case Outcome::Pending:
    case Outcome::Answered:
      break;
  }
  const std::string text = wording_.read_failed_names_request
                               ? std::string(wording_.read_failed) + current_.describe() + " error: " + reason
                               : std::string(wording_.read_failed) + reason;
  throw OrvoException(common_interface::EC_RECV_ERROR, text);
}

void StreamConnector::startRead() {
  // A read left outstanding by an earlier request serves this one.
  if (read_pending_ || !link_->sock) return;
  auto& sock = *link_->sock;
  tuneBeforeRead(sock.native_handle(), dispatcher_.state() != PackageDispatch::HEAD_S);
  read_pending_ = true;
  sock.async_read_some(asio::buffer(buffer_.get(), BUF_SIZE),
                       [this](const std::error_code& ec, std::size_t size) { onRead(ec, size); });
}

bool StreamConnector::readAtOnce(std::chrono::steady_clock::time_point deadline) {
  // A read left outstanding by an earlier request owns the socket's next bytes.
  if (read_pending_ || !link_->sock) return false;
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  pollfd ready{link_->sock->native_handle(), POLLIN, 0};
  int n = 0;
  do {
    n = ::poll(&ready, 1, static_cast<int>(std::clamp<long long>(left, 0, kReadAtOnceMs)));
  } while (n < 0 && errno == EINTR);
  if (n <= 0 || abort_requested_) return false;
  ssize_t size = 0;
  do {
    size = ::recv(ready.fd, buffer_.get(), BUF_SIZE, MSG_DONTWAIT);
  } while (size < 0 && errno == EINTR);
  if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  if (size < 0) {
    onRead(std::error_code(errno, std::system_category()), 0);
  } else {
    onRead(size == 0 ? std::error_code(asio::error::eof) : std::error_code(), static_cast<std::size_t>(size));
  }
  return true;
}

void StreamConnector::onRead(const std::error_code& ec, std::size_t size) {
  read_pending_ = false;
  // End of file: the request ends by its timeout, whose probe finds the link closed.
  if (ec == asio::error::eof || ec == asio::error::operation_aborted) return;
  if (ec) {
    if (outcome_ == Outcome::Pending) {
      outcome_ = Outcome::ReadError;
      outcome_ec_ = ec;
    }
    return;
  }
  const std::uint64_t frames_before = frames_seen_;
  dispatcher_.dispatch(buffer_.get(), size);
  if (outcome_ != Outcome::Pending) return;
  if (frames_seen_ == frames_before && connected_) {
    TELM_LOG(logHandler(), LOGLEVEL_DEBUG) << "Read more ...";
    if (wording_.dump_partial_reads) {
      // The whole receive buffer, zero bytes after what this read brought.
      std::memset(buffer_.get() + size, 0, BUF_SIZE - size);
      TELM_LOG(logHandler(), LOGLEVEL_DEBUG) << std::string(buffer_.get(), BUF_SIZE);
    }
  }
  startRead();
}

int StreamConnector::readCallback(const char* data, std::size_t len) {
  ++frames_seen_;
  if (outcome_ != Outcome::Pending) {
    TELM_LOG(logHandler(), LOGLEVEL_DEBUG) << "Dropped a reply frame that arrived after the answer";
    return 0;
  }
  if (len == 0) return 0;
  const RequestText::Kind request_kind = current_.kind();
  const ReplyKind reply_kind = replyKindOf(data, len);
  if (reply_kind == ReplyKind::Login && request_kind == RequestText::Kind::Login) {
    if (endsWith(data, len, "SUCCEED")) {
      outcome_ = Outcome::Answered;  // reply_ stays empty
    } else {
      TELM_LOG(logHandler(), LOGLEVEL_WARNING) << "login failed";
      outcome_ = Outcome::LoginRefused;
    }
    return 0;
  }
  // A late answer to an earlier request must not pass for this one: a login
  // takes only a login reply, and login or shutdown replies answer nothing else.
  if (reply_kind == ReplyKind::Login || request_kind == RequestText::Kind::Login ||
      (reply_kind == ReplyKind::Shutdown && request_kind != RequestText::Kind::Shutdown)) {
    TELM_LOG(logHandler(), LOGLEVEL_DEBUG) << "Dropped a reply that does not answer the " << current_.describe();
    return 0;
  }
  reply_.assign(data, len);
  if (request_kind == RequestText::Kind::JsonRpc) {
    const Envelope reply = scanEnvelope(data, len);
    if (reply.json) {
      if (reply.id && *reply.id != current_.id()) {
        TELM_LOG(logHandler(), LOGLEVEL_DEBUG)
            << "JsonRPC id unmatch request: " << current_.describe() << " reply: " << reply_;
        reply_.clear();
        return 0;
      }
      outcome_ = Outcome::Answered;
      return 0;
    }
  }
  // The shutdown command has no id to compare; its answer is never quoted.
  if (wording_.warn_unparsed_reply && request_kind != RequestText::Kind::Shutdown) {
    TELM_LOG(logHandler(), LOGLEVEL_WARNING)
        << "JsonRPC reply parse error. request: " << current_.describe() << " reply: " << reply_;
  }
  outcome_ = Outcome::Answered;
  return 0;
}

}  // namespace orvo_sdk
}  // namespace telm
