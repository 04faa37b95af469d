// What the operator waits for when the program starts: the welding node's script for 100 stored
// seams of 23 nodes each, every seam's instructions asked of the real torchd (logged in to the
// simulated controller) on loopback. Goal: at most 0.5 s per generation.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <pendio/script_writer.h>

#include "bench_goals.h"
#include "bench_main.h"
#include "bench_seams.h"
#include "node_cell.h"
#include "torchd_bench.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

using telm::bench::Goal;
using telm::bench::Goals;
using telm::bench::Samples;

constexpr int kSeams = 100;
constexpr int kNodesPerSeam = 23;
constexpr double kGoalSeconds = 0.5;

struct Lines : telm::pendio::ScriptWriter {
    void appendLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

void BM_ScriptGeneration(benchmark::State& state) {
    QTemporaryDir logs;
    // Set before the cell is built, so the welding logs go into the temporary directory. That
    // directory is removed when `logs` goes out of scope, and the variable is cleared after the
    // loop.
    qputenv("TELM_WELDING_LOG_DIR", logs.path().toLocal8Bit());
    node_test::Cell::Options options;
    options.client = std::make_shared<WeldClient>("127.0.0.1", telm::bench::torchdPort(), telm::bench::noDashboard());
    node_test::Cell cell(options);
    cell.model()->getInsNodePtrMachine()->set_welder_type("M500");
    ProjectDataList entries;
    // All 100 seams are stored first and then handed to the node in one call, each listed with the
    // flag true.
    for (int i = 1; i <= kSeams; ++i) {
        const WeldFlowInfo seam = telm::bench::benchSeam(kNodesPerSeam, "seam" + std::to_string(i));
        cell.node()->addNewProject(seam);
        entries.append({true, QString::fromStdString(seam.name)});
    }
    cell.node()->setProjectNamesAndSelections(entries);

    Samples generations;
    std::size_t seam_calls = 0;
    for (auto _ : state) {
        // A fresh writer in each iteration keeps lines from earlier generations out of the count.
        auto writer = std::make_shared<Lines>();
        generations.time([&] { cell.node()->generateScript(writer); });
        // `rfind(prefix, 0) == 0` tests whether a line starts with the call. Only the last
        // iteration's count survives the loop.
        seam_calls = static_cast<std::size_t>(std::count_if(writer->lines.begin(), writer->lines.end(), [](const auto& l) {
            return l.rfind("local ok, result = welding.generateAction(", 0) == 0;
        }));
    }
    qunsetenv("TELM_WELDING_LOG_DIR");
    // A script with fewer seam calls than stored seams gives an error instead of a timing that
    // would look too good.
    if (seam_calls != kSeams) {
        state.SkipWithError("the script does not call every seam (is torchd logged in?)");
        return;
    }
    // The median of the five timed generations, converted from microseconds to seconds and
    // compared with the 0.5 s goal.
    Goals(state).add("seconds", generations.medianMicros() / 1e6, Goal::AtMost, kGoalSeconds);
}
BENCHMARK(BM_ScriptGeneration)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The lambda that starts torchd is handed to `runBenchmarks`.
    return telm::bench::runBenchmarks(argc, argv, true, [] { return telm::bench::startTorchd("script_bench"); });
}
