/*
 * Parses the controller address, brings up a proxy and runs the reconnect cycle that RobotLink's
 * timers drive on the GUI thread. check() runs every kCheckInterval and, on the first sign of
 * loss, sets lost_ and arms the single-shot retry timer. startAttempt() runs one knock and
 * bring-up on attempt_, whose outcome comes back queued to context_ as attemptEnded(). A failed
 * attempt doubles the delay up to kLongestRetry and re-arms the timer; a success clears lost_ so
 * check() watches again. close() stops both timers, joins the thread and lets go of the proxy.
 */
#include "pendio/host/robot_link.h"

#include <QTcpSocket>
#include <algorithm>

#include "pendio/host/rigport_io_backend.h"
#include "rigport/robot_proxy.h"

namespace telm::pendio::host {

namespace {

using orvo_sdk::RobotProxy;

constexpr int kKnockTimeoutMs = 500;

// "HOST:BASE" with a base port that leaves room for the realtime port (base + 10).
bool parseAddress(const std::string& hostAndBase, QString& host, int& base) {
  // The last colon splits the address, so the host part may itself hold colons.
  const auto colon = hostAndBase.rfind(':');
  if (colon == std::string::npos) return false;
  try {
    std::size_t used = 0;
    base = std::stoi(hostAndBase.substr(colon + 1), &used);
    // The number must use the whole rest: "10x" is refused; stoi throws on no digits or overflow,
    // which also gives false.
    if (used != hostAndBase.size() - colon - 1 || base <= 0 || base > 65535 - RobotProxy::kRealtimePortOffset)
      return false;
  } catch (const std::exception&) {
    return false;
  }
  host = QString::fromStdString(hostAndBase.substr(0, colon));
  return true;
}

// Connects, logs in and selects the first robot; false with the reason in `error`.
bool bringUp(RobotProxy& proxy, const QString& host, int base, const std::string& user, const std::string& password,
             std::string& error) {
  const std::string where = host.toStdString() + ":" + std::to_string(base);
  // Each stage stops at its first non-zero answer and names the stage and the code in `error`.
  if (int rc = proxy.connect(host, base); rc != 0) {
    error = "cannot connect to " + where + " (" + std::to_string(rc) + ")";
    return false;
  }
  if (int rc = proxy.login(QString::fromStdString(user), QString::fromStdString(password)); rc != 0) {
    error = "login refused by " + where + " (" + std::to_string(rc) + ")";
    return false;
  }
  if (proxy.selectRobot(0) != 0) {
    error = "no robot on " + where;
    return false;
  }
  return true;
}

// Whether something accepts a connection on the controller's RPC port; a refused or silent port
// costs the attempt no log line.
bool rpcPortAnswers(const QString& host, int base) {
  QTcpSocket socket;
  socket.connectToHost(host, static_cast<quint16>(base + RobotProxy::kRpcPortOffset));
  const bool answered = socket.waitForConnected(kKnockTimeoutMs);
  socket.abort();
  return answered;
}

}  // namespace

std::shared_ptr<RobotProxy> connectRobot(const std::string& hostAndBase, const std::string& user,
                                         const std::string& password, std::string& error) {
  QString host;
  int base = 0;
  if (!parseAddress(hostAndBase, host, base)) {
    error = "--controller takes HOST:BASE with a base port";
    return nullptr;
  }
  auto proxy = std::make_shared<RobotProxy>();
  if (!bringUp(*proxy, host, base, user, password, error)) return nullptr;
  return proxy;
}

std::unique_ptr<RobotLink> RobotLink::open(const std::string& hostAndBase, const std::string& user,
                                           const std::string& password, std::string& error) {
  auto proxy = connectRobot(hostAndBase, user, password, error);
  if (!proxy) return nullptr;
  QString host;
  int base = 0;
  // The result is not checked: connectRobot has just accepted the same string.
  parseAddress(hostAndBase, host, base);
  return std::unique_ptr<RobotLink>(new RobotLink(std::move(proxy), host, base, user, password));
}

RobotLink::RobotLink(std::shared_ptr<RobotProxy> proxy, QString host, int base, std::string user,
                     std::string password)
    : proxy_(std::move(proxy)), host_(std::move(host)), base_(base), user_(std::move(user)),
      password_(std::move(password)) {
  check_timer_.setInterval(static_cast<int>(kCheckInterval.count()));
  // context_ as receiver runs the lambdas on the GUI thread and drops them when the link goes.
  QObject::connect(&check_timer_, &QTimer::timeout, &context_, [this] { check(); });
  check_timer_.start();
  retry_timer_.setSingleShot(true);
  QObject::connect(&retry_timer_, &QTimer::timeout, &context_, [this] { startAttempt(); });
}

RobotLink::~RobotLink() { close(); }

QString RobotLink::where() const { return host_ + ":" + QString::number(base_); }

void RobotLink::check() {
  // While lost_ is set the retry cycle is in charge and checks do nothing.
  if (lost_ || !proxy_) return;
  if (proxy_->hasConnected() && proxy_->hasLogined()) return;
  lost_ = true;
  qWarning("robot link to %s lost: reconnecting", qPrintable(where()));
  // Every loss starts the back-off again from kFirstRetry.
  retry_ = kFirstRetry;
  retry_timer_.start(static_cast<int>(retry_.count()));
}

void RobotLink::startAttempt() {
  if (!proxy_) return;
  // A previous attempt has already reported by now; joining frees attempt_ for the new thread.
  joinAttempt();
  // The thread holds its own copy of the proxy pointer, so the proxy outlives proxy_.reset() for
  // as long as the attempt runs.
  attempt_ = std::thread([this, proxy = proxy_] {
    bool reconnected = false;
    try {
      if (rpcPortAnswers(host_, base_)) {
        proxy->disconnectFromServer();  // whatever half of the link is left starts again
        std::string error;
        reconnected = bringUp(*proxy, host_, base_, user_, password_, error);
      }
    } catch (...) {
      // A failed refresh at login is one more failed attempt.
    }
    // Queued to context_, so the outcome is handled on the GUI thread and never touches the link's
    // state from the attempt thread.
    QMetaObject::invokeMethod(&context_, [this, reconnected] { attemptEnded(reconnected); }, Qt::QueuedConnection);
  });
}

void RobotLink::attemptEnded(bool reconnected) {
  joinAttempt();
  // After close() the outcome is dropped and no new attempt is armed.
  if (!proxy_) return;
  if (reconnected) {
    lost_ = false;
    qInfo("robot link to %s back", qPrintable(where()));
    return;
  }
  // Delays run 250, 500, 1000, 2000, 4000, then stay at 4000 ms.
  retry_ = std::min(retry_ * 2, kLongestRetry);
  retry_timer_.start(static_cast<int>(retry_.count()));
}

void RobotLink::joinAttempt() {
  if (attempt_.joinable()) attempt_.join();
}

// Safe to call twice: the second call finds proxy_ empty after the joins.
void RobotLink::close() {
  check_timer_.stop();
  retry_timer_.stop();
  joinAttempt();
  if (!proxy_) return;
  proxy_->disconnectFromServer();
  proxy_.reset();
}

}  // namespace telm::pendio::host
