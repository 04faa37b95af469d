#pragma once
// main() of the benchmark programs that need Qt or a service running beside them.

#include <functional>
#include <memory>

namespace telm::bench {

// What a program starts before its benchmarks and keeps until they end; empty when it failed
// to start (the program then ends with 1).
using Serve = std::function<std::shared_ptr<void>()>;

// Runs the program's benchmarks with Qt's messages silenced, inside an offscreen Qt application
// when `gui`, after `serve` (when given).
int runBenchmarks(int argc, char** argv, bool gui, const Serve& serve = {});

// Runs the Qt event loop until the steps queued so far, and those they queue, have run.
void settle();

}  // namespace telm::bench
