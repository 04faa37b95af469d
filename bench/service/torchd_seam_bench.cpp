// What the operator waits for on the service's main road: "getWeldSeamInstruction"
// for a long seam over HTTP, against the torchd program logged in to the
// sim-controller program (both started here, on their fixed ports). Each row
// prints its figure beside its goal; rows that compare two things alternate
// the two sides within one run, as the machine may be shared and noisy.
//
//   SeamReplyRate      reply bytes per second of the whole 5,000-node call
//   SeamGrowth         time of the 5,000-node call over the 1,000-node one
//   CheapCallDuringSeam  p99 of a cheap call issued while a 5,000-node seam is
//                      in flight, beside the seam call's own p99 in the same run
//   EscapedRequests    a request of about a million values with an escape (read
//                      by the JSON library, not the fast reader) served, over
//                      the same without it; refusing one a value over the bound,
//                      over the 5,000-node seam
//   EmptyNodesSeam     refusing a seam of about a million empty (unreadable)
//                      nodes, read by the fast reader or (with an escape) by
//                      the JSON library, over the 5,000-node seam

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_goals.h"
#include "long_seam.h"
#include "loopback_client.h"
#include "service_process.h"

namespace {

using nlohmann::json;
using namespace welding_service::testing;
using telm::bench::Clock;
using telm::bench::median;

const char* kNotStarted = "torchd or sim-controller did not start, or the ports 30302 and 30004 were taken";
const char* kCheapCall = R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingMachineModel","id":1})";

bool reachable(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in addr = loopbackAddress(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// The sim-controller program on the controller's fixed ports, stopped by its pid.
class SimControllerProgram {
public:
    bool start() {
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            const int null_fd = ::open("/dev/null", O_WRONLY);
            ::dup2(null_fd, STDOUT_FILENO);
            ::dup2(null_fd, STDERR_FILENO);
            char program[] = SIM_CONTROLLER_PATH;
            char base[] = "--base-port";
            char port[] = "30000";
            char* argv[] = {program, base, port, nullptr};
            ::execv(program, argv);
            ::_exit(127);
        }
        for (int i = 0; i < 500; ++i) {
            if (reachable(kControllerRpcPort)) return ::waitpid(pid_, nullptr, WNOHANG) == 0;  // ours, not another's
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    ~SimControllerProgram() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

struct Cell {
    SimControllerProgram controller;
    ServiceProcess service{"seam_bench", Controller::None};
};

// The controller and the service, started once for all rows; null when either failed.
Cell* cell() {
    static std::unique_ptr<Cell> running = [] {
        auto c = std::make_unique<Cell>();
        // Programs of someone else on the fixed ports would be measured instead of these.
        if (reachable(kControllerRpcPort) || reachable(kFixedPort)) return decltype(c)();
        c->service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
        if (!c->controller.start() || !c->service.start() || !c->service.waitUntilServing() ||
            c->service.waitExit(300))
            return decltype(c)();
        postJsonRpc(kFixedPort, R"({"jsonrpc":"2.0","method":"Welder.setWeldingMachineType","params":["M500"],"id":1})");
        return c;
    }();
    return running.get();
}

// The bytes of one HTTP POST to /jsonrpc, built once so that the client's own
// work stays out of the figures.
std::string httpPost(const std::string& body) {
    return "POST /jsonrpc HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Call {
    double seconds = 0;
    std::size_t body_bytes = 0;
    bool ok = false;
};

// One whole call: connect, send, read until the service closes the connection.
// It counts as answered when the reply's body holds `expected`.
Call call(const std::string& post, std::string_view expected = "\"result\"") {
    Call result;
    const auto start = Clock::now();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in addr = loopbackAddress(kFixedPort);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return result;
    }
    for (std::size_t sent = 0; sent < post.size();) {
        const ssize_t n = ::send(fd, post.data() + sent, post.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    static thread_local std::vector<char> buffer(16u << 20);
    std::size_t got = 0;
    for (ssize_t n; (n = ::recv(fd, buffer.data() + got, buffer.size() - got, 0)) > 0;) {
        got += static_cast<std::size_t>(n);
        if (got == buffer.size()) buffer.resize(buffer.size() * 2);
    }
    ::close(fd);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string_view raw(buffer.data(), got);
    const auto head_end = raw.find("\r\n\r\n");
    result.ok = raw.substr(0, 12) == "HTTP/1.1 200" && head_end != std::string_view::npos &&
                raw.find(expected, head_end) != std::string_view::npos;
    result.body_bytes = head_end == std::string_view::npos ? 0 : got - head_end - 4;
    return result;
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

const char* verdict(bool met) { return met ? "goal met" : "goal MISSED"; }

void BM_SeamReplyRate(benchmark::State& state) {
    if (!cell()) return state.SkipWithError(kNotStarted);
    const std::string post = httpPost(longSeamRequest(5000));
    std::vector<double> seconds;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Call c = call(post);
        if (!c.ok) return state.SkipWithError("the seam call failed");
        state.SetIterationTime(c.seconds);
        seconds.push_back(c.seconds);
        bytes = c.body_bytes;
    }
    const double rate = static_cast<double>(bytes) / median(seconds) / 1e6;
    state.counters["reply_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["MB_per_s"] = rate;
    state.counters["goal_MB_per_s"] = 60;
    state.SetLabel(std::string("median call; goal >= 60 MB/s, aim 200: ") + verdict(rate >= 60));
}

void BM_SeamGrowth(benchmark::State& state) {
    if (!cell()) return state.SkipWithError(kNotStarted);
    const std::string small = httpPost(longSeamRequest(1000)), large = httpPost(longSeamRequest(5000));
    std::vector<double> small_s, large_s;
    bool small_first = true;
    for (auto _ : state) {
        // Alternate which side goes first, so that neither always follows the other.
        for (int side = 0; side < 2; ++side) {
            const bool is_small = (side == 0) == small_first;
            const Call c = call(is_small ? small : large);
            if (!c.ok) return state.SkipWithError("a seam call failed");
            (is_small ? small_s : large_s).push_back(c.seconds);
        }
        small_first = !small_first;
    }
    const double growth = median(large_s) / median(small_s);
    state.counters["ms_1000"] = median(small_s) * 1e3;
    state.counters["ms_5000"] = median(large_s) * 1e3;
    state.counters["growth_x"] = growth;
    state.counters["goal_x"] = 5.5;
    state.SetLabel(std::string("medians; goal growth <= 5.5x: ") + verdict(growth <= 5.5));
}

void BM_CheapCallDuringSeam(benchmark::State& state) {
    if (!cell()) return state.SkipWithError(kNotStarted);
    const std::string seam = httpPost(longSeamRequest(5000)), cheap = httpPost(kCheapCall);
    std::mt19937 random(52);
    std::vector<double> seam_alone, cheap_during;
    double estimate = call(seam).seconds;
    for (auto _ : state) {
        // The seam alone, then the seam with a cheap call issued at a random
        // moment while it is in flight.
        const Call alone = call(seam);
        if (!alone.ok) return state.SkipWithError("the seam call failed");
        seam_alone.push_back(alone.seconds);
        estimate = median(seam_alone);
        const auto seam_start = Clock::now();
        auto in_flight = std::async(std::launch::async, [&] { return call(seam); });
        const auto delay = std::chrono::duration<double>(
            std::uniform_real_distribution<double>(0.0, 0.9 * estimate)(random));
        std::this_thread::sleep_until(seam_start + delay);
        const bool issued_in_flight =
            in_flight.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        const Call c = call(cheap);
        if (!in_flight.get().ok || !c.ok) return state.SkipWithError("a call failed");
        if (issued_in_flight) cheap_during.push_back(c.seconds);
    }
    // Like with like: the cheap call's tail against the seam call's own tail in the same run. A
    // cheap call waits out the rest of a seam call, so a seam slowed by the machine shows in both.
    const double p99 = percentile(cheap_during, 0.99), own_p99 = percentile(seam_alone, 0.99);
    state.counters["cheap_p99_ms"] = p99 * 1e3;
    state.counters["cheap_p50_ms"] = percentile(cheap_during, 0.5) * 1e3;
    state.counters["seam_p99_ms"] = own_p99 * 1e3;
    state.counters["seam_ms"] = median(seam_alone) * 1e3;
    state.counters["goal_seam_ms"] = 130;
    state.counters["samples"] = static_cast<double>(cheap_during.size());
    state.SetLabel(std::string("goal cheap p99 <= seam p99 <= 130 ms: ") + verdict(p99 <= own_p99 && own_p99 <= 0.130));
}

// A cheap call with `objects` empty objects as params, after a member "x" holding `x`.
std::string objectsRequest(const char* x, int objects) {
    std::string body = R"({"jsonrpc":"2.0","id":1,"method":"Welder.getAllWeldingMachineModel","x":")";
    body += x;
    body += R"(","params":[)";
    body.reserve(body.size() + 3 * static_cast<std::size_t>(objects) + 2);
    for (int i = 0; i < objects; ++i) body += i ? ",{}" : "{}";
    return httpPost(body + "]}");
}

// One side of a row that alternates calls: the request, what its reply holds,
// and the counter its median time (in ms) is shown as.
struct Side {
    Side(const char* counter_name, const std::string& request, const char* reply_holds)
        : counter(counter_name), post(request), expected(reply_holds) {}
    const char* counter;
    const std::string& post;
    const char* expected;
    std::vector<double> seconds;
    double median_s = 0;
};

// Each side in turn, starting with another one each round, then each side's
// median; false when a call was not answered as expected (the row is then skipped).
template <std::size_t N>
bool alternate(benchmark::State& state, Side (&sides)[N]) {
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < N; ++i) {
            Side& side = sides[(first + i) % N];
            const Call c = call(side.post, side.expected);
            if (!c.ok) {
                state.SkipWithError("a call was not answered as expected");
                return false;
            }
            side.seconds.push_back(c.seconds);
        }
        first = (first + 1) % N;
    }
    for (Side& side : sides) {
        side.median_s = median(side.seconds);
        state.counters[std::string(side.counter) + "_ms"] = side.median_s * 1e3;
    }
    return true;
}

void BM_EscapedRequests(benchmark::State& state) {
    if (!cell()) return state.SkipWithError(kNotStarted);
    // 999,988 objects and the call's own 11 values: just inside the value bound; two more are over it.
    const std::string plain = objectsRequest("n", 999988), escaped = objectsRequest("\\n", 999988),
                      over = objectsRequest("\\n", 999990), seam = httpPost(longSeamRequest(5000));
    // The method takes no params: the reply counts them, so the whole text was read.
    const char* served = "expected 0 argument(s), but found 999988";
    Side sides[] = {{"plain", plain, served},
                    {"escaped", escaped, served},
                    {"refused", over, "more than 1000000 values in one request"},
                    {"seam", seam, "\"result\""}};
    if (!alternate(state, sides)) return;
    telm::bench::Goals goals(state);
    goals.add("escaped_x", sides[1].median_s / sides[0].median_s, telm::bench::Goal::AtMost, 3);
    goals.add("refused_per_seam", sides[2].median_s / sides[3].median_s, telm::bench::Goal::AtMost, 1);
}

void BM_EmptyNodesSeam(benchmark::State& state) {
    if (!cell()) return state.SkipWithError(kNotStarted);
    // Within the value bound with the request's own values (about 150, keys counted).
    constexpr int kNodes = 999000;
    const std::string plain = httpPost(emptyNodesSeamRequest(kNodes)),
                      escaped = httpPost(emptyNodesSeamRequest(kNodes, "\n")),
                      seam = httpPost(longSeamRequest(5000));
    const char* refused = "more nodes not read";
    Side sides[] = {{"refused", plain, refused}, {"escaped_refused", escaped, refused}, {"seam", seam, "\"result\""}};
    if (!alternate(state, sides)) return;
    telm::bench::Goals goals(state);
    goals.add("refused_per_seam", sides[0].median_s / sides[2].median_s, telm::bench::Goal::AtMost, 3);
    goals.add("escaped_refused_per_seam", sides[1].median_s / sides[2].median_s, telm::bench::Goal::AtMost, 3);
}

}  // namespace

BENCHMARK(BM_SeamReplyRate)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeamGrowth)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheapCallDuringSeam)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscapedRequests)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyNodesSeam)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);
