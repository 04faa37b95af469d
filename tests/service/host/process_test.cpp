// The torchd program itself: start-up, both transports, the fixed port, the
// listen address, and the crash log written on signals.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "loopback_client.h"
#include "service_process.h"
#include "sim_controller/sim_controller.h"

namespace {

namespace fs = std::filesystem;
using namespace welding_service::testing;

// The call sent over both transports; its "id" "p" is echoed in kCallReply and matched by the
// response-line pattern in the log check below.
const char* kCall = R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingCurve","params":[],"id":"p"})";
// The service's HOME holds no user curve file: the user's curve list is empty.
const char* kCallReply = R"({"id":"p","jsonrpc":"2.0","result":[]})";

// Lists the regular files in dir whose names begin with "crash_" (rfind at position 0 is a prefix
// test). Because the error-code overload is used, a missing or unreadable directory gives an empty
// list instead of throwing.
std::vector<fs::path> crashLogs(const fs::path& dir) {
    std::vector<fs::path> logs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().filename().string().rfind("crash_", 0) == 0)
            logs.push_back(entry.path());
    return logs;
}

// Text before the first newline; when there is none, find returns npos and substr keeps the whole
// text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Local addresses (hex, as the kernel lists them) listening on the fixed port.
std::vector<std::string> listeningAddresses() {
    std::vector<std::string> found;
    // Both the IPv4 and IPv6 tables are read, so a listener of either family is reported. A table
    // that cannot be opened yields no lines.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        // The first line of each table is a column header, skipped.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            // The fourth field is the socket state, "0A" meaning listening. The local field is a
            // hex address, a colon and a hex port, so the last five characters are compared with
            // the fixed port and the address before them is kept.
            if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == ":765E")
                found.push_back(local.substr(0, local.size() - 5));
        }
    }
    return found;
}

// One service answers JSON-RPC over HTTP POST and over WebSocket on the same port, logs start-up,
// request and response lines, and on SIGTERM writes a single crash log and exits with status 1.
TEST(ServiceProcess, ServesBothTransportsLogsAndEndsWithACrashLogOnSigterm) {
    ServiceProcess service("serve");
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());

    // Loopback only, by default.
    EXPECT_EQ(listeningAddresses(), std::vector<std::string>{"0100007F"});

    // Both transports share kFixedPort. The POST reply must carry the CORS header allowing any
    // origin.
    auto post = postJsonRpc(kFixedPort, kCall);
    EXPECT_EQ(post.status, 200);
    EXPECT_EQ(post.body, kCallReply);
    EXPECT_EQ(post.headers["access-control-allow-origin"], "*");
    // A GET on the JSON-RPC path gets status 500, not a reply.
    EXPECT_EQ(httpRequest(kFixedPort, "GET", "/jsonrpc", "").status, 500);

    WebSocketClient ws;
    ASSERT_TRUE(ws.connect(kFixedPort, "/ws"));
    ASSERT_TRUE(ws.send(kCall));
    const auto reply = ws.receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->payload, kCallReply);
    ws.close();

    // Waits for the response line, so the four lines below are all in the log before the search.
    const std::string log = service.waitForLog("<< Response:");
    // Each log line starts with a date, a time with microseconds and a bracketed number.
    const std::string stamp = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d{6} \[\d+\] )";
    const std::regex lines[] = {
        std::regex(stamp + R"(INFO Torchd - main\.cpp:\d+ ===================ORVO Welding Service Startup!===================\n)"),
        std::regex(stamp + R"(INFO Torchd - main\.cpp:\d+ Welding Service Version:\d+\.\d+\.\d+-[0-9A-Za-z.]+\+[0-9a-f]+\n)"),
        std::regex(stamp + R"(INFO Torchd - server_manager\.cpp:\d+ >> Request: \{"jsonrpc":"2\.0".*\n)"),
        std::regex(stamp + R"(INFO Torchd - server_manager\.cpp:\d+ << Response: \{"id":"p".*\n)"),
    };
    // regex_search finds each line anywhere in the log, so their order is not checked.
    for (const auto& line : lines) EXPECT_TRUE(std::regex_search(log, line)) << log;

    // What was logged just before the signal still reaches the file: the
    // crash handler flushes the logger before the process ends.
    const std::string last = R"({"jsonrpc":"2.0","method":"last-before-signal","id":7})";
    // An unknown method still gets HTTP status 200; the JSON-RPC error is in the body.
    EXPECT_EQ(postJsonRpc(kFixedPort, last).status, 200);
    service.sendSignal(SIGTERM);
    // The handler ends the process with exit status 1 instead of letting the signal end it.
    EXPECT_EQ(service.waitExit(), 1);
    EXPECT_NE(service.readFile(service.logDirectory() / "welding.log").find("<< Response: {\"error\":{\"code\":-32601,\"message\":\"method not found: last-before-signal\"}"),
              std::string::npos);
    const auto logs = crashLogs(service.logDirectory());
    // Exactly one crash log is written for the one signal.
    ASSERT_EQ(logs.size(), 1u);
    // The name is "crash_", eight digits, an underscore, six digits and ".log".
    EXPECT_TRUE(std::regex_match(logs[0].filename().string(), std::regex(R"(crash_\d{8}_\d{6}\.log)")));
    EXPECT_EQ(firstLine(service.readFile(logs[0])), "Caught signal 15 (Terminated)");
    const std::string out = service.standardOutput();
    // The HTTP request is logged to standard output with connection id -1 and the client's IP; the
    // WebSocket connection is logged as well.
    EXPECT_NE(out.find("[conn_id:-1][http_ip:127.0.0.1] "), std::string::npos) << out;
    EXPECT_NE(out.find("]Create RPC Wss connection "), std::string::npos) << out;
}

// Twenty-five old crash logs are created first, one hour back and one second apart, so crash_old_0
// is the oldest. The segfault adds one more, making 26. Keeping the newest twenty then removes
// crash_old_0 through crash_old_5.
TEST(ServiceProcess, SegfaultWritesASymbolisedCrashLogAndKeepsTheNewestTwenty) {
    ServiceProcess service("segv");
    fs::create_directories(service.logDirectory());
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int i = 0; i < 25; ++i) {
        const fs::path file = service.logDirectory() / ("crash_old_" + std::to_string(i) + ".log");
        std::ofstream(file) << "old";
        // Distinct times fix which files count as oldest.
        fs::last_write_time(file, old + std::chrono::seconds(i));
    }
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    service.sendSignal(SIGSEGV);
    EXPECT_EQ(service.waitExit(), 1);

    const auto logs = crashLogs(service.logDirectory());
    EXPECT_EQ(logs.size(), 20u);
    fs::path newest;
    for (const auto& log : logs) {
        const std::string name = log.filename().string();
        // The only log without the crash_old_ prefix is the one the handler wrote.
        if (name.rfind("crash_old_", 0) != 0) newest = log;
        else EXPECT_GE(std::stoi(name.substr(10)), 6) << name;  // the six oldest are gone
    }
    ASSERT_FALSE(newest.empty());
    const std::string text = service.readFile(newest);
    EXPECT_EQ(firstLine(text), "Caught signal 11 (Segmentation fault)");
    // Every frame line has the form "#i name at position:function"; the
    // handler's own frames resolve to their source.
    const std::regex frame(R"(#\d+ .* at .*:.*)");
    // The frame lines are all the lines after the first.
    std::istringstream lines(text.substr(text.find('\n') + 1));
    int frames = 0;
    for (std::string line; std::getline(lines, line); ++frames) EXPECT_TRUE(std::regex_match(line, frame)) << line;
    // More than one frame must be present.
    EXPECT_GT(frames, 1);
    // Function names in every build type; file and line where there is debug information.
    EXPECT_NE(text.find(":signal_handler("), std::string::npos) << text;
#ifdef TORCHD_HAS_DEBUG_INFO
    EXPECT_NE(text.find("crash_handler.cpp:"), std::string::npos) << text;
#endif
    // The crash log is written beside welding.log, which remains.
    EXPECT_TRUE(fs::exists(service.logDirectory() / "welding.log"));
}

// SIGABRT and SIGTERM each give a crash log and exit status 1. SIGINT gives neither a crash log
// nor an exit status.
TEST(ServiceProcess, EachCaughtSignalWritesItsCrashLogOthersDoNot) {
    struct Case {
        int sig;
        const char* first_line;  // nullptr: no crash log, no exit status
        bool remove_log_directory;
    };
    const Case cases[] = {
        {SIGABRT, "Caught signal 6 (Aborted)", false},
        // A missing crash directory is created again (and said so).
        {SIGTERM, "Caught signal 15 (Terminated)", true},
        {SIGINT, nullptr, false},
    };
    for (const auto& c : cases) {
        ServiceProcess service("signal" + std::to_string(c.sig));
        ASSERT_TRUE(service.start());
        ASSERT_TRUE(service.waitUntilServing());
        // The directory is removed only once the service is serving, so the handler itself must
        // create it again.
        if (c.remove_log_directory) fs::remove_all(service.logDirectory());
        service.sendSignal(c.sig);
        const auto status = service.waitExit();
        const auto logs = crashLogs(service.logDirectory());
        // For SIGINT, waitExit gives no status and no crash_ file exists.
        if (!c.first_line) {
            EXPECT_FALSE(status.has_value()) << c.sig;
            EXPECT_TRUE(logs.empty()) << c.sig;
            continue;
        }
        EXPECT_EQ(status, 1) << c.sig;
        ASSERT_EQ(logs.size(), 1u) << c.sig;
        EXPECT_EQ(firstLine(service.readFile(logs[0])), c.first_line);
        // The handler's message on re-creating the directory; it must appear in standard output
        // only in the case that removed it.
        const std::string created = "Directory created1: \"" + service.logDirectory().string() + "\"\n";
        EXPECT_EQ(service.standardOutput().find(created) != std::string::npos, c.remove_log_directory) << c.sig;
    }
}

TEST(ServiceProcess, TakenPortEndsStartUpWithStatusOne) {
    // Holds the fixed loopback port with a listening socket before the service starts, so the
    // service's own bind fails.
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(blocker, 0);
    // Earlier tests leave closed connections of the port in TIME_WAIT.
    const int one = 1;
    ::setsockopt(blocker, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in addr = loopbackAddress(kFixedPort);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);

    ServiceProcess service("taken");
    ASSERT_TRUE(service.start());
    // The launch succeeds, but the process ends start-up with status 1.
    EXPECT_EQ(service.waitExit(), 1);
    ::close(blocker);
    // A taken port is logged as an error, not treated as a crash: no crash log is written.
    EXPECT_TRUE(crashLogs(service.logDirectory()).empty());
    const std::string log = service.readFile(service.logDirectory() / "welding.log");
    EXPECT_NE(log.find("ERROR Torchd - server_manager.cpp:"), std::string::npos) << log;
    EXPECT_NE(log.find("Another Welding Service is running(30302): "), std::string::npos) << log;
}

// Start-up logs in to the robot controller after it listens; without a
// login the service must not run.
TEST(ServiceProcess, FailedControllerLoginEndsStartUpWithStatusOne) {
    // No controller at all, or a simulated one told to refuse the login.
    const struct {
        const char* name;
        Controller controller;
        bool refuse_login;
    } cases[] = {
        {"no_controller", Controller::None, false},
        {"login_refused", Controller::Simulated, true},
    };
    for (const auto& c : cases) {
        ServiceProcess service(c.name, c.controller);
        if (c.refuse_login) {
            // The simulated controller must be running before controller() is told to refuse, and
            // both must happen before the service starts.
            ASSERT_TRUE(service.startController()) << c.name;
            service.controller()->refuseLogin(true);
        }
        ASSERT_TRUE(service.start()) << c.name;
        EXPECT_EQ(service.waitExit(), 1) << c.name;
        EXPECT_TRUE(crashLogs(service.logDirectory()).empty()) << c.name;
        const std::string log = service.readFile(service.logDirectory() / "welding.log");
        EXPECT_NE(log.find("Failed to log in to robot"), std::string::npos) << c.name << "\n" << log;
    }
}

TEST(ServiceProcess, ListenAddressSettingWidensToAllAddresses) {
    ServiceProcess service("wide");
    // The setting reaches the service through its environment at launch.
    ASSERT_TRUE(service.start({{"TORCHD_LISTEN_ADDRESS", "::"}}));
    ASSERT_TRUE(service.waitUntilServing());
    // One wildcard IPv6 listener, listed in tcp6 only; no separate IPv4 listener appears.
    EXPECT_EQ(listeningAddresses(), std::vector<std::string>{"00000000000000000000000000000000"});
    // IPv4 clients arrive as mapped addresses; the request line names the IPv4 address.
    EXPECT_EQ(postJsonRpc(kFixedPort, kCall).body, kCallReply);
    // SIGKILL cannot be caught, so no crash handler runs; waitExit only reaps the process.
    service.sendSignal(SIGKILL);
    service.waitExit();
    const std::string out = service.standardOutput();
    EXPECT_NE(out.find("[http_ip:127.0.0.1] "), std::string::npos) << out;
}

}  // namespace
