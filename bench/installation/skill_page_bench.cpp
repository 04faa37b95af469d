// Opening the "Welding Parameter" page with many stored skills, as the pendant host shows it
// (offscreen): the page's node loaded from the host's data file, then the page shown until its
// deferred steps have run. Goals: under 1 s for 1,000 skills, and linear in the number of skills
// (four times the skills, at most 4.4 times the time; the two sizes alternated in one run).

#include <benchmark/benchmark.h>

#include <QTableWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <pendio/host/data_store.h>
#include <pendio/host/host.h>

#include "bench_goals.h"
#include "bench_main.h"
#include "common/metatype/craft_param_json.h"
#include "weld_parameter_installation_node.h"

namespace {

using telm::bench::Goal;
using telm::bench::Goals;
using telm::bench::Samples;

constexpr char kPageName[] = "WeldParameterInstallationNode";
constexpr double kOpenGoalSeconds = 1.0;
constexpr double kGrowthGoal = 4.4;  // for four times the skills

// Writes a host data file with `count` skills stored by the page's node.
bool writeSkills(const std::string& path, int count) {
    nlohmann::json table = nlohmann::json::array();
    for (int i = 1; i <= count; ++i) {
        CraftParam skill;
        skill.name = "Skill_" + std::to_string(i);
        skill.uuid = "uuid-" + std::to_string(i);
        skill.welding_speed = 0.01;
        skill.current = 180000.0 + i;
        skill.voltage = 23.0;
        skill.weave = i % 3;
        table.push_back(createWeldParameterJson(skill, true));
    }
    telm::pendio::host::DataStore store(path);
    auto model = store.model(std::string("installation/") + kPageName);
    model->set("skill_parameters", table.dump());
    model->set("default_skill_param_name", std::string("Skill_1"));
    return store.flush();
}

// The data file of `count` skills (written once per count).
const std::string& dataFile(int count) {
    return telm::bench::scratchFile("skills_" + std::to_string(count) + ".json",
                                    [count](const std::string& path) { return writeSkills(path, count); });
}

// Loads the installation and shows the page; returns the seconds from the request to show the
// page until it has settled, and checks that every skill has its row.
double openPage(int skills, benchmark::State& state) {
    telm::pendio::host::HostOptions options;
    options.dataFile = dataFile(skills);
    telm::pendio::host::Host host(options);
    host.registry().add("Welding", cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>(),
                        std::make_shared<WeldParameterInstallationNodeService>(nullptr),
                        {{"Name", std::string(kPageName)}});
    host.buildPages();
    host.pageArea()->resize(telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight);
    host.pageArea()->show();
    telm::bench::settle();
    const auto start = telm::bench::Clock::now();
    host.showPage(0);
    telm::bench::settle();
    const double seconds = std::chrono::duration<double>(telm::bench::Clock::now() - start).count();
    auto* table = host.pageArea()->findChild<QTableWidget*>(QStringLiteral("tbw_skill_param"));
    if (!table || table->rowCount() != skills) state.SkipWithError("the page does not show every skill");
    return seconds;
}

void BM_OpenSkillPage(benchmark::State& state) {
    const int skills = static_cast<int>(state.range(0));
    Samples opened;
    for (auto _ : state) opened.time([&] { return openPage(skills, state); });
    Goals(state).add("seconds", opened.medianMicros() / 1e6, Goal::Below, kOpenGoalSeconds);
}
BENCHMARK(BM_OpenSkillPage)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkillPageGrowth(benchmark::State& state) {
    const int small = static_cast<int>(state.range(0));
    const int large = 4 * small;
    Samples small_open, large_open;
    for (auto _ : state) {
        small_open.time([&] { return openPage(small, state); });
        large_open.time([&] { return openPage(large, state); });
    }
    const double small_s = small_open.medianMicros() / 1e6;
    state.counters["small_s"] = small_s;
    state.counters["large_s"] = large_open.medianMicros() / 1e6;
    Goals(state).add("growth", small_s > 0 ? large_open.medianMicros() / 1e6 / small_s : 0, Goal::AtMost,
                     kGrowthGoal);
}
BENCHMARK(BM_SkillPageGrowth)->Arg(250)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return telm::bench::runBenchmarks(argc, argv, true); }
