/*
 * Implements the skill editor around one table, kNumberFields, which ties each number edit's
 * object name to a CraftParam member and a quantity. Filling the form (shownText) and storing an
 * edit (storedValue) both walk that list in the current unit system. Loading a skill blocks every
 * line edit's signals, so display texts are not converted back into param_; afterwards each text
 * change is converted at once. The weave list holds the four offered types, plus a stored type
 * outside them marked invalid until the user picks another. Keyboard ranges come from functions
 * that ask for the unit system when called.
 */
#include "skill_param_edit_form.h"

#include <QListWidget>
#include <cmath>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/system_api.h>
#include <pendio/units.h>
#include <pendio/user_interaction.h>
#include <pendio/validators.h>

#include "common/metatype/type_conversion.h"
#include "component/frameless_widget.h"
#include "global/func_global.h"
#include "input_validator/variable_name_validator1.h"
#include "ui_skill_param_edit_form.h"
#include "unit_conversion.h"

using telm::pendio::UnitType;
using namespace skill_units;

namespace {

// One entry per number edit: the edit's object name, the member it writes, and the quantity that
// selects the display and stored conversion.
struct NumberField {
    const char* edit;
    double CraftParam::*field;
    Quantity quantity;
};

// The form's number fields in the order they are filled.
const NumberField kNumberFields[] = {
    {"le_material_thickness", &CraftParam::plate_thickness, Quantity::Length},
    {"le_welding_speed", &CraftParam::welding_speed, Quantity::Length},
    {"le_welding_current", &CraftParam::current, Quantity::Current},
    {"le_welding_voltage", &CraftParam::voltage, Quantity::Plain},
    {"le_arc_current", &CraftParam::arc_current, Quantity::Current},
    {"le_arc_vol", &CraftParam::arc_voltage, Quantity::Plain},
    {"le_arc_time", &CraftParam::starting_arc_time, Quantity::Time},
    {"le_crater_current", &CraftParam::off_current, Quantity::Current},
    {"le_crater_voltage", &CraftParam::off_voltage, Quantity::Plain},
    {"le_crater_time", &CraftParam::arc_extinguishing_time, Quantity::Time},
    {"le_gas_pre_post_flow_time", &CraftParam::delivery_time, Quantity::Time},
    {"le_weaving_frequency", &CraftParam::frequency, Quantity::Plain},
    {"le_weaving_amplitude", &CraftParam::amplitude, Quantity::Length},
    {"le_dwell_time_left", &CraftParam::left_standing_time, Quantity::Time},
    {"le_dwell_time_right", &CraftParam::right_standing_time, Quantity::Time},
    {"le_dwell_distance", &CraftParam::hold_distance, Quantity::Length},
    {"le_weaving_angle", &CraftParam::angle, Quantity::Angle},
    {"led_intermit_length", &CraftParam::intermittent_weld_length, Quantity::Length},
    {"led_intermit_gap", &CraftParam::intermittent_non_weld_length, Quantity::Length},
};

// Linear search by object name. A null edit, or an edit not in the table, gives null, which store
// then ignores.
const NumberField* fieldOf(const QObject* edit) {
    for (const auto& f : kNumberFields)
        if (edit && edit->objectName() == f.edit) return &f;
    return nullptr;
}

// The weave details: enabled only for a weave that has them.
const char* const kWeaveDetails[] = {
    "le_weaving_frequency", "lbl_13", "lbl_weaving_frequency_unit", "le_weaving_amplitude", "lbl_14",
    "lbl_weaving_amplitude_unit", "le_dwell_time_left", "lbl_15", "lbl_dwell_time_unit_l",
    "le_dwell_time_right", "lbl_27", "lbl_dwell_time_unit_r", "le_dwell_distance", "lbl_29",
    "lbl_dwell_distance_unit", "le_weaving_angle", "lbl_28", "lbl_weaving_angle_unit",
    "cmb_weaving_direction", "lbl_30"};

// Crescent is not offered, so a skill stored with it appears as an extra entry marked invalid.
const WeaveType kOfferedWeaves[] = {WeaveType_None, WeaveType_Sine, WeaveType_Spiral, WeaveType_Zigzag};

}  // namespace

// map_name_ must be filled before setupUi, which makes one tab item per entry in key order, Basic
// before Intermittent.
SkillParamEditForm::SkillParamEditForm(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent)
    : QWidget(parent), ui(new Ui_SkillParamEditForm), view_api_(std::move(view_api)) {
    ui->setupUi(this);
    map_name_.insert(Basic, QCoreApplication::translate("SkillParamEditForm", "Basic"));
    map_name_.insert(Intermittent, QCoreApplication::translate("SkillParamEditForm", "Intermittent"));
    setupUi();
    QMetaObject::connectSlotsByName(this);
}

// ui is created in the constructor and released only here.
SkillParamEditForm::~SkillParamEditForm() { delete ui; }

// Falls back to metric when there is no API provider or no system API, so conversions still have a
// unit system.
UnitType SkillParamEditForm::unit() const {
    return view_api_ && view_api_->getSystemApi() ? view_api_->getSystemApi()->getUnitType() : telm::pendio::METRIC;
}

void SkillParamEditForm::setupUi() {
    // An exclusive group, so the two mode boxes form one choice; getSkillParam reads it as mode 0
    // when the center box is checked and 1 otherwise.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(ui->cbx_center_intermit);
    group->addButton(ui->cbx_start_pt_intermit);

    tab_list_ = new QListWidget(ui->wd_tab);
    tab_list_->setObjectName("param_modify_tab");
    tab_list_->setSpacing(10);
    ui->wd_tab_layout->addWidget(tab_list_, 0, 0);
    for (auto it = map_name_.cbegin(); it != map_name_.cend(); ++it) {
        auto* item = new QListWidgetItem(it.value(), tab_list_);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, 50));
        item->setData(Qt::UserRole, static_cast<int>(it.key()));
    }
    // A click switches the stacked page only for an enabled item that carries a tab value; that
    // value is the page index.
    connect(tab_list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QVariant tab = item ? item->data(Qt::UserRole) : QVariant();
        if (item && (item->flags() & Qt::ItemIsEnabled) && tab.isValid()) ui->swd_skill->setCurrentIndex(tab.toInt());
    });

    // The frameless container built here is the one container() hands to the caller to show and
    // hide.
    wd_frmless_ = FramelessWidget::embed(this, QCoreApplication::translate("QObject", "Edit Skill Parameter"), true);

    // Items are added in Up, Down order, so a list index and the stored direction number are the
    // same value both ways.
    for (WeaveDirection d : {WeaveDirection_Up, WeaveDirection_Down})
        ui->cmb_weaving_direction->addItem(QString::fromStdString(to_string(d)));

    // Both buttons only emit; the form neither saves nor closes itself.
    connect(ui->pbn_cancel, &QPushButton::clicked, this, [this] { emit sigFinished(false); });
    connect(ui->pbn_save, &QPushButton::clicked, this, [this] { emit sigFinished(true); });

    // Starts on the Basic page; showEvent returns to it each time the form is shown.
    tab_list_->setCurrentRow(0);
    ui->swd_skill->setCurrentIndex(0);
    keyboardInit();
    qssInit();
}

void SkillParamEditForm::keyboardInit() {
    // Without a user interface API, interaction or keyboard manager, no validator is registered at
    // all.
    if (!view_api_ || !view_api_->getUserInterfaceApi()) return;
    auto interaction = view_api_->getUserInterfaceApi()->getUserInteraction();
    auto keyboard = interaction ? interaction->getKeyboardManager() : nullptr;
    if (!keyboard) return;
    auto system = view_api_->getSystemApi();
    // The unit is asked for anew each time a range is needed, so limits follow a unit change made
    // after registration. Without a system API it is metric.
    auto unitNow = [system] { return system ? system->getUnitType() : telm::pendio::METRIC; };
    using telm::pendio::DoubleRangeValidator;
    using telm::pendio::IntegerRangeValidator;
    // Integer range 0 to 10000 in metric and 0 to 393 in imperial, chosen when the range is asked
    // for. Each call makes a separate validator.
    auto lengthInts = [unitNow] {
        return std::make_shared<IntegerRangeValidator>(
            [unitNow] { return std::make_pair(0, unitNow() == telm::pendio::IMPERIAL ? 393 : 10000); });
    };
    auto fixedReal = [] { return std::make_shared<DoubleRangeValidator>(0.0, 10000.0); };
    auto edit = [this](const char* name) { return findChild<QLineEdit*>(name); };

    // Existing names minus the edited skill's own, so keeping the current name is not a clash. The
    // names are read when validating, so later setSkillNames and setSkillParam calls count.
    auto names = [this] {
        QStringList others = skill_names_;
        others.removeOne(QString::fromStdString(param_.name));
        return others;
    };
    keyboard->registerStringKeyboard(ui->le_skill_name, {}, std::make_shared<VariableNameValidator1>(names, true));
    keyboard->registerPositiveIntegerKeyboard(edit("le_material_thickness"), {}, lengthInts());
    keyboard->registerPositiveDoubleKeyboard(
        edit("le_welding_speed"), {}, std::make_shared<DoubleRangeValidator>([system, unitNow] {
            // The limit is 1000 times the TCP maximum velocity, divided by 25.4 in imperial. For
            // example, 1.5 gives 1500 in metric or about 59.06 in imperial. Without a system API
            // the limit is 0.
            const double limit = 1000.0 * (system ? system->getTcpMaxVelocity() : 0.0);
            return DoubleRangeValidator::Range{0.0, unitNow() == telm::pendio::IMPERIAL ? limit / 25.4 : limit};
        }));
    // These nine share a fixed real range of 0 to 10000 in every unit system, each with its own
    // validator.
    for (const char* name : {"le_welding_current", "le_welding_voltage", "le_arc_current", "le_arc_vol", "le_arc_time",
                             "le_crater_current", "le_crater_voltage", "le_crater_time", "le_gas_pre_post_flow_time"})
        keyboard->registerPositiveDoubleKeyboard(edit(name), {}, fixedReal());
    keyboard->registerPositiveDoubleKeyboard(edit("le_weaving_frequency"), {},
                                             std::make_shared<IntegerRangeValidator>(0, 15));
    // Amplitude range is 0 to 500 in metric and 0 to 19 in imperial.
    keyboard->registerPositiveDoubleKeyboard(
        edit("le_weaving_amplitude"), {}, std::make_shared<IntegerRangeValidator>([unitNow] {
            return std::make_pair(0, unitNow() == telm::pendio::IMPERIAL ? 19 : 500);
        }));
    for (const char* name : {"le_dwell_time_left", "le_dwell_time_right"})
        keyboard->registerPositiveIntegerKeyboard(edit(name), {}, std::make_shared<IntegerRangeValidator>(0, 10000));
    keyboard->registerPositiveIntegerKeyboard(edit("le_dwell_distance"), {}, lengthInts());
    keyboard->registerPositiveDoubleKeyboard(edit("le_weaving_angle"), {}, fixedReal());
    // Intermittent gap and length use the same unit-dependent integer range as thickness and dwell
    // distance.
    keyboard->registerPositiveIntegerKeyboard(ui->led_intermit_gap, {}, lengthInts());
    keyboard->registerPositiveIntegerKeyboard(ui->led_intermit_length, {}, lengthInts());
}

// Properties are set by object name; a name the ui lacks is skipped by the findChild check.
void SkillParamEditForm::qssInit() {
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    FuncGlobal::setPropertyPlus("qproperty", "wd_1", ui->wd_skill_name);
    const char* const descriptions[] = {"lbl_skill_name_title", "lbl_basic_title", "lbl_weaving_title", "lbl",
                                        "lbl_2", "lbl_3", "lbl_4", "lbl_5", "lbl_6", "lbl_7", "lbl_8", "lbl_9",
                                        "lbl_10", "lbl_11", "lbl_12", "lbl_13", "lbl_14", "lbl_15", "lbl_27",
                                        "lbl_28", "lbl_29", "lbl_30", "lb_b1", "lb_b2"};
    for (const char* name : descriptions)
        if (auto* w = findChild<QWidget*>(name)) FuncGlobal::setPropertyPlus("qproperty-font", "description", w);
    // Every label whose name ends in _unit or contains _unit_, plus lb_u1 and lb_u2, gets the unit
    // font. For example, lbl_dwell_time_unit_l matches through _unit_.
    for (auto* label : findChildren<QLabel*>())
        if (label->objectName().endsWith("_unit") || label->objectName().contains("_unit_") ||
            label == ui->lb_u1 || label == ui->lb_u2)
            FuncGlobal::setPropertyPlus("qproperty-font", "unit", label);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_7", ui->pbn_cancel);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_save);
    FuncGlobal::setPropertyPlus("type", "switch", ui->cbx_enable_intermit);
}

// Relabels suffixes for the current system: lengths from Length, times from TinyTime and speed
// from speedSuffix. Current, voltage and angle labels are the same in both systems. showEvent runs
// this on every showing.
void SkillParamEditForm::updateViewUnit() {
    const UnitType u = unit();
    for (const char* name : {"lbl_material_thickness_unit", "lbl_weaving_amplitude_unit", "lbl_dwell_distance_unit"})
        if (auto* l = findChild<QLabel*>(name)) l->setText(telm::pendio::Length::suffix(u));
    ui->lb_u1->setText(telm::pendio::Length::suffix(u));
    ui->lb_u2->setText(telm::pendio::Length::suffix(u));
    if (auto* l = findChild<QLabel*>("lbl_welding_speed_unit")) l->setText(speedSuffix(u));
    for (const char* name : {"lbl_welding_current_unit", "lbl_arc_current_unit", "lbl_crater_current_unit"})
        if (auto* l = findChild<QLabel*>(name)) l->setText(unitText("A"));
    for (const char* name : {"lbl_welding_voltage_unit", "lbl_arc_vol_unit", "lbl_crater_voltage_unit"})
        if (auto* l = findChild<QLabel*>(name)) l->setText(unitText("V"));
    for (const char* name : {"lbl_arc_time_unit", "lbl_crater_time_unit", "lbl_gas_pre_post_flow_time_unit",
                             "lbl_dwell_time_unit_l", "lbl_dwell_time_unit_r"})
        if (auto* l = findChild<QLabel*>(name)) l->setText(telm::pendio::TinyTime::suffix(u));
    if (auto* l = findChild<QLabel*>("lbl_weaving_angle_unit")) l->setText(QString::fromUtf8("\u00b0"));
}

// Replaces the working copy wholesale, so edits not yet taken through getSkillParam are dropped.
void SkillParamEditForm::setSkillParam(const CraftParam& skill, bool is_default) {
    param_ = skill;
    is_default_skill_ = is_default;
    updateSkillParam();
}

// Only the intermittent switch and mode are read from widgets here; every other value was stored
// in param_ by the slots as it was typed. Mode is 0 when the center box is checked and 1
// otherwise.
CraftParam SkillParamEditForm::getSkillParam() {
    param_.is_intermittent_welding = ui->cbx_enable_intermit->isChecked();
    param_.intermittent_mode = ui->cbx_center_intermit->isChecked() ? 0 : 1;
    return param_;
}

void SkillParamEditForm::setTitle(const QString& title) {
    if (wd_frmless_) wd_frmless_->setTitle(title);
}

void SkillParamEditForm::updateSkillParam() {
    const auto edits = findChildren<QLineEdit*>();
    // Blocked while the texts are set, so the conversion slots do not write display texts back
    // into param_, and the loaded values stay as given.
    for (auto* e : edits) e->blockSignals(true);
    const UnitType u = unit();
    ui->lbl_default_skill_icon->setVisible(is_default_skill_);
    ui->le_skill_name->setText(QString::fromStdString(param_.name));
    for (const auto& f : kNumberFields)
        if (auto* e = findChild<QLineEdit*>(f.edit)) e->setText(shownText(param_.*f.field, f.quantity, u));

    // The weave list: the four offered types, plus a stored one the list does not offer, kept first.
    auto* weaves = ui->cmb_weaving_type;
    // Blocked while the list is cleared and refilled, so its change slot does not run on a
    // half-built list.
    weaves->blockSignals(true);
    weaves->clear();
    for (WeaveType type : kOfferedWeaves)
        weaves->addItem(QString::fromStdString(to_string(type)), static_cast<int>(type));
    const int found = weaves->findData(static_cast<int>(param_.weave));
    weaves->blockSignals(false);
    // An offered stored type is selected with signals on. The change slot may therefore run, and
    // it writes back the same type.
    if (found >= 0) {
        FuncGlobal::setPropertyPlus("box_valid", "valid", weaves);
        weaves->setCurrentIndex(found);
        updateWeaveType(param_.weave);
    } else {
        // A type outside the list is inserted at index 0, selected silently and marked invalid;
        // the change slot removes it once another entry is picked.
        weaves->blockSignals(true);
        weaves->insertItem(0, QString::fromStdString(to_string(static_cast<WeaveType>(param_.weave))), static_cast<int>(param_.weave));
        weaves->setCurrentIndex(0);
        weaves->blockSignals(false);
        updateWeaveType(param_.weave);
        FuncGlobal::setPropertyPlus("box_valid", "invalid", weaves);
    }

    ui->cmb_weaving_direction->blockSignals(true);
    ui->cmb_weaving_direction->setCurrentIndex(param_.direction);
    ui->cmb_weaving_direction->blockSignals(false);
    ui->cbx_enable_intermit->setChecked(param_.is_intermittent_welding);
    // Mode 0 checks the center box and mode 1 the start-point box.
    ui->cbx_center_intermit->setChecked(param_.intermittent_mode == 0);
    ui->cbx_start_pt_intermit->setChecked(param_.intermittent_mode == 1);
    for (auto* e : edits) e->blockSignals(false);
}

void SkillParamEditForm::updateWeaveType(int type) {
    if (is_read_only_) return;
    // Detail fields are enabled for every weave except None and Crescent.
    const bool details = type != WeaveType_None && type != WeaveType_Crescent;
    for (const char* name : kWeaveDetails)
        if (auto* w = findChild<QWidget*>(name)) w->setEnabled(details);
}

// A repeated call with the same value does nothing. is_read_only_ is set before the weave rule is
// applied, because updateWeaveType returns early while read-only. Leaving read-only therefore
// keeps the details of a weave without them disabled.
void SkillParamEditForm::setReadOnly(bool read_only) {
    if (read_only == is_read_only_) return;
    is_read_only_ = read_only;
    ui->swd_skill->setEnabled(!read_only);
    ui->wd_title->setEnabled(!read_only);
    ui->pbn_save->setEnabled(!read_only);
    updateWeaveType(ui->cmb_weaving_type->currentData().toInt());
}

// Each showing resets to the Basic page and relabels units, so a unit change made while the form
// was hidden appears here.
void SkillParamEditForm::showEvent(QShowEvent* event) {
    tab_list_->setCurrentRow(0);
    ui->swd_skill->setCurrentIndex(0);
    updateViewUnit();
    QWidget::showEvent(event);
}

void SkillParamEditForm::store(const QLineEdit* field, const QString& text) {
    if (const NumberField* f = fieldOf(field)) param_.*f->field = storedValue(text.toDouble(), f->quantity, unit());
}

// The name is stored as typed; uniqueness is checked only by the keyboard validator.
void SkillParamEditForm::on_le_skill_name_textChanged(const QString& text) { param_.name = text.toStdString(); }
// Each number slot passes its sender, so the field is found by object name rather than by which
// slot ran.
void SkillParamEditForm::on_le_material_thickness_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_welding_speed_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_welding_current_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_welding_voltage_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_crater_current_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_crater_voltage_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_crater_time_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_gas_pre_post_flow_time_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_weaving_frequency_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_weaving_amplitude_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_dwell_time_left_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_dwell_time_right_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_dwell_distance_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_weaving_angle_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_arc_current_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_arc_vol_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_le_arc_time_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_led_intermit_length_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }
void SkillParamEditForm::on_led_intermit_gap_textChanged(const QString& t) { store(qobject_cast<QLineEdit*>(sender()), t); }

void SkillParamEditForm::on_cmb_weaving_type_currentIndexChanged(int index) {
    auto* weaves = ui->cmb_weaving_type;
    // While the unoffered type sits at index 0, picking another entry removes it and reselects the
    // pick by its data, since removal shifts every index down by one. For example, Sine at index 2
    // is reselected at index 1.
    if (weaves->property("box_valid").toString() == "invalid" && index != 0) {
        const QVariant picked = weaves->itemData(index);
        weaves->blockSignals(true);
        weaves->removeItem(0);
        weaves->setCurrentIndex(weaves->findData(picked));
        weaves->blockSignals(false);
        FuncGlobal::setPropertyPlus("box_valid", "valid", weaves);
    }
    // The type is taken from item data rather than the index, so it is right whether or not the
    // extra entry is present.
    const int type = weaves->currentData().toInt();
    param_.weave = static_cast<std::uint8_t>(type);
    updateWeaveType(type);
}

void SkillParamEditForm::on_cmb_weaving_direction_currentIndexChanged(int index) {
    // The list index is stored as the direction, matching the Up, Down order set up in setupUi.
    param_.direction = static_cast<std::uint8_t>(index);
}
