/*
 * Checks a weld seam before it runs and decides where nodes may be inserted. The whole-seam checks
 * go in a fixed order: unfinished arc groups (list-of-rows form only), then parameter references
 * against the model's skill, multi-layer and config pages in inter::checkParams, then
 * checkSequence for forbidden runs, arc count, welding speed, manual multi-layer points and
 * multi-layer pairing. Every check returns a RuleResult of pass flag, index and message, and the
 * first failure ends the chain. Navigation helpers walk a list of rows either way, skipping
 * multi-layer nodes or looking for a type.
 */
#include "tree/wtree_rule.h"

#include <QObject>
#include <QStringList>

#include <algorithm>

#include "common/metatype/type_conversion.h"
#include "multilayer_installation_node.h"
#include "tree/wnode_group.h"
#include "tree/wnode_item.h"
#include "tree/wtree.h"
#include "weld_config_installation_node.h"
#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"

namespace {

using WTree::RuleResult;

// A pass uses index -1 and an empty message; a failure with index -1 names no row.
RuleResult pass() { return RuleResult(true, -1, QString()); }
RuleResult fail(int index, const QString& message) { return RuleResult(false, index, message); }

#define DELETED_GLOBAL_POINT \
  "This global point has been deleted. Please select again or add this global point to the welding config first."

// Types whose enumerator comes before AirMoveNode count as structural and are left out of the
// sequence checks.
bool isStructural(WeldNodeType type) { return static_cast<int>(type) < static_cast<int>(WeldNodeType::AirMoveNode); }

// A null item matches nothing.
bool typeIn(const WeldTreeItem* item, std::initializer_list<WeldNodeType> set) {
  return item && std::find(set.begin(), set.end(), item->nodeType()) != set.end();
}

// Rows with these tags carry no parameters, so hasSkillParam reports false for them whatever their
// type.
bool tagCarriesNoParams(const QString& tag) {
  return tag == QLatin1String("line-no-param") || tag == QLatin1String("arc-start") || tag == QLatin1String("arc-via");
}

// LaserTrackStart is not in this list, unlike LaserTrackEnd, so it can take a skill.
bool takesNoSkill(WeldNodeType type) {
  switch (type) {
    case WeldNodeType::AirMoveNode:
    case WeldNodeType::MultiLayerStartup:
    case WeldNodeType::MultiLayerClosure:
    case WeldNodeType::LaserSeek:
    case WeldNodeType::LaserUntilStart:
    case WeldNodeType::LaserUntilEnd:
    case WeldNodeType::LaserTrackEnd:
    case WeldNodeType::IntersectionNode:
    case WeldNodeType::OffsetNode:
      return true;
    default:
      return false;
  }
}

// Steps from the item's position by step (-1 or +1) and returns the first non-null item that
// accept takes. It returns null when the item is null, is not in items, or nothing matches.
// Example: for A, M, B with M a multi-layer node, walking back from B with notMp returns A.
template <class Step, class Accept>
WeldTreeItem* walk(const WeldTreeItem* item, const QList<WeldTreeItem*>& items, Step step, Accept accept) {
  if (!item) return nullptr;
  const int at = items.indexOf(const_cast<WeldTreeItem*>(item));
  if (at < 0) return nullptr;
  for (int i = at + step; i >= 0 && i < items.size(); i += step)
    if (items[i] && accept(items[i])) return items[i];
  return nullptr;
}

bool notMp(const WeldTreeItem* item) { return !WeldTreeRule::isMpNode(item); }

int lineNo(const WeldNodeInfo& node) { return static_cast<int>(node.line_no); }

// A global point the welding-config page has lost.
bool pageLacks(const WeldConfigInstallationNode& config, const std::string& id) {
  // A point counts as lost when the config page returns a point with an empty name for its uuid.
  return config.getPtByUuid(id).name.empty();
}

// Reference lines, global points and offset references are checked only against a present
// welding-config page; without it they pass whatever they hold.
RuleResult checkIntersection(const WeldNodeInfo& node, const WeldConfigInstallationNode& config) {
  const int line = lineNo(node);
  // A missing key counts as zero points, so an absent line fails the same way as an empty one.
  const auto refs = [&node](const char* key) {
    const auto found = node.intersection_ref_lines.find(key);
    return found == node.intersection_ref_lines.end() ? std::size_t{0} : found->second.size();
  };
  if (refs("ref_line1") < 2) return fail(line, QObject::tr("line-1 must select at least 2 points."));
  if (refs("ref_line2") < 2) return fail(line, QObject::tr("line-2 must select at least 2 points."));
  const auto global = node.laser_point_ids.find(Intersection_OutPut_Global_Point);
  // A node with no global-point entry passes; one whose id is empty fails.
  if (global == node.laser_point_ids.end()) return pass();
  if (global->second.empty()) return fail(line, QObject::tr("Global point not selected."));
  if (pageLacks(config, global->second)) return fail(line, QObject::tr(DELETED_GLOBAL_POINT));
  return pass();
}

RuleResult checkOffset(const WeldFlowInfo& flow, const WeldNodeInfo& node, const WeldConfigInstallationNode& config) {
  const int line = lineNo(node);
  // Both ref_pt1 and ref_pt2 are required; a point found in the seam's own laser point pool passes
  // without asking the config page.
  for (int k = 1; k <= 2; ++k) {
    const auto found = node.offset_ref_pts.find("ref_pt" + std::to_string(k));
    const std::string id = found == node.offset_ref_pts.end() ? std::string() : found->second;
    if (id.empty()) return fail(line, QObject::tr("Reference point %1 not selected ").arg(k));
    if (flow.laser_points_db.count(id)) continue;
    if (pageLacks(config, id))
      return fail(line, QObject::tr("Reference point %1 :" DELETED_GLOBAL_POINT).arg(k));
  }
  return pass();
}

RuleResult checkLayout(const WeldNodeInfo& node, const QStringList& skills, const QStringList& layers) {
  const int line = lineNo(node);
  const auto& layout = node.multi_channel_parameters.layers_parameter_ptr;
  // The layer set must exist by name, and then each enabled channel needs a known skill; disabled
  // channels are skipped.
  if (!layout) return fail(line, QObject::tr("Node[%1], mp channel is nullptr").arg(line));
  const QString name = QString::fromStdString(layout->name);
  if (!layers.contains(name)) return fail(line, QObject::tr("No.%1 : Mp param %2 not exist.").arg(line).arg(name));
  for (const ChannelParameter& pass_ : layout->channel_parameter) {
    if (!pass_.enable) continue;
    if (!pass_.skill_ptr)
      return fail(line, QObject::tr("No.%1 Mp param %2 : Skill param is nullptr.").arg(line).arg(name));
    const QString skill = QString::fromStdString(pass_.skill_ptr->name);
    if (!skills.contains(skill))
      return fail(line,
                  QObject::tr("No.%1 Mp param %2 : Skill param %3 not exist.").arg(line).arg(name).arg(skill));
  }
  return pass();
}

// One node as steps 3 to 8 of the whole-seam checks see it.
struct Entry {
  const WeldNodeInfo* node;
  bool speed_applies;  // the welding speed check looks at this node's skill
  int row_index;       // index of the speed and multi-layer findings
  int seq_index;       // index of a forbidden run starting here
};

// Joins the type names with '-' to make the message for a forbidden run.
QString runLabel(const std::vector<WeldNodeType>& run) {
  QStringList labels;
  for (WeldNodeType type : run) labels << TypeConversion::weldType2String(type);
  return labels.join(QLatin1Char('-'));
}

// Structural entries are dropped for the run, arc and multi-layer checks, but the speed check
// still scans every entry. Example: filtered types AirMove, Line, AirMove match the first
// forbidden run and fail at the first AirMove.
RuleResult checkSequence(const std::vector<Entry>& all) {
  std::vector<Entry> valid;
  QList<WeldNodeType> types;
  for (const Entry& e : all)
    if (!isStructural(e.node->node_type)) {
      valid.push_back(e);
      types << e.node->node_type;
    }
  if (valid.empty()) return fail(-1, QObject::tr("There are no valid nodes"));

  for (const auto& run : WeldTreeRule::invalid_actions_) {
    for (int at = 0; at + static_cast<int>(run.size()) <= types.size(); ++at) {
      // The index is the seq_index of the first node in the run; the flow overload sets it to -1.
      if (std::equal(run.begin(), run.end(), types.begin() + at)) return fail(valid[at].seq_index, runLabel(run));
    }
  }
  // Arcs must come in threes: 4 arc nodes fail, 0 or 6 pass.
  if (types.count(WeldNodeType::ArcNode) % 3 != 0)
    return fail(-1, QObject::tr("The number of arcs is not a multiple of 3"));

  for (const Entry& e : all) {
    // Nodes with no skill pointer are skipped; a speed of zero or less fails.
    if (e.speed_applies && e.node->skill_param_ptr && e.node->skill_param_ptr->welding_speed <= 0)
      return fail(e.row_index, QObject::tr("Node[%1], Welding Speed cannot be 0.").arg(e.row_index));
  }
  for (const Entry& e : valid) {
    const auto& mp = e.node->multi_channel_parameters;
    // Only multi-layer start nodes in manual mode need O and P points.
    if (e.node->node_type != WeldNodeType::MultiLayerStartup || mp.mp_is_auto_mode) continue;
    if (mp.mp_o_point.name.empty()) return fail(e.row_index, QObject::tr("[MP]: O Point not set."));
    if (mp.mp_p_point.name.empty()) return fail(e.row_index, QObject::tr("[MP]: P Point not set."));
  }
  // The pairing and AirMove checks run last, on the same filtered types.
  return inter::checkMpNodes(types);
}

}  // namespace

const std::vector<std::vector<WeldNodeType>> WeldTreeRule::invalid_actions_ = {
    {WeldNodeType::AirMoveNode, WeldNodeType::LineNode, WeldNodeType::AirMoveNode},
    {WeldNodeType::AirMoveNode, WeldNodeType::MovepNode, WeldNodeType::AirMoveNode},
};

namespace inter {

// Start and end counts must match unless the list is empty. Example: two starts and one end report
// a missing end. An end at any position after the first must directly follow an AirMove.
RuleResult checkMpNodes(const QList<WeldNodeType>& types) {
  const int starts = types.count(WeldNodeType::MultiLayerStartup);
  const int ends = types.count(WeldNodeType::MultiLayerClosure);
  if (!types.isEmpty() && starts != ends)
    return fail(-1, starts > ends ? QObject::tr("Lack of MPEnd Node") : QObject::tr("Lack of MPStart Node"));
  for (int i = 1; i < types.size(); ++i)
    if (types[i] == WeldNodeType::MultiLayerClosure && types[i - 1] != WeldNodeType::AirMoveNode)
      return fail(-1, QObject::tr("MPEnd node must have an AirMove Node before it"));
  return pass();
}

RuleResult checkParams(const WeldFlowInfo& flow, const std::shared_ptr<WeldModel>& model) {
  // The skill and multi-layer pages are both required. The config page is optional; without it,
  // intersection and offset nodes skip their own checks.
  const auto skill_node = model ? model->getInsNodePtrSkill() : nullptr;
  const auto mp_node = model ? model->getInsNodePtrMp() : nullptr;
  if (!skill_node || !mp_node) return fail(-1, QObject::tr("INS-Skill or INS_MP is Null"));
  const auto config = model->getInsNodePtrConfig();
  const QStringList skills = skill_node->getAllSkillNames();
  const QStringList layers = mp_node->getAllLayerNames();
  const QString custom = getCustomParamName();

  for (const WeldNodeInfo& node : flow.nodes) {
    const int line = lineNo(node);
    if (node.skill_param_ptr) {
      const QString name = QString::fromStdString(node.skill_param_ptr->name);
      // Empty names and the custom parameter name are accepted without a lookup.
      if (!name.isEmpty() && name != custom && !skills.contains(name))
        return fail(line, QObject::tr("No.%1 Skill param not exist.").arg(line));
    }
    RuleResult result = pass();
    switch (node.node_type) {
      case WeldNodeType::MultiLayerStartup: result = checkLayout(node, skills, layers); break;
      case WeldNodeType::IntersectionNode:
        if (config) result = checkIntersection(node, *config);
        break;
      case WeldNodeType::OffsetNode:
        if (config) result = checkOffset(flow, node, *config);
        break;
      default: break;
    }
    // The first node that fails ends the scan.
    if (!std::get<0>(result)) return result;
  }
  return pass();
}

}  // namespace inter

bool WeldTreeRule::isLaserNode(const WeldTreeItem* item) {
  return typeIn(item, {WeldNodeType::LaserSeek, WeldNodeType::LaserUntilStart, WeldNodeType::LaserUntilEnd,
                       WeldNodeType::LaserTrackStart, WeldNodeType::LaserTrackEnd});
}

bool WeldTreeRule::isLaserNodeHasLaserPoint(const WeldTreeItem* item) {
  return typeIn(item, {WeldNodeType::LaserSeek, WeldNodeType::LaserUntilEnd});
}

bool WeldTreeRule::canSelectLaser(const WeldTreeItem* item) {
  return typeIn(item,
                {WeldNodeType::LineNode, WeldNodeType::MovepNode, WeldNodeType::ArcNode, WeldNodeType::LaserTrackStart});
}

bool WeldTreeRule::isMpNode(const WeldTreeItem* item) {
  return typeIn(item, {WeldNodeType::MultiLayerStartup, WeldNodeType::MultiLayerClosure});
}

WeldTreeItem* WeldTreeRule::findPrevItem(const WeldTreeItem* item, const QList<WeldTreeItem*>& items) {
  return walk(item, items, -1, notMp);
}

WeldTreeItem* WeldTreeRule::findAfterItem(const WeldTreeItem* item, const QList<WeldTreeItem*>& items) {
  return walk(item, items, +1, notMp);
}

WeldTreeItem* WeldTreeRule::findPrevItemByType(const WeldTreeItem* item, WeldNodeType type,
                                               const QList<WeldTreeItem*>& items) {
  return walk(item, items, -1, [type](const WeldTreeItem* other) { return other->nodeType() == type; });
}

WeldTreeItem* WeldTreeRule::findAfterItemByType(const WeldTreeItem* item, WeldNodeType type,
                                                const QList<WeldTreeItem*>& items) {
  return walk(item, items, +1, [type](const WeldTreeItem* other) { return other->nodeType() == type; });
}

bool WeldTreeRule::hasSkillParam(const WeldTreeItem* item, bool check) {
  if (!item || takesNoSkill(item->nodeType()) || tagCarriesNoParams(item->tag())) return false;
  return !check || item->getData()->skill_param_ptr != nullptr;
}

QPair<bool, QString> WeldTreeRule::isMpNodeVaild(const WeldTreeItem* item) {
  if (!item || item->nodeType() != WeldNodeType::MultiLayerStartup)
    return {false, QObject::tr("node type incorrect")};
  const auto& mp = item->getData()->multi_channel_parameters;
  if (mp.mp_is_auto_mode) return {true, QString()};
  if (mp.mp_o_point.name.empty()) return {false, QObject::tr("[MP]: O-Point not set.")};
  if (mp.mp_p_point.name.empty()) return {false, QObject::tr("[MP]: P-Point not set.")};
  return {true, QString()};
}

// Builds the list as it would be with the item placed, then looks at its nearest earlier row that
// is not a multi-layer node. After an arc not closed by an arc-end tag, only an arc is allowed. A
// finished group refuses positions inside its bounds, and a multi-layer end needs that earlier row
// to be an AirMove. An out-of-range position means appending, as in WeldTree::insertNode.
RuleResult WeldTreeRule::canInsert(WeldTreeItem* item, int position, const WeldTree* tree) {
  QList<WeldTreeItem*> items = tree ? tree->getAllWeldTreeItem() : QList<WeldTreeItem*>();
  if (position >= 0 && position < items.size())
    items.insert(position, item);
  else
    items.append(item);
  const WeldTreeItem* prev = findPrevItem(item, items);
  // No earlier row, as at the head of the list, passes.
  if (!prev) return pass();
  const bool new_is_arc = item && item->nodeType() == WeldNodeType::ArcNode;
  if (prev->nodeType() == WeldNodeType::ArcNode && prev->tag() != QLatin1String("arc-end") && !new_is_arc)
    return fail(-1, QObject::tr("Only Arc node can be inserted"));
  if (prev->group() && prev->group()->finished() && prev->group()->inBound(position))
    return fail(-1, QObject::tr("Cannot insert in the middle of an completed arc group."));
  if (item && item->nodeType() == WeldNodeType::MultiLayerClosure && prev->nodeType() != WeldNodeType::AirMoveNode)
    return fail(-1, QObject::tr("MPEnd node must have an AirMove Node before it"));
  return pass();
}

RuleResult WeldTreeRule::checkAll(const QList<WeldTreeItem*>& items, const std::shared_ptr<WTree::PointPool>& pool,
                                  const std::shared_ptr<WeldModel>& model) {
  // Returns at the first row whose group is unfinished, indexed by the line number of the group's
  // last row.
  for (const WeldTreeItem* item : items) {
    const WeldItemGroup* group = item ? item->group() : nullptr;
    if (!group || group->finished()) continue;
    const int index = group->items().isEmpty() ? -1 : lineNo(*group->items().back()->getData());
    return fail(index, QObject::tr("Unfinished arc group."));
  }

  WeldFlowInfo flow;
  std::vector<Entry> entries;
  for (const WeldTreeItem* item : items) {
    if (!item) continue;
    // Node data is copied into flow, so checkParams and the sequence checks see one snapshot.
    flow.nodes.push_back(*item->getData());
  }
  if (pool) flow.laser_points_db = pool->getPool();
  const RuleResult refs = inter::checkParams(flow, model);
  if (!std::get<0>(refs)) return refs;

  // flow.nodes and the loop below skip the same null items, so at stays in step with the non-null
  // rows. Entries point into flow.nodes, which does not grow after this, so the pointers stay
  // valid until return.
  std::size_t at = 0;
  for (const WeldTreeItem* item : items) {
    if (!item) continue;
    const WeldNodeInfo& node = flow.nodes[at++];
    // The speed check applies only where the row can take a skill; row_index is the scene row plus
    // one.
    entries.push_back({&node, hasSkillParam(item, false), item->row() + 1, lineNo(node)});
  }
  return checkSequence(entries);
}

// This form has no rows: every node gets the speed check, findings are indexed by line number, and
// forbidden runs report -1.
RuleResult WeldTreeRule::checkAll(const WeldFlowInfo& flow, const std::shared_ptr<WeldModel>& model) {
  const RuleResult refs = inter::checkParams(flow, model);
  if (!std::get<0>(refs)) return refs;
  std::vector<Entry> entries;
  for (const WeldNodeInfo& node : flow.nodes) entries.push_back({&node, true, lineNo(node), -1});
  return checkSequence(entries);
}
