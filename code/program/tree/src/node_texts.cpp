/*
 * Fills a row's three text items from its node data. showNodeTexts sets the row number, and the
 * arc tag for arc nodes. It names the icon box after the node's laser point when the node has one.
 * It then picks two parameter lines by node kind: skill nodes show speed (spot time for tack
 * welds), current, voltage and weave; multi-layer starts show their layout mode; intersection and
 * offset nodes show the names of what they refer to, looked up in the caller's sources. Rows
 * tagged line-no-param, arc-start or arc-via show no parameter lines.
 */
#include "node_texts.h"

#include <QCoreApplication>
#include <QStringList>

#include <pendio/system_api.h>

#include "common/metatype/type_conversion.h"
#include "tree/witem_icon.h"
#include "tree/witem_param.h"
#include "tree/witem_row.h"
#include "tree/wnode_item.h"
#include "tree/wtree.h"
#include "weld_config_installation_node.h"

namespace WTree {
namespace {

using telm::pendio::IMPERIAL;
using telm::pendio::UnitType;

// Translated in the QObject context with the disambiguation "unit_suffix", so a unit word gets its
// own translation entry apart from the same word used elsewhere.
QString unitWord(const char* word) { return QCoreApplication::translate("QObject", word, "unit_suffix"); }

// arg(double) uses QString's default 'g' format, so 0.5 shows as "0.5" and not with trailing
// zeros.
QString num(double value) { return QString("%1").arg(value); }

QString name(const std::string& text) { return QString::fromStdString(text); }

// Speed or length in the unit system: metres shown as millimetres or inches.
QString metres(double value, UnitType unit, const char* metric_word, const char* imperial_word) {
  // Example: 0.0127 m becomes 12.7 mm and shows as "12.7" plus the metric word; in imperial it is
  // 12.7 / 25.4 = 0.5 plus the imperial word.
  const double mm = value * 1000;
  return unit == IMPERIAL ? num(mm / 25.4) + unitWord(imperial_word) : num(mm) + unitWord(metric_word);
}

QString weaveName(int weave) {
  // A stored pattern number past the known five shows as its number.
  if (weave > static_cast<int>(WeaveType_Zigzag)) return QString::number(weave);
  return QString::fromStdString(to_string(static_cast<WeaveType>(weave)));
}

// Gives two empty texts when the node holds no skill. The first line leads with spot time for tack
// welds (0.2 s shows as 200 ms) and with welding speed for every other kind. It then adds current
// divided by 1000 and voltage, each with the unit system's suffix.
QPair<QString, QString> skillTexts(const WeldNodeInfo& node, UnitType unit) {
  const CraftParam* skill = node.skill_param_ptr.get();
  if (!skill) return {};
  const QString lead = node.node_type == WeldNodeType::TackWeldNode
                           ? num(skill->spot_weld_time * 1000) + unitWord("ms")
                           : metres(skill->welding_speed, unit, "mm/s", "in/s");
  const QString up = QString("%1 %2%3 %4%5")
                         .arg(lead)
                         .arg(num(skill->current / 1000), Current2::suffix(unit))
                         .arg(num(skill->voltage), telm::pendio::Voltage::suffix(unit));
  // Without weave the second line stays empty, so ParamItem draws neither its divider nor a lower
  // text.
  if (skill->weave == WeaveType_None) return {up, QString()};
  const QString down = QString("%1 %2Hz %3")
                           .arg(weaveName(skill->weave), num(skill->frequency))
                           .arg(metres(skill->amplitude, unit, "mm", "in"));
  return {up, down};
}

// First line: Auto or Teach, then the layer parameter's name, which is empty when none is
// attached. Second line: H or V plane, cba or abc order, and whether optimize is on or off.
QPair<QString, QString> layoutTexts(const WeldNodeInfo& node) {
  const auto& mp = node.multi_channel_parameters;
  const QString layout = mp.layers_parameter_ptr ? name(mp.layers_parameter_ptr->name) : QString();
  return {QString("%1 %2").arg(QString(mp.mp_is_auto_mode ? "Auto" : "Teach"), layout),
          QString("%1 %2 optimize:%3")
              .arg(QString(mp.mp_is_h_plane ? "H" : "V"), QString(mp.mp_is_return_mode ? "cba" : "abc"),
                   QString(mp.mp_is_auto_optimize ? "on" : "off"))};
}

// Lists, in stored order, only those ids under the key that appear among the earlier laser
// targets. Other ids are dropped silently, so a line can show as "line1: []".
QString refLine(const WeldNodeInfo& node, const char* key, const QString& lead, const NodeTextSources& sources) {
  QStringList names;
  const auto found = node.intersection_ref_lines.find(key);
  if (found != node.intersection_ref_lines.end()) {
    for (const std::string& id : found->second) {
      const auto target = sources.earlier_targets.find(id);
      if (target != sources.earlier_targets.end()) names << name(target->second);
    }
  }
  return lead + names.join(QStringLiteral(", ")) + QStringLiteral("]");
}

// Looks the referenced uuid up in the tree's own pool first, then among the config's global points
// when a config is given. An empty uuid in the result means not found, and the name then stays
// blank.
QString refPointName(const WeldNodeInfo& node, const char* key, const NodeTextSources& sources) {
  const auto found = node.offset_ref_pts.find(key);
  if (found == node.offset_ref_pts.end()) return QString();
  const RoadPointSimple own = sources.pool->getPoint(found->second);
  if (!own.uuid.empty()) return name(own.name);
  if (sources.config) {
    const RoadPointSimple global = sources.config->getPtByUuid(found->second);
    if (!global.uuid.empty()) return name(global.name);
  }
  return QString();
}

// Picks the two lines by node kind; every kind not listed shows nothing.
QPair<QString, QString> texts(const WeldNodeInfo& node, const NodeTextSources& sources) {
  switch (node.node_type) {
    case WeldNodeType::LineNode:
    case WeldNodeType::ArcNode:
    case WeldNodeType::LaserTrackStart:
    case WeldNodeType::MovepNode:
    case WeldNodeType::TackWeldNode:
      return skillTexts(node, sources.unit);
    case WeldNodeType::MultiLayerStartup:
      return layoutTexts(node);
    case WeldNodeType::IntersectionNode:
      return {refLine(node, "ref_line1", QObject::tr("line1: ["), sources),
              refLine(node, "ref_line2", QObject::tr("line2: ["), sources)};
    case WeldNodeType::OffsetNode:
      return {QObject::tr("ref_pt1: ") + refPointName(node, "ref_pt1", sources),
              QObject::tr("ref_pt2: ") + refPointName(node, "ref_pt2", sources)};
    default:
      return {};
  }
}

// Prefers the name of the global intersection output point from the config. When there is no such
// entry, no config, or the name is empty, it uses the pool name of the point under the first entry
// of laser_point_ids. The caller must make sure laser_point_ids is not empty.
QString iconName(const WeldNodeInfo& node, const NodeTextSources& sources) {
  const auto global = node.laser_point_ids.find(Intersection_OutPut_Global_Point);
  if (global != node.laser_point_ids.end() && sources.config) {
    const std::string found = sources.config->getPtByUuid(global->second).name;
    if (!found.empty()) return name(found);
  }
  return name(sources.pool->getPoint(node.laser_point_ids.begin()->second).name);
}

}  // namespace

// Returns early unless the row has all three text items. The icon text is cleared first, so a node
// without laser points leaves the icon box unpainted. The row number shown is the row index plus
// one.
void showNodeTexts(WeldTreeItem* item, const NodeTextSources& sources) {
  IconItem* icon = item->getIconItem();
  ParamItem* param = item->getParamItem();
  RowNumberItem* number = item->getRowNumberItem();
  if (!icon || !param || !number) return;
  const WeldNodeInfo& node = *item->getData();
  icon->setText(QString());
  number->setNumber(item->row() + 1);
  number->setTag(node.node_type == WeldNodeType::ArcNode ? item->tag() : QString());
  if (!node.laser_point_ids.empty()) {
    icon->setRectColor(nodeColor(node.node_type).second);
    icon->setText(iconName(node, sources));
  }
  QPair<QString, QString> shown = texts(node, sources);
  const QString& tag = item->tag();
  // An arc group's parameters show only on its arc-end row (or on untagged arc rows); rows tagged
  // start or via blank what texts computed.
  if (tag == QLatin1String("line-no-param") || tag == QLatin1String("arc-start") || tag == QLatin1String("arc-via"))
    shown = {};
  param->setTexts(shown.first, shown.second);
}

}  // namespace WTree
