#pragma once
// ExternalControlSender: the one ordered queue that carries the external-control
// settings (signal type, then IO recipe) to the welding service. Every node
// sends through it, so the service always ends with the newest settings.
//
// A send whose calls fail because the service cannot be reached (it may still be
// starting) is tried again every retry interval, up to the attempt limit, unless
// a newer send has been queued in the meantime.
//
// A restarted service holds none of the settings: whoever sees it come back asks
// for the newest settings to be sent once more (resendLatest).
//
// Thread safety: every public method may be called from any thread; the calls
// run on the queue's single worker thread.

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "client/weld_client.h"

class ExternalControlSender {
public:
    struct RetryPolicy {
        std::chrono::milliseconds interval{1000};
        int attempts = 60;  // including the first
    };

    ExternalControlSender();
    ~ExternalControlSender();  // abandons pending retries, waits for the running send
    ExternalControlSender(const ExternalControlSender&) = delete;
    ExternalControlSender& operator=(const ExternalControlSender&) = delete;

    // The plug-in's queue.
    static ExternalControlSender& instance();

    // Queues one send; returns at once.
    void send(WeldClientPtr client, int signal_type, const IoWaypointPort& ports);

    enum class Resend { Sent, Unreachable, NothingToSend };
    // Queues the newest settings sent to `client` once more, without retries, and waits until
    // the queue has run them or `keep_waiting` turns false (checked every 50 ms). NothingToSend
    // when nothing was sent to that client yet; Unreachable also when the wait was given up.
    Resend resendLatest(const WeldClientPtr& client, const std::function<bool()>& keep_waiting);
    // True once every queued send has finished (within the timeout).
    bool waitIdle(std::chrono::milliseconds timeout);
    void setRetryPolicy(RetryPolicy policy);

private:
    enum class Outcome { Done, Unreachable };
    void run(const WeldClientPtr& client, int signal_type, const IoWaypointPort& ports, std::uint64_t generation);
    Outcome attempt(WeldClient& client, int signal_type, const IoWaypointPort& ports, bool log_unreachable);
    bool superseded(std::uint64_t generation) const;
    // Waits one retry interval; false when the send must give up.
    bool waitToRetry(std::uint64_t generation);

    // The newest settings queued, and for which client (not kept alive by this).
    struct Settings {
        std::weak_ptr<WeldClient> client;
        int signal_type = 0;
        IoWaypointPort ports;
    };

    QThreadPool pool_;
    std::atomic<std::uint64_t> latest_{0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool closing_ = false;
    RetryPolicy policy_;
    Settings newest_;
};
