// The bundle in pendio-host with its real peers, each taken away and brought back while the host
// runs: the simulated controller (stopped, killed, restarted) and torchd (killed, restarted). While
// a peer is away the host's GUI thread stays free (the dashboard answers at once), the shown
// welding-machine page logs its failing reads once and the host its lost robot link once; when the
// peer is back, the page's reads and the link come back, each logged once, and "play" works again.
#include <gtest/gtest.h>

// Before Qt: the controller's model has members named like Qt's keywords.
#include <sim_controller/sim_controller.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "host_run.h"
#include "pendant_support.h"
#include "service_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace frame_test;
using welding_service::testing::ServiceProcess;

const std::string kPageFailed = "reading the welder state failed";
const std::string kPageBack = "welder state readable again";
const std::string kServiceAnswered = "[getAllWeldingMachineModel] Success";

// A TCP connection to 127.0.0.1:port that sends a line and reads one back.
class LineClient {
public:
    explicit LineClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval limit{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~LineClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    // The answer without its line end; empty when none came.
    std::string ask(const std::string& command) {
        const std::string line = command + "\n";
        if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return {};
        std::string answer;
        char c = 0;
        while (::recv(fd_, &c, 1, 0) == 1 && c != '\n') answer += c;
        return answer;
    }

private:
    int fd_;
    bool connected_ = false;
};

bool portAnswers(int port) {
    LineClient client(port);
    return client.connected();
}

enum class Peer { Controller, Service };

struct LinkLoss {
    const char* name;
    Peer peer;
    int signal;         // how the peer goes away
    bool back_at_once;  // a restart; otherwise it stays away while the host is watched
    int page_lines;     // the page's failure lines, and as many recovery lines
    int link_lines;     // the host's lost-link lines, and as many back lines
};

class HostLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_.installCurveFile(TELM_BUILTIN_CURVE_FILE);
        fs::create_directories(serviceDir());
        fs::create_symlink(TORCHD_PATH, serviceDir() / "torchd");
        // The page reads the power source's state from these robot IO.
        std::ofstream(workDir() / "data.json") << R"({"format": "pendio-data", "version": 1, "nodes": {
            "installation/30WeldingMachineInstallationNode": {
              "welder_comm_mode": {"type": "int", "value": 1},
              "welder_ready": {"type": "io", "value": "standard_input_2"},
              "feedback_current": {"type": "io", "value": "standard_analog_input_0"},
              "feedback_voltage": {"type": "io", "value": "standard_analog_input_1"}}}})";
        // torchd logs in to a controller of its own on the controller's fixed ports; the host's robot
        // link goes to one on a base of this test's.
        ASSERT_TRUE(service_.startController());
        base_ = telm::sim::SimController::findFreeBasePort();
        ASSERT_TRUE(startController());
        host_ = spawn({PENDIO_HOST_PATH, "--bundle", WELDING_BUNDLE_PATH, "--data", (workDir() / "data.json").string(),
                       "--dashboard-port", "0", "--controller", "127.0.0.1:" + std::to_string(base_), "--user", "orvo",
                       "--password", "739048"},
                      workDir(), environment(), hostLog());
        ASSERT_GT(host_, 0);
        const std::string ready = "pendio-host ready: dashboard 127.0.0.1:";
        ASSERT_TRUE(eventually([&] { return hostText().find(ready) != std::string::npos; }, 60s)) << hostText();
        const std::string text = hostText();
        dashboard_port_ = std::stoi(text.substr(text.find(ready) + ready.size()));
        ASSERT_TRUE(eventually([&] { return runs(recordedServicePid(), TORCHD_PATH); }))
            << readText(serviceDir() / "welding.log");
        ASSERT_TRUE(serviceAnswers()) << readText(serviceDir() / "welding.log");
        ASSERT_TRUE(runs(recordedServicePid(), TORCHD_PATH)) << readText(serviceDir() / "welding.log");
    }
    void TearDown() override {
        for (pid_t pid : {host_, controller_, service_pid_})
            if (pid > 0) endChild(pid, SIGKILL);
        const pid_t launched = recordedServicePid();  // the activator's: no child of ours
        if (runs(launched, TORCHD_PATH)) {
            ::kill(launched, SIGKILL);
            eventually([&] { return !runs(launched, TORCHD_PATH); }, 5s);
        }
    }

    fs::path workDir() const { return service_.home() / "pendant"; }
    fs::path serviceDir() const { return workDir() / "extensions/Welding"; }
    fs::path hostLog() const { return workDir() / "host.log"; }
    std::string hostText() const { return readText(hostLog()); }
    std::vector<std::string> environment() const {
        return {"HOME=" + service_.home().string(), "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen",
                "TELM_WELDING_LOG_DIR=" + (service_.home() / "log").string()};
    }
    pid_t recordedServicePid() const {
        std::ifstream in(serviceDir() / "torchd.pid");
        pid_t pid = -1;
        in >> pid;
        return pid;
    }

    // The host's controller, serving on its base (one of another test there would be no peer of this test).
    bool startController() {
        const fs::path log = workDir() / ("controller" + std::to_string(++controllers_) + ".log");
        controller_ = spawn({SIM_CONTROLLER_PATH, "--base-port", std::to_string(base_)}, workDir(), environment(), log);
        const bool serving = controller_ > 0 && eventually([&] { return portAnswers(base_ + 4); }, 10s) &&
                             ::waitpid(controller_, nullptr, WNOHANG) == 0;
        if (!serving) ADD_FAILURE() << "controller not serving: " << readText(log);
        return serving;
    }
    // The service running now: the activator's first, then the one this test started.
    pid_t servicePid() const { return service_pid_ > 0 ? service_pid_ : recordedServicePid(); }

    void takeAway(const LinkLoss& row) {
        if (row.peer == Peer::Controller) {
            if (row.signal == SIGSTOP) {
                ::kill(controller_, SIGSTOP);
                return;
            }
            ASSERT_NE(endChild(controller_, row.signal), -1);
            controller_ = -1;
            return;
        }
        const pid_t service = servicePid();
        ASSERT_TRUE(runs(service, TORCHD_PATH)) << readText(serviceDir() / "welding.log");
        ::kill(service, row.signal);
        if (service == service_pid_) {
            endChild(service_pid_, 0);
            service_pid_ = -1;
        }
        ASSERT_TRUE(eventually([&] { return !runs(service, TORCHD_PATH); }, 10s));
    }
    void bringBack(const LinkLoss& row) {
        if (row.peer == Peer::Controller) {
            if (row.signal == SIGSTOP)
                ::kill(controller_, SIGCONT);
            else
                ASSERT_TRUE(startController());
            return;
        }
        service_pid_ = spawn({(serviceDir() / "torchd").string()}, serviceDir(), environment(),
                             serviceDir() / "welding-again.log");
        ASSERT_GT(service_pid_, 0);
    }

    // Round trips of the dashboard's "stop" for a while, in milliseconds: how long the host's GUI
    // thread keeps an event waiting.
    std::vector<double> dashboardWaits(std::chrono::milliseconds duration) {
        LineClient dashboard(dashboard_port_);
        EXPECT_TRUE(dashboard.connected());
        std::vector<double> waits;
        const auto end = std::chrono::steady_clock::now() + duration;
        while (dashboard.connected() && std::chrono::steady_clock::now() < end) {
            const auto asked = std::chrono::steady_clock::now();
            if (dashboard.ask("stop") != "Stopped") break;
            waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
            std::this_thread::sleep_for(10ms);
        }
        return waits;
    }
    std::string play() {
        LineClient dashboard(dashboard_port_);
        return dashboard.ask("play");
    }

    ServiceProcess service_{"frame_host_link"};
    pid_t host_ = -1;
    pid_t controller_ = -1;
    pid_t service_pid_ = -1;  // a torchd this test started
    int base_ = 0;
    int controllers_ = 0;
    int dashboard_port_ = 0;
};

TEST_F(HostLinkTest, PeersGoAndComeBackWhileTheHostRuns) {
    const LinkLoss rows[] = {
        {"controller stopped", Peer::Controller, SIGSTOP, false, 1, 0},
        {"controller killed", Peer::Controller, SIGKILL, false, 1, 1},
        {"controller restarted", Peer::Controller, SIGTERM, true, 1, 1},
        {"torchd killed", Peer::Service, SIGKILL, false, 0, 0},
        {"torchd restarted", Peer::Service, SIGTERM, true, 0, 0},
    };
    const std::string link = "robot link to 127.0.0.1:" + std::to_string(base_);
    const std::string link_lost = link + " lost", link_back = link + " back";
    ASSERT_EQ(play(), "Starting program");
    for (const LinkLoss& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = hostText();
        const auto added = [&](const std::string& line) { return countLines(hostText(), line) - countLines(before, line); };

        takeAway(row);
        if (row.back_at_once) bringBack(row);
        const std::vector<double> waits = dashboardWaits(3s);
        EXPECT_GT(waits.size(), 20u);
        EXPECT_LT(telm::test::median(waits), 20.0) << "GUI thread kept events waiting";
        if (!row.back_at_once) bringBack(row);

        ASSERT_TRUE(eventually([&] { return added(kPageBack) >= row.page_lines && added(link_back) >= row.link_lines; },
                               30s))
            << hostText().substr(before.size());
        if (row.peer == Peer::Service) {
            ASSERT_TRUE(serviceAnswers());
            EXPECT_EQ(play(), "Starting program");
            EXPECT_TRUE(eventually([&] { return added(kServiceAnswered) >= 1; }, 10s));
        } else {
            EXPECT_EQ(play(), "Starting program");
        }
        EXPECT_EQ(added(kPageFailed), row.page_lines) << hostText().substr(before.size());
        EXPECT_EQ(added(kPageBack), row.page_lines);
        EXPECT_EQ(added(link_lost), row.link_lines) << hostText().substr(before.size());
        EXPECT_EQ(added(link_back), row.link_lines);
    }
    const int status = endChild(host_, SIGTERM);
    host_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
