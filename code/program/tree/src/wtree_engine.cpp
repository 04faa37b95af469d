#include "tree/wtree_engine.h"

#include <QDebug>

#include <pendio/api_provider.h>
#include <pendio/system_api.h>

#include "global/welding_log.h"
#include "node_texts.h"
#include "tree/wnode_group.h"
#include "tree/wnode_item.h"
#include "tree/wtree_context.h"
#include "tree/wtree_rule.h"
#include "tree/wtree_view.h"
#include "weld_config_installation_node.h"
#include "weld_manager/weld_model.h"

namespace {

bool isKind(const WeldTreeItem* item, WeldNodeType type) { return item && item->nodeType() == type; }

}  // namespace

WeldTreeEngine::WeldTreeEngine(WTree::EditMode mode, WeldTreeView* view, WeldTreeContext* context, QObject* parent)
    : WeldTree(mode, parent), view_(view), inter_view_(context) {}

WeldTreeEngine::~WeldTreeEngine() {
  qDebug().noquote() << QString::fromLatin1(kWeldingLog) + QStringLiteral("virtual WeldTreeEngine::~WeldTreeEngine()");
}

void WeldTreeEngine::openProject(const WeldFlowInfo& flow) {
  clearProject();
  project_name_ = QString::fromStdString(flow.name);
  QList<WeldTreeItem*> items;
  for (const WeldNodeInfo& node : flow.nodes) {
    auto* item = new WeldTreeItem(node.node_type, this);
    item->setData(std::make_shared<WeldNodeInfo>(node));
    items << item;
  }
  addNodes(items);
  getPointPool()->setPool(flow.laser_points_db);
  processMetas(getAllWeldTreeItem());
  refreshAllDisplay();
  internalRefresh();
  updateGroupEdges();
}

void WeldTreeEngine::clearProject() { clearAll(); }

WeldFlowInfo WeldTreeEngine::getProject() const {
  WeldFlowInfo flow;
  flow.name = project_name_.toStdString();
  flow.laser_points_db = getPointPool()->getPool();
  for (const WeldTreeItem* item : getAllWeldTreeItem()) {
    WeldNodeInfo node = *item->getData();
    // Only the copy loses its skill: the row keeps the shared record as it was.
    if (!WeldTreeRule::hasSkillParam(item, true)) node.skill_param_ptr.reset();
    flow.nodes.push_back(std::move(node));
  }
  return flow;
}

void WeldTreeEngine::insert(WeldTreeItem* item, bool tail) {
  if (!item || item->scene()) return;
  WeldTreeItem* highlighted = getHighlightedItem();
  const int position = highlighted && !tail ? rowOf(highlighted) + 1 : -1;
  const auto result = WeldTreeRule::canInsert(item, position, this);
  if (!std::get<0>(result)) {
    qWarning().noquote() << QString::fromLatin1(kWeldingLog) + QStringLiteral("[ERROR]--insert") << std::get<2>(result);
    item->deleteLater();
    return;
  }
  auto& ids = item->getData()->laser_point_ids;
  if (WeldTreeRule::isLaserNodeHasLaserPoint(item) && ids.empty()) ids = getPointPool()->autoGenLaserPoint();
  if (isKind(item, WeldNodeType::IntersectionNode) && ids.empty())
    ids[Intersection_OutPut_Point] = getPointPool()->autoGenIntersection().uuid;
  insertNode(item, position);
  afterChange();
  if (view_) view_->ensureVisible(item->sceneBoundingRect(), 10, 10);
}

void WeldTreeEngine::remove(WeldTreeItem* item) {
  if (!item) item = getHighlightedItem();
  const int row = rowOf(item);
  if (row < 0) return;
  if (isKind(item, WeldNodeType::IntersectionNode) || WeldTreeRule::isLaserNodeHasLaserPoint(item)) {
    for (const auto& entry : item->getData()->laser_point_ids)
      if (!entry.second.empty()) getPointPool()->removePoint(entry.second);
  }
  WeldItemGroup* group = item->group();
  if (group && containGroup(group))
    removeGroup(item, group);
  else
    removeNode(row, true);
  processMetas(getAllWeldTreeItem());
  internalRefresh();
  updateGroupEdges();
  selectAfterRemove(row);
  refreshAllDisplay();
}

void WeldTreeEngine::afterChange() {
  processMetas(getAllWeldTreeItem());
  internalRefresh();
  updateGroupEdges();
  refreshAllDisplay();
}

void WeldTreeEngine::processMetas(const QList<WeldTreeItem*>& items) {
  for (WeldTreeItem* item : items) {
    WeldTreeItem* previous = WeldTreeRule::findPrevItem(item, items);
    tagLine(item, previous);
    tagARC(item, previous);
    processInputOutput(item);
  }
}

void WeldTreeEngine::tagLine(WeldTreeItem* current, WeldTreeItem* previous) {
  if (!isKind(current, WeldNodeType::LineNode) && !isKind(current, WeldNodeType::MovepNode)) return;
  const bool no_param = !previous || isKind(previous, WeldNodeType::AirMoveNode) ||
                        isKind(previous, WeldNodeType::TackWeldNode);
  current->setTag(no_param ? QStringLiteral("line-no-param") : QStringLiteral("line-common"));
}

void WeldTreeEngine::tagARC(WeldTreeItem* current, WeldTreeItem* previous) {
  if (!isKind(current, WeldNodeType::ArcNode) || current->group()) return;
  WeldItemGroup* group = isKind(previous, WeldNodeType::ArcNode) ? previous->group() : nullptr;
  if (!group || group->finished()) {
    group = new ArcWeldGroup(this);
    addGroup(group);
  }
  group->addItem(current);
}

void WeldTreeEngine::processInputOutput(WeldTreeItem* item) {
  const auto pool = getPointPool();
  const auto model = inter_view_ ? inter_view_->getWeldModel() : nullptr;
  const auto config = model ? model->getInsNodePtrConfig() : nullptr;
  const auto in_pool = [&pool](const std::string& id) { return !pool->getPoint(id).uuid.empty(); };
  // A global reference is dropped only when the welding-config page is there and lacks it; a
  // page being re-created (or absent) must not cost the operator the references.
  const auto page_lacks = [&config](const std::string& id) { return config && config->getPtByUuid(id).uuid.empty(); };
  WeldNodeInfo& node = *item->getData();
  const bool is_intersection = node.node_type == WeldNodeType::IntersectionNode;

  for (auto it = node.laser_point_ids.begin(); it != node.laser_point_ids.end();) {
    const bool global = it->first == Intersection_OutPut_Global_Point;
    const bool keep = global ? !page_lacks(it->second)
                             : in_pool(it->second) || WeldTreeRule::isLaserNodeHasLaserPoint(item);
    if (keep) {
      ++it;
    } else if (global && is_intersection) {
      (it++)->second.clear();
    } else {
      it = node.laser_point_ids.erase(it);
    }
  }
  if (is_intersection) {
    for (const char* key : {"ref_line1", "ref_line2"}) {
      auto& ids = node.intersection_ref_lines[key];
      ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const std::string& id) { return !in_pool(id); }), ids.end());
    }
  }
  if (node.node_type == WeldNodeType::OffsetNode) {
    for (const char* key : {"ref_pt1", "ref_pt2"}) {
      const auto found = node.offset_ref_pts.find(key);
      if (found != node.offset_ref_pts.end() && !in_pool(found->second) && page_lacks(found->second))
        found->second.clear();
    }
  }
}

void WeldTreeEngine::adjustInterData() {
  const auto model = inter_view_ ? inter_view_->getWeldModel() : nullptr;
  if (!model) return;
  const auto points = getPointPool()->getPool();
  for (WeldTreeItem* item : getAllWeldTreeItem()) {
    const auto node = item->getData();
    if (!node) continue;
    model->adjustSkillParam(*node, QString());
    model->adjustMpParam(*node, QString());
    model->adjustCfgParam(*node, QString(), points);
  }
}

QVector<RoadPointSimple> WeldTreeEngine::collectBefore(WeldTreeItem* item, RoadPointType type, bool owners_only) const {
  QVector<RoadPointSimple> points;
  for (int row = rowOf(item) - 1; row >= 0; --row) {
    const WeldTreeItem* before = at(row);
    if (owners_only && !WeldTreeRule::isLaserNodeHasLaserPoint(before)) continue;
    const auto& ids = before->getData()->laser_point_ids;
    const auto found = ids.find(type);
    if (found != ids.end()) points << getPointPool()->getPoint(found->second);
  }
  return points;
}

QVector<RoadPointSimple> WeldTreeEngine::getPrePoints(WeldTreeItem* item, RoadPointType type) const {
  return collectBefore(item, type, false);
}

QVector<RoadPointSimple> WeldTreeEngine::getPreLaserPoints(WeldTreeItem* item, RoadPointType type) const {
  return collectBefore(item, type, true);
}

telm::pendio::UnitType WeldTreeEngine::unitType() const {
  const auto api = inter_view_ ? inter_view_->getViewApiPtr() : nullptr;
  const auto system = api ? api->getSystemApi() : nullptr;
  return system && system->getUnitType() == telm::pendio::IMPERIAL ? telm::pendio::IMPERIAL : telm::pendio::METRIC;
}

void WeldTreeEngine::refreshAllDisplay() {
  for (WeldTreeItem* item : getAllWeldTreeItem()) refreshItemDisplay(item);
}

void WeldTreeEngine::refreshItemDisplay(WeldTreeItem* item) {
  if (!item || !item->getData()) return;
  const auto unit = unitType();
  const auto model = inter_view_ ? inter_view_->getWeldModel() : nullptr;
  WTree::NodeTextSources sources{unit, getPointPool(), model ? model->getInsNodePtrConfig() : nullptr, {}};
  if (item->nodeType() == WeldNodeType::IntersectionNode) {
    for (const RoadPointSimple& point : getPreLaserPoints(item, Laser_Target_Point))
      sources.earlier_targets.emplace(point.uuid, point.name);  // nearest first; later duplicates ignored
  }
  WTree::showNodeTexts(item, sources);
}
