/*
 * Qt page for editing robot motion limits and a table of weld skills (CraftParam records) held by
 * a WeldParameterInstallationNode. buildUi must run first: it attaches the page, creates the
 * widgets and the node pointer, then sets up the motion inputs and the skill table. The table
 * carries a second, narrow table laid over its right edge that holds each row's Edit and Delete
 * buttons, and the two tables' rows, scroll positions and selections are mirrored. Edits from the
 * line edits and from SkillParamEditForm are written into the node, and the update methods redraw
 * rows and fields from values they are given. Numbers are shown in the system's metric or imperial
 * unit, and column fitting and overlay placement are queued through DeferredSteps ids.
 */
#include "weld_parameter_installation_node_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <cmath>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/system_api.h>
#include <pendio/user_interaction.h>
#include <pendio/validators.h>

#include "common/metatype/type_conversion.h"
#include "common/name_increase.h"
#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "deferred_steps.h"
#include "global/func_global.h"
#include "global/welding_log.h"
#include "skill_param_edit_form.h"
#include "ui_weld_parameter_installation_node_view.h"
#include "unit_conversion.h"
#include "weld_parameter_installation_node.h"
#include "global/main_window.h"

using telm::pendio::UnitType;
using namespace skill_units;

namespace {

// 26 data columns plus an empty last column (index 26) that sits under the overlay table.
constexpr int kColumns = 27;
// Object name used to find the overlay table again with findChild.
constexpr char kFreezeTable[] = "tbw_freeze_last_column";

// Page-specific strings use this view's translation context, while shared words use the "QObject"
// context.
QString pageText(const char* text) { return QCoreApplication::translate("WeldParameterInstallationNodeView", text); }
QString generalText(const char* text) { return QCoreApplication::translate("QObject", text); }

// UnitKind picks the header suffix, while a Column's Quantity picks the conversion applied to its
// values.
enum class UnitKind { None, Length, Speed, Amp, Volt, Hz, Time, Degree };

// A column with a null field has its text built by the switch in cellText instead of from a
// number.
struct Column {
    const char* name;
    UnitKind unit;
    double CraftParam::*field;  // number columns: the field shown
    Quantity quantity;
};

// The skill table's 26 columns (the 27th, empty, lies under the operation column).
const Column kColumnTable[] = {
    {"ID", UnitKind::None, nullptr, Quantity::Plain},
    {"Default", UnitKind::None, nullptr, Quantity::Plain},
    {"Skill Name", UnitKind::None, nullptr, Quantity::Plain},
    {"Material Thickness", UnitKind::Length, &CraftParam::plate_thickness, Quantity::Length},
    {"Welding Speed", UnitKind::Speed, &CraftParam::welding_speed, Quantity::Length},
    {"Welding Current", UnitKind::Amp, &CraftParam::current, Quantity::Current},
    {"Welding Voltage", UnitKind::Volt, &CraftParam::voltage, Quantity::Plain},
    {"Weaving Type", UnitKind::None, nullptr, Quantity::Plain},
    {"Weaving Frequency", UnitKind::Hz, &CraftParam::frequency, Quantity::Plain},
    {"Weaving Amplitude", UnitKind::Length, &CraftParam::amplitude, Quantity::Length},
    {"Dwell Time(Left)", UnitKind::Time, &CraftParam::left_standing_time, Quantity::Time},
    {"Dwell Time(Right)", UnitKind::Time, &CraftParam::right_standing_time, Quantity::Time},
    {"Hold Distance", UnitKind::Length, &CraftParam::hold_distance, Quantity::Length},
    {"Weaving Angle", UnitKind::Degree, &CraftParam::angle, Quantity::Angle},
    {"Weaving Direction", UnitKind::None, nullptr, Quantity::Plain},
    {"Arc Current", UnitKind::Amp, &CraftParam::arc_current, Quantity::Current},
    {"Arc Voltage", UnitKind::Volt, &CraftParam::arc_voltage, Quantity::Plain},
    {"Arc Time", UnitKind::Time, &CraftParam::starting_arc_time, Quantity::Time},
    {"Crater Current", UnitKind::Amp, &CraftParam::off_current, Quantity::Current},
    {"Crater Voltage", UnitKind::Volt, &CraftParam::off_voltage, Quantity::Plain},
    {"Crater Time", UnitKind::Time, &CraftParam::arc_extinguishing_time, Quantity::Time},
    {"Gas Pre/Post Flow Time", UnitKind::Time, &CraftParam::delivery_time, Quantity::Time},
    {"Enable Intermittent", UnitKind::None, nullptr, Quantity::Plain},
    {"Intermittent Mode", UnitKind::None, nullptr, Quantity::Plain},
    {"Intermittent Length", UnitKind::Length, &CraftParam::intermittent_weld_length, Quantity::Length},
    {"Intermittent Gap", UnitKind::Length, &CraftParam::intermittent_non_weld_length, Quantity::Length},
};

// None yields an empty suffix, and headerLabels then shows the bare column name.
QString unitSuffix(UnitKind kind, UnitType unit) {
    switch (kind) {
        case UnitKind::Length: return telm::pendio::Length::suffix(unit);
        case UnitKind::Speed: return speedSuffix(unit);
        case UnitKind::Amp: return unitText("A");
        case UnitKind::Volt: return unitText("V");
        case UnitKind::Hz: return "Hz";
        case UnitKind::Time: return telm::pendio::TinyTime::suffix(unit);
        // The degree sign is written as a Unicode escape so the source file stays ASCII.
        case UnitKind::Degree: return QString::fromUtf8("\u00b0");
        case UnitKind::None: break;
    }
    return {};
}

// Columns 2 to 25 of a skill's row.
QString cellText(int column, const CraftParam& skill, UnitType unit) {
    // The column number indexes kColumnTable directly, so the view's column enum must follow the
    // table's order and stay below 26. For example, MaterialThickness gives
    // shownText(skill.plate_thickness, Quantity::Length, unit).
    const Column& c = kColumnTable[column];
    if (c.field) return shownText(skill.*c.field, c.quantity, unit);
    switch (column) {
        case WeldParameterInstallationNodeView::SkillName: return QString::fromStdString(skill.name);
        case WeldParameterInstallationNodeView::WeavingType:
            // The weave type and direction are stored as plain integers and are cast to their
            // enums only to get display names.
            return QString::fromStdString(to_string(static_cast<WeaveType>(skill.weave)));
        case WeldParameterInstallationNodeView::WeavingDirection:
            return QString::fromStdString(to_string(static_cast<WeaveDirection>(skill.direction)));
        case WeldParameterInstallationNodeView::EnableIntermit:
            return generalText(skill.is_intermittent_welding ? "Yes" : "No");
        // The intermittent mode is shown as its raw number.
        case WeldParameterInstallationNodeView::IntermitMode: return QString::number(skill.intermittent_mode);
        // ID and Default are not built here, so they fall through to an empty string.
        default: return {};
    }
}

// Returns a newly allocated item, and the table takes ownership once setItem receives it.
QTableWidgetItem* centred(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Pixel width of the text in the given font, used for every column and button width.
int textWidth(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }

// The page's deferred steps (DeferredSteps ids).
enum Step { OperationWidths = 1000, FreezePosition };

}  // namespace

WeldParameterInstallationNodeView::WeldParameterInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api,
                                                                     QWidget* parent)
    : QWidget(parent),
      ui(new Ui_WeldParameterInstallationNodeView),
      view_api_(std::move(view_api)),
      deferred_(std::make_unique<DeferredSteps>(this)) {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
}

WeldParameterInstallationNodeView::~WeldParameterInstallationNodeView() {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    // ui is a plain owned pointer, so it is freed by hand here.
    delete ui;
}

// Falls back to METRIC when there is no API provider or no system API.
UnitType WeldParameterInstallationNodeView::unit() const {
    auto system = view_api_ ? view_api_->getSystemApi() : nullptr;
    return system ? system->getUnitType() : telm::pendio::METRIC;
}

// Returns an empty string without a node, so comparisons against the default name simply fail.
std::string WeldParameterInstallationNodeView::defaultName() const {
    return node_ ? node_->get_default_skill_param_name() : std::string();
}

void WeldParameterInstallationNodeView::buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr contribution) {
    // Adding the page to the parent's layout reparents it, so initSkillParam can later reach the
    // top-level window.
    if (parent && parent->layout()) parent->layout()->addWidget(this);
    // setupUi must come before both init steps, because they use the widgets it creates.
    ui->setupUi(this);
    QMetaObject::connectSlotsByName(this);
    // node_ is null if the contribution has another type, and every later use checks for that.
    node_ = std::dynamic_pointer_cast<WeldParameterInstallationNode>(contribution);
    initMotionParam();
    initSkillParam();
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    qssInit();
}

// --- motion inputs ---------------------------------------------------------------------------

namespace {

// Each entry pairs a line edit with the node attribute it edits. The order gives the indices 0 to
// 5 used by the textChanged slots and by the ranges array in initMotionParam.
struct MotionInput {
    QLineEdit* Ui_WeldParameterInstallationNodeView::*edit;
    telm::pendio::Attribute<float> WeldParameterInstallationNode::*attribute;
    bool angle;  // degrees; otherwise a length in the display unit
};

const MotionInput kMotionInputs[] = {
    {&Ui_WeldParameterInstallationNodeView::le_joint_speed, &WeldParameterInstallationNode::joint_speed_, true},
    {&Ui_WeldParameterInstallationNodeView::le_joint_acc, &WeldParameterInstallationNode::joint_acc_, true},
    {&Ui_WeldParameterInstallationNodeView::le_tool_speed, &WeldParameterInstallationNode::tool_speed_, false},
    {&Ui_WeldParameterInstallationNodeView::le_tool_acc, &WeldParameterInstallationNode::tool_acc_, false},
    {&Ui_WeldParameterInstallationNodeView::le_blend_radius, &WeldParameterInstallationNode::blend_radius_, false},
    {&Ui_WeldParameterInstallationNodeView::le_offset_distance, &WeldParameterInstallationNode::offset_distance_,
     false},
};

// Largest value, never below 0, so an empty list gives 0; for example {1.2, 3.1} gives 3.1.
double largest(const std::vector<double>& values) {
    double top = 0.0;
    for (double v : values) top = std::max(top, v);
    return top;
}

}  // namespace

void WeldParameterInstallationNodeView::initMotionParam() {
    // Without the UI, keyboard or system API, no validators are registered and the edits accept
    // any input.
    if (!view_api_ || !view_api_->getUserInterfaceApi()) return;
    auto interaction = view_api_->getUserInterfaceApi()->getUserInteraction();
    auto keyboard = interaction ? interaction->getKeyboardManager() : nullptr;
    auto system = view_api_->getSystemApi();
    if (!keyboard || !system) return;
    using Range = telm::pendio::DoubleRangeValidator::Range;
    // Turns metres into the display length unit using the unit's factor.
    const auto length = [system](double metres) {
        return metres * telm::pendio::Length::factor(system->getUnitType());
    };
    // Blend radius and offset distance share this range.
    const auto blend = [system] {
        return Range{0.0, system->getUnitType() == telm::pendio::IMPERIAL ? 39.37007874015748 : 1000.0};
    };
    // Each range is passed as a callable, so its bound is computed from the current unit and
    // limits whenever it is called. Joint limits are turned from radians to degrees, so 3.14159
    // rad/s becomes about 180°/s.
    const std::function<Range()> ranges[] = {
        [system] { return Range{0.0, largest(system->getJointMaxVelocity()) * 180.0 / M_PI}; },
        [system] { return Range{0.0, largest(system->getJointMaxAcceleration()) * 180.0 / M_PI}; },
        [system, length] { return Range{0.0, length(system->getTcpMaxVelocity())}; },
        [system, length] { return Range{0.0, length(system->getTcpMaxAcceleration())}; },
        blend,
        blend,
    };
    // ranges[i] belongs to kMotionInputs[i], so the two arrays must keep the same length and
    // order.
    for (std::size_t i = 0; i < std::size(kMotionInputs); ++i)
        keyboard->registerPositiveDoubleKeyboard(ui->*kMotionInputs[i].edit, {},
                                                 std::make_shared<telm::pendio::DoubleRangeValidator>(ranges[i]));
}

namespace {

void showMotion(QLineEdit* edit, float value, bool angle, UnitType unit) {
    // Blocking signals stops setText from firing textChanged, which would otherwise call
    // storeMotion and write the shown value back into the node.
    const QSignalBlocker blocker(edit);
    edit->setText(shownText(value, angle ? Quantity::Angle : Quantity::Length, unit));
}

void storeMotion(const std::shared_ptr<WeldParameterInstallationNode>& node, const QString& text, std::size_t input,
                 UnitType unit) {
    if (!node) return;
    const MotionInput& m = kMotionInputs[input];
    const double value = storedValue(static_cast<double>(text.toFloat()), m.angle ? Quantity::Angle : Quantity::Length,
                                     unit);
    ((*node).*m.attribute).set(static_cast<float>(value));
}

}  // namespace

// The update methods show a node value in the current unit without triggering a write-back.
void WeldParameterInstallationNodeView::updateJointSpeed(float v) { showMotion(ui->le_joint_speed, v, true, unit()); }
void WeldParameterInstallationNodeView::updateJointAcc(float v) { showMotion(ui->le_joint_acc, v, true, unit()); }
void WeldParameterInstallationNodeView::updateToolSpeed(float v) { showMotion(ui->le_tool_speed, v, false, unit()); }
void WeldParameterInstallationNodeView::updateToolAcc(float v) { showMotion(ui->le_tool_acc, v, false, unit()); }
void WeldParameterInstallationNodeView::updateBlendRadius(float v) { showMotion(ui->le_blend_radius, v, false, unit()); }
void WeldParameterInstallationNodeView::updateOffsetDistance(float v) {
    showMotion(ui->le_offset_distance, v, false, unit());
}

// The literal index must match this edit's entry in kMotionInputs: 0 is joint speed, and the order
// runs up to 5 for offset distance.
void WeldParameterInstallationNodeView::on_le_joint_speed_textChanged(const QString& t) { storeMotion(node_, t, 0, unit()); }
void WeldParameterInstallationNodeView::on_le_joint_acc_textChanged(const QString& t) { storeMotion(node_, t, 1, unit()); }
void WeldParameterInstallationNodeView::on_le_tool_speed_textChanged(const QString& t) { storeMotion(node_, t, 2, unit()); }
void WeldParameterInstallationNodeView::on_le_tool_acc_textChanged(const QString& t) { storeMotion(node_, t, 3, unit()); }
void WeldParameterInstallationNodeView::on_le_blend_radius_textChanged(const QString& t) {
    storeMotion(node_, t, 4, unit());
}
void WeldParameterInstallationNodeView::on_le_offset_distance_textChanged(const QString& t) {
    storeMotion(node_, t, 5, unit());
}

// --- skill table -------------------------------------------------------------------------------

QStringList WeldParameterInstallationNodeView::headerLabels(UnitType unit) const {
    // Each label is the translated name plus " / " and the unit suffix, for example "Welding
    // Current / A". A final empty label heads the operation column.
    QStringList labels;
    for (const Column& c : kColumnTable) {
        const QString suffix = unitSuffix(c.unit, unit);
        labels << (suffix.isEmpty() ? generalText(c.name) : generalText(c.name) + " / " + suffix);
    }
    labels << QString();
    return labels;
}

void WeldParameterInstallationNodeView::initSkillParam() {
    auto* table = ui->tbw_skill_param;
    // The group is exclusive, so checking one row's default box unchecks all the others.
    btngrp_default_ = new QButtonGroup(table);
    btngrp_default_->setExclusive(true);
    skill_header_labels_ = headerLabels(unit());
    table->setColumnCount(kColumns);
    table->setHorizontalHeaderLabels(skill_header_labels_);
    table->verticalHeader()->setDefaultSectionSize(40);
    // Move and resize events from the table, and show and hide events from its vertical scroll
    // bar, reach eventFilter, which repositions the overlay.
    table->installEventFilter(this);
    table->verticalScrollBar()->installEventFilter(this);
    for (int col = 0; col < kColumns; ++col)
        table->setColumnWidth(col, textWidth(table->font(), skill_header_labels_[col]) + 30);
    // After removal, IDs are renumbered from the first removed row on, so they stay 1-based and
    // consecutive. For example, removing row index 1 of 4 relabels the rows that follow as 2 and
    // 3.
    connect(table->model(), &QAbstractItemModel::rowsRemoved, this, [table](const QModelIndex&, int first, int) {
        for (int r = first; r < table->rowCount(); ++r)
            if (auto* item = table->item(r, ID)) item->setText(QString::number(r + 1));
    });

    table->setWidgetColumns({Default});
    // The overlay is a child of the skill table, so it floats over it and can be found later by
    // its object name.
    auto* freeze = new SightTable(table);
    freeze->setWidgetColumns({1});
    freeze->setObjectName(kFreezeTable);
    freeze->setEditTriggers(QAbstractItemView::NoEditTriggers);
    freeze->setSelectionBehavior(QAbstractItemView::SelectRows);
    freeze->setSelectionMode(QAbstractItemView::NoSelection);
    freeze->verticalHeader()->setVisible(false);
    freeze->verticalHeader()->setDefaultSectionSize(40);
    freeze->setColumnCount(2);
    freeze->setHorizontalHeaderLabels({QString(), pageText("Operate")});
    // The minimum section size is lowered first, so column 0 can be squeezed to 1 px and leave
    // column 1 for the buttons.
    freeze->horizontalHeader()->setMinimumSectionSize(1);
    freeze->setColumnWidth(0, 1);
    freeze->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    freeze->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int m = std::max(textWidth(table->font(), pageText("Delete")), textWidth(table->font(), pageText("Edit")));
    // The width comes from the wider of the two button captions. For example, m = 40 gives w =
    // 146, with column 1 at 145 and 1 px for column 0.
    const int w = 2 * m + 66;
    freeze->setColumnWidth(1, w - 1);
    freeze->setFixedWidth(w);
    // The skill table's empty last column gets the same width, so the overlay covers only that
    // column and hides no data.
    table->setColumnWidth(kColumns - 1, w);

    // The two tables mirror each other's vertical scroll position, so the overlay's buttons stay
    // level with their rows.
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, freeze, [freeze](int value) {
        const QSignalBlocker blocker(freeze);
        freeze->verticalScrollBar()->setValue(value);
    });
    connect(freeze->verticalScrollBar(), &QScrollBar::valueChanged, table, [table](int value) {
        const QSignalBlocker blocker(table);
        table->verticalScrollBar()->setValue(value);
    });
    // The current row is mirrored in both directions, so selecting in either table highlights the
    // same row.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, freeze,
            [freeze](const QModelIndex& current) {
                const QSignalBlocker blocker(freeze);
                freeze->selectRow(current.row());
            });
    connect(freeze->selectionModel(), &QItemSelectionModel::currentRowChanged, table,
            [table](const QModelIndex& current) {
                const QSignalBlocker blocker(table);
                table->selectRow(current.row());
            });

    // The editor is parented to the top-level ancestor rather than this page, which is reachable
    // because buildUi has already inserted the page into its parent.
    QWidget* top = this;
    while (top->parentWidget()) top = top->parentWidget();
    skill_param_edit_form_ = new SkillParamEditForm(view_api_, top);
    // The editor stays hidden until a new skill or an edit opens it.
    skill_param_edit_form_->container()->hide();
    connect(skill_param_edit_form_, &SkillParamEditForm::sigFinished, this, [this](bool saved) {
        // Exceptions from saving are logged here instead of escaping through Qt's signal dispatch.
        try {
            onEditorFinished(saved);
        } catch (const std::exception& e) {
            qCritical().noquote() << kWeldingLog << Q_FUNC_INFO << e.what();
        }
    });
}

void WeldParameterInstallationNodeView::qssInit() {
    // Matches labels named exactly "lbl" or "lbl_2" to "lbl_6".
    for (QWidget* w : findChildren<QLabel*>(QRegularExpression("^lbl(_[2-6])?$")))
        FuncGlobal::setPropertyPlus("qproperty-font", "description", w);
    for (QLabel* w : {ui->lbl_joint_speed_unit, ui->lbl_joint_acc_unit, ui->lbl_offset_distance_unit,
                      ui->lbl_tool_speed_unit, ui->lbl_tool_acc_unit, ui->lbl_blend_radius_unit})
        FuncGlobal::setPropertyPlus("qproperty-font", "unit", w);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_new_skill_param);
}

// Runs deferred after rows are added and measures with the button font, which may differ from the
// table font once styles apply. Each button becomes m + 20 wide, the overlay width is recomputed
// as in initSkillParam, and the overlay is repositioned. Nothing happens until an Edit button
// exists.
void WeldParameterInstallationNodeView::setOperationWidths() {
    auto* freeze = ui->tbw_skill_param->findChild<QTableWidget*>(kFreezeTable);
    auto* edit = freeze ? freeze->findChild<QPushButton*>("pbn_edit") : nullptr;
    if (!freeze || !edit) return;
    const QFont font = edit->font();
    const int m = std::max(textWidth(font, pageText("Delete")), textWidth(font, pageText("Edit")));
    for (auto* b : freeze->findChildren<QPushButton*>()) b->setFixedWidth(m + 20);
    const int w = 2 * m + 66;
    freeze->setColumnWidth(1, w - 1);
    freeze->setFixedWidth(w);
    ui->tbw_skill_param->setColumnWidth(kColumns - 1, w);
    updateFreezeLastColumnPos();
}

void WeldParameterInstallationNodeView::addSkillParam(const CraftParam& skill) { appendSkillRows({&skill}); }

// A visible table lays every cell widget out again at each insertion, so all rows go in at once.
// A cell widget is shown where it happens to be and moved to its cell by the table's next layout;
// each one shown over the visible rows would be repainted with all the others. So the new widgets
// are shown out of sight and laid out before the cells come back: filling stays linear.
void WeldParameterInstallationNodeView::appendSkillRows(const std::vector<const CraftParam*>& skills) {
    // An empty batch returns before any deferred work is queued.
    if (skills.empty()) return;
    auto* table = ui->tbw_skill_param;
    auto* freeze = table->findChild<QTableWidget*>(kFreezeTable);
    {
        const CellsOutOfSight hidden{table, freeze};
        const int first = table->rowCount();
        const int count = static_cast<int>(skills.size());
        // Rows are inserted into both tables in one call each, so row indices line up before
        // filling.
        table->model()->insertRows(first, count);
        if (freeze) freeze->model()->insertRows(first, count);
        // The unit is read once for the whole batch.
        const UnitType u = unit();
        for (int i = 0; i < count; ++i) fillSkillRow(first + i, *skills[static_cast<std::size_t>(i)], u);
        table->doItemsLayout();
        if (freeze) freeze->doItemsLayout();
    }
    // Repeated requests under one step id are queued together, so a burst of additions sets the
    // widths after they finish.
    deferred_->request(OperationWidths, [this] { setOperationWidths(); });
    if (node_) skill_param_edit_form_->setSkillNames(node_->getAllSkillNames());
    // -1 refits all three text columns.
    deferFit(-1);
}

// The row must already exist in both tables.
void WeldParameterInstallationNodeView::fillSkillRow(int row, const CraftParam& skill, UnitType u) {
    auto* table = ui->tbw_skill_param;
    table->setItem(row, ID, centred(QString::number(row + 1)));
    // An empty item sits under the checkbox widget, so the cell has an item of its own.
    table->setItem(row, Default, centred(QString()));
    auto* wd_default = new QWidget(table);
    auto* hly_default = new QHBoxLayout(wd_default);
    hly_default->setContentsMargins(0, 0, 0, 0);
    hly_default->setSpacing(0);
    auto* chk_default = new QCheckBox(wd_default);
    chk_default->setObjectName("chk_default");
    // An id of its own: the group would otherwise search all its ids for a free one.
    btngrp_default_->addButton(chk_default, ++default_button_ids_);
    hly_default->addStretch();
    hly_default->addWidget(chk_default);
    hly_default->addStretch();
    table->setCellWidget(row, Default, wd_default);
    auto* item_name = centred(QString::fromStdString(skill.name));
    table->setItem(row, SkillName, item_name);
    // Handlers capture the name item rather than the row number, so after rows are removed they
    // still act on that item's current row and text.
    connect(chk_default, &QCheckBox::clicked, this, [this, item_name] { clickDefault(item_name); });
    // Every column from MaterialThickness to IntermitGap goes through cellText.
    for (int col = MaterialThickness; col <= IntermitGap; ++col) table->setItem(row, col, centred(cellText(col, skill, u)));

    auto* freeze = table->findChild<QTableWidget*>(kFreezeTable);
    if (!freeze) return;
    freeze->setItem(row, 1, centred(QString()));
    auto* wd_operate = new QWidget(freeze);
    auto* hly_operate = new QHBoxLayout(wd_operate);
    hly_operate->setContentsMargins(0, 0, 0, 0);
    hly_operate->setSpacing(0);
    auto* pbn_edit = new QPushButton(pageText("Edit"), wd_operate);
    pbn_edit->setObjectName("pbn_edit");
    // The qproperty values select the button styles from the page stylesheet.
    pbn_edit->setProperty("qproperty", "pbn_0");
    pbn_edit->setFixedHeight(30);
    auto* pbn_delete = new QPushButton(pageText("Delete"), wd_operate);
    pbn_delete->setObjectName("pbn_delete");
    pbn_delete->setProperty("qproperty", "pbn_14");
    pbn_delete->setFixedHeight(30);
    hly_operate->addStretch();
    hly_operate->addWidget(pbn_edit);
    hly_operate->addSpacing(5);
    hly_operate->addWidget(pbn_delete);
    hly_operate->addStretch();
    freeze->setCellWidget(row, 1, wd_operate);
    connect(pbn_edit, &QPushButton::clicked, this, [this, item_name] { editSkill(item_name); });
    connect(pbn_delete, &QPushButton::clicked, this, [this, item_name] { deleteSkill(item_name); });
}

// Queues a width fit for SkillName, WeavingType and WeavingDirection when col is negative, or for
// that column alone if col is one of them. Other columns are ignored, and the column numbers serve
// as step ids apart from the 1000-based ones.
void WeldParameterInstallationNodeView::deferFit(int col) {
    for (int c : {SkillName, WeavingType, WeavingDirection}) {
        if (col < 0 || col == c) deferred_->request(c, [this, c] { tbwSkillResizeToContent(c); });
    }
}

void WeldParameterInstallationNodeView::updateSkillParam(int row, const CraftParam& skill) {
    // Out-of-range rows are ignored.
    if (row < 0 || row >= ui->tbw_skill_param->rowCount()) return;
    rewriteSkillRow(row, skill);
    if (node_) skill_param_edit_form_->setSkillNames(node_->getAllSkillNames());
}

void WeldParameterInstallationNodeView::rewriteSkillRow(int row, const CraftParam& skill) {
    // Old texts are compared before they are overwritten, so only text columns whose content
    // changed are refitted. ID and Default text are left alone, and the checkbox follows whether
    // the skill is the node's default.
    auto* table = ui->tbw_skill_param;
    const UnitType u = unit();
    auto textOf = [table, row](int col) { return table->item(row, col) ? table->item(row, col)->text() : QString(); };
    const bool name_changed = textOf(SkillName) != QString::fromStdString(skill.name);
    const bool weave_changed = textOf(WeavingType) != cellText(WeavingType, skill, u);
    const bool direction_changed = textOf(WeavingDirection) != cellText(WeavingDirection, skill, u);
    if (auto* cell = table->cellWidget(row, Default))
        if (auto* box = cell->findChild<QCheckBox*>("chk_default")) box->setChecked(skill.name == defaultName());
    for (int col = SkillName; col <= IntermitGap; ++col)
        if (auto* item = table->item(row, col)) item->setText(cellText(col, skill, u));
    if (name_changed) deferFit(SkillName);
    if (weave_changed) deferFit(WeavingType);
    if (direction_changed) deferFit(WeavingDirection);
}

// Updates the first row whose name matches, and does nothing if no row matches.
void WeldParameterInstallationNodeView::updateSkillParam(const CraftParam& skill) {
    auto* table = ui->tbw_skill_param;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, SkillName) && table->item(row, SkillName)->text() == QString::fromStdString(skill.name))
            return updateSkillParam(row, skill);
}

void WeldParameterInstallationNodeView::tbwSkillResizeToContent(int col) {
    auto* table = ui->tbw_skill_param;
    // Any column outside the table, such as -1, refits the three text columns instead.
    if (col < 0 || col >= table->columnCount()) {
        for (int c : {SkillName, WeavingType, WeavingDirection}) tbwSkillResizeToContent(c);
        return;
    }
    const QFont font = table->font();
    // Width is the widest of the header and each cell text, plus 30 px. For example, a header of
    // 80 px and a longest cell of 120 px give 150.
    int width = textWidth(font, skill_header_labels_.value(col)) + 30;
    for (int row = 0; row < table->rowCount(); ++row)
        if (auto* item = table->item(row, col)) width = std::max(width, textWidth(font, item->text()) + 30);
    table->setColumnWidth(col, width);
}

void WeldParameterInstallationNodeView::updateFreezeLastColumnPos() {
    auto* table = ui->tbw_skill_param;
    auto* freeze = table->findChild<QTableWidget*>(kFreezeTable);
    if (!freeze) return;
    // The overlay spans the table's height less the frame and any horizontal bar. It sits 1 px in
    // from the top and just left of any vertical bar. For example, a table 800 px wide, an overlay
    // 146 px wide and a 12 px bar give x = 641.
    const int h = table->horizontalScrollBar()->isVisible() ? table->horizontalScrollBar()->height() : 0;
    const int v = table->verticalScrollBar()->isVisible() ? table->verticalScrollBar()->width() : 0;
    freeze->setFixedHeight(table->height() - 2 - h);
    freeze->move(table->width() - freeze->width() - v - 1, 1);
}

bool WeldParameterInstallationNodeView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    const bool table_geometry =
        watched == ui->tbw_skill_param && (type == QEvent::Move || type == QEvent::Resize);
    const bool bar_shown = watched == ui->tbw_skill_param->verticalScrollBar() &&
                           (type == QEvent::Show || type == QEvent::Hide);
    // Events are never consumed, and repeated geometry changes queue one repositioning under the
    // FreezePosition id.
    if (table_geometry || bar_shown) deferred_->request(FreezePosition, [this] { updateFreezeLastColumnPos(); });
    return QWidget::eventFilter(watched, event);
}

// Both tables lose the same row so their rows stay aligned, and removing it from the skill table
// also triggers the ID renumbering.
void WeldParameterInstallationNodeView::removeRow(int row) {
    if (auto* freeze = ui->tbw_skill_param->findChild<QTableWidget*>(kFreezeTable)) freeze->removeRow(row);
    ui->tbw_skill_param->removeRow(row);
}

// Matches skills to rows by position and name. A matching row is rewritten, a mismatched row is
// removed and the same index is tried again, skills beyond the last row are appended, and rows
// left over are removed. For example, rows A, B, C with skills A, C, D rewrite A, drop B, rewrite
// C and append D.
void WeldParameterInstallationNodeView::updateSkillParams(const std::vector<std::shared_ptr<CraftParam>>& skills) {
    auto* table = ui->tbw_skill_param;
    std::size_t index = 0;
    bool rewritten = false;
    while (index < skills.size()) {
        const int row = static_cast<int>(index);
        auto* name = row < table->rowCount() ? table->item(row, SkillName) : nullptr;
        // Running out of rows ends matching, and the rest are appended.
        if (!name) break;
        if (name->text() == QString::fromStdString(skills[index]->name)) {
            rewriteSkillRow(row, *skills[index]);
            rewritten = true;
            ++index;
        } else {
            removeRow(row);
        }
    }
    // The editor learns the names once, after all rows are rewritten and appended.
    if (index < skills.size()) {
        std::vector<const CraftParam*> rest;
        for (; index < skills.size(); ++index) rest.push_back(skills[index].get());
        // appendSkillRows already passes the names to the editor, hence the early return.
        appendSkillRows(rest);
        return;
    }
    while (table->rowCount() > static_cast<int>(index)) removeRow(static_cast<int>(index));
    // The editor's name list is refreshed only when rows were rewritten and none appended.
    if (rewritten && node_) skill_param_edit_form_->setSkillNames(node_->getAllSkillNames());
}

// Only the matching box is checked, and the exclusive group unchecks the previous default. An
// unknown name changes nothing.
void WeldParameterInstallationNodeView::updateDefaultSkillParam(const std::string& name) {
    auto* table = ui->tbw_skill_param;
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* item = table->item(row, SkillName);
        if (!item || item->text() != QString::fromStdString(name)) continue;
        if (auto* cell = table->cellWidget(row, Default))
            if (auto* box = cell->findChild<QCheckBox*>("chk_default")) box->setChecked(true);
        return;
    }
}

void WeldParameterInstallationNodeView::clickDefault(QTableWidgetItem* item_name) {
    // Uses the row's current name text, so a renamed row sets the new name.
    if (node_) node_->set_default_skill_param_name(item_name->text().toStdString());
}

// A click anywhere in the Default cell is passed on as a checkbox click, which emits clicked and
// so reaches clickDefault.
void WeldParameterInstallationNodeView::on_tbw_skill_param_cellClicked(int row, int column) {
    if (column != Default) return;
    if (auto* cell = ui->tbw_skill_param->cellWidget(row, Default))
        if (auto* box = cell->findChild<QCheckBox*>("chk_default")) box->click();
}

void WeldParameterInstallationNodeView::on_pbn_new_skill_param_clicked() {
    if (!node_) return;
    // A new skill starts from the system default, gets a name that guessName builds from the
    // existing names and "Skill_1", and gets a fresh uuid. edit_row_ = -1 marks it as an addition
    // for onEditorFinished.
    CraftParam skill = node_->getSystemDefaultSkillParam();
    const QString name =
        welding::NameIncrease::guessName(node_->getAllSkillNames(), generalText("Skill") + "_1");
    skill.name = name.toStdString();
    skill_param_edit_form_->setTitle(generalText("New Skill Parameter"));
    skill.uuid = FuncGlobal::createUuid();
    skill_param_edit_form_->setSkillParam(skill, false);
    edit_row_ = -1;
    skill_param_edit_form_->container()->show();
}

void WeldParameterInstallationNodeView::editSkill(QTableWidgetItem* item_name) {
    // The row is read from the item at click time. A detached item yields -1, which
    // onEditorFinished treats as an addition.
    edit_row_ = item_name->tableWidget() ? item_name->row() : -1;
    if (!node_) return;
    const auto skill = node_->getSkillParam(item_name->text().toStdString());
    // An unknown name opens nothing, though edit_row_ has already been set.
    if (!skill) return;
    skill_param_edit_form_->setSkillParam(*skill, item_name->text().toStdString() == defaultName());
    skill_param_edit_form_->setTitle(generalText("Edit Skill Parameter"));
    skill_param_edit_form_->container()->show();
}

void WeldParameterInstallationNodeView::onEditorFinished(bool saved) {
    // The editor closes whether it was saved or cancelled.
    skill_param_edit_form_->container()->close();
    if (!saved || !node_) return;
    const CraftParam skill = skill_param_edit_form_->getSkillParam();
    if (edit_row_ == -1) {
        node_->addSkillParam(skill);
        addSkillParam(skill);
        return;
    }
    auto* item = ui->tbw_skill_param->item(edit_row_, SkillName);
    // When the edited row was the default, the default name moves to the edited skill's name
    // first, so rewriteSkillRow then keeps its checkbox ticked.
    if (item && item->text().toStdString() == defaultName()) node_->set_default_skill_param_name(skill.name);
    node_->updateSkillParam(edit_row_, skill);
    updateSkillParam(edit_row_, skill);
}

void WeldParameterInstallationNodeView::deleteSkill(QTableWidgetItem* item_name) {
    if (!node_) return;
    // The default skill cannot be deleted, and an error toast is shown for 3000 ms instead.
    if (item_name->text().toStdString() == defaultName()) {
        auto* main_window = welding::mainWindow();
        ToastForm::showTip(ToastForm::Error, pageText("Default skill parameter required."), 3000, main_window,
                           this);
        return;
    }
    // Only the name is filled in, so the node must remove the skill by name.
    CraftParam skill;
    skill.name = item_name->text().toStdString();
    node_->removeSkillParam(skill);
    skill_param_edit_form_->setSkillNames(node_->getAllSkillNames());
    if (item_name->tableWidget()) removeRow(item_name->row());
}

void WeldParameterInstallationNodeView::updateViewUnit() {
    const UnitType u = unit();
    // Does nothing while the unit is unchanged, because last_unit_ caches the last unit applied.
    if (static_cast<int>(u) == last_unit_) return;
    last_unit_ = u;
    const bool imperial = u == telm::pendio::IMPERIAL;
    ui->lbl_joint_speed_unit->setText(unitText("\u00b0/s"));
    ui->lbl_joint_acc_unit->setText(unitText("\u00b0/s\u00b2"));
    ui->lbl_tool_speed_unit->setText(unitText(imperial ? "in/s" : "mm/s"));
    ui->lbl_tool_acc_unit->setText(unitText(imperial ? "in/s\u00b2" : "mm/s\u00b2"));
    ui->lbl_offset_distance_unit->setText(telm::pendio::Length::suffix(u));
    ui->lbl_blend_radius_unit->setText(telm::pendio::Length::suffix(u));
    // Headers are rebuilt in the new unit, and columns 0 to 25 are refitted, while column 26 keeps
    // the operation width.
    skill_header_labels_ = headerLabels(u);
    ui->tbw_skill_param->setHorizontalHeaderLabels(skill_header_labels_);
    for (int col = 0; col < kColumns - 1; ++col) tbwSkillResizeToContent(col);
}
