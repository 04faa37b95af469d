// pendio-host with the bundle and a robot proxy logged in to the simulated controller, ended each
// way it ends, again and again: the proxy and its clients' threads end before the process's static
// objects go (the proxy's state cache logs its end), the exit is clean and the data file whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host_run.h"
#include "sim_controller/sim_controller.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace frame_test;

TEST(HostExit, TheRobotProxyEndsBeforeTheProcessOnEveryWayOut) {
    telm::sim::SimController controller;
    const int base = controller.startOnFreeBase();
    const fs::path dir = fs::temp_directory_path() / ("frame_host_exit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data.json";

    struct WayOut {
        const char* name;
        std::vector<std::string> args;
        int signal;  // 0: the host ends by itself
    };
    const WayOut ways[] = {
        {"SIGTERM", {"--dashboard-port", "0"}, SIGTERM},
        {"SIGINT", {"--dashboard-port", "0"}, SIGINT},
        {"screenshots", {"--screenshot", (dir / "shots").string()}, 0},
    };
    for (int run = 0; run < 20; ++run) {
        const WayOut& way = ways[run % 3];
        SCOPED_TRACE(std::string(way.name) + ", run " + std::to_string(run));
        const fs::path log = dir / ("host" + std::to_string(run) + ".log");
        std::vector<std::string> args = {PENDIO_HOST_PATH, "--bundle", WELDING_BUNDLE_PATH, "--data", data.string(),
                                         "--controller", "127.0.0.1:" + std::to_string(base), "--user", "orvo",
                                         "--password", "739048"};
        args.insert(args.end(), way.args.begin(), way.args.end());
        const pid_t host = spawn(args, dir, {"HOME=" + dir.string(), "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen"},
                                 log);
        ASSERT_GT(host, 0);
        if (way.signal != 0) {
            ASSERT_TRUE(eventually([&] { return readText(log).find("pendio-host ready") != std::string::npos; }, 60s))
                << readText(log);
        }
        const int status = endChild(host, way.signal, 60s);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n" << readText(log);
        EXPECT_EQ(countLines(readText(log), "~RealtimeRobotState()"), 1) << readText(log);

        const auto saved = nlohmann::json::parse(readText(data), nullptr, false);
        ASSERT_TRUE(saved.is_object()) << readText(data);
        EXPECT_EQ(saved.value("format", ""), "pendio-data");
        EXPECT_EQ(saved["nodes"].size(), 6u) << saved.dump();
    }
    fs::remove_all(dir);
}

}  // namespace
