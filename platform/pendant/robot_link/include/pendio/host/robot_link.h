#pragma once
// The host's link to the robot controller: it owns the robot proxy the host hands to the plug-in,
// brings the proxy back after the controller was lost or restarted, and ends it when the host ends.
//
// Reconnecting: a check on the GUI thread (no I/O beyond a socket peek) notices a proxy that is no
// longer connected and logged in. Attempts then run on the link's own thread, so the GUI never waits
// on a controller that does not answer; each first knocks on the RPC port and only when something
// answers there disconnects, connects, logs in and selects the first robot again. Attempts are spaced
// by a back-off. One warning per loss and one line per recovery; the attempts between are silent.
//
// Ending: close() (and the destructor) stops reconnecting, waits for a running attempt, disconnects
// the proxy's clients and lets go of the proxy, whose clients' threads end when its last holder lets
// go. GUI thread only.
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace telm::orvo_sdk {
class RobotProxy;
}

namespace telm::pendio::host {

class RobotLink {
 public:
  static constexpr std::chrono::milliseconds kCheckInterval{250};
  static constexpr std::chrono::milliseconds kFirstRetry{250};
  static constexpr std::chrono::milliseconds kLongestRetry{4000};

  // Connects to the controller at "HOST:BASE", logs in and selects the first robot. None with the
  // reason in `error` (the password never appears in it).
  static std::unique_ptr<RobotLink> open(const std::string& hostAndBase, const std::string& user,
                                         const std::string& password, std::string& error);
  ~RobotLink();
  RobotLink(const RobotLink&) = delete;
  RobotLink& operator=(const RobotLink&) = delete;

  // The proxy; none after close().
  const std::shared_ptr<orvo_sdk::RobotProxy>& proxy() const { return proxy_; }
  void close();

 private:
  RobotLink(std::shared_ptr<orvo_sdk::RobotProxy> proxy, QString host, int base, std::string user,
            std::string password);
  void check();
  void startAttempt();
  void attemptEnded(bool reconnected);
  void joinAttempt();
  QString where() const;

  std::shared_ptr<orvo_sdk::RobotProxy> proxy_;
  QString host_;
  int base_;
  std::string user_;
  std::string password_;
  QObject context_;  // the GUI thread's receiver of the timers and of each attempt's outcome
  QTimer check_timer_;
  QTimer retry_timer_;
  std::chrono::milliseconds retry_ = kFirstRetry;
  bool lost_ = false;
  std::thread attempt_;  // the running or last reconnect attempt
};

}  // namespace telm::pendio::host
