/*
 * Polls the welding service on its own thread for external-control events and turns each new one
 * into a signal. startMonitor launches run, which alternates poll and pause until stopMonitor
 * clears thread_run_ and wakes it. The newest event is cached under mutex_. sendResultToWeldServer
 * reports the outcome of that cached event back to the service.
 */
#include "program/extern_control_thread.h"

#include <QDebug>
#include <QThreadPool>
#include <chrono>

#include "external_control_sender.h"
#include "node_guard.h"
#include "weld_manager/weld_model.h"

using welding::guarded;
using program_node::logText;

ExternControlThread::ExternControlThread(const std::shared_ptr<WeldModel>& model, QObject* parent)
    : QThread(parent), model_(model) {}

ExternControlThread::~ExternControlThread() { stopMonitor(); }

void ExternControlThread::startMonitor() {
    stopMonitor();
    thread_run_ = true;
    start(QThread::InheritPriority);
}

void ExternControlThread::stopMonitor() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared under the mutex that pause's predicate reads under, so the flag cannot change
        // between pause's check and its wait, and the notify below is not missed.
        thread_run_ = false;
    }
    wake_.notify_all();
    // notify_all ends any pause at once, so this wait lasts only as long as a poll already under
    // way.
    wait();
    quit();
}

ProgramEvent ExternControlThread::cachedEvent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cache_ev_;
}

void ExternControlThread::run() {
    guarded("ExternControlThread::run", [&] {
        qDebug().noquote() << logText(QStringLiteral("virtual void ExternControlThread::run() ___start"));
        const auto model = model_.lock();
        const WeldClientPtr client = model ? model->getWeldClientPtr() : nullptr;
        if (!client) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // With the baseline stamped 1, takeEvent drops any event stamped 1 or lower.
            cache_ev_.type = Not;
            cache_ev_.timestamp = 1;
        }
        // Once a poll finds the service gone, it is polled again only after the newest
        // external-control settings have reached it: a restarted service holds none, and would
        // ignore the PLC's inputs.
        bool service_lost = false;
        while (thread_run_) {
            guarded("getSlaveEvent", [&] {
                // While the service stays lost, each pass tries only the resend and skips the
                // poll. pause still runs, so the retries are paced by loop_mesc_.
                if (service_lost && !restoreSettings(client)) return;
                service_lost = !poll(*client);
            });
            pause();
        }
        qDebug().noquote() << logText(QStringLiteral("virtual void ExternControlThread::run() ___stop"));
    });
}

bool ExternControlThread::poll(WeldClient& client) {
    const WeldReply<ProgramEvent> reply = client.tryGetSlaveEvent();
    if (reply.ok()) {
        takeEvent(*reply.value);
        return true;
    }
    // Any code other than the connector's means the service answered, so it still counts as
    // reachable.
    if (reply.failure.code != kConnectorErrorCode) {  // it answered, with an error
        qDebug().noquote() << logText(
            QStringLiteral("[getSlaveEvent] Exception | Error: %1").arg(QString::fromStdString(reply.failure.text)));
        return true;
    }
    qWarning().noquote() << logText(
        QStringLiteral("The welding service does not answer; external control resumes when it is back"));
    return false;
}

bool ExternControlThread::restoreSettings(const WeldClientPtr& client) {
    using Resend = ExternalControlSender::Resend;
    const Resend outcome = ExternalControlSender::instance().resendLatest(client, [this] { return thread_run_.load(); });
    if (outcome == Resend::Unreachable) return false;
    qInfo().noquote() << logText(outcome == Resend::Sent
                                     ? QStringLiteral("The welding service is back; external-control settings sent again")
                                     : QStringLiteral("The welding service is back"));
    return true;
}

void ExternControlThread::takeEvent(const ProgramEvent& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Events whose timestamp is not above the cached one are dropped: with 5 cached, a reply
        // stamped 5 is ignored, while one stamped 6 is cached and signalled. The signals go out
        // after the lock is released, so a directly connected slot can call cachedEvent without
        // deadlocking on the non-recursive mutex.
        if (event.timestamp <= cache_ev_.timestamp) return;
        cache_ev_ = event;
    }
    switch (event.type) {
        case AirLine:
            Q_EMIT sigAddNode(WeldNodeType::AirMoveNode);
            break;
        case Line:
            Q_EMIT sigAddNode(WeldNodeType::LineNode);
            break;
        case Arc:
            Q_EMIT sigAddNode(WeldNodeType::ArcNode);
            break;
        case StartProgram:
            Q_EMIT sigStartProgram();
            break;
        case ResetProgram:
            Q_EMIT sigResetProgram();
            break;
        case StopProgram:
            Q_EMIT sigStopProgram();
            break;
        default:
            break;
    }
}

void ExternControlThread::pause() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Sleeps loop_mesc_ milliseconds, or returns early once thread_run_ is cleared. The predicate
    // also absorbs spurious wakeups.
    wake_.wait_for(lock, std::chrono::milliseconds(loop_mesc_.load()), [this] { return !thread_run_; });
}

void ExternControlThread::sendResultToWeldServer(bool ok) {
    const auto model = model_.lock();
    const WeldClientPtr client = model ? model->getWeldClientPtr() : nullptr;
    if (!client) return;
    ProgramEvent event = cachedEvent();
    event.code = ok ? 1 : -1;
    // Runs on a pool thread so the caller does not wait on the service. The client and event are
    // captured by value.
    QThreadPool::globalInstance()->start(QRunnable::create([client, event] {
        guarded("setInstructionHostRunResult", [&] { client->setInstructionHostRunResult(event); });
    }));
}
