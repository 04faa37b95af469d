/*
 * Shows and edits the data of the weld-program tree node the host view selects, on a stacked page
 * chosen by the node's kind. showNode sets cur_node_, fills the matching page and switches the
 * stack. Laser fields write back to the node on every text change. Skill, multi-layer and
 * reference-line edits go through popup forms: a click records the target node, and the form's
 * finish handler writes back only if that node is still in the seam. laser_unit_, set when a laser
 * page is filled, is shared by the laser store handlers and the seek-speed validator, and every
 * handler runs inside welding::guarded.
 */
#include "attribute/attribute_panel.h"

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/system_api.h>
#include <pendio/validators.h>

#include <QApplication>
#include <QDebug>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>

#include "attribute/intersection_cfg_form.h"
#include "attribute/mp_config_dialog.h"
#include "common/metatype/type_conversion.h"
#include "component/form_builders.h"
#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "global/guarded.h"
#include "global/welding_log.h"
#include "main_window.h"
#include "program/welding_program_node_view.h"
#include "skill_param_edit_form.h"
#include "tree/wnode_item.h"
#include "tree/wtree.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_rule.h"
#include "tree/wtree_view.h"
#include "ui_attribute_panel.h"
#include "weld_parameter_installation_node.h"

namespace {

using telm::pendio::IMPERIAL;
using telm::pendio::Length;
using telm::pendio::METRIC;
using telm::pendio::TinyTime;
using telm::pendio::UnitType;

// All unit suffixes are translated in one context with one disambiguation, so a suffix such as "A"
// gets a single translation wherever it appears.
QString unitText(const char* text) {
    return QCoreApplication::translate("QObject", text, "unit_suffix");
}
// Any unit other than IMPERIAL is labelled mm/s.
QString speedUnit(UnitType unit) { return unitText(unit == IMPERIAL ? "in/s" : "mm/s"); }

// Metres per second as shown: mm/s or in/s.
double shownSpeed(double si, UnitType unit) { return Length::fromSI(si).getAs(unit); }
// Uses QString's default 'g' format with six significant digits, so 12.3456789 shows as "12.3457".
QString number(double value) { return QString::number(value); }

// An entry's number; text that is no (finite) number reads as 0.
double entryNumber(const QString& text) {
    bool ok = false;
    // Surrounding blanks are trimmed first, so " 12.5 " reads as 12.5, while "abc" or an empty
    // entry reads as 0.
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}
}  // namespace

// The generated widgets must exist before setupUi, qssInit and keyboardInit, because all three
// reach into ui.
AttributePanel::AttributePanel(WeldingProgramNodeView* view, WeldTreeView* host, QWidget* parent)
    : QWidget(parent), ui(new Ui_AttributePanel), host_(host), inter_view_(view) {
    ui->setupUi(this);
    setupUi();
    qssInit();
    keyboardInit();
    QMetaObject::connectSlotsByName(this);
}

// Only ui is deleted by hand; the popup forms have Qt parents, and those parents delete them.
AttributePanel::~AttributePanel() { delete ui; }

void AttributePanel::setupUi() {
    QWidget* top = this;
    while (top->parentWidget() != nullptr) top = top->parentWidget();
    const auto api = inter_view_ ? inter_view_->getViewApiPtr() : nullptr;
    skill_param_edit_form_ = new SkillParamEditForm(api, top);
    skill_param_edit_form_->container()->hide();
    // The reference-line form is parented to the node view instead, and onLineFormFinished centres
    // it over that view.
    intersection_cfg_form_ = new IntersectionCfgForm(inter_view_, inter_view_);
    intersection_cfg_form_->hide();
    mp_cfg_form_ = new MpConfigDialog(api, top);
    mp_cfg_form_->hide();
    // Each finish signal is connected with this panel as context, so the connection ends when the
    // panel is destroyed. Any exception from the handler is contained by guarded.
    connect(skill_param_edit_form_, &SkillParamEditForm::sigFinished, this, [this](bool saved) {
        welding::guarded("AttributePanel skill editor", [&] { onSkillEditorFinished(saved); });
    });
    connect(intersection_cfg_form_, &IntersectionCfgForm::sigFinished, this, [this](bool ok) {
        welding::guarded("AttributePanel line form", [&] { onLineFormFinished(ok); });
    });
    connect(mp_cfg_form_, &QDialog::finished, this, [this](int result) {
        welding::guarded("AttributePanel multi-layer dialog", [&] { onMpDialogFinished(result); });
    });
    connectLists();
}

void AttributePanel::qssInit() {
    using FG = FuncGlobal;
    for (QWidget* w : {ui->wd_top, ui->wd_top_mp, ui->wd_track_skill})
        FG::setPropertyPlus("qproperty", "wd_1", w, true);
    FG::setPropertyPlus("qproperty", "pbn_0", ui->pbn_modify, false);
    setButtonState(ui->pbn_mp_cfg, false);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->wd_display, ui->wd_mp_display, ui->wd_laser_c1, ui->wd_laser_c2, ui->wd_laser_c3,
             ui->wd_laser_c4, ui->wd_select_laser, ui->wd_select_laser_2, ui->lbl_selection1,
             ui->lbl_selection2, ui->wd_offset, ui->wd_1, ui->frame_lines}) {
        FG::setPropertyPlus("qproperty", "wd_craft_show", w, false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lb_skill_name, ui->lb_mp_name,   ui->lb_show_na,   ui->lb_laser_t1,
             ui->lb_laser_t2,   ui->lb_laser_t3,  ui->lb_laser_t4,  ui->lb_laser_t5,
             ui->lb_laser_t6,   ui->lb_laser_t7,  ui->lb_laser_t8,  ui->lb_laser_t9,
             ui->lb_laser_t10,  ui->lb_laser_t11, ui->lb_laser_t12, ui->lb_track_skill_name,
             ui->lb_t1,         ui->lb_t2,        ui->lb_t9,        ui->lbl_t1}) {
        FG::setPropertyPlus("qproperty-font", "description", w, false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lb_unit_gap, ui->lb_unit_speed, ui->lb_unit_length, ui->lb_unit_radius,
             ui->lb_unit_current, ui->lb_unit_voltage, ui->lb_uni_amplitude, ui->lb_unit_frequency,
             ui->lb_unit_l1, ui->lb_unit_l2, ui->lb_unit_l3}) {
        FG::setPropertyPlus("qproperty-font", "unit", w, false);
    }
}

void AttributePanel::keyboardInit() {
    const auto api = inter_view_ ? inter_view_->getViewApiPtr() : nullptr;
    const auto keyboard = form_ui::keyboardManager(api);
    // Without a keyboard manager the entry fields get no on-screen keyboard and no range
    // validator.
    if (!keyboard) return;
    using telm::pendio::DoubleRangeValidator;
    using telm::pendio::IntegerRangeValidator;
    for (QLineEdit* job : {ui->led_seek_job, ui->led_until_job, ui->led_laser_track_channel}) {
        // Job numbers are whole numbers from 0 to kMaxJobNumber, the same bound storeJob clamps
        // to.
        keyboard->registerPositiveIntegerKeyboard(
            job, {}, std::make_shared<IntegerRangeValidator>(0, kMaxJobNumber), {});
    }
    for (QLineEdit* ms : {ui->led_seek_holdtime, ui->led_compensation_period}) {
        keyboard->registerPositiveDoubleKeyboard(
            ms, {}, std::make_shared<DoubleRangeValidator>([] {
                // Hold time and compensation period accept 0 to kMaxMilliseconds.
                return DoubleRangeValidator::Range{0.0, kMaxMilliseconds};
            }),
            {});
    }
    // The fastest seek the tool allows, in the unit the field shows.
    QPointer<AttributePanel> self(this);
    keyboard->registerPositiveDoubleKeyboard(
        ui->led_until_seek_speed, {}, std::make_shared<DoubleRangeValidator>([self, api] {
            DoubleRangeValidator::Range range{0.0, 0.0};
            welding::guarded("AttributePanel seek speed range", [&] {
                const auto system = api ? api->getSystemApi() : nullptr;
                const double tcp_max = system ? system->getTcpMaxVelocity() : 0.0;
                range.max = shownSpeed(tcp_max, self ? self->laser_unit_ : METRIC);
            });
            return range;
        }),
        {});
}

AttributePanel::Tab AttributePanel::currentTab() const {
    // Tab values are used directly as stack page indices.
    return static_cast<Tab>(ui->stackedWidget->currentIndex());
}

QSize AttributePanel::sizeHint() const {
    // The size hint follows the page in view, so the panel grows and shrinks with the node kind
    // shown.
    QWidget* page = ui->stackedWidget ? ui->stackedWidget->currentWidget() : nullptr;
    return page ? page->sizeHint() : QWidget::sizeHint();
}

QSize AttributePanel::minimumSizeHint() const {
    QWidget* page = ui->stackedWidget ? ui->stackedWidget->currentWidget() : nullptr;
    if (page == nullptr) return QWidget::minimumSizeHint();
    // As wide as the widest page needs (the stack's own minimum), so that the editor's column
    // keeps one width whichever node is shown.
    return QSize(ui->stackedWidget->minimumSizeHint().width(), page->minimumSizeHint().height());
}

UnitType AttributePanel::unitNow() const {
    const auto api = inter_view_ ? inter_view_->getViewApiPtr() : nullptr;
    const auto system = api ? api->getSystemApi() : nullptr;
    // The unit is read fresh from the system API on each call and is METRIC when no API is
    // reachable.
    return system ? system->getUnitType() : METRIC;
}

std::shared_ptr<WeldNodeInfo> AttributePanel::currentData() const {
    return cur_node_ ? cur_node_->getData() : nullptr;
}

std::shared_ptr<WeldNodeInfo> AttributePanel::currentData(WeldNodeType kind) const {
    auto data = currentData();
    // Returns null when the shown node is of another kind, so kind-specific handlers do nothing
    // after the selection has moved on.
    return data && data->node_type == kind ? data : nullptr;
}

WeldTreeItem* AttributePanel::stillInSeam(const QPointer<WeldTreeItem>& target,
                                          const char* form) const {
    WeldTreeEngine* engine = host_ ? host_->getWeldTreeEngine() : nullptr;
    // The QPointer is null once the item is deleted. rowOf returns a negative row once the engine
    // no longer holds the item.
    if (target && target->getData() && engine && engine->rowOf(target.data()) >= 0)
        return target.data();
    qDebug().noquote() << kWeldingLog << "[AttributePanel]" << form
                       << "result dropped: its node left the seam";
    return nullptr;
}

void AttributePanel::refreshItem(WeldTreeItem* item) {
    if (item && host_ && host_->getWeldTreeEngine())
        host_->getWeldTreeEngine()->refreshItemDisplay(item);
}

void AttributePanel::markRow(WeldTreeItem* item, bool valid, bool scroll) {
    if (!item || !host_) return;
    // The host's state rows are one ahead of item rows, so item row 0 is marked on state row 1.
    host_->setState(item->row() + 1, valid ? WTree::ItemStatus::Normal : WTree::ItemStatus::Error,
                    true);
    if (scroll) host_->goToItem(item);
}

void AttributePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Fields and unit labels follow the unit in force whenever the panel comes into view.
    welding::guarded("AttributePanel::showEvent", [&] {
        // Redrawing the current node picks up any unit change made while the panel was hidden.
        if (cur_node_) showNode(cur_node_);
    });
}

void AttributePanel::nodeClicked(WeldTreeItem* node) {
    welding::guarded("AttributePanel::nodeClicked", [&] { showNode(node); });
}

void AttributePanel::showNode(WeldTreeItem* node) {
    // cur_node_ is set before anything is filled, because the page setters and updateCombox read
    // it.
    cur_node_ = node;
    const auto data = currentData();
    if (!data) {
        // No node, or a tree item without node data (the start and end rows): nothing to edit.
        updateCombox();
        ui->stackedWidget->setCurrentIndex(NA_Tab);
        return;
    }
    updateCombox();
    const WeldNodeType type = data->node_type;
    Tab tab = NA_Tab;
    if (WeldTreeRule::isLaserNode(node)) {
        // Laser node types map to pages by an offset of six, so the laser node types and the laser
        // tabs must stay in the same order. For example, a type value of 8 lands on page 2.
        tab = static_cast<Tab>(static_cast<int>(type) - 6);
        setLaserData(data->laser_param);
    } else if (type == WeldNodeType::MultiLayerStartup) {
        tab = MP_Tab;
        setMpData(data->multi_channel_parameters);
    } else if (type == WeldNodeType::IntersectionNode) {
        tab = Intersection_Tab;
        setIntersectionData();
    } else if (type == WeldNodeType::OffsetNode) {
        tab = Offset_Tab;
        setOffsetData();
    } else if (WeldTreeRule::hasSkillParam(node, true)) {
        tab = Craft_Tab;
        setData(data->skill_param_ptr);
    } else if (WeldTreeRule::canSelectLaser(node)) {
        // Nodes that can select a laser get the laser-only page only when laser target points
        // precede them; otherwise they get the empty page.
        tab = host_ && !host_->getPreLaserPoints(node, Laser_Target_Point).isEmpty()
                  ? NoCraft_HasLaser
                  : NA_Tab;
    }
    ui->stackedWidget->setCurrentIndex(tab);
}

// ---- skill page ----

void AttributePanel::setData(std::shared_ptr<CraftParam> skill) {
    // A node without a skill keeps whatever the page last showed.
    if (!skill) return;
    const UnitType unit = unitNow();
    const QString length_unit = Length::suffix(unit);
    ui->lb_unit_speed->setText(speedUnit(unit));
    ui->lb_unit_current->setText(unitText("A"));
    ui->lb_unit_voltage->setText(unitText("V"));
    for (QLabel* l : {ui->lb_uni_amplitude, ui->lb_unit_gap, ui->lb_unit_length})
        l->setText(length_unit);
    auto length = [unit](double metres) { return number(Length::fromSI(metres).getAs(unit)); };
    ui->lb_weld_speed->setText(number(shownSpeed(skill->welding_speed, unit)));
    // The stored current is divided by 1000 and shown with two decimals, so 150000 shows as
    // "150.00".
    ui->lb_weld_current->setText(QString::number(skill->current / 1000.0, 'f', 2));
    ui->lb_weld_vol->setText(QString::number(skill->voltage, 'f', 2));

    // A weave value of 0 means off; any other value is cast to WeaveType to get its name.
    const bool weave = skill->weave != 0;
    ui->lb_is_weave->setText(weave ? tr("ON") : tr("OFF"));
    ui->wd_child_weave->setVisible(weave);
    if (weave) {
        ui->lb_weave_type->setText(
            QString::fromStdString(to_string(static_cast<WeaveType>(skill->weave))));
        ui->lb_frequency->setText(number(skill->frequency));
        ui->lb_amplitude->setText(length(skill->amplitude));
    }
    const bool stitch = skill->is_intermittent_welding;
    ui->lb_is_intermittent->setText(stitch ? tr("ON") : tr("OFF"));
    ui->wd_child_intermit->setVisible(stitch);
    if (stitch) {
        // A non-zero intermittent_mode selects the first pattern text; zero selects the second.
        ui->lb_intermittent_type->setText(skill->intermittent_mode != 0
                                              ? QStringLiteral("|-- -- -- -- -- - |")
                                              : QStringLiteral("| -- -- -- -- |"));
        ui->lb_intermittent_length->setText(length(skill->intermittent_weld_length));
        ui->lb_intermittent_gap->setText(length(skill->intermittent_non_weld_length));
    }
}

void AttributePanel::setModifyBtnState(bool only_view) {
    // Stored so that the next editor opening is read-only when set.
    only_view_param_ = only_view;
    ui->pbn_modify->setText(only_view ? tr("View Param") : tr("Modify Param"));
}

void AttributePanel::setButtonState(QPushButton* btn, bool ok) {
    if (btn) FuncGlobal::setPropertyPlus("state", ok ? "ok" : "ng", btn, false);
}

void AttributePanel::on_pbn_modify_clicked() {
    welding::guarded("AttributePanel::on_pbn_modify_clicked", [&] {
        const auto data = currentData();
        if (!data || !data->skill_param_ptr) return;
        const auto ins = inter_view_ ? inter_view_->getInstallationWeldParamNode() : nullptr;
        const std::string default_name = ins ? ins->get_default_skill_param_name() : std::string();
        // The node is recorded at click time, so the result goes to this node even if the
        // selection changes while the editor is open.
        skill_target_ = cur_node_;
        skill_param_edit_form_->setSkillParam(
            *data->skill_param_ptr,
            !default_name.empty() && data->skill_param_ptr->name == default_name);
        skill_param_edit_form_->setReadOnly(only_view_param_);
        skill_param_edit_form_->container()->show();
    });
}

void AttributePanel::onSkillEditorFinished(bool saved) {
    skill_param_edit_form_->container()->hide();
    // A cancelled editor changes nothing, and no row is refreshed.
    if (!saved) return;
    WeldTreeItem* target = stillInSeam(skill_target_, "skill editor");
    if (!target) return;
    const auto skill = target->getData()->skill_param_ptr;
    const std::string custom = getCustomParamName().toStdString();
    // Only a skill named with the custom name is written; any other saved result just refreshes
    // the row.
    if (skill && skill->name == custom) {
        // Only the node's own copy is written; the library's skill of that name belongs to its
        // page.
        const auto ins = inter_view_ ? inter_view_->getInstallationWeldParamNode() : nullptr;
        const bool library_object = ins && ins->getSkillParam(custom) == skill;
        if (!library_object) {
            *skill = skill_param_edit_form_->getSkillParam();
            skill->name = custom;  // the own copy keeps its name whatever the editor returns
            skill->uuid.clear();
            // The page is redrawn only if the edited node is still the one shown.
            if (target == cur_node_) setData(skill);
        }
    }
    refreshItem(target);
}

// ---- laser pages ----

void AttributePanel::setLaserData(const LaserParam& p) {
    // Stored here so that the entries are parsed in the same unit they were shown in, until the
    // next laser node is shown.
    laser_unit_ = unitNow();
    ui->lb_unit_l1->setText(TinyTime::suffix(laser_unit_));
    ui->lb_unit_l2->setText(speedUnit(laser_unit_));
    ui->lb_unit_l3->setText(TinyTime::suffix(laser_unit_));
    // Showing never writes: the fields are filled with their change handlers held off.
    const QList<QLineEdit*> fields{
        ui->led_seek_job,      ui->led_until_job,        ui->led_laser_track_channel,
        ui->led_seek_holdtime, ui->led_until_seek_speed, ui->led_compensation_period};
    // The blockers live until this function returns, so every field is unblocked together once all
    // are filled.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QLineEdit* f : fields) quiet.push_back(std::make_unique<QSignalBlocker>(f));
    // The three pages share one channel value; only one of them is visible at a time.
    const QString job = QString::number(p.laser_channel_);
    ui->led_seek_job->setText(job);
    ui->led_until_job->setText(job);
    ui->led_laser_track_channel->setText(job);
    ui->led_seek_holdtime->setText(
        number(TinyTime::fromSI(p.laser_seek_holdtime).getAs(laser_unit_)));
    ui->led_until_seek_speed->setText(number(shownSpeed(p.laser_until_speed, laser_unit_)));
    ui->led_compensation_period->setText(
        number(TinyTime::fromSI(p.laser_track_compensation_period).getAs(laser_unit_)));
}

void AttributePanel::storeLaserEntry(WeldNodeType kind, const QString& text,
                                     void (*store)(LaserParam&, double, UnitType)) {
    welding::guarded("AttributePanel laser field", [&] {
        const auto data = currentData(kind);
        // Text typed while a node of another kind is shown is dropped. An unreadable entry is
        // stored as 0.
        if (data) store(data->laser_param, entryNumber(text), laser_unit_);
    });
}

namespace {
void storeSeconds(double& field, double shown) { field = TinyTime(shown, METRIC).value(); }
// A sensor job number, kept within what the node holds (0..255) rather than wrapped.
void storeJob(LaserParam& p, double shown, UnitType) {
    // For example, 300 becomes kMaxJobNumber, -4 becomes 0, and 12.7 becomes 12 through the cast.
    p.laser_channel_ =
        static_cast<std::uint8_t>(std::clamp(shown, 0.0, double(AttributePanel::kMaxJobNumber)));
}
}  // namespace

void AttributePanel::on_led_seek_job_textChanged(const QString& text) {
    storeLaserEntry(WeldNodeType::LaserSeek, text, &storeJob);
}

void AttributePanel::on_led_until_job_textChanged(const QString& text) {
    storeLaserEntry(WeldNodeType::LaserUntilEnd, text, &storeJob);
}

void AttributePanel::on_led_laser_track_channel_textChanged(const QString& text) {
    storeLaserEntry(WeldNodeType::LaserTrackStart, text, &storeJob);
}

void AttributePanel::on_led_seek_holdtime_textChanged(const QString& text) {
    storeLaserEntry(WeldNodeType::LaserSeek, text, [](LaserParam& p, double shown, UnitType) {
        storeSeconds(p.laser_seek_holdtime, shown);
    });
}

void AttributePanel::on_led_compensation_period_textChanged(const QString& text) {
    storeLaserEntry(WeldNodeType::LaserTrackStart, text, [](LaserParam& p, double shown, UnitType) {
        storeSeconds(p.laser_track_compensation_period, shown);
    });
}

void AttributePanel::on_led_until_seek_speed_textChanged(const QString& text) {
    storeLaserEntry(WeldNodeType::LaserUntilEnd, text,
                    [](LaserParam& p, double shown, UnitType unit) {
                        // Any unit other than METRIC or IMPERIAL stores 0; otherwise the shown
                        // number is converted back to SI.
                        p.laser_until_speed =
                            unit == METRIC || unit == IMPERIAL ? Length(shown, unit).value() : 0.0;
                    });
}

// ---- multi-layer page ----

void AttributePanel::setMpData(const MultiChannelParameters& p) {
    const auto layout = p.layers_parameter_ptr;
    // Without a layer layout the page is left as it was.
    if (!layout) return;
    const UnitType unit = unitNow();
    ui->lb_mp_type->setText(layout->path_weldtype == FilletWeld ? tr("Fillet Weld")
                                                                : tr("V Groove Weld"));
    ui->lb_unit_radius->setText(Length::suffix(unit));
    ui->lb_mp_trans_radius->setText(number(Length::fromSI(layout->transition_radius).getAs(unit)));
    {
        // The blocker keeps this programmatic change from reaching the combo box's change
        // handlers.
        const QSignalBlocker quiet(ui->cbx_mp_names);
        ui->cbx_mp_names->setCurrentText(QString::fromStdString(layout->name));
    }
    const auto check = WeldTreeRule::isMpNodeVaild(cur_node_);
    // An invalid multi-layer node raises a warning toast, and the configure button turns to the
    // "ng" state.
    if (!check.first)
        ToastForm::showTip(ToastForm::Warning, check.second, attribute_ui::kToastMs,
                           attribute_ui::mainWindow(), this);
    setButtonState(ui->pbn_mp_cfg, check.first);
}

void AttributePanel::on_pbn_mp_cfg_clicked() {
    welding::guarded("AttributePanel::on_pbn_mp_cfg_clicked", [&] {
        if (!currentData(WeldNodeType::MultiLayerStartup)) return;
        // The dialog is opened with show, so the panel stays usable; the target is kept for
        // onMpDialogFinished.
        mp_target_ = cur_node_;
        mp_cfg_form_->setCurrentNode(cur_node_);
        mp_cfg_form_->show();
    });
}

void AttributePanel::onMpDialogFinished(int result) {
    // A result of 0 is a rejected dialog, so nothing is stored.
    if (result == 0) return;
    WeldTreeItem* target = stillInSeam(mp_target_, "multi-layer dialog");
    if (!target) return;
    const auto data = target->getData();
    if (data->node_type != WeldNodeType::MultiLayerStartup) return;
    // Works on a copy and assigns it back whole, so a check that fails part way leaves the node
    // untouched.
    MultiChannelParameters m = data->multi_channel_parameters;
    m.mp_is_auto_mode = mp_cfg_form_->isAuto();
    m.mp_is_h_plane = mp_cfg_form_->isH();
    // Return mode is stored as the inverse of the dialog's ABC choice.
    m.mp_is_return_mode = !mp_cfg_form_->isABC();
    m.mp_is_auto_optimize = mp_cfg_form_->isAutoOptimize();
    const auto o = mp_cfg_form_->getO();
    const auto p = mp_cfg_form_->getP();
    // The O and P points are taken only in manual mode and only when both are given; otherwise the
    // node keeps its old points.
    if (!mp_cfg_form_->isAuto() && o && p) {
        m.mp_o_point = *o;
        m.mp_p_point = *p;
    }
    data->multi_channel_parameters = m;
    if (target == cur_node_) setMpData(m);
    refreshItem(target);
}

// ---- intersection page ----

void AttributePanel::setIntersectionData() {
    const auto data = currentData(WeldNodeType::IntersectionNode);
    if (!data || !host_) return;
    const QVector<RoadPointSimple> candidates =
        host_->getPreLaserPoints(cur_node_, Laser_Target_Point);
    // Each stored uuid is looked up among the preceding laser target points. A uuid with no match
    // is left out of the label, giving for example "Line1: A, B".
    auto names = [&](const char* key, const QString& caption) {
        QStringList listed;
        const auto it = data->intersection_ref_lines.find(key);
        if (it != data->intersection_ref_lines.end()) {
            for (const std::string& uuid : it->second) {
                for (const RoadPointSimple& pt : candidates) {
                    if (pt.uuid == uuid) {
                        listed << QString::fromStdString(pt.name);
                        break;
                    }
                }
            }
        }
        return QStringLiteral("%1: %2").arg(caption, listed.join(QStringLiteral(", ")));
    };
    ui->lbl_selection1->setText(names("ref_line1", tr("Line1")));
    ui->lbl_selection2->setText(names("ref_line2", tr("Line2")));
    // The global option counts as on only when the node holds exactly two laser point entries.
    const bool global = data->laser_point_ids.size() == 2;
    {
        const QSignalBlocker quiet(ui->cbx_save_global);
        ui->cbx_save_global->setChecked(global);
    }
    ui->wd_show_global->setVisible(global);
}

void AttributePanel::on_pbn_add_line_clicked() {
    welding::guarded("AttributePanel::on_pbn_add_line_clicked", [&] {
        const auto data = currentData(WeldNodeType::IntersectionNode);
        if (!data || !host_) return;
        line_target_ = cur_node_;
        // The form starts from the points that precede this node and the lines already stored.
        intersection_cfg_form_->setInput(host_->getPreLaserPoints(cur_node_, Laser_Target_Point),
                                         data->intersection_ref_lines);
        intersection_cfg_form_->show();
        // Without a mask the form's window stays where it was put: over the middle of the node's
        // view.
        QWidget* window = intersection_cfg_form_->container();
        QWidget* over = inter_view_ ? static_cast<QWidget*>(inter_view_) : this;
        // A top-level form is centred with the shared helper. A child form is centred by mapping
        // the view's centre into the form's parent and subtracting half the form's size.
        if (window && window->isWindow()) {
            FuncGlobal::moveWidgetToCenter(window, over);
        } else if (window && window->parentWidget()) {
            const QPoint centre = over->mapTo(window->window(), over->rect().center());
            window->move(window->parentWidget()->mapFrom(window->window(), centre) -
                         window->rect().center());
        }
    });
}

void AttributePanel::onLineFormFinished(bool ok) {
    // The form is closed on both outcomes; only a confirmed result writes anything.
    intersection_cfg_form_->close();
    if (!ok) return;
    WeldTreeItem* target = stillInSeam(line_target_, "reference-line form");
    if (!target) return;
    auto uuids = [](const std::vector<RoadPointSimple>& line) {
        std::vector<std::string> out;
        for (const RoadPointSimple& pt : line) out.push_back(pt.uuid);
        return out;
    };
    const auto data = target->getData();
    // Each line is stored as the uuids of its points, in the order the form returns them.
    data->intersection_ref_lines["ref_line1"] = uuids(intersection_cfg_form_->getLine1());
    data->intersection_ref_lines["ref_line2"] = uuids(intersection_cfg_form_->getLine2());
    refreshItem(target);
    if (target == cur_node_) setIntersectionData();
}

void AttributePanel::on_cbx_save_global_stateChanged(int state) {
    welding::guarded("AttributePanel::on_cbx_save_global_stateChanged", [&] {
        const auto data = currentData(WeldNodeType::IntersectionNode);
        if (!data) return;
        const bool checked = state == Qt::Checked;
        ui->wd_show_global->setVisible(checked);
        // Checking adds an empty entry under the global output key and unchecking erases it. That
        // entry's presence changes the count setIntersectionData tests.
        if (checked) {
            data->laser_point_ids[Intersection_OutPut_Global_Point].clear();
        } else {
            data->laser_point_ids.erase(Intersection_OutPut_Global_Point);
        }
        updateCombox();
        refreshItem(cur_node_);
    });
}
