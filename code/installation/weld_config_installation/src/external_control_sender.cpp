/*
 * Implements the single-worker send queue. send records the newest settings and bumps the
 * generation counter latest_, both under the mutex, then queues a task that runs run. run calls
 * attempt repeatedly: first the signal type, then the IO recipe. It stops on success, on the last
 * allowed attempt, or when waitToRetry finds that a newer generation exists or the queue is
 * closing. resendLatest bumps latest_ so that older retries stop, queues a single attempt and
 * polls a future for its outcome. The destructor sets closing_, wakes any waiter, drops tasks that
 * have not started and waits for the running one.
 */
#include "external_control_sender.h"

#include <QDebug>
#include <QRunnable>
#include <exception>
#include <future>

#include "client/http_client_connector.h"
#include "client/welding_log.h"

namespace {

// Only the connector error code counts as unreachable; any other failure means the service
// answered, so the failure is logged and not retried.
bool unreachable(const WeldCallFailure& failure) { return failure.code == kConnectorErrorCode; }

void logReply(const char* tag, const WeldReply<int>& reply) {
    if (reply.ok()) {
        qDebug().noquote() << welding::logLine(QStringLiteral("%1 Success").arg(QLatin1String(tag)));
        return;
    }
    // The failure text is shown only when failure.standard is set; otherwise the log says "na".
    const QString error =
        reply.failure.standard ? QString::fromStdString(reply.failure.text) : QStringLiteral("na");
    qDebug().noquote() << welding::logLine(QStringLiteral("%1 Exception | Error: %2").arg(QLatin1String(tag), error));
}

}  // namespace

// With one thread, tasks run one after another, so the type-then-recipe pairs of two sends never
// interleave.
ExternalControlSender::ExternalControlSender() { pool_.setMaxThreadCount(1); }

ExternalControlSender::~ExternalControlSender() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex before the notify, so a task in waitToRetry either sees it in its
        // predicate or receives the wake.
        closing_ = true;
    }
    wake_.notify_all();
    // clear drops queued tasks that have not started; waitForDone then waits only for the running
    // task, which leaves its retry wait at once.
    pool_.clear();
    pool_.waitForDone();
}

ExternalControlSender& ExternalControlSender::instance() {
    // A function-local static is built on first use with thread-safe initialisation and destroyed
    // at program exit.
    static ExternalControlSender sender;
    return sender;
}

void ExternalControlSender::setRetryPolicy(RetryPolicy policy) {
    std::lock_guard<std::mutex> lock(mutex_);
    policy_ = policy;
}

void ExternalControlSender::send(WeldClientPtr client, int signal_type, const IoWaypointPort& ports) {
    // A null client queues nothing and leaves newest_ unchanged.
    if (!client) return;
    std::uint64_t generation = 0;
    {
        // One step with the record of the newest settings: a resend never carries older ones.
        std::lock_guard<std::mutex> lock(mutex_);
        // Example: two quick sends get generations 1 and 2. Task 1, while waiting to retry, sees
        // latest_ at 2 and stops.
        generation = ++latest_;
        newest_ = Settings{client, signal_type, ports};
    }
    wake_.notify_all();  // a retrying older send gives way
    // The task holds the client until it ends; every exception is caught and logged so none
    // escapes onto the pool thread.
    pool_.start(QRunnable::create([this, client = std::move(client), signal_type, ports, generation] {
        try {
            run(client, signal_type, ports, generation);
        } catch (const std::exception& e) {
            qWarning().noquote() << welding::logLine(QStringLiteral("External control send failed: %1").arg(e.what()));
        } catch (...) {
            qWarning().noquote() << welding::logLine(QStringLiteral("External control send failed: na"));
        }
    }));
}

ExternalControlSender::Resend ExternalControlSender::resendLatest(const WeldClientPtr& client,
                                                                   const std::function<bool()>& keep_waiting) {
    Settings settings;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // newest_ holds the client only weakly: an expired client or a different one means there
        // is nothing to resend.
        if (!client || newest_.client.lock() != client) return Resend::NothingToSend;
        settings = newest_;
        ++latest_;  // a send still retrying the same settings gives way: this one goes first
    }
    wake_.notify_all();
    // Shared: a task dropped unrun (the queue closing) breaks the promise, which ends the wait.
    auto outcome = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> done = outcome->get_future();
    pool_.start(QRunnable::create([this, client, settings, outcome] {
        Outcome result = Outcome::Unreachable;
        try {
            // Called with log_unreachable false, so an unreachable service yields Unreachable
            // without a log line.
            result = attempt(*client, settings.signal_type, settings.ports, false);
        } catch (const std::exception& e) {
            qWarning().noquote() << welding::logLine(QStringLiteral("External control resend failed: %1").arg(e.what()));
        } catch (...) {
            qWarning().noquote() << welding::logLine(QStringLiteral("External control resend failed: na"));
        }
        // Always reached because all exceptions are caught; after a throw the result stays
        // Unreachable.
        outcome->set_value(result);
    }));
    // Leaves the task as the only owner of the promise. If clear() drops the task unrun, the
    // promise breaks and get() throws future_error, which is caught below.
    outcome.reset();
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (!keep_waiting()) return Resend::Unreachable;
    try {
        return done.get() == Outcome::Done ? Resend::Sent : Resend::Unreachable;
    } catch (const std::future_error&) {
        return Resend::Unreachable;
    }
}

bool ExternalControlSender::waitIdle(std::chrono::milliseconds timeout) {
    // The wait includes retry pauses, so with the default policy a retrying send can hold this up
    // for about 59 intervals. Qt treats -1 ms as no time limit.
    return pool_.waitForDone(static_cast<int>(timeout.count()));
}

// True once any later send or resendLatest has bumped latest_.
bool ExternalControlSender::superseded(std::uint64_t generation) const { return latest_.load() != generation; }

void ExternalControlSender::run(const WeldClientPtr& client, int signal_type, const IoWaypointPort& ports,
                                std::uint64_t generation) {
    int attempts = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The attempt count is read once, so setRetryPolicy does not change a running send's
        // count; the interval, however, is read on every wait.
        attempts = policy_.attempts;
    }
    // done counts attempts so far. With attempts = 60, attempts 1 to 59 may wait and retry, and
    // attempt 60 is the last, which logs an unreachable failure. With attempts ≤ 1, the first
    // attempt is already the last.
    for (int done = 1;; ++done) {
        const bool last = done >= attempts;
        if (attempt(*client, signal_type, ports, last) == Outcome::Done) return;
        // On the last attempt, attempt has already logged the failure. Otherwise waitToRetry
        // returned false because the send was superseded or the queue is closing.
        if (last || !waitToRetry(generation)) {
            if (!last)
                qDebug().noquote() << welding::logLine(
                    QStringLiteral("External control settings not sent: the service is unreachable"));
            return;
        }
    }
}

ExternalControlSender::Outcome ExternalControlSender::attempt(WeldClient& client, int signal_type,
                                                              const IoWaypointPort& ports, bool log_unreachable) {
    // The service must know the mode before it registers the recipe's ports.
    const auto type_reply = client.trySetSignalType(signal_type);
    // Returning before setIoRecipe keeps the recipe from being sent without its mode; on the last
    // attempt, the failure is logged and the recipe is still tried.
    if (!type_reply.ok() && unreachable(type_reply.failure) && !log_unreachable) return Outcome::Unreachable;
    logReply("[setSignalType]", type_reply);
    const auto recipe_reply = client.trySetIoRecipe(ports);
    if (!recipe_reply.ok() && unreachable(recipe_reply.failure) && !log_unreachable) return Outcome::Unreachable;
    logReply("[setIoRecipe]", recipe_reply);
    // Done also covers calls that failed for other reasons and last attempts that met an
    // unreachable service: neither is retried.
    return Outcome::Done;
}

bool ExternalControlSender::waitToRetry(std::uint64_t generation) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate ends the wait early on closing or a newer generation and absorbs spurious
    // wakeups.
    wake_.wait_for(lock, policy_.interval, [&] { return closing_ || superseded(generation); });
    return !closing_ && !superseded(generation);
}
