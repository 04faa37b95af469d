#pragma once
// External control by a PLC over robot digital IO. A rising input becomes an
// event in the slave queue, which the pendant plug-in polls; the plug-in's
// result comes back into the host queue, and the worker answers the PLC with
// a 500 ms pulse on the success or failure output when the result belongs to
// the event handed out last. Each queue keeps the newest 100 events.
//
// Thread safety: the remote methods run on the event-loop thread, the worker
// on its own thread and each pulse on a thread of its own; all shared state is
// locked or atomic. The destructor stops the worker and waits for a running
// pulse to end.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/metatype/program_event.h"
#include "signal/program_signal_io.h"

class ProgramSignal {
public:
    static constexpr std::size_t kQueueLimit = 100;
    static constexpr int kCycleMs = 100;
    static constexpr int kPulseMs = 500;

    // uuid_source makes the uuid of each raised event (the service's get_uuid).
    explicit ProgramSignal(std::function<std::string()> uuid_source);
    ~ProgramSignal();
    ProgramSignal(const ProgramSignal&) = delete;
    ProgramSignal& operator=(const ProgramSignal&) = delete;

    // 1 starts the IO worker, 0 stops it (0, or -1 when already in that
    // state); any other type is only stored (0).
    int setSignalType(int type);
    // The oldest raised event, whose uuid becomes the one results must carry;
    // {Not, 0, "", 1} when none waits.
    ProgramEvent getSlaveEvent();
    int setIoRecipe(const IoWaypointPort& ports) { return program_signal_io_.setIoRecipe(ports); }
    // Queues the plug-in's result (type, uuid, code) for the worker. Always 0.
    int InstructionHostRunResult(const ProgramEvent& event);
    int InstructionHostSkill();

    // The six input actions: a rising level raises the action's event once,
    // a falling level re-arms it. Always 0.
    int InstructionArcOffLine(bool status, const std::string& uuid);
    int InstructionArcOnLine(bool status, const std::string& uuid);
    int InstructionArcOnCircle(bool status, const std::string& uuid);
    int RunProgram(bool status, const std::string& uuid);
    int ResetProgram(bool status, const std::string& uuid);
    int stopProgram(bool status, const std::string& uuid);

    int runIoWorkerThread();
    int stopIoWorkerThread();
    bool ioWorkerRunning() const { return io_thread_running_; }
    bool pulseRunning() const { return feedback_status_; }
    int signalType() const { return peripheral_type_; }

    static std::int64_t getCurrentTimestamp();

private:
    struct InputAction;
    static const InputAction* inputAction(ProgramEventType type);

    int raiseInput(const InputAction& action, bool status, const std::string& uuid);
    void addEvent(std::deque<ProgramEvent>& buffer, ProgramEventType type, const std::string& uuid, int code);
    ProgramEvent getHostEvent();
    int feedbackStatusThread(bool state);
    void ioWorker();
    void workerCycle();

    std::function<std::string()> uuid_source_;
    std::atomic<int> peripheral_type_{0};
    std::atomic<bool> io_thread_running_{false};
    std::thread io_worker_thread_;
    std::atomic<bool> feedback_status_{false};
    ProgramSignalIo program_signal_io_;
    std::mutex mtx_;
    std::uint16_t signal_ = 0;
    std::string uuid_slave_;
    std::deque<ProgramEvent> event_add_buffer_;
    std::deque<ProgramEvent> event_return_buffer_;
};
