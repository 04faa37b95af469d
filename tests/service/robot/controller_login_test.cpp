// The controller login pair as a setting, and start-up's login step.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "log_capture.h"
#include "recording_backend.h"
#include "robot/controller_login.h"

namespace fs = std::filesystem;

namespace {

// Each test starts with neither login variable set and no login file under HOME, so only what the
// test sets can change the result. TearDown clears the same state for later tests.
class ControllerLoginSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv(kControllerUserVariable);
        ::unsetenv(kControllerPasswordVariable);
        file_ = controllerLoginFile(std::getenv("HOME"));
        // Creates the file's directory so writeFile can open the file.
        fs::create_directories(fs::path(file_).parent_path());
        fs::remove(file_);
    }
    void TearDown() override {
        ::unsetenv(kControllerUserVariable);
        ::unsetenv(kControllerPasswordVariable);
        fs::remove(file_);
    }
    // chmod after writing sets the permission bits the loader inspects; 0600 leaves the file
    // readable by its owner alone.
    void writeFile(const std::string& text, mode_t mode) {
        std::ofstream(file_) << text;
        ::chmod(file_.c_str(), mode);
    }
    std::string file_;
};

TEST_F(ControllerLoginSettings, DefaultsAreTheControllersFactoryPair) {
    const auto login = configuredControllerLogin();
    EXPECT_EQ(login.address, "127.0.0.1");
    EXPECT_EQ(login.port, 30004);
    EXPECT_EQ(login.user, "orvo");
    EXPECT_EQ(login.password, "739048");
}

// The CRLF ending is stripped, and the value is split at the first '=', so p=w survives. A line
// without '=' is skipped. The password variable then overrides the file's password, while the user
// still comes from the file.
TEST_F(ControllerLoginSettings, OwnerOnlyFileIsReadAndEnvironmentWins) {
    writeFile("user=cell\r\npassword=p=w\nnoise\n", 0600);
    auto login = configuredControllerLogin();
    EXPECT_EQ(login.user, "cell");
    EXPECT_EQ(login.password, "p=w");
    ::setenv(kControllerPasswordVariable, "fromenv", 1);
    login = configuredControllerLogin();
    EXPECT_EQ(login.user, "cell");
    EXPECT_EQ(login.password, "fromenv");
}

// Mode 0644 lets others read the file, so the whole file is ignored and the defaults return; the
// log says so without echoing the password.
TEST_F(ControllerLoginSettings, FileOthersMayReadIsIgnoredWithoutQuotingIt) {
    logcapture::reset();
    writeFile("user=cell\npassword=topsecret\n", 0644);
    const auto login = configuredControllerLogin();
    EXPECT_EQ(login.user, "orvo");
    EXPECT_EQ(login.password, "739048");
    EXPECT_TRUE(logcapture::contains("ignored"));
    EXPECT_FALSE(logcapture::contains("topsecret"));
}

struct StartupCase {
    const char* name;
    // Scripts the backend before the login step runs.
    void (*setup)(RecordingBackend&);
    // Expected return value, also the expected number of error lines.
    int status;
};

class StartupLogin : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupLogin, FailureEndsWithTheErrorLineAndStatusOne) {
    logcapture::reset();
    // false: the scope logs nothing in itself, so the startup step is the only caller the backend
    // sees.
    RobotLinkScope scope(false);
    GetParam().setup(scope.backend());
    ControllerLogin login;
    login.password = "hush-hush";
    EXPECT_EQ(loginToRobotAtStartup(login), GetParam().status);
    EXPECT_EQ(logcapture::count("Failed to log in to robot", spdlog::level::err), GetParam().status);
    EXPECT_FALSE(logcapture::contains("hush-hush"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartupLogin,
    ::testing::Values(StartupCase{"success", [](RecordingBackend&) {}, 0},
                      StartupCase{"no_controller", [](RecordingBackend& b) { b.connect_result = -8; }, 1},
                      StartupCase{"wrong_password", [](RecordingBackend& b) { b.login_throws = true; }, 1},
                      StartupCase{"empty_robot_list", [](RecordingBackend& b) { b.robot_names.clear(); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// With no backend installed, the step returns success and only warns.
TEST(StartupLoginWithoutClient, IsSkippedWithAWarning) {
    logcapture::reset();
    Robot::instance().useBackend(nullptr);
    EXPECT_EQ(loginToRobotAtStartup(ControllerLogin{}), 0);
    EXPECT_TRUE(logcapture::contains("controller login skipped"));
}

}  // namespace
