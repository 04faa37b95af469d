/*
 * Runs the dialog that edits one pass. editChannelParams copies the pass, shows its offsets in the
 * pendant's length unit and its angles in degrees, and fills the skill box from the node's skill
 * library. Picking a library name binds the copy to the library's own skill object. Save emits the
 * pass only while that skill is one of the library's objects, and otherwise shows a warning.
 * getEditResult converts the fields back into the held copy, offsets to model units and degrees to
 * radians.
 */
#include "edit_channel_form.h"

#include <QApplication>
#include <QVariant>
#include <cmath>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/system_api.h>
#include <pendio/user_interaction.h>
#include <pendio/validators.h>

#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "multilayer_installation_node.h"
#include "pass_lengths.h"
#include "ui_channel_forms.h"
#include "global/main_window.h"

using telm::pendio::IMPERIAL;
using telm::pendio::UnitType;
using namespace multilayer_lengths;

namespace {

// 100 mm, the offsets' limit, in inches.
constexpr double kOffsetLimitInches = 100.0 / 25.4;


}  // namespace

EditChannelForm::EditChannelForm(telm::pendio::ViewApiProviderPtr view_api,
                                 std::shared_ptr<MultilayerInstallationNode> node, QWidget* parent)
    : QWidget(parent), ui(new Ui_EditChannelForm), view_api_(std::move(view_api)), node_(std::move(node)) {
    ui->setupUi(this);
    auto* window =
        FramelessWidget::embed(this, QCoreApplication::translate("EditChannelForm", "Edit Multi-Layer Multi-Pass"), true);
    window->setObjectName("frameless_edit_channel");
    FuncGlobal::setPropertyPlus("qproperty", "pbn_11", ui->pbn_save);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_9", ui->pbn_cancel);
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    keyboardInit();
    // The blocker in updateCombox keeps its own clearing and refilling from reaching chooseSkill,
    // so only the operator's choice does.
    connect(ui->cmb_names, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) { chooseSkill(); });
    QMetaObject::connectSlotsByName(this);
}

EditChannelForm::~EditChannelForm() { delete ui; }

UnitType EditChannelForm::unit() const {
    // Without a system API the dialog assumes metric.
    return view_api_ && view_api_->getSystemApi() ? view_api_->getSystemApi()->getUnitType() : telm::pendio::METRIC;
}

void EditChannelForm::keyboardInit() {
    if (!view_api_ || !view_api_->getUserInterfaceApi()) return;
    auto interaction = view_api_->getUserInterfaceApi()->getUserInteraction();
    auto keyboard = interaction ? interaction->getKeyboardManager() : nullptr;
    if (!keyboard) return;
    auto system = view_api_->getSystemApi();
    using Range = telm::pendio::DoubleRangeValidator::Range;
    // The range in display units, read at every use: the unit may change while the page lives.
    auto lengthRange = [system](double low_mm, double high_mm) {
        return std::make_shared<telm::pendio::DoubleRangeValidator>([system, low_mm, high_mm] {
            const bool inches = system && system->getUnitType() == IMPERIAL;
            // In inches the scale is 1/25.4, so the Y limits of ±100 mm show as about ±3.94 in; in
            // metric the limits stay as given.
            const double scale = inches ? kOffsetLimitInches / 100.0 : 1.0;
            return Range{low_mm * scale, high_mm * scale};
        });
    };
    keyboard->registerDoubleKeyboard(ui->le_y, {}, lengthRange(-100.0, 100.0));
    keyboard->registerDoubleKeyboard(ui->le_z, {}, lengthRange(0.0, 100.0));
    // Angles are always checked in degrees, from -180 to 180, whatever the length unit.
    for (auto* angle : {ui->le_a, ui->le_b})
        keyboard->registerDoubleKeyboard(angle, {}, std::make_shared<telm::pendio::DoubleRangeValidator>(-180.0, 180.0));
}

void EditChannelForm::showEvent(QShowEvent* event) {
    // The labels are refreshed at each show, because the unit may have changed while the dialog
    // was hidden.
    updateUnit();
    QWidget::showEvent(event);
}

void EditChannelForm::updateUnit() {
    const QString length = QCoreApplication::translate("QObject", unit() == IMPERIAL ? "in" : "mm", "unit_suffix");
    ui->lbl_y_unit->setText(length);
    ui->lbl_z_unit->setText(length);
    ui->lbl_a_unit->setText(QString::fromUtf8("\u00b0"));
    ui->lbl_b_unit->setText(QString::fromUtf8("\u00b0"));
}

void EditChannelForm::editChannelParams(const ChannelParameter& pass) {
    // The copy keeps what the fields don't show, such as the pass number, its enable state and its
    // skill, for getEditResult and Save.
    edit_param_ = pass;
    ui->lbl_channel_id->setText(QCoreApplication::translate("EditChannelForm", "Pass:") + " " +
                                QString::number(pass.bead));
    const UnitType u = unit();
    ui->le_y->setText(twoDecimals(shownLength(pass.y, u)));
    ui->le_z->setText(twoDecimals(shownLength(pass.z, u)));
    // Stored angles are in radians, so π/2 shows as 90 degrees.
    ui->le_a->setText(twoDecimals(180.0 * pass.A / M_PI));
    ui->le_b->setText(twoDecimals(180.0 * pass.B / M_PI));
    updateCombox();
    show();
}

bool EditChannelForm::isLibrarySkill() const {
    if (!node_ || !edit_param_.skill_ptr) return false;
    // This compares object identity, not names: a stored copy that carries a library skill's name
    // only counts once chooseSkill or the node's binding has swapped in the library's object.
    for (const auto& skill : node_->getAllSkillParams())
        if (skill == edit_param_.skill_ptr) return true;
    return false;
}

void EditChannelForm::updateCombox() {
    // Without the blocker, clear and addItem would fire chooseSkill while the box is being
    // rebuilt.
    const QSignalBlocker block(ui->cmb_names);
    ui->cmb_names->clear();
    QStringList names = node_ ? node_->getAllSkillNames() : QStringList{};
    const QString current =
        edit_param_.skill_ptr ? QString::fromStdString(edit_param_.skill_ptr->name) : QString();
    const bool valid = isLibrarySkill();
    // A stale skill, or none, stands first so that the operator sees what the pass holds.
    if (!valid) names.prepend(current);
    FuncGlobal::setPropertyPlus("cbx_valid", valid ? "valid" : "invalid", ui->cmb_names);
    for (const auto& name : names) ui->cmb_names->addItem(name);
    // A current name that is missing from the list gives indexOf -1, which falls back to the first
    // entry.
    ui->cmb_names->setCurrentIndex(std::max(0, static_cast<int>(names.indexOf(current))));
}

void EditChannelForm::chooseSkill() {
    if (!node_) return;
    const QString chosen = ui->cmb_names->currentText();
    // The prepended stale or empty entry is not a library name, so choosing it only marks the box
    // invalid and leaves the pass's skill as it was.
    if (!chosen.isEmpty() && node_->getAllSkillNames().contains(chosen)) {
        if (auto skill = node_->getSkillParam(chosen.toStdString())) edit_param_.skill_ptr = skill;
        FuncGlobal::setPropertyPlus("cbx_valid", "valid", ui->cmb_names);
        // Once the pass holds the library's object, the rebuild lists no stale first entry.
        updateCombox();
    } else {
        FuncGlobal::setPropertyPlus("cbx_valid", "invalid", ui->cmb_names);
    }
}

ChannelParameter EditChannelForm::getEditResult() {
    // An empty box text means no skill is shown, and the caller then gets a default-constructed
    // pass instead of the edited one.
    if (ui->cmb_names->currentText().isEmpty()) return ChannelParameter{};
    const UnitType u = unit();
    // Text that doesn't read as a number gives 0. The values are also written into edit_param_, so
    // a later Save carries them.
    edit_param_.y = storedLength(ui->le_y->text().toDouble(), u);
    edit_param_.z = storedLength(ui->le_z->text().toDouble(), u);
    edit_param_.A = ui->le_a->text().toDouble() / 180.0 * M_PI;
    edit_param_.B = ui->le_b->text().toDouble() / 180.0 * M_PI;
    return edit_param_;
}

void EditChannelForm::on_pbn_save_clicked() {
    if (!edit_param_.skill_ptr) return;
    // A copy that merely carries a library name is refused here; the operator must first pick the
    // skill in the box.
    if (isLibrarySkill()) {
        emit sigEditChannel(getEditResult());
        return;
    }
    auto* main_window = welding::mainWindow();
    // The warning stays up for 3000 ms.
    ToastForm::showTip(ToastForm::Warning,
                       QCoreApplication::translate("EditChannelForm", "Please select the correct skill parameter"),
                       3000, main_window, this);
}

AutoCalcForm::AutoCalcForm(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent)
    : QWidget(parent), ui(new Ui_AutoCalcForm), view_api_(std::move(view_api)) {
    ui->setupUi(this);
    FramelessWidget::embed(this, QCoreApplication::translate("AutoCalcForm", "Calculate"), true);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_11", ui->pbn_calc);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_9", ui->pbn_cancel);
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    connect(ui->pbn_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->pbn_calc, &QPushButton::clicked, this, &QWidget::close);
}

AutoCalcForm::~AutoCalcForm() { delete ui; }
