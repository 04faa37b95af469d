#pragma once
// Field-by-field comparison of weld flows: the paths of the fields in which two flows differ
// (shared records compared by value), e.g. "nodes[3].skill.current".
#include <string>
#include <vector>

#include "common/metatype/weld_flow.h"

namespace tree_test {

std::vector<std::string> flowDifferences(const WeldFlowInfo& expected, const WeldFlowInfo& actual);

}  // namespace tree_test
