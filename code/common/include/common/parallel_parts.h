#pragma once
// A job of megabytes (writing or reading a long seam's text) split into parts
// that run side by side, one per core this process may use.

#include <chrono>
#include <cstddef>
#include <functional>

namespace weld_parallel {

// How many parts of at least `min_part_bytes` each a job over `bytes` is
// worth (at most 64); 1 when this process may use only one core.
std::size_t partsWorth(std::size_t bytes, std::size_t min_part_bytes);

// Wakes the kept threads for parts expected within `within` (a reply about to
// be read, say): they wait for them awake, and sleep again once the parts have
// run or the time is out. Waking takes a sleeping thread long next to a part.
void expectParts(std::chrono::microseconds within);

// Runs part(0) ... part(count - 1) side by side, on the calling thread and on
// up to seven threads kept for this (one per usable core), each taking the
// next part left; returns once every part has ended: true
// when each returned true. A part that throws counts as failed; nothing it
// throws leaves its thread. While another caller's parts run, or when no
// thread can be started, the parts run one after another on the calling thread.
bool runParts(std::size_t count, const std::function<bool(std::size_t)>& part);

}  // namespace weld_parallel
