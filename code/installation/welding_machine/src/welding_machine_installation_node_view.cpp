/*
 * Lets the operator edit a welding machine installation node. The node pushes its stored values in
 * through the update methods, and the auto-connected on_ slots write the operator's choices back
 * to it. The view owns two dialogs, one for IO roles and one for the simulation curve. A 50 ms
 * timer runs only while the page is shown and reads the node's ready, arc-ok and feedback IOs into
 * the lamps and labels. Jog buttons start a node action on press and stop it on release, and a bit
 * set of held jogs lets hiding or destroying the view stop any jog still running. buildUi must run
 * first, because it creates the widgets, dialogs and timer that the other methods use.
 */
#include "welding_machine/welding_machine_installation_node_view.h"

#include <QApplication>
#include <QDebug>
#include <QSignalBlocker>
#include <QTimer>
#include <exception>

#include <pendio/io_model.h>
#include <pendio/system_api.h>
#include <pendio/units.h>
#include <pendio/validators.h>

#include "client/weld_client.h"
#include "client/welding_log.h"
#include "common/metatype/type_conversion.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "torch_pose.h"
#include "ui_welding_machine_installation_node_view.h"
#include "global/guarded.h"
#include "welding_machine/simulation_curve_form.h"
#include "welding_machine/welder_io_config_form.h"
#include "welding_machine/welding_machine_installation_node.h"
#include "global/main_window.h"

using telm::pendio::AnalogIo;
using telm::pendio::DigitalIo;
using telm::pendio::IoPtr;
using Node = WeldingMachineInstallationNode;

namespace {

// About twenty refreshes a second of the communication panel, and only while the page is visible.
constexpr int kRefreshIntervalMs = 50;
// How long a set-value warning toast stays up.
constexpr int kToastMs = 3000;
constexpr const char* kTorchMeshName = "Welding";
constexpr int kTorchMeshType = 6;
// These three values go together, unchanged, to the render interface's addMesh in showTorch.
constexpr const char* kTorchMeshFile = "/root/telm_ws/extensions/Welding/3ds/welding_gun.3ds";
// A standard item model reads the item flags under the role just below Qt::UserRole.
constexpr int kItemFlagsRole = Qt::UserRole - 1;

// Each stored role with its dialog box, in the order the page fills and stores them.
struct RoleRow {
    WelderIOConfigForm::Role box;
    // Pointers to node member functions, called as ((*node).*get)(), so one loop serves every
    // role.
    IoPtr (Node::*get)();
    void (Node::*set)(const IoPtr&);
};

// updateIoNames and storeRoles both walk this table, so a new role needs a row here and a matching
// dialog role.
constexpr RoleRow kRoleRows[] = {
    {WelderIOConfigForm::WelderReady, &Node::get__welder_ready, &Node::set_welder_ready},
    {WelderIOConfigForm::ArcOk, &Node::get__arc_ok, &Node::set_arc_ok},
    {WelderIOConfigForm::FeedbackCurrent, &Node::get__feedback_current, &Node::set_feedback_current},
    {WelderIOConfigForm::FeedbackVoltage, &Node::get__feedback_voltage, &Node::set_feedback_voltage},
    {WelderIOConfigForm::ArcOnOff, &Node::get__arc_on_off, &Node::set_arc_on_off},
    {WelderIOConfigForm::WireFeeding, &Node::get__wire_feeding, &Node::set_wire_feeding},
    {WelderIOConfigForm::WireRetracting, &Node::get__wire_retracting, &Node::set_wire_retracting},
    {WelderIOConfigForm::GasFlowing, &Node::get__gas_flowing, &Node::set_gas_flowing},
    {WelderIOConfigForm::SetCurrent, &Node::get__set_current, &Node::set_set_current},
    {WelderIOConfigForm::SetVoltage, &Node::get__set_voltage, &Node::set_set_voltage},
};

// The node's start and stop of each jog, by the view's jog order.
struct JogRow {
    // Called with no arguments on the node; the start of a jog is paired with the stop in the same
    // row.
    void (Node::*start)();
    void (Node::*stop)();
};

// startJog and stopJog index this array with the Jog value itself, so it needs one row per Jog
// below JogCount, in enum order.
constexpr JogRow kJogRows[] = {
    {&Node::startJogWireFeed, &Node::stopJogWireFeed},
    {&Node::startJogWireRetract, &Node::stopJogWireRetract},
    {&Node::startManualSpotWelding, &Node::stopManualSpotWelding},
    {&Node::startJogGasPurge, &Node::stopJogGasPurge},
};

// For example, "Laser" becomes "Laser (N/A)", with N/A translated in the QObject context.
QString notAvailable(const QString& text) {
    return text + QStringLiteral(" (") + QCoreApplication::translate("QObject", "N/A") + QStringLiteral(")");
}

void addDisabledItem(ComboBox* box, const QString& text) {
    box->addItem(text);
    // Flags of 0 clear ItemIsEnabled and ItemIsSelectable, so the entry is listed but cannot be
    // picked.
    box->setItemData(box->count() - 1, 0, kItemFlagsRole);
}

// For example, 3.456 becomes "3.46" and 0 becomes "0.00".
QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

// Reads back the string that markValid stores.
bool markedInvalid(const QWidget* box) { return box->property("box_valid").toString() == QLatin1String("invalid"); }

void markValid(QWidget* box, bool valid) {
    // Kept as a dynamic property so that markedInvalid and the style sheet can both see it.
    FuncGlobal::setPropertyPlus("box_valid", valid ? QStringLiteral("valid") : QStringLiteral("invalid"), box);
}

// Drops the entry a stored value put in front, once the operator chose another; the index of the
// chosen entry after that.
int dropInvalidEntry(ComboBox* box, int index) {
    // Only the update methods mark a box invalid, and only after putting an unmatched stored value
    // at index 0, so a box marked invalid has its stray entry at the front.
    if (!markedInvalid(box)) return index;
    {
        // Removing item 0 shifts the current index; blocking signals stops that shift from
        // re-entering the same slot.
        const QSignalBlocker blocker(box);
        box->removeItem(0);
    }
    markValid(box, true);
    // For example, in [stored "X", "A", "B"] the operator picks "B" at 2; once "X" is removed, "B"
    // sits at 1.
    return index - 1;
}

// A result with no case here, such as success, gives an empty text, which setValueNotOutput takes
// as nothing to report.
QString setValueWarning(SetValueResult result) {
    switch (result) {
        case SetValueResult::ServiceFailed:
            return QCoreApplication::translate("QObject", "Set value not output: the welding service did not answer.");
        case SetValueResult::NoCurve:
            return QCoreApplication::translate("QObject",
                                               "Set value not output: the welder type has no conversion curve.");
        case SetValueResult::OutsideCurve:
            return QCoreApplication::translate("QObject",
                                               "Set value not output: it lies outside the conversion curve.");
        case SetValueResult::BadAnswer:
            return QCoreApplication::translate("QObject",
                                               "Set value not output: the conversion gave no valid voltage.");
        case SetValueResult::WriteFailed:
            return QCoreApplication::translate("QObject", "Set value not output: the robot did not take it.");
        default:
            return QString();
    }
}

}  // namespace

// Only the Ui object is made here; its widgets come from buildUi.
WeldingMachineInstallationNodeView::WeldingMachineInstallationNodeView(telm::pendio::ViewApiProviderPtr provider,
                                                                       QWidget* parent)
    : QWidget(parent), ui(new Ui_WeldingMachineInstallationNodeView), view_api_(std::move(provider)) {}

WeldingMachineInstallationNodeView::~WeldingMachineInstallationNodeView() {
    qDebug().noquote() << welding::logLine(Q_FUNC_INFO);
    // timer_update_ is set only in setupUi, so this test tells whether buildUi ran and the ui
    // widgets exist.
    if (timer_update_) {
        // Stops any jog still held, so the node is not left feeding wire or gas once the view is
        // gone.
        stopHeldJogs();
        // The buttons go with the base class; nothing they signal may reach this view then.
        for (QWidget* button : {static_cast<QWidget*>(ui->tbn_jog_wire_feed), static_cast<QWidget*>(ui->tbn_jog_wire_retract),
                                static_cast<QWidget*>(ui->tbn_manual_spot_welding), static_cast<QWidget*>(ui->tbn_jog_gas_purge)})
            disconnect(button, nullptr, this, nullptr);
    }
    // Both dialogs are parented to the top-level window rather than to this view, so they would
    // outlive it without this.
    if (welder_io_config_) welder_io_config_->deleteLater();
    if (sim_curve_) sim_curve_->deleteLater();
    delete ui;
}

void WeldingMachineInstallationNodeView::buildUi(QWidget* parent,
                                                 telm::pendio::InstallationNodeContributionPtr contribution) {
    // Puts the view into the parent's layout, creating a vertical layout if the parent has none.
    if (parent) (parent->layout() ? parent->layout() : new QVBoxLayout(parent))->addWidget(this);
    ui->setupUi(this);
    // This has to follow setupUi, which creates the named children that the on_ slots are matched
    // against.
    QMetaObject::connectSlotsByName(this);
    // node_ is held weakly (each use calls lock()); a contribution of another type casts to null,
    // and then the slots do nothing.
    node_ = std::dynamic_pointer_cast<Node>(contribution);
    setupUi();
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    // Runs after the style sheet is applied, so the per-widget properties set here take part in
    // styling.
    qssInit();
}

void WeldingMachineInstallationNodeView::setupUi() {
    // The dialogs are parented to the top-level window rather than to this page.
    QWidget* top = window();
    {
        // With signals blocked while filling, adding items cannot call the slots and overwrite the
        // node's stored values.
        const QSignalBlocker blocker(ui->cmb_weld_type);
        ui->cmb_weld_type->addItem(to_qstring(WeldType_ArcWelding));
        // Item order must equal the weld type values, because the slot stores the index and
        // updateWeldType selects by value.
        addDisabledItem(ui->cmb_weld_type, notAvailable(to_qstring(WeldType_LaserWelding)));
    }
    {
        const QSignalBlocker blocker(ui->cmb_communication);
        // Index 0 is ModbusTcp and index 1 is IO, matching the enum values that
        // updateCommunication and updateCommState compare indices with.
        addDisabledItem(ui->cmb_communication, notAvailable(to_qstring(WelderCommMode_ModbusTcp)));
        ui->cmb_communication->addItem(to_qstring(WelderCommMode_IO));
    }

    welder_io_config_ = new WelderIOConfigForm(view_api_, top);
    welder_io_config_->hide();
    // Roles are stored only when the dialog finishes with save; a cancel leaves the node
    // unchanged.
    connect(welder_io_config_, &WelderIOConfigForm::sigFinished, this, [this](bool save) {
        if (save) storeRoles();
    });

    const auto node = node_.lock();
    // With no node, the dialog gets no weld client.
    sim_curve_ = new SimulationCurveForm(view_api_, node ? node->getWeldModel()->getWeldClientPtr() : nullptr, top);
    sim_curve_->hide();
    // The model list follows the stored curves.
    connect(sim_curve_, &SimulationCurveForm::sigDataChanged, this, [this] {
        welding::guarded("WeldingMachineInstallationNodeView curves changed", [this] {
            // Rebuilds the model list while keeping the node's stored welder type selected.
            if (const auto node = node_.lock()) updateWelderType(QString::fromUtf8(node->get_welder_type().c_str()));
        });
    });

    // The timer is created but not started; showEvent starts it.
    timer_update_ = new QTimer(this);
    timer_update_->setInterval(kRefreshIntervalMs);
    connect(timer_update_, &QTimer::timeout, this, &WeldingMachineInstallationNodeView::onUpdateTimerTimeout);

    if (const auto keyboard = form_ui::keyboardManager(view_api_)) {
        using telm::pendio::DoubleRangeValidator;
        // Both set-value fields accept positive numbers up to 10000 through the on-screen
        // keyboard.
        for (QLineEdit* edit : {ui->le_set_current, ui->le_set_voltage})
            keyboard->registerPositiveDoubleKeyboard(edit, {}, std::make_shared<DoubleRangeValidator>(0.0, 10000.0));
    }

    const std::pair<TouchTbn*, Jog> jog_buttons[] = {{ui->tbn_jog_wire_feed, WireFeed},
                                                     {ui->tbn_jog_wire_retract, WireRetract},
                                                     {ui->tbn_manual_spot_welding, SpotWelding},
                                                     {ui->tbn_jog_gas_purge, GasPurge}};
    for (const auto& [button, jog] : jog_buttons) {
        // A lambda cannot capture a structured binding before C++20, so the jog is copied into a
        // plain variable first.
        const Jog which = jog;
        // Press starts the jog and release stops it; held_jogs_ covers a release that never
        // arrives.
        connect(button, &TouchTbn::pressed0, this, [this, which] { startJog(which); });
        connect(button, &TouchTbn::released0, this, [this, which] { stopJog(which); });
    }
}

void WeldingMachineInstallationNodeView::qssInit() {
    for (QLabel* caption : ui->captions()) FuncGlobal::setPropertyPlus("qproperty-font", "description", caption);
    for (QLabel* unit : ui->units()) FuncGlobal::setPropertyPlus("qproperty-font", "unit", unit);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_comm_config);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_simulation_curve);
    // Lamps start in the "fatal" look until the first refresh.
    for (QLabel* lamp : ui->lamps()) FuncGlobal::setPropertyPlus("qproperty-border-image", "fatal", lamp);
}

// ---- filled by the node ----

void WeldingMachineInstallationNodeView::updateUnit() {
    const auto system = view_api_ ? view_api_->getSystemApi() : nullptr;
    // Falls back to metric units when there is no system API.
    const auto unit = system ? system->getUnitType() : telm::pendio::METRIC;
    // The set and feedback fields share one suffix per quantity.
    const QString amperes = Current2::suffix(unit);
    const QString volts = telm::pendio::Voltage::suffix(unit);
    ui->lbl_feedback_current_unit->setText(amperes);
    ui->lbl_set_current_unit->setText(amperes);
    ui->lbl_feedback_voltage_unit->setText(volts);
    ui->lbl_set_voltage_unit->setText(volts);
}

void WeldingMachineInstallationNodeView::updateWeldType(int weld_type) {
    const QSignalBlocker blocker(ui->cmb_weld_type);
    // The weld type value is used directly as the combo index.
    ui->cmb_weld_type->setCurrentIndex(weld_type);
}

void WeldingMachineInstallationNodeView::updateWelderType(const QString& welder_type) {
    const auto node = node_.lock();
    if (!node) return;
    QStringList names;
    // The second member of the service's answer is the list of model names; the chain assumes the
    // weld model and client exist.
    for (const std::string& name : node->getWeldModel()->getWeldClientPtr()->getAllWeldingMachineModel().second)
        names << QString::fromStdString(name);
    qDebug().noquote() << welding::logLine(QString::fromLatin1(Q_FUNC_INFO) + QStringLiteral("-get welder names from server: ")) << names;
    ComboBox* box = ui->cmb_welder_type;
    {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(names);
        // Only an exact, case-sensitive match counts as offered by the service.
        const int at = box->findText(welder_type, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at < 0) {
            // A stored name the service does not list is kept visible at the front and marked
            // invalid until the operator picks another.
            box->insertItem(0, welder_type);
            box->setCurrentIndex(0);
        } else {
            box->setCurrentIndex(at);
        }
        markValid(box, at >= 0);
    }
    // No model chosen yet: the service's first becomes the chosen one.
    if (welder_type.isEmpty() && !names.isEmpty()) box->setCurrentIndex(box->findText(names.front()));
}

void WeldingMachineInstallationNodeView::updateWorkingMode(int mode) {
    ComboBox* box = ui->cmb_working_mode;
    const QSignalBlocker blocker(box);
    box->clear();
    // Only separation mode is offered; its enum value rides in Qt::UserRole, which the slot reads
    // back.
    box->addItem(to_qstring(WelderWorkingMode_Separation), int(WelderWorkingMode_Separation));
    const int at = box->findData(mode, Qt::UserRole);
    if (at < 0) {
        // An unsupported stored mode is shown with an "(Unsupported)" suffix and marked invalid
        // rather than being silently replaced.
        box->insertItem(0, to_qstring(static_cast<WelderWorkingMode>(mode)) +
                               QCoreApplication::translate("QObject", "(Unsupported)"));
        box->setCurrentIndex(0);
    } else {
        box->setCurrentIndex(at);
    }
    markValid(box, at >= 0);
}

void WeldingMachineInstallationNodeView::updateCommunication(int comm_mode) {
    {
        const QSignalBlocker blocker(ui->cmb_communication);
        // Signals are blocked, so showing the stored mode does not write it back.
        ui->cmb_communication->setCurrentIndex(comm_mode);
    }
    // The curve button applies only to IO mode and the fault reset only to Modbus TCP.
    ui->pbn_simulation_curve->setVisible(comm_mode == WelderCommMode_IO);
    ui->tbn_fault_reset->setVisible(comm_mode == WelderCommMode_ModbusTcp);
}

void WeldingMachineInstallationNodeView::updateIoNames() {
    const auto node = node_.lock();
    if (!node || !welder_io_config_) return;
    // Each role picks from the names of one IO kind: digital inputs, digital outputs, or analog
    // voltage inputs and outputs.
    welder_io_config_->setDigitalInputIoNames(node->getDigitalInputIoNames());
    welder_io_config_->setDigitalOutputIoNames(node->getDigitalOutputIoNames());
    welder_io_config_->setAnalogInputVoltageIoNames(node->getAnalogInputVoltageIoNames());
    welder_io_config_->setAnalogOutputVoltageIoNames(node->getAnalogOutputVoltageIoNames());
    // An unassigned role shows no entry, so the dialog never shows a choice that is not stored.
    for (const RoleRow& row : kRoleRows) {
        const IoPtr io = ((*node).*row.get)();
        welder_io_config_->setRoleName(row.box, io ? QString::fromStdString(io->getDisplayName()) : QString());
    }
}

void WeldingMachineInstallationNodeView::updateIVCurve() {}

void WeldingMachineInstallationNodeView::updateSetCurrent(double current) {
    // Blocked so that a node-driven value does not fire textChanged and output the value again.
    const QSignalBlocker blocker(ui->le_set_current);
    ui->le_set_current->setText(twoDecimals(current));
}

void WeldingMachineInstallationNodeView::updateSetVoltage(double voltage) {
    const QSignalBlocker blocker(ui->le_set_voltage);
    ui->le_set_voltage->setText(twoDecimals(voltage));
}

// ---- the operator's choices ----

void WeldingMachineInstallationNodeView::on_cmb_weld_type_currentIndexChanged(int index) {
    // The index is stored as the weld type, relying on the item order built in setupUi.
    if (const auto node = node_.lock()) node->set_weld_type(index);
}

void WeldingMachineInstallationNodeView::on_cmb_welder_type_currentIndexChanged(int index) {
    const auto node = node_.lock();
    if (!node || index < 0) return;
    // The stray stored entry is removed first, so the text read below is the operator's choice.
    index = dropInvalidEntry(ui->cmb_welder_type, index);
    const std::string name = ui->cmb_welder_type->itemText(index).toUtf8().toStdString();
    // The type is sent to the welding service and stored, then the torch mesh is shown again for
    // it.
    node->sendWeldingMachineType(name);
    node->set_welder_type(name);
    showTorch();
}

void WeldingMachineInstallationNodeView::on_cmb_working_mode_currentIndexChanged(int index) {
    const auto node = node_.lock();
    if (!node || index < 0) return;
    index = dropInvalidEntry(ui->cmb_working_mode, index);
    // The stored value is the mode's enum from the item data, not the row number.
    node->set_welder_working_mode(ui->cmb_working_mode->itemData(index, Qt::UserRole).toInt());
}

void WeldingMachineInstallationNodeView::on_cmb_communication_currentIndexChanged(int index) {
    if (const auto node = node_.lock()) node->set_welder_comm_mode(index);
    // This also toggles the IO-only and Modbus-only buttons; its setCurrentIndex is blocked, so it
    // does not recurse.
    updateCommunication(index);
}

void WeldingMachineInstallationNodeView::on_pbn_comm_config_clicked() {
    const auto node = node_.lock();
    if (!node) return;
    updateIoNames();  // what a Cancel left behind never looks stored
    welder_io_config_->setWelderCommMode(static_cast<WelderCommMode>(node->get_welder_comm_mode()));
    welder_io_config_->show();
}

void WeldingMachineInstallationNodeView::on_pbn_simulation_curve_clicked() { openCurveDialog(); }

SimulationCurveForm* WeldingMachineInstallationNodeView::curveDialog() const { return sim_curve_; }

void WeldingMachineInstallationNodeView::openCurveDialog() {
    if (sim_curve_) sim_curve_->show();
}

void WeldingMachineInstallationNodeView::on_le_set_current_textChanged(const QString& text) {
    if (const auto node = node_.lock()) setValueNotOutput(int(node->outputSetCurrent(text.toDouble())));
}

void WeldingMachineInstallationNodeView::on_le_set_voltage_textChanged(const QString& text) {
    if (const auto node = node_.lock()) setValueNotOutput(int(node->outputSetVoltage(text.toDouble())));
}

void WeldingMachineInstallationNodeView::setValueNotOutput(int result) {
    const QString warning = setValueWarning(static_cast<SetValueResult>(result));
    if (warning.isEmpty()) return;
    qWarning().noquote() << welding::logLine(warning);
    // Shown over the main window as well as logged.
    ToastForm::showTip(ToastForm::Warning, warning, kToastMs, welding::mainWindow(), this);
}

void WeldingMachineInstallationNodeView::storeRoles() {
    const auto node = node_.lock();
    if (!node) return;
    // Each role's chosen display name is turned back into an IO through the node and stored under
    // that role.
    for (const RoleRow& row : kRoleRows) ((*node).*row.set)(node->getIo(welder_io_config_->roleName(row.box)));
}

void WeldingMachineInstallationNodeView::showTorch() {
    const auto node = node_.lock();
    const auto ui_api = view_api_ ? view_api_->getUserInterfaceApi() : nullptr;
    const auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    const auto render = interaction ? interaction->getRenderInterface() : nullptr;
    if (!node || !render) return;
    // The torch pose comes from the node's robot proxy.
    render->addMesh(kTorchMeshName, kTorchMeshType, kTorchMeshFile, welding_machine::torchPose(node->getRobotProxy()));
}

// ---- jogs ----

void WeldingMachineInstallationNodeView::startJog(Jog jog) {
    // The bit is set before the node starts the jog, so stopHeldJogs can see it.
    held_jogs_.set(jog);
    if (const auto node = node_.lock()) ((*node).*kJogRows[jog].start)();
}

void WeldingMachineInstallationNodeView::stopJog(Jog jog) {
    held_jogs_.reset(jog);
    if (const auto node = node_.lock()) ((*node).*kJogRows[jog].stop)();
}

void WeldingMachineInstallationNodeView::stopHeldJogs() {
    // Only jogs whose bit is set are stopped, and stopJog clears each bit as it goes.
    for (int jog = 0; jog < JogCount; ++jog)
        if (held_jogs_.test(jog)) stopJog(static_cast<Jog>(jog));
}

// ---- the communication-state panel ----

void WeldingMachineInstallationNodeView::showEvent(QShowEvent* event) {
    // The panel polls only while the page is visible.
    if (timer_update_) timer_update_->start();
    QWidget::showEvent(event);
}

void WeldingMachineInstallationNodeView::hideEvent(QHideEvent* event) {
    if (timer_update_) {
        timer_update_->stop();
        // Stops held jogs on hide, so no jog keeps running while the page is not shown.
        stopHeldJogs();
    }
    QWidget::hideEvent(event);
}

void WeldingMachineInstallationNodeView::onUpdateTimerTimeout() { updateCommState(); }

void WeldingMachineInstallationNodeView::updateCommState() {
    const auto node = node_.lock();
    // Outside IO mode, or with no node, every lamp shows off and both readings show zero.
    if (!node || ui->cmb_communication->currentIndex() != WelderCommMode_IO) {
        showCommState(false, false, false, 0.0f, 0.0f);
        return;
    }
    const auto digital = [](const IoPtr& io) {
        // A missing IO or one of another kind reads as false here and as 0 in the analog lambda.
        const auto d = std::dynamic_pointer_cast<DigitalIo>(io);
        return d && d->getValue();
    };
    // Readings are held in single precision from here on.
    const auto analog = [](const IoPtr& io) {
        const auto a = std::dynamic_pointer_cast<AnalogIo>(io);
        return a ? static_cast<float>(a->getValue()) : 0.0f;
    };
    bool ready = false;
    bool arc_ok = false;
    float current = 0.0f;
    float voltage = 0.0f;
    // The four reads go through refresh_, and their values are shown only if run reports success.
    const bool read = refresh_.run([&] {
        ready = digital(node->get__welder_ready());
        arc_ok = digital(node->get__arc_ok());
        current = analog(node->get__feedback_current());
        voltage = analog(node->get__feedback_voltage());
    });
    // A failed or resting read shows the link as down until a read works again.
    if (read)
        showCommState(true, ready, arc_ok, current, voltage);
    else
        showCommState(false, false, false, 0.0f, 0.0f);
}

void WeldingMachineInstallationNodeView::showCommState(bool connected, bool ready, bool arc_ok, float current_volts,
                                                       float voltage_volts) {
    const auto lamp = [](QLabel* label, bool on) {
        const QString state = on ? QStringLiteral("finished") : QStringLiteral("fatal");
        // The property is rewritten only when the state changes, so unchanged lamps are not
        // restyled every 50 ms.
        if (label->property("qproperty-border-image").toString() != state)
            FuncGlobal::setPropertyPlus("qproperty-border-image", state, label);
    };
    lamp(ui->lbl_conn_status_icon, connected);
    lamp(ui->lbl_welder_ready_icon, ready);
    lamp(ui->lbl_arc_ok_icon, arc_ok);
    // The page reads no state for these three.
    lamp(ui->lbl_wire_feeding_state_icon, false);
    lamp(ui->lbl_wire_retracting_state_icon, false);
    lamp(ui->lbl_gas_flowing_state_icon, false);
    // The label shows the converted current, not the raw analog reading.
    ui->lbl_feedback_current->setText(twoDecimals(analogCurrentToActualCurrent(current_volts)));
    // Widened from single precision, a reading never equals the conversion's two idle-arc levels.
    ui->lbl_feedback_voltage->setText(twoDecimals(analogVoltageToActualVoltage(voltage_volts)));
}
