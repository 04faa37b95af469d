#pragma once
// The rules of the weld tree editor: queries that classify a row by its node kind and tag, the
// rule that decides whether a new row may go in at a position, and the whole-seam checks the
// seam editor, the home page and the program node run before they accept a seam.
//
// Stateless and static; nothing here throws or changes its arguments. GUI thread only (the
// checks read the installation pages through the weld model).
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <tuple>
#include <vector>

#include "common/metatype/weld_flow.h"
#include "tree/wtree_global.h"

class WeldModel;
class WeldTree;
class WeldTreeItem;

namespace WTree {
// (ok, index of the node at fault as its line number or -1, message); a pass is (true, -1, "").
using RuleResult = std::tuple<bool, int, QString>;
}  // namespace WTree

namespace inter {
// Pairing of multi-layer starts and ends over the node kinds of a seam (structural kinds left out).
WTree::RuleResult checkMpNodes(const QList<WeldNodeType>& types);
// References of every node to the skill, layer and welding-config pages. A missing model counts
// as missing pages; without the welding-config page only the lookups of global points are skipped.
WTree::RuleResult checkParams(const WeldFlowInfo& flow, const std::shared_ptr<WeldModel>& model);
}  // namespace inter

class WeldTreeRule {
 public:
  WeldTreeRule() = delete;

  static bool isLaserNode(const WeldTreeItem* item);
  static bool isLaserNodeHasLaserPoint(const WeldTreeItem* item);
  static bool canSelectLaser(const WeldTreeItem* item);
  static bool isMpNode(const WeldTreeItem* item);
  // Nearest row before / after the item in the list that is not a multi-layer node.
  static WeldTreeItem* findPrevItem(const WeldTreeItem* item, const QList<WeldTreeItem*>& items);
  static WeldTreeItem* findAfterItem(const WeldTreeItem* item, const QList<WeldTreeItem*>& items);
  static WeldTreeItem* findPrevItemByType(const WeldTreeItem* item, WeldNodeType type,
                                          const QList<WeldTreeItem*>& items);
  static WeldTreeItem* findAfterItemByType(const WeldTreeItem* item, WeldNodeType type,
                                           const QList<WeldTreeItem*>& items);
  // Whether the row takes a skill; with check set, only when its node data holds one.
  static bool hasSkillParam(const WeldTreeItem* item, bool check);
  static QPair<bool, QString> isMpNodeVaild(const WeldTreeItem* item);
  static WTree::RuleResult canInsert(WeldTreeItem* item, int position, const WeldTree* tree);
  // The seam editor's check of the rows being edited, with the tree's pool (may be null).
  static WTree::RuleResult checkAll(const QList<WeldTreeItem*>& items, const std::shared_ptr<WTree::PointPool>& pool,
                                    const std::shared_ptr<WeldModel>& model);
  // The check of a stored seam.
  static WTree::RuleResult checkAll(const WeldFlowInfo& flow, const std::shared_ptr<WeldModel>& model);

  // Forbidden runs of node kinds, in the order they are tried.
  static const std::vector<std::vector<WeldNodeType>> invalid_actions_;
};
