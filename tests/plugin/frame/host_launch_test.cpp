// The bundle in pendio-host with real peers: the activator starts torchd
// (logged in to the simulated controller) below the host's working folder,
// replaces it at the next start by its recorded pid only, and leaves it no
// descriptor of the host's.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host_run.h"
#include "pendio/host/bundle_loader.h"
#include "service_process.h"

// Passed to posix_spawn, so the sleepers inherit this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace frame_test;
using welding_service::testing::ServiceProcess;

// Whether pid runs the program at TORCHD_PATH, as judged by the shared runs helper. A pid alone is
// not enough, since the decoy also carries the name.
bool runsTorchd(pid_t pid) { return runs(pid, TORCHD_PATH); }

class HostLaunchTest : public ::testing::Test {
protected:
    // The symlink puts the program where the activator looks for it, in extensions/Welding below
    // the host's working folder. The controller must be up before any host starts.
    void SetUp() override {
        service_.installCurveFile(TELM_BUILTIN_CURVE_FILE);
        ASSERT_TRUE(service_.startController());
        fs::create_directories(serviceDir());
        fs::create_symlink(TORCHD_PATH, serviceDir() / "torchd");
    }
    void TearDown() override {
        // Kills and reaps every child still listed. A host that stopHost ended is already gone
        // from the list.
        for (pid_t pid : children_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        // The service is no child of ours: stopped by its pid.
        const pid_t service = recordedPid();
        // The service was started by the activator and may have been replaced. It is killed only
        // while the recorded pid still runs the program, so another process that reuses that pid
        // is left alone.
        if (runsTorchd(service)) {
            ::kill(service, SIGKILL);
            eventually([&] { return !runsTorchd(service); }, 5s);
        }
    }

    fs::path workDir() const { return service_.home() / "pendant"; }
    fs::path serviceDir() const { return workDir() / "extensions/Welding"; }
    // Reads the pid the activator recorded next to the service. The reader starts at -1 so that,
    // when no pid file opens, no real process is named.
    pid_t recordedPid() const {
        std::ifstream in(serviceDir() / "torchd.pid");
        pid_t pid = -1;
        in >> pid;
        return pid;
    }

    // HOME points at the service's home, so the host and the activator work below workDir. A
    // spawned pid is tracked so TearDown can kill it.
    pid_t startHost(const std::string& log_name) {
        const pid_t pid = spawn({PENDIO_HOST_PATH, "--bundle", WELDING_BUNDLE_PATH, "--data",
                                 (workDir() / "installation.json").string()},
                                workDir(),
                                {"HOME=" + service_.home().string(), "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen"},
                                workDir() / log_name);
        if (pid > 0) children_.push_back(pid);
        return pid;
    }
    bool stopHost(pid_t pid) {
        // The host ends its service link and pages first: slow on a busy machine.
        const bool ended = endChild(pid, SIGTERM, 30s) != -1;
        // Removes the pid only once the host has ended, so TearDown still kills a host that
        // outlasted the 30 s wait.
        if (ended) children_.erase(std::find(children_.begin(), children_.end(), pid));
        return ended;
    }
    // Runs /bin/sleep for 120 s with arg0 as its argv[0], so its command line carries the given
    // name. "torchd" makes a decoy that only a name match would mistake for the service.
    pid_t spawnSleeper(const std::string& arg0) {
        std::vector<std::string> args = {arg0, "120"};
        // argv points into the strings in args, so args must stay alive until posix_spawn returns.
        std::vector<char*> argv = {args[0].data(), args[1].data(), nullptr};
        pid_t sleeper = -1;
        // A failed spawn returns -1 and leaves children_ unchanged.
        if (posix_spawn(&sleeper, "/bin/sleep", nullptr, nullptr, argv.data(), environ) != 0) return -1;
        children_.push_back(sleeper);
        return sleeper;
    }

    ServiceProcess service_{"frame_host_launch"};
    std::vector<pid_t> children_;
};

TEST_F(HostLaunchTest, StartReplaceAndOutliveTheHost) {
    const pid_t decoy = spawnSleeper("torchd");  // its command line holds "torchd"
    const pid_t unrelated = spawnSleeper("sleeper");
    ASSERT_GT(decoy, 0);
    ASSERT_GT(unrelated, 0);
    { std::ofstream(serviceDir() / "torchd.pid") << unrelated << "\n"; }

    const pid_t host = startHost("host1.log");
    ASSERT_GT(host, 0);
    ASSERT_TRUE(eventually([&] { return runsTorchd(recordedPid()); })) << readText(workDir() / "host1.log");
    const pid_t first = recordedPid();
    ASSERT_TRUE(serviceAnswers()) << readText(serviceDir() / "welding.log");
    EXPECT_EQ(::kill(decoy, 0), 0);
    EXPECT_EQ(::kill(unrelated, 0), 0);
    // WNOHANG returning 0 means each sleeper is still alive and unreaped.
    EXPECT_EQ(::waitpid(decoy, nullptr, WNOHANG), 0);
    EXPECT_EQ(::waitpid(unrelated, nullptr, WNOHANG), 0);

    // The host goes; the service stays and holds none of the host's sockets,
    // so a new host binds the dashboard port at once.
    ASSERT_TRUE(stopHost(host));
    // The service outlives the host that started it.
    EXPECT_TRUE(runsTorchd(first));
    const pid_t second_host = startHost("host2.log");
    ASSERT_GT(second_host, 0);
    // The second host's activator records a new pid, and the first service then ends. This is the
    // replacement at the next start.
    ASSERT_TRUE(eventually([&] { return recordedPid() != first && runsTorchd(recordedPid()); }))
        << readText(workDir() / "host2.log");
    EXPECT_TRUE(eventually([&] { return !runsTorchd(first); }, 5s));
    EXPECT_TRUE(serviceAnswers());
    // The host writes its ready line once its pages are built, which may be after the new service runs.
    const auto host_log_has = [&](const std::string& line) {
        return eventually([&] { return readText(workDir() / "host2.log").find(line) != std::string::npos; });
    };
    // The second host binds the dashboard port right after the first one ends, so the surviving
    // service holds no socket of the earlier host's.
    EXPECT_TRUE(host_log_has("pendio-host ready: dashboard 127.0.0.1:29999")) << readText(workDir() / "host2.log");
    EXPECT_TRUE(host_log_has("Stopped torchd, pid: " + std::to_string(first))) << readText(workDir() / "host2.log");
    EXPECT_EQ(::kill(decoy, 0), 0);
    EXPECT_TRUE(stopHost(second_host));
}

TEST_F(HostLaunchTest, MissingProgramIsLoggedAndTheHostRunsOn) {
    // With the program removed, the child's exec fails: the service log must begin with "execl
    // failed", and the host logs the error but keeps running.
    fs::remove(serviceDir() / "torchd");
    const pid_t host = startHost("host.log");
    ASSERT_GT(host, 0);
    EXPECT_TRUE(eventually([&] { return readText(serviceDir() / "welding.log").find("execl failed") == 0; }));
    EXPECT_TRUE(eventually([&] {
        return readText(workDir() / "host.log").find("Failed to start torchd: No such file or directory") !=
               std::string::npos;
    }));
    EXPECT_EQ(::waitpid(host, nullptr, WNOHANG), 0);  // still running
    EXPECT_TRUE(stopHost(host));
}

TEST(BundleInHost, ListsTheSixServicesAndCarriesItsManifest) {
    const fs::path scratch = fs::temp_directory_path() / ("frame_list_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const pid_t host = spawn({PENDIO_HOST_PATH, "--bundle", WELDING_BUNDLE_PATH, "--list-services"}, scratch,
                             {"PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen"}, scratch / "out.txt");
    ASSERT_GT(host, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(host, &status, 0), host);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> rows;
    std::istringstream out(readText(scratch / "out.txt"));
    for (std::string line; std::getline(out, line);)
        if (line.rfind("telm::pendio::", 0) == 0) rows.push_back(line);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "telm::pendio::ProgramNodeService\t30WeldingProgramNodeContribution\torvo-robotics\t0",
                        "telm::pendio::InstallationNodeService\t30WeldingMachineInstallationNode\torvo-robotics\t0",
                        "telm::pendio::InstallationNodeService\t29WeldParameterInstallationNode\torvo-robotics\t0",
                        "telm::pendio::InstallationNodeService\t26MultilayerInstallationNode\torvo-robotics\t0",
                        "telm::pendio::InstallationNodeService\t25LineLaserInstallationNode\torvo-robotics\t0",
                        "telm::pendio::InstallationNodeService\t26WeldConfigInstallationNode\torvo-robotics\t0",
                    }))
        << readText(scratch / "out.txt");
    fs::remove_all(scratch);

    const auto manifest = telm::pendio::host::readBundleManifest(WELDING_BUNDLE_PATH);
    EXPECT_EQ(manifest.bundleName, "Welding");
    // The manifest text is compared byte for byte, with its ${ProjectName} placeholder left
    // unexpanded.
    EXPECT_EQ(manifest.json, "{\n  \"bundle.symbolic_name\": \"${ProjectName}\",\n  \"bundle.activator\": true\n}\n");
}

}  // namespace
