// Cost of the weld data model's JSON codec beside the JSON library's own
// parse and dump of the same text. Goal of the 200-node weld flow: the
// codec's text to record to text at most 1.3 times the library's parse and
// dump, the two sides alternated within one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/metatype/json_parsing.h"
#include "common/metatype/json_text_reader.h"
#include "common/metatype/metatype.h"

namespace {

using nlohmann::json;

CraftParam skill(int i) {
    CraftParam s;
    s.uuid = "skill-" + std::to_string(i);
    s.name = "Skill " + std::to_string(i);
    s.welding_speed = 0.008 + i * 1e-4;
    s.current = 180000.0 + i;
    s.voltage = 22.5;
    s.frequency = 2.5;
    s.amplitude = 0.003;
    return s;
}

RoadPointSimple point(int i) {
    RoadPointSimple p;
    p.type = Laser_Target_Point;
    p.name = "P" + std::to_string(i);
    p.uuid = "uuid-" + std::to_string(i);
    p.tcp_pose = {0.4 + i * 1e-3, -0.1, 0.3, 3.14159, 0.001, 1.5708};
    p.q = {0.1, -0.2 + i * 1e-3, 1.2, 0.3, 1.5, -0.4};
    p.tcp_offset = {0.0, 0.0, 0.2, 0.0, 0.0, 0.0};
    return p;
}

// 200 nodes of the kinds a seam is made of, every weld node with its skill.
std::string flowText() {
    static const WeldNodeType kinds[] = {WeldNodeType::AirMoveNode, WeldNodeType::LineNode,
                                         WeldNodeType::ArcNode, WeldNodeType::LaserSeek,
                                         WeldNodeType::MultiLayerStartup};
    WeldFlowInfo f;
    f.name = "Seam_1";
    for (int i = 0; i < 200; ++i) {
        WeldNodeInfo n;
        n.node_type = kinds[i % 5];
        n.line_no = static_cast<std::size_t>(i);
        n.name = "node" + std::to_string(i);
        n.q = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6 + i * 1e-3};
        n.tcp_pose = {0.5 + i * 1e-3, 0.0, 0.25, 3.14159, 0.0, 0.0};
        n.tcp_offset = {0.0, 0.0, 0.2, 0.0, 0.0, 0.0};
        if (n.node_type != WeldNodeType::AirMoveNode)
            n.skill_param_ptr = std::make_shared<CraftParam>(skill(i));
        if (n.node_type == WeldNodeType::LaserSeek)
            n.laser_point_ids = {{Laser_Target_Point, "P" + std::to_string(i)}};
        f.nodes.push_back(n);
    }
    for (int i = 0; i < 20; ++i) f.laser_points_db["P" + std::to_string(i)] = point(i);
    return json(f).dump();
}

// 1,000 instructions of two way points each, with the seam's named points.
std::string replyText() {
    WeldSeamInstructions reply;
    for (int i = 0; i < 1000; ++i) {
        Action a;
        a.index = static_cast<std::size_t>(i);
        a.event = ActionType::ActionType_Line;
        a.roadpoints = {point(i), point(i + 1)};
        a.motion_param.welding_speed = 0.01;
        a.welder_param = {4.5, 3.25, 3.0, 4.0, 0.3, 2.0, 2.5, 0.4, 0.6};
        reply.first.emplace_back(
            std::vector<MetaInstructionType>{Robot_MoveLine, Robot_WaitArrival}, a);
    }
    for (int i = 0; i < 20; ++i) reply.second["P" + std::to_string(i)] = point(i);
    return json(reply).dump();
}

template <class Record>
void codecRoundTrip(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const Record record = json::parse(text).get<Record>();
        std::string out = json(record).dump();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void libraryRoundTrip(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        std::string out = json::parse(text).dump();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Text to record to text through the codec: the flow read straight from the
// text and written straight into it, as the service reads and writes seams.
std::string flowCodecRoundTrip(const std::string& text) {
    weld_json::JsonTextReader in(text, {1000000, 256});
    const TextRead<WeldFlowInfo> read = readWeldFlow(in);
    in.finish();
    std::string out;
    appendJson(out, read.value);
    return out;
}

// Codec and library in turns on the same text; the ratio of their medians.
void BM_Flow200_CodecVsLibrary(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string text = flowText();
    std::vector<double> codec, library;
    const auto timed = [](auto run) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(run());
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        codec.push_back(timed([&] { return flowCodecRoundTrip(text); }));
        library.push_back(timed([&] { return json::parse(text).dump(); }));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(codec) / median(library);
    state.counters["codec_us"] = median(codec);
    state.counters["library_us"] = median(library);
    state.counters["ratio_x"] = ratio;
    state.counters["goal_x"] = 1.3;
    state.SetLabel(ratio <= 1.3 ? "medians; goal ratio <= 1.3x: goal met" : "medians; goal ratio <= 1.3x: goal MISSED");
}

void BM_Flow200_Codec(benchmark::State& state) { codecRoundTrip<WeldFlowInfo>(state, flowText()); }
void BM_Flow200_LibraryParseDump(benchmark::State& state) { libraryRoundTrip(state, flowText()); }
void BM_Reply1000_Codec(benchmark::State& state) {
    codecRoundTrip<WeldSeamInstructions>(state, replyText());
}
void BM_Reply1000_LibraryParseDump(benchmark::State& state) {
    libraryRoundTrip(state, replyText());
}

BENCHMARK(BM_Flow200_CodecVsLibrary)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flow200_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flow200_LibraryParseDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reply1000_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reply1000_LibraryParseDump)->Unit(benchmark::kMillisecond);

}  // namespace
