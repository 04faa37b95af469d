/*
 * Carries external-control events between PLC inputs and the pendant plug-in. Each worker cycle
 * reads the robot's cached input mask, turns the first changed watched input into a latched slave
 * event, and takes one plug-in result from the host queue; a result whose uuid matches the event
 * getSlaveEvent handed out last is answered by a detached pulse thread on the success or failure
 * output. mtx_ guards the latches in signal_, both queues and uuid_slave_; feedback_status_ allows
 * one pulse at a time and holds results back while one runs.
 */
#include "signal/program_signal.h"

#include <chrono>

#include "logger/logger.h"
#include "robot/robot.h"

// The bit of each action is its latch in signal_, not a robot IO number.
struct ProgramSignal::InputAction {
    ProgramEventType type;
    std::uint16_t bit;
    const char* log_text;
};

namespace {

using ms = std::chrono::milliseconds;

}  // namespace

const ProgramSignal::InputAction* ProgramSignal::inputAction(ProgramEventType type) {
    static const InputAction kActions[] = {
        {AirLine, 0x0001, "Insert Arc off Line"},     {Line, 0x0002, "Insert Arc on Line"},
        {Arc, 0x0004, "Insert Arc on Circle"},        {StartProgram, 0x8000, "Insert StartProgram"},
        {::ResetProgram, 0x4000, "Insert ResetProgram"}, {StopProgram, 0x2000, "Insert stopProgram"},
    };
    // Linear lookup over the six entries; any type not listed, such as Not, gives null.
    for (const auto& action : kActions)
        if (action.type == type) return &action;
    return nullptr;
}

ProgramSignal::ProgramSignal(std::function<std::string()> uuid_source) : uuid_source_(std::move(uuid_source)) {}

ProgramSignal::~ProgramSignal() {
    stopIoWorkerThread();
    // A pulse thread still uses this object; it ends within one pulse.
    while (feedback_status_) std::this_thread::sleep_for(ms(5));
}

int ProgramSignal::setSignalType(int type) {
    peripheral_type_ = type;
    if (type == 1) return runIoWorkerThread();
    if (type == 0) return stopIoWorkerThread();
    return 0;
}

int ProgramSignal::runIoWorkerThread() {
    // exchange makes a second start find true and leave the running thread alone.
    if (io_thread_running_.exchange(true)) {
        LOG_WARNING("Io thread running has been started.");
        return -1;
    }
    io_worker_thread_ = std::thread(&ProgramSignal::ioWorker, this);
    return 0;
}

int ProgramSignal::stopIoWorkerThread() {
    // Clearing the flag first lets ioWorker's loop end; join then waits for the cycle in progress
    // to finish.
    if (!io_thread_running_.exchange(false)) {
        LOG_WARNING("The thread Io  has not been started.");
        return -1;
    }
    if (io_worker_thread_.joinable()) io_worker_thread_.join();
    return 0;
}

std::int64_t ProgramSignal::getCurrentTimestamp() {
    return std::chrono::duration_cast<ms>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void ProgramSignal::addEvent(std::deque<ProgramEvent>& buffer, ProgramEventType type, const std::string& uuid,
                             int code) {
    buffer.push_back(ProgramEvent{type, getCurrentTimestamp(), uuid, code});
    // Keeps at most kQueueLimit events: the 101st push drops the oldest.
    if (buffer.size() > kQueueLimit) buffer.pop_front();
}

int ProgramSignal::raiseInput(const InputAction& action, bool status, const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mtx_);
    // A low level only clears the latch; nothing is queued.
    if (!status) {
        signal_ &= static_cast<std::uint16_t>(~action.bit);
        return 0;
    }
    // While latched, repeated high levels queue nothing, so a held input raises one event until it
    // drops.
    if (signal_ & action.bit) return 0;
    signal_ |= action.bit;
    LOG_INFO("{}", action.log_text);
    addEvent(event_add_buffer_, action.type, uuid, 1);
    return 0;
}

int ProgramSignal::InstructionArcOffLine(bool status, const std::string& uuid) {
    return raiseInput(*inputAction(AirLine), status, uuid);
}
int ProgramSignal::InstructionArcOnLine(bool status, const std::string& uuid) {
    return raiseInput(*inputAction(Line), status, uuid);
}
int ProgramSignal::InstructionArcOnCircle(bool status, const std::string& uuid) {
    return raiseInput(*inputAction(Arc), status, uuid);
}
int ProgramSignal::RunProgram(bool status, const std::string& uuid) {
    return raiseInput(*inputAction(StartProgram), status, uuid);
}
int ProgramSignal::ResetProgram(bool status, const std::string& uuid) {
    return raiseInput(*inputAction(::ResetProgram), status, uuid);
}
int ProgramSignal::stopProgram(bool status, const std::string& uuid) {
    return raiseInput(*inputAction(StopProgram), status, uuid);
}

ProgramEvent ProgramSignal::getSlaveEvent() {
    std::lock_guard<std::mutex> lock(mtx_);
    if (event_add_buffer_.empty()) return ProgramEvent{Not, 0, "", 1};
    ProgramEvent event = std::move(event_add_buffer_.front());
    event_add_buffer_.pop_front();
    // Stored under the same lock, so results are matched against the event the plug-in took last,
    // not the oldest one waiting.
    uuid_slave_ = event.uuid;
    return event;
}

int ProgramSignal::InstructionHostRunResult(const ProgramEvent& event) {
    std::lock_guard<std::mutex> lock(mtx_);
    addEvent(event_return_buffer_, event.type, event.uuid, event.code);
    return 0;
}

int ProgramSignal::InstructionHostSkill() {
    std::lock_guard<std::mutex> lock(mtx_);
    addEvent(event_return_buffer_, UpdateSkill, "", 1);
    return 0;
}

ProgramEvent ProgramSignal::getHostEvent() {
    std::lock_guard<std::mutex> lock(mtx_);
    // While a pulse runs, results stay queued, so each later gets its own pulse instead of meeting
    // the -1 of feedbackStatusThread.
    if (feedback_status_ || event_return_buffer_.empty()) return ProgramEvent{Not, 0, "", 1};
    ProgramEvent event = std::move(event_return_buffer_.front());
    event_return_buffer_.pop_front();
    return event;
}

int ProgramSignal::feedbackStatusThread(bool state) {
    // exchange claims the single pulse slot; on an unused port the slot is released at once.
    if (feedback_status_.exchange(true)) {
        LOG_WARNING("Feedback status thread running has been started.");
        return -1;
    }
    const IoWaypointPort recipe = program_signal_io_.getIoRecipe();
    const int port = state ? recipe.execution_successful : recipe.execution_failed;
    // -1 means "not used": nothing to answer on.
    if (port < 0) {
        feedback_status_ = false;
        return -1;
    }
    // Detached: the thread clears feedback_status_ when done, which is what the destructor waits
    // for.
    std::thread([this, port] {
        LOG_INFO("Return status of added event");
        Robot::instance().setStandardDigitalOutput(port, true);
        std::this_thread::sleep_for(ms(kPulseMs));
        Robot::instance().setStandardDigitalOutput(port, false);
        feedback_status_ = false;
    }).detach();
    return 0;
}

void ProgramSignal::workerCycle() {
    // Only one changed input is handled per cycle; others still differ from their stored level and
    // are reported in later cycles. uuid_source_ gives each raised event a fresh uuid.
    const auto [type, level] = program_signal_io_.updateSignalMarkers(Robot::instance().getStandardDigitalInputBits());
    if (const InputAction* action = inputAction(type)) raiseInput(*action, level, uuid_source_());

    const ProgramEvent event = getHostEvent();
    // UpdateSkill results are consumed without a pulse.
    if (event.type == Not || event.type == UpdateSkill) {
        std::this_thread::sleep_for(ms(kCycleMs));
        return;
    }
    std::string expected;
    {
        std::lock_guard<std::mutex> lock(mtx_);
        expected = uuid_slave_;
    }
    // The mismatched result has already been popped and is dropped; this cycle ends without its
    // kCycleMs sleep.
    if (event.uuid != expected) {
        LOG_WARNING("Event UUID does not match.");
        LOG_INFO("Event UUID : {}", event.uuid);
        LOG_INFO("Expectation UUID : {}", expected);
        return;
    }
    if (event.code == 1) {
        feedbackStatusThread(true);
    } else {
        feedbackStatusThread(false);
        LOG_WARNING("Failed to add instruction.");
    }
    std::this_thread::sleep_for(ms(kCycleMs));
}

void ProgramSignal::ioWorker() {
    // Nothing may leave the thread: a failing cycle is logged and the next runs.
    while (io_thread_running_) {
        try {
            workerCycle();
        } catch (const std::exception& e) {
            LOG_ERROR("External-control cycle failed: {}", e.what());
            // The sleep keeps a repeating failure from spinning the thread.
            std::this_thread::sleep_for(ms(kCycleMs));
        }
    }
}
