#pragma once
// The IO recipe of external control (which robot digital input asks for which
// action, which outputs answer success and failure) and the detection of
// input changes. Thread-safe: the recipe may be replaced from any thread;
// updateSignalMarkers has one caller, the external-control worker.

#include <cstdint>
#include <map>
#include <shared_mutex>
#include <utility>

#include "common/metatype/program_event.h"

class ProgramSignalIo {
public:
    // Inputs the cached input mask can show: 0 to 63.
    static constexpr int kInputCount = 64;

    ProgramSignalIo();

    // Stores the recipe and watches every input port within 0..63; other
    // ports (-1: not used) leave their action unwatched. Always 0.
    int setIoRecipe(const IoWaypointPort& ports);
    IoWaypointPort getIoRecipe() const;

    // The first watched input (in event-type order) whose level differs from
    // the last one seen: its type and new level, remembered from now on.
    // (Not, false) when nothing changed or nothing is watched.
    std::pair<ProgramEventType, bool> updateSignalMarkers(std::uint64_t bits);

    static bool bitValue(std::uint64_t bits, int index) { return (bits >> (index % 64)) & 1u; }

private:
    mutable std::shared_mutex mtx_;
    IoWaypointPort io_waypoint_port_;
    std::map<ProgramEventType, int> map_listen_io_;
    std::map<ProgramEventType, bool> map_io_value_;
};
