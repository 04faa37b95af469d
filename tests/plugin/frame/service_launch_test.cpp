// The service launch in-process, with a stand-in program in the place of
// torchd: stopping by the recorded pid only, the shared log, failed starts.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "activator/service_launch.h"
#include "message_log.h"

// The test's own environment, passed unchanged to the sleepers that `spawnSleeper` starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Signal 0 only checks that the pid exists. A zombie still exists, so a false result here also
// means the process was reaped.
bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

// The program is /bin/sleep, but argv[0] is the given name, so a command line can read "torchd 60"
// while /proc/<pid>/exe points at sleep. Sixty seconds outlasts any test; TearDown kills the
// sleeper.
pid_t spawnSleeper(const char* arg0) {
    char program[] = "/bin/sleep";
    std::string name = arg0;
    char seconds[] = "60";
    char* argv[] = {name.data(), seconds, nullptr};
    pid_t pid = -1;
    return ::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// kill with 0 or a negative pid would signal a whole process group, so those values are skipped.
// The blocking waitpid reaps the child so no zombie is left.
void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

class ServiceLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and separate tests out of each
        // other's folders.
        work_ = fs::temp_directory_path() /
                ("frame_launch_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
        ::setenv("FRAME_STANDIN_MODE", "wait", 1);
    }
    void TearDown() override {
        // Kills and reaps every pid this test launched or spawned, including services that are
        // still waiting for a signal.
        for (pid_t pid : started_) stop(pid);
        fs::remove_all(work_);
    }

    fs::path serviceDir() const { return work_ / "extensions/Welding"; }
    void installStandin() {
        fs::create_directories(serviceDir());
        fs::create_symlink(FRAME_STANDIN_PATH, serviceDir() / "torchd");
    }
    pid_t launch() {
        welding::LaunchCancellation cancellation;
        const pid_t pid = welding::launchWeldingService(work_.string(), cancellation, 0ms);
        // Only successful launches are recorded, so TearDown never signals -1.
        if (pid > 0) started_.push_back(pid);
        return pid;
    }
    // The value stays -1 when the pid file cannot be opened.
    pid_t recordedPid() const {
        std::ifstream in(serviceDir() / "torchd.pid");
        pid_t pid = -1;
        in >> pid;
        return pid;
    }

    fs::path work_;
    std::vector<pid_t> started_;
    // Constructed with the fixture before SetUp, so every Qt line the launch writes during the
    // test is captured.
    frame_test::MessageLog log_;
};

TEST_F(ServiceLaunchTest, OutputAndErrorsLandOnceInOrderInAnEmptiedLog) {
    installStandin();
    { std::ofstream(serviceDir() / "welding.log") << "left over from the last run\n"; }
    ::setenv("FRAME_STANDIN_MODE", "lines", 1);
    const pid_t pid = launch();
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child was already reaped above, so it is dropped and TearDown will not signal a pid that
    // may have been reused.
    started_.clear();
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += "out " + std::to_string(i) + "\nerr " + std::to_string(i) + "\n";
    EXPECT_EQ(readText(serviceDir() / "welding.log"), expected);
    EXPECT_EQ(recordedPid(), pid);
    EXPECT_TRUE(log_.contains(QtDebugMsg, QStringLiteral("[Welding]->Started torchd, pid: %1").arg(pid)));
    EXPECT_TRUE(log_.contains(QtDebugMsg, QStringLiteral("[Welding]->Welding workspace: ") +
                                              QString::fromStdString(serviceDir().string())));
}

TEST_F(ServiceLaunchTest, MissingProgramIsLoggedInTheHostAndInTheServiceLog) {
    fs::create_directories(serviceDir());
    EXPECT_EQ(launch(), -1);
    // With the folder present but no program, the failure text goes into the service log and no
    // pid file is written.
    EXPECT_EQ(readText(serviceDir() / "welding.log"), "execl failed: No such file or directory\n");
    EXPECT_TRUE(log_.contains(QtCriticalMsg, "[Welding]->Failed to start torchd: No such file or directory"));
    EXPECT_FALSE(fs::exists(serviceDir() / "torchd.pid"));
}

TEST_F(ServiceLaunchTest, MissingServiceFolderCreatesNothing) {
    const fs::path cwd = fs::current_path();
    // Notes whether a welding.log was already in the working folder, so the check below only
    // asserts that the launch did not create one there.
    const bool log_in_cwd = fs::exists(cwd / "welding.log");
    EXPECT_EQ(launch(), -1);
    // An empty work folder means the launch did not create extensions/Welding or anything else.
    EXPECT_TRUE(fs::is_empty(work_));
    EXPECT_EQ(fs::exists(cwd / "welding.log"), log_in_cwd);
    EXPECT_TRUE(log_.contains(QtCriticalMsg, "[Welding]->Failed to start torchd:"));
}

TEST_F(ServiceLaunchTest, SecondStartReplacesTheRecordedService) {
    installStandin();
    const pid_t first = launch();
    ASSERT_GT(first, 0);
    EXPECT_EQ(recordedPid(), first);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(first) + "/exe"), fs::canonical(FRAME_STANDIN_PATH));

    const pid_t second = launch();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(alive(first));  // killed and reaped: no zombie left behind
    EXPECT_TRUE(alive(second));
    EXPECT_EQ(recordedPid(), second);
    EXPECT_TRUE(log_.contains(QtDebugMsg, QStringLiteral("[Welding]->Stopped torchd, pid: %1").arg(first)));
}

TEST_F(ServiceLaunchTest, DecoyAndUnrelatedRecordedProcessSurvive) {
    installStandin();
    const pid_t decoy = spawnSleeper("torchd");      // its command line holds "torchd"
    const pid_t unrelated = spawnSleeper("sleeper");  // named by a stale pid file
    ASSERT_GT(decoy, 0);
    ASSERT_GT(unrelated, 0);
    started_.push_back(decoy);
    started_.push_back(unrelated);
    { std::ofstream(serviceDir() / "torchd.pid") << unrelated << "\n"; }

    const pid_t service = launch();
    ASSERT_GT(service, 0);
    EXPECT_TRUE(alive(decoy));
    EXPECT_TRUE(alive(unrelated));
    // WNOHANG returns 0 for a child that is still running and unreaped, so neither sleeper was
    // killed or waited on by the launch.
    EXPECT_EQ(::waitpid(decoy, nullptr, WNOHANG), 0);
    EXPECT_EQ(::waitpid(unrelated, nullptr, WNOHANG), 0);
    EXPECT_EQ(recordedPid(), service);
}

TEST_F(ServiceLaunchTest, DamagedPidFilesStopNothing) {
    installStandin();
    // Empty, non-numeric, 0, 1, negative, and beyond the range of pid_t: for each,
    // `stopRecordedService` must return -1.
    for (const char* content : {"", "garbage\n", "0\n", "1\n", "-5\n", "99999999999\n"}) {
        { std::ofstream(serviceDir() / "torchd.pid") << content; }
        EXPECT_EQ(welding::stopRecordedService(serviceDir().string()), -1) << content;
    }
}

TEST_F(ServiceLaunchTest, CancelledLaunchSpawnsNothing) {
    installStandin();
    welding::LaunchCancellation cancellation;
    // The launch runs on its own thread with a 30 s bound, so only the cancel below can make it
    // finish within the 5 s allowed for the result.
    auto result = std::async(std::launch::async, [&] {
        return welding::launchWeldingService(work_.string(), cancellation, 30s);
    });
    cancellation.cancel();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(result.get(), -1);
    EXPECT_FALSE(fs::exists(serviceDir() / "torchd.pid"));
}

}  // namespace
