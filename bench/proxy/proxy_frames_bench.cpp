// Time to handle one realtime frame: the 50 Hz state group of four robots
// (period 20 ms) and one message frame of ten messages (topic at 200 Hz,
// period 5 ms). The goal is below 1 % of the period: 200 us and 50 us.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "rigport/robot_proxy.h"
#include "rtde/rtde_payload.h"

namespace {

using nlohmann::json;
using telm::orvo_sdk::InputParser;
using telm::orvo_sdk::RealtimeRobotState;
using telm::orvo_sdk::RobotProxy;

// The frame is three header values, then ten values per robot. Four robots give 3 + 40 = 43
// elements.
json stateFrame(int robots) {
    json frame = json::array({3, "Running", {1, 42, 0}});
    const std::vector<double> six(6, 0.25);
    for (int i = 0; i < robots; ++i) {
        // The same ten values, in the same order, are appended for every robot, so each robot's
        // block is identical.
        for (const json& value :
             {json(false), json(1.0),
              json::array({1.5, {0, 0, 0.05}, {0, 0, 0}, std::vector<double>(6)}), json(six),
              json(six), json("Running"), json("Normal"), json(six), json(six), json(six)}) {
            frame.push_back(value);
        }
    }
    return frame;
}

// Ten messages with different codes, levels and sources, and zero to four arguments. They are
// wrapped as `[0, [messages]]`.
json messageFrame() {
    const auto message = [](int code, std::vector<std::string> args, const char* level,
                            const char* source) {
        return json{{"timestamp", 1},
                    {"level", level},
                    {"code", code},
                    {"source", source},
                    {"args", std::move(args)}};
    };
    return json::array({0, json::array({
                               message(1, {"Weld", "Check the torch", "2001"}, "WARNING", "popup"),
                               message(10001, {"3"}, "INFO", "joint"),
                               message(30001, {}, "ERROR", "safety"),
                               message(30042, {"3", "80"}, "WARNING", "joint"),
                               message(13, {"1", "12", "3", "weld"}, "DEBUG", "runtime"),
                               message(30307, {"2", "30"}, "INFO", "R1"),
                               message(30201, {"true"}, "INFO", "R1"),
                               message(30083, {"false"}, "INFO", "R1"),
                               message(30092, {"1,2,3", "4,5,6"}, "ERROR", "R1"),
                               message(5, {"weld done"}, "INFO", "program"),
                           })});
}

// Hands the JSON straight to the parser's implementation, so decoding is not timed and only the
// handling is.
void parse(InputParser& parser, const json& frame) { parser.impl->setPayload(frame); }

void BM_StateFrameFourRobots(benchmark::State& state) {
    RealtimeRobotState cache(std::make_shared<telm::orvo_sdk::RpcClient>(0),
                             std::make_shared<telm::orvo_sdk::RtdeClient>(0));
    const json frame = stateFrame(4);
    InputParser parser;
    for (auto _ : state) {
        // The payload is set again in each iteration, so every pass handles the full frame
        // whatever the previous pass read.
        parse(parser, frame);
        cache.handleStateFrame(parser, 4);
    }
}
BENCHMARK(BM_StateFrameFourRobots)->Unit(benchmark::kMicrosecond);

void BM_MessageFrameOfTen(benchmark::State& state) {
    RobotProxy proxy;
    int emitted = 0;
    // DirectConnection runs the counting lambdas inside the timed call on the emitting thread, so
    // `emitted` is up to date when the loop ends. `qOverload` selects the five-argument signal.
    QObject::connect(
        &proxy, qOverload<int, QString, int, int, QString>(&RobotProxy::robotMessageRecieved),
        &proxy, [&emitted](int, QString, int, int, QString) { ++emitted; }, Qt::DirectConnection);
    QObject::connect(
        &proxy, &RobotProxy::popup, &proxy,
        [&emitted](int, int, QString, QString, int) { ++emitted; }, Qt::DirectConnection);
    const json frame = messageFrame();
    InputParser parser;
    for (auto _ : state) {
        parse(parser, frame);
        proxy.robotMessageCallback(0, parser);
    }
    // Signals counted over all iterations divided by the iteration count. Both the message signal
    // and the popup signal add to it.
    state.counters["signals_per_frame"] =
        static_cast<double>(emitted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MessageFrameOfTen)->Unit(benchmark::kMicrosecond);

}  // namespace
