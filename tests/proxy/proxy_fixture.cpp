/*
 * Records what a RobotProxy does so tests can check it. LogCapture swaps in a Qt message handler
 * that appends each log line and its type to one module-wide list guarded by a mutex. SignalLog
 * connects a lambda to each proxy signal; the lambda formats the signal name and arguments as one
 * text and appends it under the log's own mutex. Connections are direct, so texts are added on
 * whichever thread emits, in emission order. Readers copy a list under its lock and filter the
 * copy, and SignalLog::waitFor polls such copies while queued events are delivered.
 */
#include "proxy_fixture.h"

#include <QVariant>
#include <algorithm>

namespace telm::orvo_sdk::test {
namespace {

// Shared by every LogCapture because the installed handler is a static function with no instance
// to write to; this mutex guards log_lines.
std::mutex log_mutex;
std::vector<std::pair<QtMsgType, std::string>> log_lines;

std::string text(const QString& s) { return s.toStdString(); }

// Builds a call text, e.g. call("slowDownChanged", 0, 2) gives "slowDownChanged(0,2)": each
// argument goes through QVariant's string conversion and the parts are joined with commas.
template <class... Args>
std::string call(const char* name, const Args&... args) {
    QStringList parts;
    (parts << ... << QVariant::fromValue(args).toString());
    return std::string(name) + "(" + parts.join(',').toStdString() + ")";
}

}  // namespace

// Installing in the initializer lets previous_ hold the handler that was active before; the list
// is cleared so lines from an earlier capture are not counted in this one.
LogCapture::LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handler)) {
    std::lock_guard<std::mutex> lock(log_mutex);
    log_lines.clear();
}

// Puts back the earlier handler; captured lines stay in the list until the next LogCapture clears
// it.
LogCapture::~LogCapture() { qInstallMessageHandler(previous_); }

// Does not forward to previous_, so while a capture lives, logged lines reach only the list.
void LogCapture::handler(QtMsgType type, const QMessageLogContext&, const QString& line) {
    std::lock_guard<std::mutex> lock(log_mutex);
    log_lines.emplace_back(type, text(line));
}

// Returns a copy, in logging order, so callers can use it without holding the lock.
std::vector<std::string> LogCapture::lines(QtMsgType type) const {
    std::lock_guard<std::mutex> lock(log_mutex);
    std::vector<std::string> out;
    for (const auto& [t, line] : log_lines) {
        if (t == type) out.push_back(line);
    }
    return out;
}

// A line counts when fragment occurs anywhere in it, not only at the start.
int LogCapture::count(QtMsgType type, const std::string& fragment) const {
    const auto all = lines(type);
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

// Each lambda captures this and uses the proxy as its context object, so the log must stay alive
// as long as the proxy can emit; the connections end when the proxy is destroyed.
SignalLog::SignalLog(RobotProxy& proxy) {
    using P = RobotProxy;
    // Direct connections run each lambda on the emitting thread, so recording does not wait for
    // the test thread's event loop; that is why add locks.
    const auto direct = Qt::DirectConnection;
    QObject::connect(
        &proxy, &P::connected, &proxy,
        [this](QString ip, int port) { add(call("connected", ip, port)); }, direct);
    QObject::connect(
        &proxy, &P::disconnected, &proxy, [this] { add("disconnected()"); }, direct);
    QObject::connect(
        &proxy, &P::logined, &proxy, [this](bool on) { add(call("logined", on)); }, direct);
    QObject::connect(
        &proxy, &P::popup, &proxy,
        [this](int i, int level, QString title, QString msg, int mode) {
            add(call("popup", i, level, title, msg, mode));
        },
        direct);
    QObject::connect(
        &proxy, &P::popupDismiss, &proxy, [this](QString src) { add(call("popupDismiss", src)); },
        direct);
    QObject::connect(
        &proxy, &P::systemHalt, &proxy, [this](QString src) { add(call("systemHalt", src)); },
        direct);
    // scriptError is overloaded, so qOverload picks each one; both record under the same name and
    // differ only in their argument count.
    QObject::connect(
        &proxy, qOverload<QString>(&P::scriptError), &proxy,
        [this](QString t) { add(call("scriptError", t)); }, direct);
    QObject::connect(
        &proxy, qOverload<int, QString>(&P::scriptError), &proxy,
        [this](int line, QString t) { add(call("scriptError", line, t)); }, direct);
    QObject::connect(
        &proxy, &P::scriptError2, &proxy,
        [this](QString d, QString t) { add(call("scriptError2", d, t)); }, direct);
    QObject::connect(
        &proxy, &P::variableUpdate, &proxy,
        [this](QString n, QString v) { add(call("variableUpdate", n, v)); }, direct);
    // Enum values are cast to int so they print as numbers.
    QObject::connect(
        &proxy, &P::runtimeStateChanged, &proxy,
        [this](common_interface::RuntimeState s) { add(call("runtimeStateChanged", int(s))); },
        direct);
    QObject::connect(
        &proxy, &P::freedriveEnabled, &proxy,
        [this](int i, bool on) { add(call("freedriveEnabled", i, on)); }, direct);
    QObject::connect(
        &proxy, qOverload<int, QString, int, int, QString>(&P::robotMessageRecieved), &proxy,
        [this](int i, QString src, int level, int code, QString msg) {
            add(call("robotMessageRecieved", i, src, level, code, msg));
        },
        direct);
    // The RobotMsg overload records as "robotMsg" with only the message's code, which keeps its
    // texts apart from the flat overload's.
    QObject::connect(
        &proxy, qOverload<int, QString, int, common_interface::RobotMsg>(&P::robotMessageRecieved),
        &proxy,
        [this](int i, QString src, int level, common_interface::RobotMsg m) {
            add(call("robotMsg", i, src, level, m.code));
        },
        direct);
    QObject::connect(
        &proxy, &P::operationalModeChanged, &proxy,
        [this](int i, common_interface::OperationalModeType m) {
            add(call("operationalModeChanged", i, int(m)));
        },
        direct);
    QObject::connect(
        &proxy, &P::linkModeChanged, &proxy,
        [this](int i, bool on) { add(call("linkModeChanged", i, on)); }, direct);
    QObject::connect(
        &proxy, &P::safetyModeChanged, &proxy,
        [this](int i, common_interface::SafetyModeType m) {
            add(call("safetyModeChanged", i, int(m)));
        },
        direct);
    QObject::connect(
        &proxy, &P::robotModeChanged, &proxy,
        [this](int i, common_interface::RobotModeType m) {
            add(call("robotModeChanged", i, int(m)));
        },
        direct);
    QObject::connect(
        &proxy, &P::robotTypeChanged, &proxy,
        [this](QString t, QString s) { add(call("robotTypeChanged", t, s)); }, direct);
    QObject::connect(
        &proxy, &P::slowDownChanged, &proxy,
        [this](int i, int level) { add(call("slowDownChanged", i, level)); }, direct);
    QObject::connect(
        &proxy, &P::runtimeContextUpdated, &proxy,
        [this](int tid, int line, int index, QString c) {
            add(call("runtimeContextUpdated", tid, line, index, c));
        },
        direct);
    QObject::connect(
        &proxy, &P::interpContextUpdated, &proxy,
        [this](int tid, int line, int index, QString c) {
            add(call("interpContextUpdated", tid, line, index, c));
        },
        direct);
    QObject::connect(
        &proxy, &P::icmStatusChanged, &proxy,
        [this](bool on) { add(call("icmStatusChanged", on)); }, direct);
}

// Taken by value and moved in, so a caller's temporary is not copied again under the lock.
void SignalLog::add(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.push_back(std::move(text));
}

std::vector<std::string> SignalLog::all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
}

// Filters a copy taken by all(), so the lock is not held while matching.
std::vector<std::string> SignalLog::of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& t : all()) {
        // rfind at position 0 is a starts-with test: "popup" matches both "popup(…" and
        // "popupDismiss(…", so a prefix that ends in "(" selects one signal only.
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    }
    return out;
}

// Needs an exact whole-text match; each poll takes a fresh copy, so the lock is never held while
// the event loop runs.
bool SignalLog::waitFor(const std::string& text, std::chrono::milliseconds timeout) const {
    return test::waitFor(
        [&] {
            const auto texts = all();
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        },
        timeout);
}

void SignalLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.clear();
}

}  // namespace telm::orvo_sdk::test
