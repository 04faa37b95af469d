/*
 * Holds the external-control recipe and the last level seen on each watched input, so changes can
 * be found in the 64-bit input mask.
 */
#include "signal/program_signal_io.h"

#include <mutex>

#include "logger/logger.h"

namespace {

// The watched inputs in event-type order, with the recipe field of each.
constexpr std::pair<ProgramEventType, int IoWaypointPort::*> kInputs[] = {
    {AirLine, &IoWaypointPort::air_move_port},   {Line, &IoWaypointPort::line_port},
    {Arc, &IoWaypointPort::arc_port},            {StartProgram, &IoWaypointPort::start_port},
    {ResetProgram, &IoWaypointPort::reset_port}, {StopProgram, &IoWaypointPort::stop_program_port},
};

}  // namespace

ProgramSignalIo::ProgramSignalIo() {
    for (const auto& [type, field] : kInputs) {
        (void)field;
        // Every action starts as low, so an input already high on the first cycle reports a rising
        // change.
        map_io_value_[type] = false;
    }
}

int ProgramSignalIo::setIoRecipe(const IoWaypointPort& ports) {
    std::unique_lock<std::shared_mutex> lock(mtx_);
    io_waypoint_port_ = ports;
    // Only the watch list is rebuilt; remembered levels carry over to the new ports.
    map_listen_io_.clear();
    for (const auto& [type, field] : kInputs) {
        const int port = ports.*field;
        if (port < 0) continue;
        // The input mask holds 64 inputs; a larger number would alias a
        // lower input, so it watches nothing.
        if (port >= kInputCount) {
            LOG_WARNING("External-control input {} is out of range and not watched", port);
            continue;
        }
        map_listen_io_[type] = port;
    }
    return 0;
}

IoWaypointPort ProgramSignalIo::getIoRecipe() const {
    std::shared_lock<std::shared_mutex> lock(mtx_);
    return io_waypoint_port_;
}

std::pair<ProgramEventType, bool> ProgramSignalIo::updateSignalMarkers(std::uint64_t bits) {
    std::shared_lock<std::shared_mutex> lock(mtx_);
    // std::map iterates in ProgramEventType order, which decides the winner when several inputs
    // changed. Example: port 3 watched, low remembered, bits 0b1000 gives that type and true.
    for (const auto& [type, port] : map_listen_io_) {
        const bool level = bitValue(bits, port);
        bool& seen = map_io_value_[type];
        if (level == seen) continue;
        seen = level;
        return {type, level};
    }
    return {Not, false};
}
