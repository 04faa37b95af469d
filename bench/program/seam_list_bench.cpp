// What the welder waits for when the pendant opens a stored program of many seams: the host starts
// over its data file, the welding node's seam list is shown until its steps have run and drawn,
// and one change (a seam taken out of the run) is saved. Goal: linear in the number of seams
// (four times the seams, at most 4.4 times the time beyond that of a program of one seam; the
// sizes alternated in one run). All of it runs on the GUI thread: its CPU time is the figure, so
// that what else the shared machine runs counts as little as it can.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QFile>
#include <QTableWidget>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_goals.h"
#include "bench_main.h"
#include "bench_seams.h"
#include "common/metatype/type_conversion.h"
#include "common/metatype/weld_flow_json.h"
#include "home/project_table.h"
#include "node_cell.h"

namespace {

using telm::bench::Goal;
using telm::bench::Goals;
using telm::bench::median;

constexpr double kGrowthGoal = 4.4;  // for four times the seams
constexpr int kNodesPerSeam = 5;

// A seam whose weld nodes weld with the installation's custom skill: it passes every check and
// needs no adjustment when the program opens.
WeldFlowInfo seamOnTheCustomSkill(const std::string& name) {
  WeldFlowInfo seam = telm::bench::benchSeam(kNodesPerSeam, name);
  for (WeldNodeInfo& node : seam.nodes) {
    if (!node.skill_param_ptr) continue;
    node.skill_param_ptr->name = getCustomParamName().toStdString();
    node.skill_param_ptr->uuid.clear();
  }
  return seam;
}

// Writes the host data file of a cell whose welding node stores `count` seams: the file the
// pendant saves, with the installation's nodes too, so that opening it changes nothing.
bool writeProgram(const std::string& path, int count) {
  nlohmann::json projects = nlohmann::json::object();
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    names.push_back("Frame long seam " + std::to_string(i));
    projects[names.back()] = nlohmann::json(seamOnTheCustomSkill(names.back()));
  }
  node_test::Cell cell;
  const telm::pendio::DataModelPtr node = cell.data();
  node->set("projects", projects.dump());
  node->set("project_names", names);
  node->set("project_selected", std::vector<bool>(names.size(), true));
  node->set("run_mode", std::string("Sim"));
  return cell.host().data().flush() && QFile::copy(QString::fromStdString(cell.dataFile()), QString::fromStdString(path));
}

// The data file of `count` seams (written once per count).
const std::string& storedProgram(int count) {
  return telm::bench::scratchFile("seams_" + std::to_string(count) + ".json",
                                  [count](const std::string& path) { return writeProgram(path, count); });
}

// Starts the cell over the stored program, shows and draws the seam list, takes the first seam out
// of the run and saves; returns the CPU seconds all that took. Checks that every seam has its row.
double openAndSave(int seams, benchmark::State& state) {
  node_test::Cell::Options options;
  options.stored_data = storedProgram(seams);
  const double start = telm::bench::threadCpuMicros();
  node_test::Cell cell(options);
  auto& host = cell.host();
  host.pageArea()->show();
  host.showPage(static_cast<int>(host.pages().size()) - 1);
  telm::bench::settle();
  benchmark::DoNotOptimize(host.pageArea()->grab());  // the page drawn as the screen shows it
  auto* table = host.pageArea()->findChild<QTableWidget*>(QStringLiteral("tbw_projects"));
  QWidget* first = table && table->rowCount() > 0 ? table->cellWidget(0, ProjectTable::EnabledColumn) : nullptr;
  QCheckBox* box = first ? first->findChild<QCheckBox*>() : nullptr;
  if (box) box->click();
  const bool saved = host.data().flush();
  const double seconds = (telm::bench::threadCpuMicros() - start) / 1e6;
  if (!table || table->rowCount() != seams || !box) state.SkipWithError("the list lacks seams");
  if (!saved) state.SkipWithError("the program was not saved");
  return seconds;
}

void BM_SeamListGrowth(benchmark::State& state) {
  const int small = static_cast<int>(state.range(0));
  const int large = 4 * small;
  if (storedProgram(1).empty() || storedProgram(small).empty() || storedProgram(large).empty()) {
    state.SkipWithError("cannot write the stored programs");
    return;
  }
  std::vector<double> one, small_open, large_open;
  for (auto _ : state) {
    one.push_back(openAndSave(1, state));
    small_open.push_back(openAndSave(small, state));
    large_open.push_back(openAndSave(large, state));
  }
  const double one_s = median(one);
  const double small_extra = median(small_open) - one_s;
  const double large_extra = median(large_open) - one_s;
  state.counters["one_s"] = one_s;
  state.counters["small_s"] = median(small_open);
  state.counters["large_s"] = median(large_open);
  Goals(state).add("growth", small_extra > 0 ? large_extra / small_extra : 0, Goal::AtMost, kGrowthGoal);
}
BENCHMARK(BM_SeamListGrowth)->Arg(1000)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return telm::bench::runBenchmarks(argc, argv, true); }
