/*
 * Builds a synthetic weld flow with a given number of nodes. Node 0 is an air move, nodes whose
 * index modulo 10 is 7 to 9 are arcs, and the rest are lines. Every node except the air move gets
 * a CraftParam of its own, with currents multiplied by 1000 when they are stored.
 */
#include "bench_seams.h"

#include <memory>

namespace telm::bench {

WeldFlowInfo benchSeam(int nodes, const std::string& name, Currents currents) {
  // With Stored, the 180 A weld current becomes 180000; with Sent it stays 180.
  const double milli = currents == Currents::Stored ? 1000.0 : 1.0;
  WeldFlowInfo flow;
  flow.name = name;
  flow.nodes.reserve(static_cast<std::size_t>(nodes));
  for (int i = 0; i < nodes; ++i) {
    const bool air = i == 0;
    // For 12 nodes: index 0 is air, 1–6 are lines, 7–9 are arcs and 10–11 are lines.
    const bool arc = !air && i % 10 >= 7;
    WeldNodeInfo node;
    node.node_type = air ? WeldNodeType::AirMoveNode : arc ? WeldNodeType::ArcNode : WeldNodeType::LineNode;
    node.name = "n" + std::to_string(i + 1);
    node.line_no = static_cast<std::size_t>(i + 1);
    node.q = {0.1, -0.4, 1.2, -0.8, 1.57, 0.0};
    // x advances 0.1 mm per node, and arc nodes move y by 0, 1 and 2 cm for i % 10 = 7, 8 and 9.
    node.tcp_pose = {0.4 + 1e-4 * i, arc ? 0.01 * (i % 10 - 7) : 0.0, 0.25, 3.14159, 0.0, 0.0};
    node.tcp_offset = {0.0, 0.0, 0.35, 0.0, 0.0, 0.0};
    if (!air) {
      // A fresh make_shared for each node means no two nodes share a skill object.
      auto skill = std::make_shared<CraftParam>();
      skill->name = "fillet";
      skill->uuid = "s1";
      skill->welding_speed = 0.008;
      skill->plate_thickness = 0.004;
      skill->current = 180.0 * milli;
      skill->voltage = 22.0;
      skill->arc_current = 180.0 * milli;
      skill->arc_voltage = 22.0;
      skill->off_current = 120.0 * milli;
      skill->off_voltage = 18.0;
      node.skill_param_ptr = std::move(skill);
    }
    flow.nodes.push_back(std::move(node));
  }
  return flow;
}

}  // namespace telm::bench
