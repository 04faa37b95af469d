/*
 * Implements the welder IO dialog on top of Ui_WelderIOConfigForm. The constructor builds the
 * widgets and then runs the form's own setup. That setup hides rows the table marks as never
 * shown, attaches on-screen keyboards with range validators, turns the buttons into
 * sigFinished(false/true), and applies styling. Callers fill the role boxes with IO names through
 * the setters, pick a current entry with setRoleName, read the choice back with roleName, and
 * switch between the Modbus page and the IO page with setWelderCommMode.
 */
#include "welding_machine/welder_io_config_form.h"

#include <QLineEdit>

#include <pendio/validators.h>

#include "component/frameless_widget.h"
#include "global/func_global.h"
#include "ui_welder_io_config_form.h"

namespace {

// ModbusTcp gives the Modbus title; every other mode value gives the IO title.
QString titleOf(WelderCommMode mode) {
    return mode == WelderCommMode_ModbusTcp
               ? QCoreApplication::translate("QObject", "Modbus Address Configuration")
               : QCoreApplication::translate("QObject", "IO Address Configuration");
}

}  // namespace

WelderIOConfigForm::WelderIOConfigForm(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent)
    : QWidget(parent), ui(new Ui_WelderIOConfigForm), view_api_(std::move(view_api)) {
    // The widgets must exist before setupUi() below hides rows, registers keyboards and connects
    // the buttons.
    ui->setupUi(this);
    setupUi();
}

WelderIOConfigForm::~WelderIOConfigForm() { delete ui; }

void WelderIOConfigForm::setupUi() {
    // The form starts on its IO page; the title says so until a mode is applied.
    wd_frmless_ = FramelessWidget::embed(this, titleOf(WelderCommMode_IO), true);
    for (int role = 0; role < RoleCount; ++role) {
        // The rows skipped here are the three input states and Emer Stop. Their boxes are still
        // filled by the setters below.
        if (kWelderIoRoleRows[role].shown) continue;
        ui->role_labels[role]->hide();
        ui->role_boxes[role]->hide();
    }
    // If no keyboard manager is available, the three fields get no keyboard and no validator.
    if (const auto keyboard = form_ui::keyboardManager(view_api_)) {
        using telm::pendio::IntegerRangeValidator;
        keyboard->registerPositiveIntegerKeyboard(ui->le_id, {}, std::make_shared<IntegerRangeValidator>(0, 65535));
        // Each octet edit inside the IPAddress widget gets its own IP keyboard.
        for (QLineEdit* octet : ui->ipaddress->findChildren<QLineEdit*>()) keyboard->registerIPAddressKeyboard(octet, {});
        keyboard->registerPositiveIntegerKeyboard(ui->le_port, {}, std::make_shared<IntegerRangeValidator>(0, 65535));
    }
    connect(ui->pbn_cancel, &QPushButton::clicked, this, [this] { Q_EMIT sigFinished(false); });
    connect(ui->pbn_save, &QPushButton::clicked, this, [this] { Q_EMIT sigFinished(true); });
    qssInit();
}

void WelderIOConfigForm::qssInit() {
    for (QLabel* caption : {ui->lbl_id, ui->lbl_ip, ui->lbl_port, ui->lbl_input_signal_title, ui->lbl_output_signal_title})
        FuncGlobal::setPropertyPlus("qproperty-font", "description", caption);
    for (QLabel* caption : ui->role_labels) FuncGlobal::setPropertyPlus("qproperty-font", "description", caption);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_7", ui->pbn_cancel);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_save);
    // The properties are set before the sheet is applied, so the sheet sees them when it polishes
    // the widgets.
    FuncGlobal::setStyleSheet(this, ":/style.qss");
}

void WelderIOConfigForm::setWelderCommMode(WelderCommMode mode) {
    // Setting the same mode again does nothing. An unknown mode is stored, but the page and the
    // title keep their previous state.
    if (mode == welder_comm_mode_) return;
    welder_comm_mode_ = mode;
    if (mode != WelderCommMode_ModbusTcp && mode != WelderCommMode_IO) return;
    wd_frmless_->setTitle(titleOf(mode));
    // Relies on the mode values matching the stack indices, with the Modbus page at 0 and the IO
    // page at 1.
    ui->stk_config->setCurrentIndex(mode);
}

// Clearing each box discards its previous selection, so setRoleName has to be called again after
// the names are refilled.
void WelderIOConfigForm::setNames(std::initializer_list<Role> roles, const QStringList& names) {
    for (Role role : roles) {
        ComboBox* box = ui->role_boxes[role];
        box->clear();
        box->addItems(names);
    }
}

void WelderIOConfigForm::setDigitalInputIoNames(const QStringList& names) {
    setNames({WelderReady, ArcOk, GasFlowingState, WireFeedingState, WireRetractingState}, names);
}

void WelderIOConfigForm::setDigitalOutputIoNames(const QStringList& names) {
    setNames({ArcOnOff, WireFeeding, WireRetracting, GasFlowing, EmerStop}, names);
}

void WelderIOConfigForm::setAnalogInputVoltageIoNames(const QStringList& names) {
    setNames({FeedbackVoltage, FeedbackCurrent}, names);
}

void WelderIOConfigForm::setAnalogOutputVoltageIoNames(const QStringList& names) {
    setNames({SetVoltage, SetCurrent}, names);
}

void WelderIOConfigForm::setRoleName(Role role, const QString& name) {
    ComboBox* box = ui->role_boxes[role];
    // findText gives -1 when the name is absent or differs in case. setCurrentIndex(-1) then
    // leaves the box with no selection, and roleName returns an empty string.
    box->setCurrentIndex(box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString WelderIOConfigForm::roleName(Role role) const { return ui->role_boxes[role]->currentText(); }

ComboBox* WelderIOConfigForm::roleBox(Role role) const { return ui->role_boxes[role]; }
