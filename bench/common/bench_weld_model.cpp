// Cost of the weld data model's JSON codec beside the JSON library's own
// parse and dump of the same text. Goal: codec (parse + read + write + dump)
// at most twice the library's parse + dump.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/metatype/json_parsing.h"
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

void BM_Flow200_Codec(benchmark::State& state) { codecRoundTrip<WeldFlowInfo>(state, flowText()); }
void BM_Flow200_LibraryParseDump(benchmark::State& state) { libraryRoundTrip(state, flowText()); }
void BM_Reply1000_Codec(benchmark::State& state) {
    codecRoundTrip<WeldSeamInstructions>(state, replyText());
}
void BM_Reply1000_LibraryParseDump(benchmark::State& state) {
    libraryRoundTrip(state, replyText());
}

BENCHMARK(BM_Flow200_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flow200_LibraryParseDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reply1000_Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reply1000_LibraryParseDump)->Unit(benchmark::kMillisecond);

}  // namespace
