/*
 * The welding program node's widget. It hosts the home and editor pages in a stack, the wire and
 * gas jog buttons, the run-mode switch and a 100 ms update timer. Weld model signals about
 * installation changes re-run the parameter updates on every live node. Commands from the external
 * control thread reach the tasker over queued connections. Robot joint, pose and offset reads fall
 * back to six zeros, and slots run their work through welding::guarded so that exceptions are
 * logged instead of escaping.
 */
#include "program/welding_program_node_view.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLayout>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTimer>

#include "component/touch_button.h"
#include "global/func_global.h"
#include "global/paced_read.h"
#include "node_guard.h"
#include "line_laser_installation_node.h"
#include "multilayer_installation_node.h"
#include "orvo/api_types.h"
#include "program/extern_control_thread.h"
#include "program/welding_program_node_contribution.h"
#include "rigport/meta_types.h"
#include "rigport/robot_proxy.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"
#include "welding_machine/welding_machine_installation_node.h"
#include "welding_program_node_view_form.h"

using telm::common_interface::RuntimeState;

namespace {

using program_node::logText;

// Runs f; an exception is logged and `fallback` returned (no exception leaves a slot or callback).
template <typename F, typename R>
R guarded(const char* where, R fallback, F&& f) {
    // The result starts as the fallback, so a throw before the assignment returns the fallback.
    R result = fallback;
    welding::guarded(where, [&] { result = f(); });
    return result;
}

std::vector<double> zeros() { return std::vector<double>(6, 0.0); }

// Any length other than six, such as a seven-value vector, becomes six zeros, so callers always
// get six values.
std::vector<double> sixOrZeros(std::vector<double> values) { return values.size() == 6 ? values : zeros(); }

}  // namespace

WeldingProgramNodeView::WeldingProgramNodeView(telm::pendio::ViewApiProviderPtr view_api, WeldModelPtr weld_model,
                                               QWidget* parent)
    : QWidget(parent), ui(new Ui_WeldingProgramNodeView), view_api_(std::move(view_api)),
      weld_model_(std::move(weld_model)),
      feedback_read_(std::make_unique<welding::PacedRead>(QStringLiteral("reading the feedback failed: %1"),
                                                          QStringLiteral("feedback readable again"))) {
    // The tasker is given its host before connectPoller can route any command to it.
    tasker_.host_ = this;
    // The queued sigAddNode connection carries a WeldNodeType, and queued arguments need a
    // registered metatype.
    qRegisterMetaType<WeldNodeType>("WeldNodeType");
    telm::orvo_sdk::registerRigportMetaTypes();
    extern_thread_ = new ExternControlThread(weld_model_, this);
    connectWeldModel();
    connectPoller();
}

WeldingProgramNodeView::~WeldingProgramNodeView() {
    qDebug().noquote() << logText(QStringLiteral("virtual WeldingProgramNodeView::~WeldingProgramNodeView()"));
    // A topic is removed only when a channel was granted (a value of 0 or more).
    if (granted_channel_ >= 0 && robot_proxy_) {
        welding::guarded("removeTopic", [&] {
            if (auto rtde = robot_proxy_->getRtdeClient()) rtde->removeTopic(false, granted_channel_);
        });
    }
    if (exec_widget_) exec_widget_->deleteLater();
    delete extern_thread_;  // joins the poller before the members it reaches go
    extern_thread_ = nullptr;
    delete ui;
}

void WeldingProgramNodeView::connectWeldModel() {
    if (!weld_model_) return;
    WeldModel* model = weld_model_.get();
    // Installation changes re-link every live welding node, not only the latest.
    auto relink = [this](const char* what, const QString& arg, auto update) {
        const auto nodes = weld_model_->getProgramNodes();
        if (nodes.empty()) {
            qDebug().noquote() << logText(QStringLiteral("<WeldingProgramNodeView> cur_program_node is null -> return  "));
            return;
        }
        qDebug().noquote() << logText(
            QStringLiteral("<WeldingProgramNodeView> receive signal %1: %2").arg(QLatin1String(what), arg));
        for (const auto& node : nodes) welding::guarded(what, [&] { update(*node, arg); });
    };
    // A recreated installation re-runs all three updates on every node, then realigns the editor
    // if it is open.
    connect(model, &WeldModel::sigInsReCreate, this, [this](bool is_new) {
        qDebug().noquote() << logText(QStringLiteral(" WeldingProgramNodeView receive signal Ins recreate: is_new %1")
                                          .arg(is_new ? QStringLiteral("true") : QStringLiteral("false")));
        for (const auto& node : weld_model_->getProgramNodes()) {
            welding::guarded("sigInsReCreate", [&] {
                node->updateSkillParams(QString());
                node->updateMpParams(QString());
                node->updateCfgParams(QString());
            });
        }
        if (currentPage() == eProject) projectAdjustInterData();
    });
    connect(model, &WeldModel::sigInsSkillNodeChanged, this, [relink](const QString& name) {
        relink("Ins-skill-changed", name,
               [](WeldingProgramNodeContribution& node, const QString& n) { node.updateSkillParams(n); });
    });
    connect(model, &WeldModel::sigInsMpNodeChanged, this, [relink](const QString& name) {
        relink("Ins-mp-changed", name,
               [](WeldingProgramNodeContribution& node, const QString& n) { node.updateMpParams(n); });
    });
    connect(model, &WeldModel::sigInsWeldConfigChanged, this, [relink](const QString& uuid) {
        relink("Ins-cfg-changed", uuid,
               [](WeldingProgramNodeContribution& node, const QString& u) { node.updateCfgParams(u); });
    });
    connect(model, &WeldModel::sigMonitorEvent, this, [this](bool start) {
        if (start)
            extern_thread_->startMonitor();
        else
            extern_thread_->stopMonitor();
    });
}

void WeldingProgramNodeView::connectPoller() {
    // The thread emits from elsewhere, and the queued connection runs the slot in the view's
    // thread.
    connect(
        extern_thread_, &ExternControlThread::sigAddNode, this,
        [this](WeldNodeType type) {
            qDebug().noquote() << logText(QStringLiteral("external add node: %1").arg(static_cast<int>(type)));
            welding::guarded("externalAddNode", [&] { tasker_.externalAddNode(type, QString()); });
        },
        Qt::QueuedConnection);
    // Each external command signal is paired with a tasker step. The step's result is not used.
    const struct {
        void (ExternControlThread::*signal)();
        const char* where;
        bool (Tasker::*step)();
    } commands[] = {
        {&ExternControlThread::sigStartProgram, "externalStartProgram", &Tasker::externalStartProgram},
        {&ExternControlThread::sigStopProgram, "externalStopProgram", &Tasker::externalStopProgram},
        {&ExternControlThread::sigResetProgram, "externalResetProrgam", &Tasker::externalResetProrgam},
    };
    for (const auto& c : commands) {
        connect(
            extern_thread_, c.signal, this,
            [this, where = c.where, step = c.step] { welding::guarded(where, [&] { (tasker_.*step)(); }); },
            Qt::QueuedConnection);
    }
}

void WeldingProgramNodeView::buildUi(
    QWidget* parent, telm::pendio::ContributionProviderPtr<telm::pendio::ProgramNodeContribution> provider) {
    provider_ = std::move(provider);
    if (parent && parent->layout()) parent->layout()->addWidget(this);
    // The generated form must exist before setupUi, which places the stack into ui->frame_main.
    ui->setupUi(this);
    setupUi();
    qssInit();
}

void WeldingProgramNodeView::setupUi() {
    stack_main_ = new QStackedWidget(this);
    stack_main_->setObjectName(QStringLiteral("stack_main"));
    auto* layout = new QHBoxLayout(ui->frame_main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_main_);
    createPages();
    stack_main_->setCurrentIndex(eHome);
    connectJogButtons();

    timer_update_ = new QTimer(this);
    // The timer is started in showEvent and stopped in hideEvent, so it ticks only while the view
    // is shown.
    timer_update_->setInterval(100);
    connect(timer_update_, &QTimer::timeout, this, &WeldingProgramNodeView::onTimerUpdateTimeout);

    if (weld_model_) weld_model_->createIdentifyForm(window());
}

void WeldingProgramNodeView::qssInit() {
    FuncGlobal::setStyleSheet(this, QStringLiteral(":/style.qss"));
    for (QWidget* button : {static_cast<QWidget*>(ui->pbn_gas_test), static_cast<QWidget*>(ui->pbn_wire_feed),
                            static_cast<QWidget*>(ui->pbn_wire_retract)}) {
        FuncGlobal::setPropertyPlus("qproperty", QStringLiteral("pbn_0"), button);
    }
}

void WeldingProgramNodeView::connectJogButtons() {
    using Jog = void (WeldingMachineInstallationNode::*)();
    struct JogButton {
        TouchPbn* button;
        Jog start;
        Jog stop;
    };
    const JogButton buttons[] = {
        {ui->pbn_wire_feed, &WeldingMachineInstallationNode::startJogWireFeed,
         &WeldingMachineInstallationNode::stopJogWireFeed},
        {ui->pbn_wire_retract, &WeldingMachineInstallationNode::startJogWireRetract,
         &WeldingMachineInstallationNode::stopJogWireRetract},
        {ui->pbn_gas_test, &WeldingMachineInstallationNode::startJogGasPurge,
         &WeldingMachineInstallationNode::stopJogGasPurge},
    };
    for (const JogButton& jog : buttons) {
        // The contribution is looked up at every press or release, so the jog acts on the node now
        // provided. Without a machine node, nothing happens.
        auto run = [this](Jog action) {
            welding::guarded("jog", [&] {
                auto node = contribution();
                auto machine = node ? node->getWeldingMachineInstallationNode() : nullptr;
                if (machine) ((*machine).*action)();
            });
        };
        // Pressing starts the jog and releasing stops it.
        connect(jog.button, &TouchPbn::pressed0, this, [run, start = jog.start] { run(start); });
        connect(jog.button, &TouchPbn::released0, this, [run, stop = jog.stop] { run(stop); });
    }
}

void WeldingProgramNodeView::showEvent(QShowEvent* event) {
    if (timer_update_) timer_update_->start();
    QWidget::showEvent(event);
}

void WeldingProgramNodeView::hideEvent(QHideEvent* event) {
    if (timer_update_) timer_update_->stop();
    QWidget::hideEvent(event);
}

WeldingProgramNodeContributionPtr WeldingProgramNodeView::contribution() const {
    if (!provider_) return nullptr;
    // The result is null without a provider, when the contribution is another type, or when the
    // lookup throws.
    return guarded("contribution", WeldingProgramNodeContributionPtr(), [&] {
        return std::dynamic_pointer_cast<WeldingProgramNodeContribution>(provider_->getContribution());
    });
}

WeldingProgramNodeContributionPtr WeldingProgramNodeView::contribution2() const {
    // This is the node the service created most recently, which may not be the one shown.
    return weld_model_ ? weld_model_->getProgramNodePtr() : nullptr;
}

WeldParameterInstallationNodePtr WeldingProgramNodeView::getInstallationWeldParamNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrSkill() : nullptr;
}

MultilayerInstallationNodePtr WeldingProgramNodeView::getInstallationMpNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrMp() : nullptr;
}

LineLaserInstallationNodePtr WeldingProgramNodeView::getInstallationLaserNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrLaser() : nullptr;
}

WeldConfigInstallationNodePtr WeldingProgramNodeView::getInstallationConfigNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrConfig() : nullptr;
}

std::vector<double> WeldingProgramNodeView::getJointPositions() const {
    // Six zeros are returned when there is no proxy, no state, a value of the wrong length, or a
    // throw.
    if (!robot_proxy_) return zeros();
    return guarded("getJointPositions", zeros(), [&] {
        auto state = robot_proxy_->getRealTimeState();
        return state ? sixOrZeros(state->getJointPositions()) : zeros();
    });
}

std::vector<double> WeldingProgramNodeView::getTcpPose() const {
    if (!robot_proxy_) return zeros();
    return guarded("getTcpPose", zeros(), [&] {
        auto state = robot_proxy_->getRealTimeState();
        return state ? sixOrZeros(state->getTcpPose()) : zeros();
    });
}

std::vector<double> WeldingProgramNodeView::getTcpOffset() const {
    if (!robot_proxy_) return zeros();
    return guarded("getTcpOffset", zeros(), [&] {
        auto config = robot_proxy_->getRobotConfig();
        return config ? sixOrZeros(config->getTcpOffset()) : zeros();
    });
}

WeldingProgramNodeView::Page WeldingProgramNodeView::currentPage() const {
    // Any index other than eProject, including -1 for an empty stack, reports eHome.
    return stack_main_ && stack_main_->currentIndex() == eProject ? eProject : eHome;
}

void WeldingProgramNodeView::showPage(Page page) {
    if (stack_main_) stack_main_->setCurrentIndex(page);
}

void WeldingProgramNodeView::updateUi() {
    auto node = contribution();
    if (!node) return;
    homeUpdateUi(node->getAllProjectNamesAndSelections());
    if (currentPage() == eProject) projectUpdateUi();
}

void WeldingProgramNodeView::updateUnit() {
    if (!ui->lbl_feedback_current_unit) return;
    // Current and voltage read the same in both unit systems.
    ui->lbl_feedback_current_unit->setText(QCoreApplication::translate("WeldingProgramNodeView", "A", "unit_suffix"));
    ui->lbl_feedback_voltage_unit->setText(QCoreApplication::translate("WeldingProgramNodeView", "V", "unit_suffix"));
}

void WeldingProgramNodeView::updateRunMode(int mode) {
    if (!ui->chk_run_mode) return;
    // Signals are blocked so that setChecked does not re-enter on_chk_run_mode_stateChanged, and
    // the previous blocking state is restored after. A mode outside the three leaves the switch as
    // it was.
    const bool was_blocked = ui->chk_run_mode->blockSignals(true);
    if (mode == WeldingProgramNodeContribution::RunMode_Common) {
        ui->chk_run_mode->setChecked(true);
        ui->lbl_run_mode->setText(QCoreApplication::translate("WeldingProgramNodeView", "ON"));
    } else if (mode == WeldingProgramNodeContribution::RunMode_Sim ||
               mode == WeldingProgramNodeContribution::RunMode_Sim_NoWeave) {
        ui->chk_run_mode->setChecked(false);
        ui->lbl_run_mode->setText(QCoreApplication::translate("WeldingProgramNodeView", "OFF"));
    }
    ui->chk_run_mode->blockSignals(was_blocked);
}

void WeldingProgramNodeView::on_chk_run_mode_stateChanged(int state) {
    welding::guarded("on_chk_run_mode_stateChanged", [&] {
        // The switch belongs to the node shown, not to the latest one.
        auto node = contribution();
        if (!node) return;
        // Any nonzero state selects Common, and unchecked selects Sim. The switch never selects
        // Sim_NoWeave.
        const auto mode = state != 0 ? WeldingProgramNodeContribution::RunMode_Common
                                     : WeldingProgramNodeContribution::RunMode_Sim;
        node->setWelderState(mode);
        updateRunMode(mode);
    });
}

void WeldingProgramNodeView::closeProjectForm() {
    if (currentPage() == eProject && isVisible()) projectCancel();
}

int WeldingProgramNodeView::getPausedLineNo() const {
    const int cur = lines_->cur_lineno_.load();
    // A current line of -1 means none, so the last line is reported instead. For example, current
    // -1 and last 12 give 12.
    return cur == -1 ? lines_->last_lineno_.load() : cur;
}

void WeldingProgramNodeView::recordLineNumber(int line) { storeLine(*lines_, line); }

void WeldingProgramNodeView::storeLine(LineNumbers& lines, int line) {
    const int cur = lines.cur_lineno_.load();
    // A repeated line is ignored, so last keeps the previous distinct line. The sequence 5, 5, 6
    // leaves last at 5 and current at 6.
    if (line == cur) return;
    lines.last_lineno_.store(cur);
    lines.cur_lineno_.store(line);
    qDebug().noquote() << logText(QStringLiteral("last-no: %1, cur-no: %2").arg(cur).arg(line));
}
