// The attribute panel's choice lists: how they are filled for a node, and what a choice writes.
#include <QDebug>
#include <QIcon>
#include <QSignalBlocker>
#include <memory>
#include <vector>

#include "attribute/attribute_panel.h"
#include "common/metatype/qt_meta_types.h"
#include "common/metatype/type_conversion.h"
#include "component/combo_box.h"
#include "component/message_box.h"
#include "global/func_global.h"
#include "global/guarded.h"
#include "global/welding_log.h"
#include "multilayer_installation_node.h"
#include "program/welding_program_node_view.h"
#include "tree/wnode_item.h"
#include "tree/wtree.h"
#include "tree/wtree_rule.h"
#include "tree/wtree_view.h"
#include "ui_attribute_panel.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"

namespace {

// Marks the library's default entry in the skill and layout lists.
const char* const kDefaultIcon = "icon:default_2_normal.png";

// Holds the signals of a set of boxes while they are refilled; each box gets its earlier blocking
// state back when the guard ends, on every path.
class QuietBoxes {
public:
    // Each QSignalBlocker blocks its box on construction and restores the box's earlier state when
    // the guard is destroyed, including on early return.
    explicit QuietBoxes(std::initializer_list<QObject*> boxes) {
        for (QObject* box : boxes) blockers_.push_back(std::make_unique<QSignalBlocker>(box));
    }

private:
    std::vector<std::unique_ptr<QSignalBlocker>> blockers_;
};

// Sets the box's "cbx_valid" property to "valid" or "invalid".
void markValid(QWidget* box, bool valid) {
    FuncGlobal::setPropertyPlus("cbx_valid", valid ? "valid" : "invalid", box, false);
}

// The names with the default icon on the default name's item and the current item set.
void fillNames(ComboBox* box, const QStringList& names, const QString& default_name, int current) {
    // Clearing first keeps no stale entries. The icon goes on the first item named like the
    // default, and only when a default name is given. For example, names {Custom, A, B} with
    // default B put the icon on item 2.
    box->clear();
    box->addItems(names);
    const int at = default_name.isEmpty() ? -1 : names.indexOf(default_name);
    if (at >= 0) box->setItemIcon(at, QIcon(QString::fromLatin1(kDefaultIcon)));
    box->setCurrentIndex(current);
}

// "first", then one item per point with the point as its data, on the item named `current`.
void fillPoints(ComboBox* box, const QString& first, const std::vector<RoadPointSimple>& points,
                const QString& current) {
    box->clear();
    box->addItem(first);
    for (const RoadPointSimple& pt : points)
        box->addItem(QString::fromStdString(pt.name), QVariant::fromValue(pt));
    // Exact, case-sensitive text match; the first of several equal names wins. An unknown or empty
    // current name falls back to item 0, the leading "first" entry.
    const int at = box->findText(current);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

// The leading entry carries no data, so choosing it reads as "no point" in the handlers.
bool holdsPoint(const ComboBox* box, int index) {
    return box->itemData(index).canConvert<RoadPointSimple>();
}
RoadPointSimple pointOf(const ComboBox* box, int index) {
    return box->itemData(index).value<RoadPointSimple>();
}

// Act as the track boxes' filters: a choice is stored only while the current node has this type.
bool isTrackStart(const WeldTreeItem* item) {
    return item && item->getData() && item->getData()->node_type == WeldNodeType::LaserTrackStart;
}
bool isTrackEnd(const WeldTreeItem* item) {
    return item && item->getData() && item->getData()->node_type == WeldNodeType::LaserTrackEnd;
}

}  // namespace

// Routes each choice list to its handler through welding::guarded, under a label naming the
// choice.
void AttributePanel::connectLists() {
    // The member pointer is captured by value; `where` points at a string literal, so it outlives
    // the connection.
    auto on = [this](ComboBox* box, const char* where, auto handler) {
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, where, handler](int index) {
                    welding::guarded(where, [&] { (this->*handler)(index); });
                });
    };
    on(ui->cbx_skills, "AttributePanel skill choice", &AttributePanel::onSkillChosen);
    on(ui->cbx_mp_names, "AttributePanel layout choice", &AttributePanel::onLayoutChosen);
    // The four laser boxes share one handler and differ in the log text and in the test of whether
    // the current node takes the choice.
    struct LaserBox {
        ComboBox* box;
        const char* log_text;
        bool (*acts)(const WeldTreeItem*);
    };
    for (const LaserBox& l :
         {LaserBox{ui->cbx_no_param_select_laser_pt,
                   " cbx_no_param_select_laser_pt changed : ", &WeldTreeRule::canSelectLaser},
          LaserBox{ui->cbx_has_param_select_laser_pt,
                   " cbx_has_param_select_laser_pt changed :", &WeldTreeRule::canSelectLaser},
          LaserBox{ui->cbx_track_start_pt, " cbx_track_start_pt changed :", &isTrackStart},
          LaserBox{ui->cbx_track_end, " cbx_track_end changed :", &isTrackEnd}}) {
        connect(l.box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, l](int index) {
                    welding::guarded("AttributePanel laser point choice",
                                     [&] { onLaserPointChosen(l.box, l.log_text, l.acts, index); });
                });
    }
    on(ui->cmb_global_pts, "AttributePanel global point choice",
       &AttributePanel::onGlobalPointChosen);
    // Both offset boxes share one handler; only the key under which the uuid is stored differs.
    connect(ui->cmb_ref1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                welding::guarded("AttributePanel offset choice",
                                 [&] { onOffsetRefChosen(ui->cmb_ref1, "ref_pt1", index); });
            });
    connect(ui->cmb_ref2, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) {
                welding::guarded("AttributePanel offset choice",
                                 [&] { onOffsetRefChosen(ui->cmb_ref2, "ref_pt2", index); });
            });
}

// Signals are blocked during the refill, so clearing and setting indexes call no handler and
// nothing is written into the node.
void AttributePanel::updateCombox() {
    const QuietBoxes quiet{ui->cbx_skills,
                           ui->cbx_track_skill,
                           ui->cbx_mp_names,
                           ui->cbx_no_param_select_laser_pt,
                           ui->cbx_has_param_select_laser_pt,
                           ui->cbx_track_start_pt,
                           ui->cbx_track_end,
                           ui->cmb_global_pts,
                           ui->cmb_ref1,
                           ui->cmb_ref2};
    // Every box is emptied first, so a node without data, or one whose kind a fill step skips,
    // leaves its boxes empty.
    for (ComboBox* box :
         {ui->cbx_skills, ui->cbx_track_skill, ui->cbx_mp_names, ui->cbx_no_param_select_laser_pt,
          ui->cbx_has_param_select_laser_pt, ui->cbx_track_start_pt, ui->cbx_track_end,
          ui->cmb_global_pts, ui->cmb_ref1, ui->cmb_ref2}) {
        box->clear();
    }
    const auto data = currentData();
    if (!data) return;
    fillSkillLists(*data);
    fillLayoutList(*data);
    fillLaserLists(*data);
    fillGlobalList(*data);
    fillOffsetLists(*data);
}

// Lists the custom name first, then the library. An own name that is custom or empty selects item
// 0 and passes false to setModifyBtnState. A library name selects its index: library {A, B} with
// own B gives {Custom, A, B} at index 2. An unknown own name X is prepended: {X, Custom, A, B} at
// index 0, marked invalid.
void AttributePanel::fillSkillLists(const WeldNodeInfo& data) {
    const auto ins = inter_view_ ? inter_view_->getInstallationWeldParamNode() : nullptr;
    if (!ins || !data.skill_param_ptr) return;
    const QStringList library = ins->getAllSkillNames();
    const QString own = QString::fromStdString(data.skill_param_ptr->name);
    const QString custom = getCustomParamName();
    qDebug().noquote() << kWeldingLog << "[AttributePanel::updateCombox]" << library;
    QStringList names = QStringList{custom} + library;
    int current = 0;
    bool valid = true;
    if (own == custom || own.isEmpty()) {
        setModifyBtnState(false);
    } else if (library.contains(own)) {
        current = names.indexOf(own);
        setModifyBtnState(true);
    } else {
        names.prepend(own);
        setModifyBtnState(true);
        valid = false;
    }
    const QString default_name = QString::fromStdString(ins->get_default_skill_param_name());
    // Both skill boxes get the same names, selection and validity.
    for (ComboBox* box : {ui->cbx_skills, ui->cbx_track_skill}) {
        fillNames(box, names, default_name, current);
        markValid(box, valid);
    }
    // The row scrolls into view only when it is invalid.
    markRow(cur_node_, valid, !valid);
}

// Multi-layer starts only, with no custom entry: an empty own name selects the first library
// layout and is valid. An unknown name is prepended, selected and marked invalid.
void AttributePanel::fillLayoutList(const WeldNodeInfo& data) {
    const auto ins = inter_view_ ? inter_view_->getInstallationMpNode() : nullptr;
    if (!ins || data.node_type != WeldNodeType::MultiLayerStartup) return;
    const QStringList library = ins->getAllLayerNames();
    const auto layout = data.multi_channel_parameters.layers_parameter_ptr;
    const QString own = layout ? QString::fromStdString(layout->name) : QString();
    qDebug().noquote() << kWeldingLog << "[AttributePanel::updateCombox]" << library;
    QStringList names = library;
    int current = 0;
    bool valid = true;
    if (!own.isEmpty()) {
        if (library.contains(own)) {
            current = library.indexOf(own);
        } else {
            names.prepend(own);
            valid = false;
        }
    }
    fillNames(ui->cbx_mp_names, names, QString::fromStdString(ins->get_default_layer_name()),
              current);
    markValid(ui->cbx_mp_names, valid);
    markRow(cur_node_, valid, !valid);
}

void AttributePanel::fillLaserLists(const WeldNodeInfo& data) {
    // The shown name prefers the node's target point, then its photo point, then the teach entry.
    QString current = getTeachName();
    const auto& ids = data.laser_point_ids;
    if (ids.count(Laser_Target_Point)) {
        current = QString::fromStdString(host_->getPoint(ids.at(Laser_Target_Point)).name);
    } else if (ids.count(Laser_Photo_Point)) {
        current = QString::fromStdString(host_->getPoint(ids.at(Laser_Photo_Point)).name);
    }
    // Track starts offer earlier photo points; every other node offers earlier target points.
    const RoadPointType role =
        data.node_type == WeldNodeType::LaserTrackStart ? Laser_Photo_Point : Laser_Target_Point;
    const QVector<RoadPointSimple> found =
        host_ ? host_->getPreLaserPoints(cur_node_, role) : QVector<RoadPointSimple>{};
    const std::vector<RoadPointSimple> candidates(found.begin(), found.end());
    // The selector rows are hidden when no earlier laser point exists.
    ui->wd_select_laser->setVisible(!candidates.empty());
    ui->wd_select_laser_2->setVisible(!candidates.empty());
    QStringList names;
    for (const RoadPointSimple& pt : candidates) names << QString::fromStdString(pt.name);
    qDebug().noquote() << kWeldingLog << "all_lasers_name: " << names << " cur_name: " << current;
    for (ComboBox* box : {ui->cbx_no_param_select_laser_pt, ui->cbx_has_param_select_laser_pt,
                          ui->cbx_track_start_pt, ui->cbx_track_end}) {
        // Each box leads with the teach entry; a current name not among the candidates selects it.
        fillPoints(box, getTeachName(), candidates, current);
    }
}

// Intersection nodes only. A stored uuid that no longer resolves to a named config point is
// cleared; the key stays with an empty uuid, and the box shows the N/A entry.
void AttributePanel::fillGlobalList(WeldNodeInfo& data) {
    const auto cfg = inter_view_ ? inter_view_->getInstallationConfigNode() : nullptr;
    if (!cfg || data.node_type != WeldNodeType::IntersectionNode) return;
    QString current = getNaName();
    const auto it = data.laser_point_ids.find(Intersection_OutPut_Global_Point);
    if (it != data.laser_point_ids.end()) {
        const RoadPointSimple pt = cfg->getPtByUuid(it->second);
        if (pt.name.empty()) {
            it->second.clear();  // the global point is gone
        } else {
            current = QString::fromStdString(pt.name);
        }
    }
    fillPoints(ui->cmb_global_pts, getNaName(), cfg->getAllPt(), current);
}

// Candidates are the earlier intersection outputs, then every config point, so a uuid can appear
// twice.
void AttributePanel::fillOffsetLists(WeldNodeInfo& data) {
    const auto cfg = inter_view_ ? inter_view_->getInstallationConfigNode() : nullptr;
    if (!cfg || data.node_type != WeldNodeType::OffsetNode || !host_) return;
    const QVector<RoadPointSimple> outputs =
        host_->getPrePoints(cur_node_, Intersection_OutPut_Point);
    std::vector<RoadPointSimple> candidates(outputs.begin(), outputs.end());
    for (const RoadPointSimple& pt : cfg->getAllPt()) candidates.push_back(pt);
    for (const auto& [box, key] : {std::pair<ComboBox*, const char*>{ui->cmb_ref1, "ref_pt1"},
                                   std::pair<ComboBox*, const char*>{ui->cmb_ref2, "ref_pt2"}}) {
        // Reads the stored uuid for this key; an empty uuid selects N/A.
        const std::string uuid = data.offset_ref_pts[key];
        box->clear();
        box->addItem(getNaName());
        int current = 0;
        for (const RoadPointSimple& pt : candidates) {
            box->addItem(QString::fromStdString(pt.name), QVariant::fromValue(pt));
            // With a duplicate uuid, the later entry (the config point) is selected.
            if (!uuid.empty() && pt.uuid == uuid)
                current = box->count() - 1;  // the last match counts
        }
        box->setCurrentIndex(current);
    }
}

// The custom choice gives the node its own copy of the current skill, with the uuid cleared and
// the name set to custom. A library name makes the node share the library's object. Any other
// text, such as a prepended unknown name, leaves the node as it was and is marked invalid.
void AttributePanel::onSkillChosen(int) {
    const auto ins = inter_view_ ? inter_view_->getInstallationWeldParamNode() : nullptr;
    const auto data = currentData();
    if (!ins || !data || !WeldTreeRule::hasSkillParam(cur_node_, true)) return;
    // Kept so that marking and refreshing act on the node the choice was made on.
    WeldTreeItem* node = cur_node_;
    const QString chosen = ui->cbx_skills->currentText();
    bool valid = false;
    if (chosen == getCustomParamName()) {
        auto own = std::make_shared<CraftParam>(*data->skill_param_ptr);
        own->uuid.clear();
        own->name = chosen.toStdString();
        data->skill_param_ptr = own;
        setModifyBtnState(false);
        setData(data->skill_param_ptr);
        // The refill runs with signals blocked, so this handler is not called again by it.
        updateCombox();
        valid = true;
    } else if (ins->getAllSkillNames().contains(chosen)) {
        setModifyBtnState(true);
        if (auto library = ins->getSkillParam(chosen.toStdString())) {
            data->skill_param_ptr = library;
            setData(data->skill_param_ptr);
            updateCombox();
            valid = true;
        }
    } else {
        setModifyBtnState(true);
    }
    markValid(ui->cbx_skills, valid);
    markRow(node, valid, true);
    // Runs on every path, so the fields always show the node's skill after the choice.
    setData(data->skill_param_ptr);
    refreshItem(node);
}

// Only a name found in the layout library is stored, as the library's shared object. A prepended
// unknown name leaves the node unchanged and is marked invalid.
void AttributePanel::onLayoutChosen(int) {
    const auto ins = inter_view_ ? inter_view_->getInstallationMpNode() : nullptr;
    const auto data = currentData(WeldNodeType::MultiLayerStartup);
    if (!ins || !data) return;
    WeldTreeItem* node = cur_node_;
    const QString chosen = ui->cbx_mp_names->currentText();
    bool valid = false;
    if (ins->getAllLayerNames().contains(chosen)) {
        if (auto layout = ins->getLayer(chosen.toStdString())) {
            data->multi_channel_parameters.layers_parameter_ptr = layout;
            setMpData(data->multi_channel_parameters);
            updateCombox();
            valid = true;
        }
    }
    markValid(ui->cbx_mp_names, valid);
    markRow(node, valid, true);
    refreshItem(node);
}

void AttributePanel::onLaserPointChosen(ComboBox* box, const char* log_text,
                                        bool (*acts)(const WeldTreeItem*), int index) {
    // Ignores the cleared state (index -1) and nodes the box's test rejects.
    if (index < 0 || !currentData() || !acts(cur_node_)) return;
    qDebug().noquote() << kWeldingLog << log_text << box->itemText(index);
    auto& ids = cur_node_->getData()->laser_point_ids;
    // A node keeps at most one laser point. The teach entry carries no point, so choosing it
    // leaves the ids empty.
    ids.clear();
    if (holdsPoint(box, index)) {
        const RoadPointSimple pt = pointOf(box, index);
        // Keyed by the point's own type, so a photo point lands under the photo role.
        ids[pt.type] = pt.uuid;
    }
    refreshItem(cur_node_);
}

// Choosing a point warns first, then stores its uuid. Choosing N/A stores an empty uuid under the
// key.
void AttributePanel::onGlobalPointChosen(int index) {
    const auto data = currentData(WeldNodeType::IntersectionNode);
    if (index < 0 || !data) return;
    // The warning waits in its own event loop: the choice stays with the node it was made on.
    const QPointer<WeldTreeItem> node(cur_node_);
    std::string uuid;
    if (holdsPoint(ui->cmb_global_pts, index)) {
        const RoadPointSimple pt = pointOf(ui->cmb_global_pts, index);
        MessageBox::warning(inter_view_, tr("Warning"),
                            tr("Reference point %1 already has an initial value. Using it will "
                               "overwrite this initial "
                               "value.")
                                .arg(QString::fromStdString(pt.name)),
                            QDialogButtonBox::Ok);
        uuid = pt.uuid;
    }
    data->laser_point_ids[Intersection_OutPut_Global_Point] = uuid;
    if (node) refreshItem(node.data());
}

void AttributePanel::onOffsetRefChosen(ComboBox* box, const char* key, int index) {
    const auto data = currentData(WeldNodeType::OffsetNode);
    if (index < 0 || !data) return;
    // N/A stores an empty uuid under the key rather than removing the key.
    data->offset_ref_pts[key] = holdsPoint(box, index) ? pointOf(box, index).uuid : std::string();
    refreshItem(cur_node_);
}
