// The torchd program against hostile and careless clients: bodies built to
// amplify memory, half-sent uploads, floods of unfinished connections, web
// pages (Origin, foreign Host), kills while curves are stored, and signals
// delivered to the busy event-loop thread.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "curve_fixtures.h"
#include "long_seam.h"
#include "loopback_client.h"
#include "raw_connection.h"
#include "service_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace welding_service::testing;
using Clock = std::chrono::steady_clock;

// A cheap call whose exact reply is kCallReply; tests send it to show the service still answers,
// and they compare the body byte for byte, so key order and the empty result both matter.
const char* kCall = R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingCurve","params":[],"id":"p"})";
const char* kCallReply = R"({"id":"p","jsonrpc":"2.0","result":[]})";
// 8u << 20 is 8388608 bytes, the figure the refusal message for the declared 32 MiB upload quotes.
constexpr std::size_t kBodyCap = 8u << 20;
// 512 * 1024 KiB is 512 MiB, the bound for the peak resident set (VmHWM).
constexpr long kMemoryBoundKiB = 512 * 1024;
// Under AddressSanitizer the service's resident memory is mostly the sanitizer's own (freed blocks held
// in its quarantine, red zones, shadow memory): the memory bounds are checked in the plain build only.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif
// The service closes a request that has not arrived after 10 s.
constexpr auto kCutOff = std::chrono::seconds(10);

// A /proc/<pid>/status field in KiB ("VmRSS", "VmHWM"); -1 when absent.
long statusKiB(pid_t pid, const std::string& field) {
    // Status lines read like "VmRSS:   1234 kB"; matching the name together with its colon keeps
    // one field from matching a longer one, and stol skips the padding and stops at " kB". A
    // missing file or field gives -1.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

std::size_t entriesIn(const fs::path& dir) {
    std::error_code ec;
    std::size_t n = 0;
    // The error_code overloads make a missing or unreadable directory count as zero instead of
    // throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

std::string post(const std::string& body, int timeout_ms = 10000) {
    return httpRequest(kFixedPort, "POST", "/jsonrpc", body, timeout_ms).body;
}

// Only the headers: the declared length is free, so a caller can send fewer body bytes and leave
// the server waiting for the rest. The Host names loopback, which the Origin and Host test shows
// is served.
std::string headers(std::size_t content_length, const std::string& extra = "") {
    return "POST /jsonrpc HTTP/1.1\r\nHost: 127.0.0.1:30302\r\n" + extra +
           "Content-Length: " + std::to_string(content_length) + "\r\n\r\n";
}

// Polls every 50 ms until the limit, then checks once more so a condition met right at the
// deadline still counts.
template <typename Condition>
bool waitFor(std::chrono::milliseconds limit, Condition condition) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

TEST(ServiceHardening, HostileBodiesAreRefusedAndMemoryStaysBounded) {
    ServiceProcess service("hostile");
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    // Resident memory right after start-up, the level the service must come back to.
    const long baseline = statusKiB(service.pid(), "VmRSS");

    struct Case {
        const char* what;
        std::string body;
        const char* message_part;
    };
    // About 6 MB: 1,500,001 one-element arrays of four bytes each, so the body stays under the 8
    // MiB cap while holding some three million values.
    std::string tiny_arrays = "[";
    for (int i = 0; i < 1500000; ++i) tiny_arrays += "[0],";
    tiny_arrays += "[0]]";
    // 1,200,001 parameters at two bytes each, about 2.4 MB, refused by its value count rather than
    // by its size.
    std::string wide = R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingCurve","id":1,"params":[)";
    for (int i = 0; i < 1200000; ++i) wide += "0,";
    wide += "0]}";
    std::string batch = "[";
    // 1001 entries, one past the 1000-entry batch limit.
    for (int i = 0; i < 1001; ++i) batch += std::string(i ? "," : "") + R"({"jsonrpc":"2.0","method":"m","id":1})";
    batch += "]";
    // Every case is under the body cap, so each refusal comes from a parsing limit; the deep body
    // is 200000 opening brackets, far past 256 levels.
    const Case cases[] = {
        {"amplification", tiny_arrays, "values in one request"},
        {"deep", std::string(200000, '['), "nested deeper than 256 levels"},
        {"wide", wide, "values in one request"},
        {"batch", batch, "batch of more than 1000 entries"},
    };
    for (const auto& c : cases) {
        const auto start = Clock::now();
        const auto response = httpRequest(kFixedPort, "POST", "/jsonrpc", c.body, 20000);
        EXPECT_EQ(response.status, 200) << c.what;
        // Parsed without exceptions; a malformed body gives a discarded value, which then fails
        // the object check.
        const json reply = json::parse(response.body, nullptr, false);
        ASSERT_TRUE(reply.is_object()) << c.what << ": " << response.body.substr(0, 300);  // one reply, not one per entry
        EXPECT_NE(reply["error"]["message"].get<std::string>().find(c.message_part), std::string::npos)
            << c.what << ": " << response.body;
        // Each refusal must come within 10 s, even for the largest bodies.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << c.what;
    }

    // A declared body over the cap is answered at once, before it is read.
    {
        RawConnection upload(kFixedPort);
        ASSERT_TRUE(upload.open());
        // Declares 32 MiB (33554432 bytes) but sends only 4096; readUntilClosed returning shows
        // the server answered and closed without waiting for the rest. -32700 is the JSON-RPC
        // parse-error code.
        upload.send(headers(32u << 20) + std::string(4096, ' '));
        const std::string response = upload.readUntilClosed();
        EXPECT_EQ(httpStatus(response), 200) << response;
        EXPECT_NE(httpBody(response).find(R"("code":-32700)"), std::string::npos) << response;
        EXPECT_NE(httpBody(response).find("request body larger than 8388608 bytes"), std::string::npos);
    }

    // 40 uploads just under the cap, each withholding its last byte.
    std::vector<std::unique_ptr<RawConnection>> uploads;
    // Declared as kBodyCap but one byte short, so each connection stays open with almost 8 MiB
    // delivered; 40 of them come to about 320 MiB received in all.
    const std::string body(kBodyCap - 1, ' ');
    for (int i = 0; i < 40; ++i) {
        uploads.push_back(std::make_unique<RawConnection>(kFixedPort));
        ASSERT_TRUE(uploads.back()->open());
        uploads.back()->send(headers(kBodyCap) + body);
    }
    const auto held_since = Clock::now();
    // The cheap call must still be answered while all 40 uploads are pending.
    auto cheap = postJsonRpc(kFixedPort, kCall);
    EXPECT_EQ(cheap.body, kCallReply);
    // VmHWM is the peak resident set since start, so it covers the moment all uploads were held.
    const long peak_while_held = statusKiB(service.pid(), "VmHWM");
    if (kMemoryMeasured) {
        EXPECT_LT(peak_while_held, kMemoryBoundKiB);
    }

    // Cut off after the arrival time limit, and the memory is given back.
    for (auto& upload : uploads)
        EXPECT_TRUE(waitFor(kCutOff + std::chrono::seconds(10), [&] { return upload->closedByPeer(); }));
    // The uploads must have lasted at least 9 s, so they were ended by the time limit and not
    // closed early.
    EXPECT_GE(Clock::now() - held_since, kCutOff - std::chrono::seconds(1));
    // Closing the client ends before memory is measured again.
    uploads.clear();
    const auto start = Clock::now();
    cheap = postJsonRpc(kFixedPort, kCall);
    EXPECT_EQ(cheap.body, kCallReply);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    // Resident memory must fall back to within 64 MiB of the baseline in 5 s; in the sanitizer
    // build the first operand makes this true at once.
    EXPECT_TRUE(!kMemoryMeasured || waitFor(std::chrono::seconds(5), [&] {
        return statusKiB(service.pid(), "VmRSS") < baseline + 64 * 1024;
    })) << "baseline " << baseline << " KiB, now " << statusKiB(service.pid(), "VmRSS") << " KiB";
    if (kMemoryMeasured) {
        EXPECT_LT(statusKiB(service.pid(), "VmHWM"), kMemoryBoundKiB);
    }
    // Figures are printed in MiB, rounded down by integer division, for reading in the test
    // output.
    std::cout << "[ figures  ] RSS baseline " << baseline / 1024 << " MiB, peak " << statusKiB(service.pid(), "VmHWM") / 1024
              << " MiB, after " << statusKiB(service.pid(), "VmRSS") / 1024 << " MiB" << std::endl;

    // Each refusal is logged once, without the body (the request line keeps
    // its capped excerpt).
    const std::string log = service.readFile(service.logDirectory() / "welding.log");
    std::istringstream lines(log);
    int refusals = 0;
    // Only lines with "Request refused" count; the 40 uploads ended by the time limit add nothing
    // to this count.
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Request refused") == std::string::npos) continue;
        ++refusals;
        EXPECT_NE(line.find("WARNING Torchd"), std::string::npos) << line;
        // Under 300 characters shows the line holds no body, since every refused body here is at
        // least 200000 bytes long.
        EXPECT_LT(line.size(), 300u) << line;
    }
    EXPECT_EQ(refusals, 5);  // four bodies and the declared 32 MB
}

// Each line of standard output is whole and ends with its own line end: the line of a connection
// that failed (an upload declared larger than allowed) and the request lines do not run into the
// log's lines, nor into each other, also while many threads send requests whose refusals the log
// writes at the same moment as the server writes their request lines.
TEST(ServiceHardening, EachConsoleLineIsWhole) {
    ServiceProcess service("console_lines");
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    // Each declared 32 MiB upload makes the server print a failed-connection line, and the cheap
    // call after it shows the service still serves.
    constexpr int kUploads = 2;
    for (int i = 0; i < kUploads; ++i) {
        RawConnection upload(kFixedPort);
        ASSERT_TRUE(upload.open());
        upload.send(headers(32u << 20) + std::string(4096, ' '));
        EXPECT_EQ(httpStatus(upload.readUntilClosed()), 200);
        EXPECT_EQ(postJsonRpc(kFixedPort, kCall).body, kCallReply);
    }
    constexpr int kThreads = 8;
    constexpr int kRequestsEach = 100;
    // 300 nested arrays exceed the 256-level limit, so each of these small requests is refused and
    // logged while the server prints its request line.
    const std::string too_deep = R"({"jsonrpc":"2.0","id":1,"method":"Welder.getAllWeldingCurve","params":)" +
                                 std::string(300, '[') + std::string(300, ']') + "}";
    std::vector<std::thread> senders;
    std::atomic<int> answered{0};
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < kRequestsEach; ++i)
                if (postJsonRpc(kFixedPort, too_deep).body.find("\"error\"") != std::string::npos) ++answered;
        });
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(answered.load(), kThreads * kRequestsEach);
    const auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        // Searching again from at + 1 also counts overlapping occurrences.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    // 2 + 8 * 100 = 802 refusals are expected in the output.
    constexpr int kRefusals = kUploads + kThreads * kRequestsEach;
    // Standard output may lag the replies, so the counts are polled for up to 10 s.
    EXPECT_TRUE(waitFor(std::chrono::seconds(10), [&] {
        const std::string out = service.standardOutput();
        return count(out, "Fail handler: ") >= kUploads && count(out, "Request refused") >= kRefusals;
    })) << service.standardOutput();
    // Killing the service and waiting for its exit freezes the output before it is read line by
    // line.
    service.sendSignal(SIGKILL);
    service.waitExit();

    // A server line begins with its connection; a log line with its time.
    const std::regex log_stamp(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    const std::string out = service.standardOutput();
    std::istringstream lines(out);
    int failed_connections = 0, refusals = 0, request_lines = 0;
    for (std::string line; std::getline(lines, line);) {
        // A "[conn_id:" anywhere past the first character means a server line started in the
        // middle of another line.
        EXPECT_EQ(line.find("[conn_id:", 1), std::string::npos) << line;
        std::smatch stamp;
        const bool logged = std::regex_search(line, stamp, log_stamp);
        if (logged) {
            // A timestamp, if present, must open the line; one further in means a log line was
            // joined onto another.
            EXPECT_EQ(stamp.position(0), 0) << line;
        }
        if (line.find("Fail handler: ") != std::string::npos) ++failed_connections;
        if (line.find("Request refused") != std::string::npos) {
            ++refusals;
            EXPECT_TRUE(logged) << line;
        }
        if (line.find("s req: ") != std::string::npos) {
            ++request_lines;
            // A request line must start with its connection and carry its reply on the same line.
            EXPECT_EQ(line.rfind("[conn_id:", 0), 0u) << line;
            EXPECT_NE(line.find(" rep: "), std::string::npos) << line;
        }
    }
    // Each marker is counted once per line above and once per occurrence in the whole text; equal
    // totals mean no line holds the same marker twice.
    EXPECT_EQ(failed_connections, count(out, "Fail handler: "));
    EXPECT_EQ(refusals, count(out, "Request refused"));
    EXPECT_EQ(request_lines, count(out, "s req: "));
    EXPECT_GE(request_lines, kUploads + kThreads * kRequestsEach);  // and the start-up's probes
}

// One request with the given Origin and Host headers (empty: not sent).
std::string requestWith(const std::string& origin, const std::string& host, const std::string& body) {
    RawConnection connection(kFixedPort);
    std::string text = "POST /jsonrpc HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: text/plain\r\n";
    // Host is always written; only an empty Origin is left out.
    if (!origin.empty()) text += "Origin: " + origin + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    connection.send(text);
    return connection.readUntilClosed();
}

// A WebSocket upgrade with an optional Origin; status 101 means it was switched, 403 that it was
// refused.
std::string upgradeWith(const std::string& origin) {
    RawConnection connection(kFixedPort);
    std::string text =
        "GET /ws HTTP/1.1\r\nHost: 127.0.0.1:30302\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    if (!origin.empty()) text += "Origin: " + origin + "\r\n";
    connection.send(text + "\r\n");
    return connection.readUntilClosed(1000);  // an accepted upgrade stays open
}

TEST(ServiceHardening, OriginAndHostDecideWhoIsServed) {
    ServiceProcess service("origin");
    // The one allowed origin; the cases below show that requests without an Origin from a loopback
    // Host are served as well.
    ASSERT_TRUE(service.start({{"TORCHD_ALLOWED_ORIGINS", "http://cell-hmi.local:8080"}}));
    ASSERT_TRUE(service.waitUntilServing());
    struct Case {
        const char* name;
        const char* origin;
        const char* host;
        int status;
    };
    // Served: no Origin with any loopback Host form (IPv4, name, bracketed IPv6), or the listed
    // Origin. Refused with 403: any other Origin, the literal "null" Origin, or a Host outside
    // loopback.
    const Case cases[] = {
        {"no_origin", "", "127.0.0.1:30302", 200},
        {"localhost", "", "localhost:30302", 200},
        {"ipv6_loopback", "", "[::1]:30302", 200},
        {"listed_origin", "http://cell-hmi.local:8080", "127.0.0.1:30302", 200},
        {"other_origin", "http://evil.example", "127.0.0.1:30302", 403},
        {"null_origin", "null", "127.0.0.1:30302", 403},
        {"foreign_host", "", "evil.example", 403},
        {"foreign_host_and_origin", "http://evil.example", "evil.example:30302", 403},
    };
    for (const auto& c : cases) {
        // A method name unique per case and unknown to the service, so a served request answers
        // "method not found" and the log shows which cases ran.
        const std::string method = std::string("Welder.deleteWeldingCurve-probe-") + c.name;
        const std::string response =
            requestWith(c.origin, c.host, R"({"jsonrpc":"2.0","method":")" + method + R"(","params":[],"id":1})");
        EXPECT_EQ(httpStatus(response), c.status) << c.name << "\n" << response;
        const bool served = c.status == 200;
        // The CORS header must appear exactly when the request was served.
        EXPECT_EQ(response.find("Access-Control-Allow-Origin: *") != std::string::npos, served) << c.name;
        EXPECT_EQ(httpBody(response).find("method not found") != std::string::npos, served) << c.name;
    }
    EXPECT_EQ(httpStatus(upgradeWith("")), 101);
    EXPECT_EQ(httpStatus(upgradeWith("http://evil.example")), 403);
    EXPECT_EQ(httpStatus(upgradeWith("http://cell-hmi.local:8080")), 101);

    // A refused request runs nothing: not even its request line is logged.
    const std::string log = service.readFile(service.logDirectory() / "welding.log");
    EXPECT_EQ(log.find("probe-other_origin"), std::string::npos);
    // The closing quote keeps this search from also matching probe-foreign_host_and_origin.
    EXPECT_EQ(log.find("probe-foreign_host\""), std::string::npos);
    EXPECT_NE(log.find("probe-listed_origin"), std::string::npos);
}

TEST(ServiceHardening, ThousandsOfUnfinishedConnectionsAreCutOffWhileACheapCallIsAnswered) {
    ServiceProcess service("flood");
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    std::vector<std::unique_ptr<RawConnection>> flood;
    // Each of 3000 connections declares 100 bytes and sends one, so every one stays unfinished
    // until it is cut off.
    for (int i = 0; i < 3000; ++i) {
        flood.push_back(std::make_unique<RawConnection>(kFixedPort));
        flood.back()->send(headers(100) + "{");
    }
    const auto flooded = Clock::now();
    // Beyond the connection cap new ones are refused at once, so the event
    // loop stays free: the call gets through as soon as a place is free.
    std::string reply;
    // Each try waits at most 2 s and is repeated until the cut-off plus 10 s.
    EXPECT_TRUE(waitFor(kCutOff + std::chrono::seconds(10), [&] {
        reply = httpRequest(kFixedPort, "POST", "/jsonrpc", kCall, 2000).body;
        return reply == kCallReply;
    }));
    EXPECT_TRUE(waitFor(kCutOff + std::chrono::seconds(10), [&] {
        for (auto& c : flood)
            if (!c->closedByPeer()) return false;
        return true;
    }));
    EXPECT_LT(Clock::now() - flooded, kCutOff + std::chrono::seconds(10));
    // Fewer than 200 entries in /proc/<pid>/fd shows the flood's sockets were closed on the
    // service's side.
    EXPECT_LT(entriesIn("/proc/" + std::to_string(service.pid()) + "/fd"), 200u);
    EXPECT_EQ(postJsonRpc(kFixedPort, kCall).body, kCallReply);
}

json curveRequest(const std::string& name, int id) {
    return {{"jsonrpc", "2.0"}, {"method", "Welder.updateWeldingCurve"},
            {"params", {{"curve", asJson(sampledCurve(name))}}}, {"id", id}};
}

// Files with ".tmp-" in their name are counted as temporaries left by an interrupted store.
std::vector<fs::path> temporaries(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().find(".tmp-") != std::string::npos) found.push_back(it->path());
    return found;
}

TEST(ServiceHardening, KilledWhileStoringCurvesLeavesNoTemporaryFileAndKeepsEveryAcknowledgedCurve) {
    ServiceProcess service("kill_store");
    const fs::path config = service.home() / "telm_ws/config/Welding";
    std::set<std::string> acknowledged;
    // The fixed seed 7 repeats the same kill delays, 30 to 149 ms, on every run.
    std::mt19937 random(7);
    int next = 0;
    for (int round = 0; round < 25; ++round) {
        ASSERT_TRUE(service.start());
        ASSERT_TRUE(service.waitUntilServing());
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            while (!stop) {
                // One writer runs per round and is joined before the next round, so next and
                // acknowledged need no lock.
                const std::string name = "Curve " + std::to_string(next++);
                const auto response = postJsonRpc(kFixedPort, curveRequest(name, next).dump());
                // Only curves answered with status 200 and result true count; a curve in flight at
                // the kill may or may not be stored, so only acknowledged ones are checked.
                if (response.status == 200 && response.body.find(R"("result":true)") != std::string::npos)
                    acknowledged.insert(name);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 120));
        service.sendSignal(SIGKILL);
        service.waitExit();
        // stop is set after the process is gone, so the writer's last request fails and its loop
        // then ends.
        stop = true;
        writer.join();
    }
    ASSERT_FALSE(acknowledged.empty());

    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    // After 25 kills and one clean start, no temporary may remain in the curve directory.
    EXPECT_TRUE(temporaries(config).empty());
    const json names = json::parse(post(R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingMachineModel","params":[],"id":1})"));
    std::set<std::string> stored;
    // The stored curve names are read from the second element of the result.
    for (const auto& name : names["result"][1]) stored.insert(name.get<std::string>());
    for (const auto& name : acknowledged) EXPECT_EQ(stored.count(name), 1u) << name;
    const std::string log = service.readFile(service.logDirectory() / "welding.log");
    // The restart must log how many stale temporaries it removed.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(Removed \d+ stale temporary file\(s\))"))) << log.substr(0, 2000);
}

// Long seams one after another reuse what the one before held; once the calls
// stop, what they held goes back to the system.
TEST(ServiceHardening, LongSeamsReuseTheirMemoryAndGiveItBackWhenIdle) {
    ServiceProcess service("long_seams");
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    // Set once before the baseline is read, so memory this call uses is not counted against the
    // seams.
    postJsonRpc(kFixedPort, R"({"jsonrpc":"2.0","method":"Welder.setWeldingMachineType","params":["M500"],"id":1})");
    const long baseline = statusKiB(service.pid(), "VmRSS");
    const std::string seam = longSeamRequest(5000);
    long after_first = 0;
    for (int i = 0; i < 6; ++i) {
        const auto response = httpRequest(kFixedPort, "POST", "/jsonrpc", seam, 20000);
        ASSERT_EQ(response.status, 200);
        ASSERT_EQ(response.body.rfind(R"({"id":1,"jsonrpc":"2.0","result":)", 0), 0u) << response.body.substr(0, 300);
        // The peak after the first seam is the reference the next five calls must stay within.
        if (i == 0) after_first = statusKiB(service.pid(), "VmHWM");
    }
    // The skip comes after the calls, so their replies are still checked in the sanitizer build.
    if (!kMemoryMeasured) GTEST_SKIP() << "the resident memory is the address sanitizer's own here";
    // The later calls ran in the memory of the first.
    EXPECT_LT(statusKiB(service.pid(), "VmHWM"), after_first + 32 * 1024);
    // Once idle, resident memory must fall to within 16 MiB of the baseline in 5 s.
    EXPECT_TRUE(waitFor(std::chrono::seconds(5), [&] {
        return statusKiB(service.pid(), "VmRSS") < baseline + 16 * 1024;
    })) << "baseline " << baseline << " KiB, now " << statusKiB(service.pid(), "VmRSS") << " KiB";
}

// The thread of the process that used the most CPU over a short while.
pid_t busiestThread(pid_t pid) {
    const auto ticks = [pid] {
        std::map<pid_t, long> result;
        std::error_code ec;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
            std::ifstream in(task.path() / "stat");
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The thread name in parentheses may hold spaces or brackets, so fields are read after
            // the last ')'; the +2 skips ") ", which leaves field 3, the state, first.
            std::istringstream fields(text.substr(text.rfind(')') + 2));
            std::string field;
            long utime = 0, stime = 0;
            // Fields 14 and 15 are user and system time in clock ticks; their sum is the CPU time
            // the thread has used so far.
            for (int i = 3; i <= 15 && fields >> field; ++i) {
                if (i == 14) utime = std::stol(field);
                if (i == 15) stime = std::stol(field);
            }
            result[std::stoi(task.path().filename().string())] = utime + stime;
        }
        return result;
    };
    const auto before = ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pid_t busiest = pid;
    long most = -1;
    for (const auto& [tid, now] : ticks()) {
        const auto was = before.find(tid);
        // A thread absent from the first sample counts from zero; the strict > keeps the lowest
        // thread id on a tie, and the process id stays the answer when no task is read.
        const long used = now - (was == before.end() ? 0 : was->second);
        if (used > most) most = used, busiest = tid;
    }
    return busiest;
}

TEST(ServiceHardening, SignalsToTheBusyEventLoopThreadAlwaysWriteACompleteCrashLog) {
    ServiceProcess service("crash_storm");
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    const std::string seam = longSeamRequest(300);
    const std::regex frame(R"(#\d+ .* at .*:.*)");
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Odd rounds send SIGTERM and even rounds SIGSEGV, 20 of each.
        const int sig = round % 2 ? SIGTERM : SIGSEGV;
        ASSERT_TRUE(service.start());
        ASSERT_TRUE(service.waitUntilServing());
        postJsonRpc(kFixedPort, R"({"jsonrpc":"2.0","method":"Welder.setWeldingMachineType","params":["M500"],"id":1})");
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        // Six clients keep sending seams, so one thread is busy handling them when the signal
        // arrives.
        for (int c = 0; c < 6; ++c)
            clients.emplace_back([&] {
                while (!stop) httpRequest(kFixedPort, "POST", "/jsonrpc", seam, 2000);
            });
        // The signal is aimed at that one thread with tgkill rather than at the process, so it
        // interrupts the busy loop itself.
        const pid_t loop_thread = busiestThread(service.pid());
        ::syscall(SYS_tgkill, service.pid(), loop_thread, sig);
        // Both signals must end the process with exit status 1 within 20 s.
        EXPECT_EQ(service.waitExit(20000), 1);
        stop = true;
        for (auto& client : clients) client.join();

        fs::path newest;
        // The >= lets a later entry with the same write time replace an earlier one.
        auto newest_time = fs::file_time_type::min();
        for (const auto& entry : fs::directory_iterator(service.logDirectory()))
            if (entry.path().filename().string().rfind("crash_", 0) == 0 && entry.last_write_time() >= newest_time)
                newest = entry.path(), newest_time = entry.last_write_time();
        ASSERT_FALSE(newest.empty()) << service.standardOutput().substr(0, 2000) << "\n"
                                     << service.readFile(service.home() / "stderr.txt").substr(0, 2000);
        const std::string text = service.readFile(newest);
        EXPECT_EQ(text.substr(0, text.find('\n')),
                  sig == SIGSEGV ? "Caught signal 11 (Segmentation fault)" : "Caught signal 15 (Terminated)");
        std::istringstream lines(text.substr(text.find('\n') + 1));
        int frames = 0;
        // Every line after the first must look like a frame "#N ... at file:line", and there must
        // be more than two of them.
        for (std::string line; std::getline(lines, line); ++frames) EXPECT_TRUE(std::regex_match(line, frame)) << line;
        EXPECT_GT(frames, 2) << text;
        EXPECT_NE(text.find("signal_handler"), std::string::npos) << text;
    }
    std::size_t logs = 0;
    for (const auto& entry : fs::directory_iterator(service.logDirectory()))
        logs += entry.path().filename().string().rfind("crash_", 0) == 0;
    EXPECT_EQ(logs, 20u);
}

}  // namespace
