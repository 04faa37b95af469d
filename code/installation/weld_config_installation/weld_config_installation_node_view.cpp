/*
 * Builds the external-control page in code and keeps it in step with a weld configuration node
 * held weakly. buildUi creates a form of an on/off switch, a mode list whose items carry modes 1
 * and 2, eight port lists and a run-notification box, then calls updateDisplay to load the node.
 * Edits arrive through activated and clicked, which programmatic changes do not emit, so loading
 * never writes back. Each port list is stored on its own by storeRole, the mode by storeMode, and
 * only switchExternalControl pushes the node to the server; applyEnabling ties which widgets are
 * editable to the switch and the mode.
 */
#include "weld_config_installation_node_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "client/welding_log.h"
#include "weld_config_installation_node.h"

namespace {

// The table index is the role number, which also indexes role_boxes_.
struct Role {
    const char* label;
    const char* object_name;
    int (WeldConfigInstallationNode::*get)() const;
    void (WeldConfigInstallationNode::*set)(const int&);
    bool input;
};

// Entry order fixes the form's row order and the meaning of each role index.
const std::array<Role, WeldConfigInstallationNodeView::kRoleCount> kRoles{{
    {"Add Air Move:", "cbx_add_airmove", &WeldConfigInstallationNode::get_add_airmove,
     &WeldConfigInstallationNode::set_add_airmove, true},
    {"Add Line:", "cbx_add_line", &WeldConfigInstallationNode::get_add_line, &WeldConfigInstallationNode::set_add_line,
     true},
    {"Add Arc:", "cbx_add_arc", &WeldConfigInstallationNode::get_add_arc, &WeldConfigInstallationNode::set_add_arc,
     true},
    {"Start Program:", "cbx_start_program", &WeldConfigInstallationNode::get_start_program,
     &WeldConfigInstallationNode::set_start_program, true},
    {"Reset Program:", "cbx_reset_program", &WeldConfigInstallationNode::get_reset_program,
     &WeldConfigInstallationNode::set_reset_program, true},
    {"Stop Program:", "cbx_stop_program", &WeldConfigInstallationNode::get_stop_program,
     &WeldConfigInstallationNode::set_stop_program, true},
    {"Node Add Succeed:", "cbx_execution_successful", &WeldConfigInstallationNode::get_execution_successful,
     &WeldConfigInstallationNode::set_execution_successful, false},
    {"Node Add Failed:", "cbx_execution_failed", &WeldConfigInstallationNode::get_execution_failed,
     &WeldConfigInstallationNode::set_execution_failed, false},
}};

}  // namespace

// Only stores the provider; no widgets exist until buildUi.
WeldConfigInstallationNodeView::WeldConfigInstallationNodeView(telm::pendio::ViewApiProviderPtr api_provider,
                                                               QWidget* parent)
    : QWidget(parent), api_provider_(std::move(api_provider)) {}

WeldConfigInstallationNodeView::~WeldConfigInstallationNodeView() {
    qDebug().noquote() << welding::logLine(
        QStringLiteral("virtual WeldConfigInstallationNodeView::~WeldConfigInstallationNodeView()"));
}

void WeldConfigInstallationNodeView::buildUi(QWidget* parent,
                                             telm::pendio::InstallationNodeContributionPtr contribution) {
    // node_ is held weakly and locked on each use; a contribution of another type leaves it empty,
    // and the handlers then return.
    node_ = std::dynamic_pointer_cast<WeldConfigInstallationNode>(contribution);
    // Reuses the parent's layout or gives the parent a vertical one; parent must not be null.
    auto* outer = parent->layout() ? parent->layout() : new QVBoxLayout(parent);
    outer->addWidget(this);

    auto* page = new QHBoxLayout(this);
    auto* control = new QGroupBox(tr("External Control"), this);
    control->setObjectName("gbx_external_control");
    auto* form = new QFormLayout(control);
    external_control_ = new QCheckBox(tr("Enable External Control"), control);
    external_control_->setObjectName("ckb_external_control");
    form->addRow(external_control_);
    mode_ = new QComboBox(control);
    mode_->setObjectName("cbx_control_mode");
    // The item data is the stored control mode, so the index is always mode minus one.
    mode_->addItem(tr("IO Control"), 1);
    mode_->addItem(tr("Joystick Control"), 2);
    form->addRow(tr("Control Mode:"), mode_);
    for (int role = 0; role < kRoleCount; ++role) {
        auto* box = new QComboBox(control);
        box->setObjectName(kRoles[role].object_name);
        box->setMinimumWidth(220);
        role_boxes_[role] = box;
        form->addRow(tr(kRoles[role].label), box);
        // Each lambda captures its role number, so one handler serves all eight lists.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, role](int) { storeRole(role); });
    }
    auto* left = new QVBoxLayout();
    left->addWidget(control);
    left->addStretch();
    page->addLayout(left, 1);

    auto* run = new QGroupBox(tr("Run"), this);
    auto* run_layout = new QVBoxLayout(run);
    disable_notify_ = new QCheckBox(tr("Disable Run Notification"), run);
    disable_notify_->setObjectName("ckb_disable_run_notify");
    run_layout->addWidget(disable_notify_);
    auto* right = new QVBoxLayout();
    right->addWidget(run);
    right->addStretch();
    page->addLayout(right, 1);

    connect(external_control_, &QCheckBox::clicked, this, &WeldConfigInstallationNodeView::switchExternalControl);
    connect(mode_, qOverload<int>(&QComboBox::activated), this, [this](int) { storeMode(); });
    // Written straight into the node without sending.
    connect(disable_notify_, &QCheckBox::clicked, this, [this](bool checked) {
        if (const auto node = node_.lock()) node->set_disable_run_notify(checked);
    });
    // Loading comes last because updateDisplay returns early while external_control_ is still
    // null.
    updateDisplay();
}

// Expects a live node; only updateDisplay calls it, after its check.
void WeldConfigInstallationNodeView::fillRoleBox(int role) {
    const auto node = node_.lock();
    auto* box = role_boxes_[role];
    const QSignalBlocker blocker(box);
    box->clear();
    // With output names "A" and "B" the box reads Not set (-1), A (0), B (1); the name is also
    // kept at UserRole + 1.
    box->addItem(tr("Not set"), -1);
    const QStringList names = kRoles[role].input ? node->getDigitalInputIoNames() : node->getDigitalOutputIoNames();
    for (int index = 0; index < names.size(); ++index) {
        box->addItem(names[index], index);
        box->setItemData(box->count() - 1, names[index], Qt::UserRole + 1);
    }
    box->setProperty("Name", QString());
    // A stored number missing from the list yields -1, leaving no selection.
    box->setCurrentIndex(box->findData(((*node).*kRoles[role].get)()));
}

void WeldConfigInstallationNodeView::updateDisplay() {
    const auto node = node_.lock();
    if (!node || !external_control_) return;
    for (int role = 0; role < kRoleCount; ++role) fillRoleBox(role);
    const int mode = node->get_control_mode();
    const QSignalBlocker mode_blocker(mode_);
    const QSignalBlocker control_blocker(external_control_);
    external_control_->setChecked(mode != 0);
    // Modes other than 1 and 2 leave the list showing its last choice.
    if (mode == 1 || mode == 2) mode_->setCurrentIndex(mode - 1);
    disable_notify_->setChecked(node->get_disable_run_notify());
    applyEnabling();
}

// Port lists are editable only with the switch on and the mode list showing IO control (data 1).
void WeldConfigInstallationNodeView::applyEnabling() {
    const bool on = external_control_->isChecked();
    const bool io = mode_->currentData().toInt() == 1;
    mode_->setEnabled(on);
    for (auto* box : role_boxes_) box->setEnabled(on && io);
}

void WeldConfigInstallationNodeView::storeRole(int role) {
    const auto node = node_.lock();
    auto* box = role_boxes_[role];
    // Without a selection the stored value stays as it is.
    if (!node || box->currentIndex() < 0) return;
    const int value = box->currentData().toInt();
    ((*node).*kRoles[role].set)(value);
    qDebug().noquote() << welding::logLine(
        QStringLiteral("%1 set to %2").arg(QLatin1String(kRoles[role].object_name + 4)).arg(value));
}

void WeldConfigInstallationNodeView::storeMode() {
    const auto node = node_.lock();
    // While switched off the choice stays only in the list and is stored when the switch is turned
    // on.
    if (!node || !external_control_->isChecked()) return;
    node->set_control_mode(mode_->currentData().toInt());
    applyEnabling();
}

void WeldConfigInstallationNodeView::switchExternalControl(bool on) {
    const auto node = node_.lock();
    if (!node) return;
    // Off stores 0; on stores the mode currently shown in the list.
    node->set_control_mode(on ? mode_->currentData().toInt() : 0);
    applyEnabling();
    node->sendToServer();
}
