#pragma once
// How much memory the service keeps between requests. A long seam's request
// and reply are megabytes each: they come from the heap, and the next large
// request reuses that memory instead of mapping, faulting in and unmapping
// fresh pages. What the heap keeps free is bounded: beyond kRetainedWhileBusy
// it goes back to the system at once, and once the service has had no large
// request for kIdleAfter, all but kRetainedWhenIdle of it goes back.

#include <chrono>
#include <cstddef>

namespace welding_service {

inline constexpr std::size_t kRetainedWhileBusy = std::size_t{64} << 20;
inline constexpr std::size_t kRetainedWhenIdle = std::size_t{1} << 20;
inline constexpr std::chrono::seconds kIdleAfter{1};
// A request, reply or unfinished body of this size counts as large.
inline constexpr std::size_t kLargeBytes = std::size_t{1} << 20;

// Heap settings, once at start-up: buffers up to 32 MiB from the heap; free
// space at its top beyond kRetainedWhileBusy returned at once.
void configureHeap();

// Returns the heap's free memory to the system when it holds more than
// `bytes` of it; cheap when it does not.
void trimFreeMemoryAbove(std::size_t bytes);

}  // namespace welding_service
