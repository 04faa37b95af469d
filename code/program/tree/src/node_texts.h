#pragma once
// The texts a tree row shows beside its node box: row number (with the arc tag), the name in the
// icon box and the two lines of parameters, in the pendant's unit system.
#include <map>
#include <memory>
#include <string>

#include <pendio/units.h>

#include "tree/wtree_global.h"

class WeldConfigInstallationNode;
class WeldTreeItem;

namespace WTree {

struct NodeTextSources {
  telm::pendio::UnitType unit;
  std::shared_ptr<PointPool> pool;
  std::shared_ptr<WeldConfigInstallationNode> config;  // may be null
  std::map<std::string, std::string> earlier_targets;  // uuid -> name of the laser targets before the row
};

void showNodeTexts(WeldTreeItem* item, const NodeTextSources& sources);

}  // namespace WTree
