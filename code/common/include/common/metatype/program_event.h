#pragma once
// External-control events raised by a PLC and the IO recipe that maps them.

#include <cstdint>
#include <string>

enum ProgramEventType : int {
    Not = 0,
    AirLine = 1,
    Line = 2,
    Arc = 3,
    UpdateSkill = 20,
    StartProgram = 21,
    ResetProgram = 22,
    StopProgram = 23,
};

struct ProgramEvent {
    ProgramEventType type = Not;
    std::int64_t timestamp = 0;  // ms since 1970-01-01 UTC
    std::string uuid;
    int code = 1;  // result of handling: 1 success, -1 failure
};

// Digital ports of external control; -1 leaves a port unused.
struct IoWaypointPort {
    int air_move_port = -1;
    int line_port = -1;
    int arc_port = -1;
    int start_port = -1;
    int reset_port = -1;
    int stop_program_port = -1;
    int execution_successful = -1;  // output
    int execution_failed = -1;      // output
};
