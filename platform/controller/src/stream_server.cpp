/*
 * Implements a threaded stream listener. listenTcp or listenUnix binds a nonblocking socket and
 * starts one acceptor thread, which gives each accepted socket a Worker thread that wraps it in a
 * Connection and runs the handler. Shutdown uses a self-pipe: stop() sets the StopSignal and
 * writes one byte that nothing reads. The pipe's read end then stays readable, so every poll in
 * the acceptor and in each Connection returns at once. Finished workers are joined on the next
 * accept, and the rest in stop().
 */
#include "stream_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace telm::sim {
namespace {

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// Shared by every StreamServer in the process, so connection ids keep rising across endpoints and
// across servers that are created again.
std::atomic<int> next_connection_id{1};

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

}  // namespace

Connection::Connection(int fd, int id, std::string label, int wake_fd, const StopSignal& stop)
    : fd_(fd), id_(id), label_(std::move(label)), wake_fd_(wake_fd), stop_(stop) {}

Connection::~Connection() { close(); }

void Connection::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void Connection::shutdown() {
  if (fd_ >= 0) {
    ::shutdown(fd_, SHUT_RDWR);
  }
}

// Polls the socket and the wake pipe with no timeout. It returns true only when the socket reports
// an event; errors and hangups count too, so the following recv or send reports the cause. It
// returns false once the pipe is readable, the fd is closed or the stop flag is set, and polls
// again on EINTR.
bool Connection::waitReady(short events) {
  while (fd_ >= 0 && !stop_.stopped()) {
    pollfd fds[2] = {{fd_, events, 0}, {wake_fd_, POLLIN, 0}};
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // The wake pipe is tested before the socket, so a stopping server ends the wait even when data
    // is also ready.
    if (n < 0 || (fds[1].revents & POLLIN) != 0) {
      return false;
    }
    if (fds[0].revents != 0) {
      return true;
    }
  }
  return false;
}

// A spurious readiness that recv answers with EAGAIN goes back to waiting instead of returning 0
// or -1.
long Connection::readSome(char* buffer, std::size_t size) {
  while (waitReady(POLLIN)) {
    const ssize_t n = ::recv(fd_, buffer, size, 0);
    if (n >= 0) {
      return static_cast<long>(n);
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return -1;
    }
  }
  return 0;
}

bool Connection::writeAll(std::string_view data) {
  while (!data.empty()) {
    if (!waitReady(POLLOUT)) {
      return false;
    }
    // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of SIGPIPE, which
    // would end the process by default.
    const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        continue;
      }
      return false;
    }
    // A partial send drops what was written and waits for room for the rest; for example, 10 bytes
    // with 4 sent leaves 6 for the next round.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

StreamServer::StreamServer(std::string name, Handler handler, LogSink log)
    : name_(std::move(name)), handler_(std::move(handler)), log_(std::move(log)) {
  // The pipe must exist before any listen, since the acceptor and every Connection poll its read
  // end; O_CLOEXEC keeps both ends out of child processes.
  if (::pipe2(wake_pipe_, O_CLOEXEC) != 0) {
    throw systemError(name_ + ": pipe");
  }
}

// stop() joins every thread that polls the read end before the pipe is closed.
StreamServer::~StreamServer() {
  stop();
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
}

void StreamServer::log(const std::string& line) const {
  if (log_) {
    log_(name_ + ": " + line);
  }
}

int StreamServer::listenTcp(const std::string& address, int port) {
  if (listen_fd_ >= 0) {
    throw std::runtime_error(name_ + ": already listening");
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  // Port 0 passes this check and lets the system pick a free port, which getsockname reads back
  // below.
  if (port < 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
    throw std::runtime_error(name_ + ": bad address " + address + ":" + std::to_string(port));
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    throw systemError(name_ + ": socket");
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    // The message is built from errno before close() can change it.
    const auto error = systemError(name_ + ": cannot listen on " + address + ":" + std::to_string(port));
    ::close(fd);
    throw error;
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  startAccepting(fd);
  return ntohs(addr.sin_port);
}

void StreamServer::listenUnix(const std::string& path) {
  if (listen_fd_ >= 0) {
    throw std::runtime_error(name_ + ": already listening");
  }
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path needs room for the terminating NUL, hence >=; path.size() + 1 bytes are copied below.
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    throw std::runtime_error(name_ + ": bad socket path " + path);
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  // Replace a socket left behind by an earlier run, but never any other file.
  struct stat st {};
  // lstat does not follow links, so a symlink is never removed even if it points to a socket; bind
  // then fails on any existing path that is not a socket.
  if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
    ::unlink(path.c_str());
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    throw systemError(name_ + ": socket");
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    const auto error = systemError(name_ + ": cannot listen on " + path);
    ::close(fd);
    throw error;
  }
  // Set only after a successful bind, so stop() unlinks a socket file only when this server
  // created it.
  unix_path_ = path;
  startAccepting(fd);
}

void StreamServer::startAccepting(int listen_fd) {
  // A nonblocking listener makes accept return EAGAIN when a ready connection vanished before it
  // was taken, instead of blocking past a stop.
  setNonBlocking(listen_fd);
  listen_fd_ = listen_fd;
  // The thread starts only after listen_fd_ is set, because acceptLoop reads it without a lock.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

void StreamServer::acceptLoop() {
  while (!stop_.stopped()) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      log(std::string("poll failed: ") + std::strerror(errno));
      return;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      return;
    }
    // Accepted sockets are nonblocking, which readSome and writeAll rely on to retry after EAGAIN
    // instead of blocking.
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
        // Out of descriptors or memory: back off instead of spinning on the ready listener.
        log(std::string("accept failed: ") + std::strerror(errno));
        stop_.sleepFor(std::chrono::milliseconds(50));
      }
      continue;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // fails harmlessly on Unix sockets
    // Joins workers that ended since the last accept, so workers_ holds only live or just-ended
    // connections.
    reapFinished();
    auto worker = std::make_unique<Worker>();
    Worker* raw = worker.get();
    const int id = next_connection_id++;
    // Counted before the thread starts so openConnections does not miss a new connection; the
    // thread counts it down after the Connection has closed the socket.
    ++open_connections_;
    // The lambda captures the raw pointer; the Worker is owned first by the local pointer and then
    // by workers_, and is freed only after its thread is joined.
    raw->thread = std::thread([this, raw, fd, id] {
      {
        // The Connection lives in this inner scope, so its socket is closed before the count drops
        // and done is set.
        Connection connection(fd, id, name_ + "#" + std::to_string(id), wake_pipe_[0], stop_);
        try {
          handler_(connection);
        } catch (const std::exception& e) {
          log("connection " + std::to_string(id) + " ended by an error: " + e.what());
        } catch (...) {
          log("connection " + std::to_string(id) + " ended by an unknown error");
        }
      }
      --open_connections_;
      // done is set last, so reapFinished joins only threads that have nothing left to do but
      // return.
      raw->done = true;
    });
    std::lock_guard<std::mutex> lock(workers_mutex_);
    workers_.push_back(std::move(worker));
  }
}

void StreamServer::reapFinished() {
  std::lock_guard<std::mutex> lock(workers_mutex_);
  for (auto it = workers_.begin(); it != workers_.end();) {
    if ((*it)->done) {
      (*it)->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void StreamServer::stop() {
  // A second call, such as the destructor's after an explicit stop, returns here.
  if (stop_.stopped()) {
    return;
  }
  stop_.stop();
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_pipe_[1], &byte, 1);
  // The acceptor is joined first so no worker can be added after workers_ is swapped out below.
  if (acceptor_.joinable()) {
    acceptor_.join();
  }
  std::list<std::unique_ptr<Worker>> workers;
  {
    std::lock_guard<std::mutex> lock(workers_mutex_);
    // The workers are swapped out under the lock and joined outside it.
    workers.swap(workers_);
  }
  for (auto& worker : workers) {
    worker->thread.join();
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  // Removes the socket file so the path can be bound again; unix_path_ is set only for a Unix
  // listener.
  if (!unix_path_.empty()) {
    ::unlink(unix_path_.c_str());
  }
}

}  // namespace telm::sim
