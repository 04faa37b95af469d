#pragma once
// main() of the benchmark programs that need Qt or a service running beside them.

#include <functional>
#include <memory>
#include <string>

namespace telm::bench {

// What a program starts before its benchmarks and keeps until they end; empty when it failed
// to start (the program then ends with 1).
using Serve = std::function<std::shared_ptr<void>()>;

// Runs the program's benchmarks with Qt's messages silenced, inside an offscreen Qt application
// when `gui`, after `serve` (when given).
int runBenchmarks(int argc, char** argv, bool gui, const Serve& serve = {});

// Runs the Qt event loop until the steps queued so far, and those they queue, have run.
void settle();

// The path of the file `name` in a folder that lasts the run, written by `write` at the first call
// for that name; "" when the folder or the writing failed (then and at every later call).
const std::string& scratchFile(const std::string& name, const std::function<bool(const std::string& path)>& write);

}  // namespace telm::bench
