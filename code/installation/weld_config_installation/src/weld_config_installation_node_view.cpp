/*
 * Shows one weld configuration node as an installation page and writes the user's edits back into
 * it. buildUi must run first: it sets up the designer widgets, takes the node from the
 * contribution and wires the point menu and the confirmation dialog. updateDisplay copies the node
 * into the widgets with their signals blocked, while needUpdateData copies the whole page back
 * into the node and sends it on only when asked. Reference points are taught, retaught and moved
 * to through the host's user interaction, whose answers arrive later in callbacks guarded by a
 * QPointer. The kRoleLists table drives the filling, naming and storing of the eight port lists
 * alike.
 */
#include "weld_config_installation_node_view.h"

#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidgetAction>
#include <array>

#include "client/welding_log.h"
#include "common/metatype/qt_meta_types.h"
#include "common/name_increase.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "tips_form.h"
#include "ui_weld_config_installation_node_view.h"
#include "weld_config_installation_node.h"
#include "global/main_window.h"

namespace {

// One role list: the PLC request or answer it assigns and the key it is stored under.
struct RoleList {
    // Pointer to a member of the designer class, so one table entry picks its combo box out of any
    // ui object.
    ComboBox* Ui_WeldConfigInstallationNodeView::*list;
    const char* name;  // the list's property "Name", used in the log
    // True fills the list with digital input names, false with digital output names.
    bool input;
    // Node getter and setter for the stored port index; -1 is what the "Not set" item carries.
    int (WeldConfigInstallationNode::*get)() const;
    void (WeldConfigInstallationNode::*set)(const int&);
};

using Ui = Ui_WeldConfigInstallationNodeView;
using Node = WeldConfigInstallationNode;

// The six input lists, then the two output lists.
const std::array<RoleList, 8> kRoleLists{{
    {&Ui::cmb_di_air, "Add AirMove", true, &Node::get_add_airmove, &Node::set_add_airmove},
    {&Ui::cmb_di_line, "Add Line", true, &Node::get_add_line, &Node::set_add_line},
    {&Ui::cmb_di_arc, "Add Arc", true, &Node::get_add_arc, &Node::set_add_arc},
    {&Ui::cmb_start_program, "Start Program", true, &Node::get_start_program, &Node::set_start_program},
    {&Ui::cmb_reset_program, "Reset Program", true, &Node::get_reset_program, &Node::set_reset_program},
    {&Ui::cmb_stop_program, "Stop Program", true, &Node::get_stop_program, &Node::set_stop_program},
    {&Ui::cmb_add_ok, "Node Add Succeed", false, &Node::get_execution_successful, &Node::set_execution_successful},
    {&Ui::cmb_add_ng, "Node Add Failed", false, &Node::get_execution_failed, &Node::set_execution_failed},
}};

// Passed unchanged as the timeout of every toast that showTip raises.
constexpr int kToastTimeout = 3000;

void logDebug(const QString& text) { qDebug().noquote() << welding::logLine(text); }

// Six values, or nothing: a shorter or longer answer must not become a pose the robot is sent to.
bool takeSix(const std::vector<double>& values, std::array<double, 6>& field) {
    // For example, a seven-value answer returns false before the copy, leaving the field as it
    // was.
    if (values.size() != field.size()) return false;
    std::copy(values.begin(), values.end(), field.begin());
    return true;
}

// All three parts or none: the work is done on a copy, so if tcp_pose fits but q has five values,
// the caller's point is left untouched.
bool takeTeachAnswer(const std::vector<double>& tcp_pose, const std::vector<double>& q,
                     const std::vector<double>& tcp_offset, RoadPointSimple& point) {
    RoadPointSimple taught = point;
    if (!takeSix(tcp_pose, taught.tcp_pose) || !takeSix(q, taught.q) || !takeSix(tcp_offset, taught.tcp_offset))
        return false;
    point = taught;
    return true;
}

}  // namespace

// Only stores the API and registers meta types; setupUi is not run until buildUi.
WeldConfigInstallationNodeView::WeldConfigInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api,
                                                               QWidget* parent)
    : QWidget(parent), ui(new Ui_WeldConfigInstallationNodeView), view_api_(std::move(view_api)) {
    registerWeldModelMetaTypes();
}

WeldConfigInstallationNodeView::~WeldConfigInstallationNodeView() {
    qDebug().noquote() << welding::logLine(
        QStringLiteral("virtual WeldConfigInstallationNodeView::~WeldConfigInstallationNodeView()"));
    // The dialog lives under the outermost window, not under the page.
    if (tips_form_) tips_form_->deleteLater();
    node_.reset();
    view_api_.reset();
    delete ui;
}

void WeldConfigInstallationNodeView::buildUi(QWidget* parent,
                                             telm::pendio::InstallationNodeContributionPtr contribution) {
    // Without a parent layout the page is not placed anywhere by this call.
    if (parent && parent->layout()) parent->layout()->addWidget(this);
    ui->setupUi(this);
    // The cast yields null for any other contribution type, and then the methods that check node_
    // do nothing.
    node_ = std::dynamic_pointer_cast<WeldConfigInstallationNode>(contribution);
    uiInit();
    qssInit();
    ui->wd_cfg_pt->hide();
}

void WeldConfigInstallationNodeView::uiInit() {
    // The menu belongs to the Move Here button and holds the point panel through a QWidgetAction,
    // limited to the joint and line move actions.
    menu_point_ = new QMenu(ui->tbn_move_here);
    point_set_panel_ = new PointSetPanel(menu_point_);
    point_set_panel_->setOption(PointSetPanel::MoveJHere | PointSetPanel::MoveLHere);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(point_set_panel_);
    menu_point_->addAction(action);
    ui->tbn_move_here->setMenu(menu_point_);
    connect(point_set_panel_, &PointSetPanel::sigAction, this, &WeldConfigInstallationNodeView::slotUserOperatorPoint);
    // Any panel action also closes the menu, after the slot above has run.
    connect(point_set_panel_, &PointSetPanel::sigAction, menu_point_, &QMenu::hide);
    connect(ui->cmb_ref_pts, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &WeldConfigInstallationNodeView::slotRefPointSelected);

    // Climbs to the top-level widget so the dialog is placed over the whole window.
    QWidget* outermost = this;
    while (outermost->parentWidget()) outermost = outermost->parentWidget();
    tips_form_ = new TipsForm(outermost);
    connect(tips_form_, &TipsForm::sigFinished, this, &WeldConfigInstallationNodeView::slotTipsFinished);

    // needUpdateData reads this "Name" property back to label its log line.
    for (const auto& role : kRoleLists) (ui->*role.list)->setProperty("Name", QString::fromLatin1(role.name));
}

void WeldConfigInstallationNodeView::qssInit() {
    FuncGlobal::setStyleSheet(this, QStringLiteral(":/style.qss"));
    for (QWidget* caption : {static_cast<QWidget*>(ui->lbl_name_title), static_cast<QWidget*>(ui->lb_b1),
                             static_cast<QWidget*>(ui->lb_disable_notify)})
        FuncGlobal::setPropertyPlus("qproperty-font", "description", caption);
    FuncGlobal::setPropertyPlus("qproperty-font", "unit", ui->lb_u1);
    FuncGlobal::setPropertyPlus("type", "switch", ui->cbx_open_extern_ctr);
    FuncGlobal::setPropertyPlus("type", "switch", ui->cbx_notify);
}

// Blocking signals keeps the loading of values from running the change handlers, which would
// otherwise write the page straight back into the node.
void WeldConfigInstallationNodeView::updateDisplay() {
    if (!node_) return;
    const int mode = node_->get_control_mode();
    {
        const QSignalBlocker blocker(ui->cbx_open_extern_ctr);
        ui->cbx_open_extern_ctr->setChecked(mode > 0);
    }
    {
        const QSignalBlocker blocker(ui->cbx_notify);
        ui->cbx_notify->setChecked(node_->get_disable_run_notify());
    }
    // The mode list shows the stored mode, so that switching off and on again keeps it.
    if (mode == 1 || mode == 2) {
        const QSignalBlocker blocker(ui->cmb_control_mode);
        ui->cmb_control_mode->setCurrentIndex(mode - 1);
    }
    updateCombox();
    // Runs last because it reads the mode list just set above.
    updateConfigEnable();
}

void WeldConfigInstallationNodeView::updateCombox() {
    if (!node_) return;
    {
        const QSignalBlocker blocker(ui->cmb_ref_pts);
        // Signals stay blocked during the refill, so adding items does not call
        // slotRefPointSelected and overwrite the node's current name with the first point.
        ui->cmb_ref_pts->clear();
        const auto points = node_->getAllPt();
        // The placeholder carries no point data, so selectedPoint fails on it; the buttons below
        // are disabled in that case anyway.
        if (points.empty()) ui->cmb_ref_pts->addItem(tr("Please add new point."));
        for (const auto& point : points)
            ui->cmb_ref_pts->addItem(QString::fromStdString(point.name), QVariant::fromValue(point));
        const bool any = !points.empty();
        for (QWidget* widget : {static_cast<QWidget*>(ui->cmb_ref_pts), static_cast<QWidget*>(ui->tbn_move_here),
                                static_cast<QWidget*>(ui->tbn_delete), static_cast<QWidget*>(ui->tbn_set)})
            widget->setEnabled(any);
        const QString current = QString::fromStdString(node_->get_current_name());
        // If the stored name is not found, the list keeps its first item and the node's current
        // name is not changed.
        if (any && !current.isEmpty()) {
            const int index = ui->cmb_ref_pts->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0) ui->cmb_ref_pts->setCurrentIndex(index);
        }
    }
    logDebug(QStringLiteral("Update ref combox: ") + node_->getAllPtNames().join(QStringLiteral(", ")));
    fillRoleLists();
    logDebug(QStringLiteral("<DI>---> AirMOVE: %1 LINE:%2 ARC:%3 START_PRO:%4 RESET_PRO:%5 STOP_PRO:%6")
                 .arg(node_->get_add_airmove())
                 .arg(node_->get_add_line())
                 .arg(node_->get_add_arc())
                 .arg(node_->get_start_program())
                 .arg(node_->get_reset_program())
                 .arg(node_->get_stop_program()));
}

// Uses node_ unchecked; it is only reached from updateCombox after its null check.
void WeldConfigInstallationNodeView::fillRoleLists() {
    const QStringList inputs = node_->getDigitalInputIoNames();
    const QStringList outputs = node_->getDigitalOutputIoNames();
    for (const auto& role : kRoleLists) {
        ComboBox* list = ui->*role.list;
        const QSignalBlocker blocker(list);
        // Exactly one change connection per list, however often the page is refilled.
        disconnect(list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   &WeldConfigInstallationNodeView::slotRoleChanged);
        list->clear();
        // Items carry their port number: with inputs "A" and "B" the list is Not set (-1), A (0),
        // B (1), and a stored 1 selects index 2.
        list->addItem(tr("Not set"), -1);
        const QStringList& names = role.input ? inputs : outputs;
        for (int index = 0; index < names.size(); ++index) list->addItem(names[index], index);
        // Connecting before setCurrentIndex is harmless because the blocker is still active for
        // this list.
        connect(list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &WeldConfigInstallationNodeView::slotRoleChanged);
        // A stored port the host no longer lists leaves the list without a selection.
        list->setCurrentIndex(list->findData(((*node_).*role.get)(), Qt::UserRole, Qt::MatchExactly));
    }
}

// The general settings are editable only while the stored mode is 0, the port lists only while the
// mode list shows its first entry.
void WeldConfigInstallationNodeView::updateConfigEnable() {
    if (!node_) return;
    ui->wd_config->setEnabled(node_->get_control_mode() == 0);
    ui->wd_io_cfg->setEnabled(ui->cmb_control_mode->currentIndex() == 0);
}

// Rebuilds all stored values from the page whichever widget changed; the sender matters only for
// the log. The mode entry is index plus one, so index 1 stores mode 2, matching updateDisplay's
// mode minus one.
void WeldConfigInstallationNodeView::needUpdateData(bool send) {
    if (!node_) return;
    const int mode_entry = ui->cmb_control_mode->currentIndex() + 1;
    // Null when called directly rather than from a signal, in which case nothing is logged.
    QObject* from = sender();
    if (from == ui->cmb_control_mode) {
        logDebug(QStringLiteral("Update Control Mode: %1").arg(mode_entry));
    } else if (auto* box = qobject_cast<QCheckBox*>(from)) {
        logDebug(QStringLiteral("Control mode %1: %2")
                     .arg(box->isChecked() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                     .arg(mode_entry));
    } else if (auto* list = qobject_cast<QComboBox*>(from)) {
        logDebug(QStringLiteral("Update IO name for %1: %2").arg(list->property("Name").toString(), list->currentText()));
    }

    // Switching off stores 0, so the chosen mode survives only in the mode list until switched on
    // again.
    node_->set_control_mode(ui->cbx_open_extern_ctr->isChecked() ? mode_entry : 0);
    for (const auto& role : kRoleLists) {
        ComboBox* list = ui->*role.list;
        // Without a selection the stored port stays: it is never silently turned into input 0.
        if (list->currentIndex() < 0) continue;
        ((*node_).*role.set)(list->currentData(Qt::UserRole).toInt());
    }
    // Of the callers here, only the external-control switch passes true.
    if (send) node_->sendToServer();
}

void WeldConfigInstallationNodeView::slotRoleChanged() { needUpdateData(false); }

void WeldConfigInstallationNodeView::on_cbx_open_extern_ctr_clicked(bool) {
    needUpdateData(true);
    // Must follow the store, because updateConfigEnable reads the mode just written.
    updateConfigEnable();
}

void WeldConfigInstallationNodeView::on_cmb_control_mode_currentIndexChanged(int) {
    needUpdateData(false);
    updateConfigEnable();
}

// Checking only opens the confirmation dialog; the node changes when slotTipsFinished gets the
// answer. Unchecking takes effect at once.
void WeldConfigInstallationNodeView::on_cbx_notify_clicked(bool checked) {
    if (!node_) return;
    if (checked) {
        if (tips_form_) tips_form_->showFramed();
        return;
    }
    node_->set_disable_run_notify(false);
}

// A refusal unchecks the box the user just checked and stores false.
void WeldConfigInstallationNodeView::slotTipsFinished(bool answer) {
    if (tips_form_) tips_form_->closeFramed();
    {
        const QSignalBlocker blocker(ui->cbx_notify);
        ui->cbx_notify->setChecked(answer);
    }
    if (node_) node_->set_disable_run_notify(answer);
}

void WeldConfigInstallationNodeView::slotRefPointSelected(int index) {
    // Index -1 arrives when the list is emptied.
    if (!node_ || index < 0) return;
    const QVariant data = ui->cmb_ref_pts->itemData(index, Qt::UserRole);
    // The placeholder item holds no point, so it never becomes the current name.
    if (!data.canConvert<RoadPointSimple>()) return;
    node_->set_current_name(data.value<RoadPointSimple>().name);
}

// Null when either the provider or its interface API is missing; every caller stops on null.
telm::pendio::UserInteractionPtr WeldConfigInstallationNodeView::userInteraction() const {
    if (!view_api_) return nullptr;
    const auto interface_api = view_api_->getUserInterfaceApi();
    return interface_api ? interface_api->getUserInteraction() : nullptr;
}

// False for an empty list and for the placeholder item.
bool WeldConfigInstallationNodeView::selectedPoint(RoadPointSimple& point) const {
    const QVariant data = ui->cmb_ref_pts->currentData(Qt::UserRole);
    if (!data.isValid() || !data.canConvert<RoadPointSimple>()) return false;
    point = data.value<RoadPointSimple>();
    return true;
}

void WeldConfigInstallationNodeView::showTip(int type, const QString& text) {
    auto* main_window = welding::mainWindow();
    ToastForm::showTip(static_cast<ToastForm::Type>(type), text, kToastTimeout, main_window, this);
}

void WeldConfigInstallationNodeView::on_tbn_add_clicked() {
    logDebug(QStringLiteral("void WeldConfigInstallationNodeView::on_tbn_add_clicked()"));
    const auto interaction = userInteraction();
    if (!node_ || !interaction) return;
    // The answer may come after the page is destroyed; the QPointer then reads null and the
    // callback returns.
    QPointer<WeldConfigInstallationNodeView> self(this);
    interaction->getUserDefinedRobotPosition([self](bool accepted, const std::vector<double>& tcp_pose,
                                                    const std::vector<double>& q,
                                                    const std::vector<double>& tcp_offset) {
        if (!self || !accepted || !self->node_) return;
        RoadPointSimple point;
        // Each new point gets a fresh uuid and a name guessed from the existing names with "G1" as
        // the base.
        point.type = Intersection_OutPut_Global_Point;
        point.uuid = FuncGlobal::createUuid();
        point.name = welding::NameIncrease::guessName(self->node_->getAllPtNames(), QStringLiteral("G1")).toStdString();
        if (!takeTeachAnswer(tcp_pose, q, tcp_offset, point)) {
            self->showTip(ToastForm::Warning, tr("The robot position is incomplete; no point was added."));
            return;
        }
        self->node_->addPt(point);
        // Rebuilds the point list so the new point shows up with its data.
        self->updateDisplay();
        self->showTip(ToastForm::Successed, tr("Add new point %1 success.").arg(QString::fromStdString(point.name)));
    });
}

void WeldConfigInstallationNodeView::on_tbn_set_clicked() {
    const auto interaction = userInteraction();
    RoadPointSimple selected;
    if (!node_ || !interaction || !selectedPoint(selected)) return;
    QPointer<WeldConfigInstallationNodeView> self(this);
    // The point is captured by value, so the answer updates the point selected at click time even
    // if the list selection changes while the user teaches.
    interaction->getUserDefinedRobotPosition([self, selected](bool accepted, const std::vector<double>& tcp_pose,
                                                              const std::vector<double>& q,
                                                              const std::vector<double>& tcp_offset) {
        if (!self || !accepted || !self->node_) return;
        RoadPointSimple point = selected;
        if (!takeTeachAnswer(tcp_pose, q, tcp_offset, point)) {
            self->showTip(ToastForm::Warning, tr("The robot position is incomplete; the point was not updated."));
            return;
        }
        self->node_->updatePt(point);
        // The list items carry whole points: Move Here must find the new pose.
        self->updateDisplay();
        self->showTip(ToastForm::Successed, tr("Update point %1 success.").arg(QString::fromStdString(point.name)));
    });
}

void WeldConfigInstallationNodeView::on_tbn_delete_clicked() {
    RoadPointSimple selected;
    if (!node_ || !selectedPoint(selected)) return;
    const QString name = QString::fromStdString(selected.name);
    // Removal is keyed by uuid; the name is kept beforehand for the log and the toast.
    node_->removePt(selected.uuid);
    logDebug(QStringLiteral("void WeldConfigInstallationNodeView::on_tbn_delete_clicked() ") + name);
    updateDisplay();
    showTip(ToastForm::Successed, tr("Delete point %1 success.").arg(name));
}

void WeldConfigInstallationNodeView::slotUserOperatorPoint(PointSetPanel::Action action) {
    const auto interaction = userInteraction();
    RoadPointSimple selected;
    // node_ is not needed here: the move uses only the pose data carried by the list item.
    if (!interaction || !selectedPoint(selected)) return;
    // The move answers need nothing of the page.
    const auto ignore = [](bool, int) {};
    if (action == PointSetPanel::MoveJHere)
        interaction->requestUserToMoveJoint(std::vector<double>(selected.q.begin(), selected.q.end()), ignore);
    else if (action == PointSetPanel::MoveLHere)
        interaction->requestUserToMoveLine(std::vector<double>(selected.tcp_pose.begin(), selected.tcp_pose.end()),
                                           ignore);
}
