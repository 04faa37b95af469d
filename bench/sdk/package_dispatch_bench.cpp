// Reassembly throughput for small and large frames, fed in receive-sized
// chunks, with the number of allocations per frame once warmed up.

// Counting replacements of operator new and delete below; GCC cannot see
// that the pair matches once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "framing/frame_encode.h"
#include "framing/package_dispatch.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::size_t kReadSize = 10240;  // what one socket read brings

// Frames of `payload_size` bytes, about `total` bytes in all.
std::vector<char> stream(std::size_t payload_size, std::size_t total) {
  const std::string payload(payload_size, 'p');
  std::vector<char> out;
  while (out.size() < total) {
    std::vector<char> frame;
    if (!telm::encode(1, payload, frame)) std::abort();
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

void BM_PackageDispatch(benchmark::State& state) {
  const auto payload_size = static_cast<std::size_t>(state.range(0));
  std::vector<char> bytes = stream(payload_size, 4 << 20);
  long frames = 0;
  telm::PackageDispatch dispatch([&](char* data, std::size_t len, char) {
    benchmark::DoNotOptimize(data);
    frames += len == payload_size;
    return 0;
  });
  auto feed = [&] {
    for (std::size_t pos = 0; pos < bytes.size(); pos += kReadSize) {
      dispatch.dispatch(bytes.data() + pos, std::min(kReadSize, bytes.size() - pos));
    }
  };
  feed();  // warm-up: the payload buffer reaches its size
  frames = 0;
  const long allocations_before = g_allocations.load();
  for (auto _ : state) feed();
  const long allocations = g_allocations.load() - allocations_before;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(BM_PackageDispatch)->Arg(64)->Arg(64 << 10);

}  // namespace
