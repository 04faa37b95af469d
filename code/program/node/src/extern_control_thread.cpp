#include "program/extern_control_thread.h"

#include <QDebug>
#include <QThreadPool>
#include <chrono>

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
        thread_run_ = false;
    }
    wake_.notify_all();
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
            cache_ev_.type = Not;
            cache_ev_.timestamp = 1;
        }
        while (thread_run_) {
            guarded("getSlaveEvent", [&] { takeEvent(client->getSlaveEvent()); });
            pause();
        }
        qDebug().noquote() << logText(QStringLiteral("virtual void ExternControlThread::run() ___stop"));
    });
}

void ExternControlThread::takeEvent(const ProgramEvent& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
    wake_.wait_for(lock, std::chrono::milliseconds(loop_mesc_.load()), [this] { return !thread_run_; });
}

void ExternControlThread::sendResultToWeldServer(bool ok) {
    const auto model = model_.lock();
    const WeldClientPtr client = model ? model->getWeldClientPtr() : nullptr;
    if (!client) return;
    ProgramEvent event = cachedEvent();
    event.code = ok ? 1 : -1;
    QThreadPool::globalInstance()->start(QRunnable::create([client, event] {
        guarded("setInstructionHostRunResult", [&] { client->setInstructionHostRunResult(event); });
    }));
}
