#pragma once
// The link between a run and the runner process that executes its script:
// length-prefixed MessagePack messages over a local stream socket, bounded in
// size. Both ends use it.

#include <chrono>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "sim_controller/lua_controller.h"

namespace telm::sim::lua_stand_in {

using Clock = std::chrono::steady_clock;

// The largest message either end accepts (a script of thousands of seams is a
// few megabytes).
inline constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;

// Writes one message; false when the peer is gone.
bool writeMessage(int fd, const nlohmann::json& message);

enum class ReadStatus { Message, TimedOut, Closed };
// Reads one message, waiting until `deadline`. Closed: the peer is gone or
// sent something that is not a message within the bound.
ReadStatus readMessage(int fd, nlohmann::json& message, Clock::time_point deadline);

// A steady-clock time as a number and back: both processes read the same
// monotonic clock, so a deadline means the same instant at either end.
long long toWire(Clock::time_point t);
Clock::time_point fromWire(long long ticks);

}  // namespace telm::sim::lua_stand_in

namespace telm::sim::lua_stand_in {

// Why a run ends before its script does; travels as its number.
enum class Ending { None, Halt, Stop, TimeLimit };

inline LuaOutcome outcomeOf(Ending ending) {
  switch (ending) {
    case Ending::Halt:
      return LuaOutcome::Halted;
    case Ending::Stop:
      return LuaOutcome::Stopped;
    case Ending::TimeLimit:
      return LuaOutcome::TimedOut;
    case Ending::None:
      break;
  }
  return LuaOutcome::Error;
}

// An Ending from its number; anything else is None.
inline Ending endingOf(long long number) {
  return number >= static_cast<int>(Ending::Halt) && number <= static_cast<int>(Ending::TimeLimit)
             ? static_cast<Ending>(number)
             : Ending::None;
}

}  // namespace telm::sim::lua_stand_in
