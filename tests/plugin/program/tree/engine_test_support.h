#pragma once
// Small helpers of the engine and rule tests: named points and seams of node kinds.
#include <memory>
#include <string>
#include <vector>

#include "common/metatype/weld_flow.h"
#include "host_pages.h"

namespace tree_test {

inline RoadPointSimple namedPoint(const std::string& uuid, const std::string& name,
                                  RoadPointType type = Laser_Target_Point) {
  RoadPointSimple p;
  p.uuid = uuid;
  p.name = name;
  p.type = type;
  return p;
}

// A seam of nodes of the kinds, numbered from 1, named "seam".
inline WeldFlowInfo flowOf(const std::vector<WeldNodeType>& types) {
  WeldFlowInfo flow;
  flow.name = "seam";
  for (WeldNodeType type : types) {
    WeldNodeInfo node;
    node.node_type = type;
    node.line_no = flow.nodes.size() + 1;
    flow.nodes.push_back(node);
  }
  return flow;
}

// The sample seams of examples/ are requests to the welding service, which takes currents in
// amperes; the program node holds them in milliamperes (it divides by 1000 when it sends a seam).
inline void toProgramNodeUnits(WeldFlowInfo& flow) {
  const auto scale = [](const std::shared_ptr<CraftParam>& skill) {
    if (!skill) return;
    skill->current *= 1000;
    skill->arc_current *= 1000;
    skill->off_current *= 1000;
  };
  for (WeldNodeInfo& node : flow.nodes) {
    scale(node.skill_param_ptr);
    if (const auto& layout = node.multi_channel_parameters.layers_parameter_ptr)
      for (ChannelParameter& pass : layout->channel_parameter) scale(pass.skill_ptr);
  }
}

}  // namespace tree_test
