#pragma once
// A stream listener (TCP or Unix socket) that serves each accepted connection
// on a thread of its own and ends them all on stop. The endpoints of the
// controller (RPC, and later realtime and script) each run one.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "stop_signal.h"

namespace telm::sim {

using LogSink = std::function<void(const std::string&)>;

// One accepted connection, used only by its own thread.
class Connection {
 public:
  Connection(int fd, int id, std::string label, int wake_fd, const StopSignal& stop);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Unique in the process, counted from 1 over all endpoints.
  int id() const { return id_; }
  // The endpoint's name and the id, for log lines ("rpc#3").
  const std::string& label() const { return label_; }
  // Waits for bytes; returns how many were read, 0 when the peer closed, the
  // connection was closed or the server stops, -1 on an error.
  long readSome(char* buffer, std::size_t size);
  // Writes everything; false when the connection broke or the server stops.
  bool writeAll(std::string_view data);
  // Closes the socket; later reads return 0 and writes fail.
  void close();
  // Ends the connection from another thread: a blocked read returns 0.
  void shutdown();
  bool isOpen() const { return fd_ >= 0; }
  // Sleeps unless the server stops first; false when it stops.
  bool sleepFor(std::chrono::milliseconds duration) const { return stop_.sleepFor(duration); }

 private:
  bool waitReady(short events);

  int fd_;
  int id_;
  std::string label_;
  int wake_fd_;
  const StopSignal& stop_;
};

class StreamServer {
 public:
  using Handler = std::function<void(Connection&)>;

  // `name` prefixes the log lines; `handler` runs once per connection on its thread.
  StreamServer(std::string name, Handler handler, LogSink log);
  ~StreamServer();
  StreamServer(const StreamServer&) = delete;
  StreamServer& operator=(const StreamServer&) = delete;

  // Binds and starts accepting; returns the bound port. Throws std::runtime_error.
  int listenTcp(const std::string& address, int port);
  void listenUnix(const std::string& path);
  void stop();
  int openConnections() const { return open_connections_.load(); }

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void startAccepting(int listen_fd);
  void acceptLoop();
  void reapFinished();
  void log(const std::string& line) const;

  std::string name_;
  Handler handler_;
  LogSink log_;
  StopSignal stop_;
  int listen_fd_ = -1;
  int wake_pipe_[2] = {-1, -1};
  std::string unix_path_;
  std::thread acceptor_;
  std::mutex workers_mutex_;
  std::list<std::unique_ptr<Worker>> workers_;
  std::atomic<int> open_connections_{0};
};

}  // namespace telm::sim
