#pragma once
// ExternControlThread: polls the welding service every 400 ms for the PLC's
// external-control events, keeps the newest one and raises the signal of its
// kind (emitted on the poller thread; connect them queued). The result of an
// executed add-node command goes back to the service with sendResultToWeldServer.
// A service found gone is sent the external-control settings again once it
// answers, before it is polled again.

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "client/weld_client.h"
#include "common/metatype/program_event.h"
#include "common/metatype/weld_flow.h"

class WeldModel;

class ExternControlThread : public QThread {
    Q_OBJECT

public:
    ExternControlThread(const std::shared_ptr<WeldModel>& model, QObject* parent = nullptr);
    ~ExternControlThread() override;

    // Restarts the loop (a running one ends first).
    void startMonitor();
    // Ends the loop; returns once the call under way has ended.
    void stopMonitor();
    // GUI thread: reports the cached event with code 1 (ok) or -1 as a pool task.
    void sendResultToWeldServer(bool ok);

    ProgramEvent cachedEvent() const;
    void setLoopInterval(int msec) { loop_mesc_ = msec; }

Q_SIGNALS:
    void sigAddNode(WeldNodeType type);
    void sigStartProgram();
    void sigStopProgram();
    void sigResetProgram();

protected:
    void run() override;

private:
    // One poll; false when the service could not be reached.
    bool poll(WeldClient& client);
    // Sends the newest external-control settings to a service that was gone; false while it
    // still cannot be reached.
    bool restoreSettings(const WeldClientPtr& client);
    // Caches the event when it is newer than the cached one and raises its signal.
    void takeEvent(const ProgramEvent& event);
    void pause();

    std::atomic<bool> thread_run_{false};
    std::atomic<int> loop_mesc_{400};
    std::weak_ptr<WeldModel> model_;
    mutable std::mutex mutex_;  // cache_ev_ and the pause's wake-up
    std::condition_variable wake_;
    ProgramEvent cache_ev_{Not, 1, std::string(), 1};
};
