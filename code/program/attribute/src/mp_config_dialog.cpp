/*
 * Edits the multi-layer multi-pass settings of a tree node: the direction, the plane,
 * optimisation, auto mode, and two taught points, O and P. setCurrentNode resets the widgets and
 * then loads them from the node if it is a multi-layer start. Teaching a point hides the dialog
 * and asks the pendant's user-interaction API for a robot position. The answer returns through the
 * queued sigReceiveTeachDone to onSetRoadPointResult, which shows the dialog again and stores the
 * point. OK checks through check() that both points are set, unless auto mode is on.
 */
#include "attribute/mp_config_dialog.h"

#include <pendio/api_provider.h>
#include <pendio/user_interaction.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cmath>

#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "global/guarded.h"
#include "global/welding_log.h"
#include "main_window.h"
#include "tree/wnode_item.h"
#include "tree/wtree.h"
#include "ui_mp_config_dialog.h"

// The declaration and the qRegisterMetaType call in setupUi let the queued connection carry the
// std::vector<double> arguments of sigReceiveTeachDone.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

void set_btn_display(QPushButton* button, bool ok) {
    FuncGlobal::setPropertyPlus("state", ok ? "ok" : "ng", button, false);
}

// A point counts as set only when it exists and has a name. A point loaded with an empty name
// still counts as unset.
bool isSet(const std::shared_ptr<RoadPointSimple>& pt) { return pt && !pt->name.empty(); }

// Six finite numbers, as every pose, joint and offset vector of a taught point must be.
bool sixFinite(const std::vector<double>& values) {
    return values.size() == 6 &&
           std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Copies into a zeroed array. Callers pass only vectors that sixFinite accepted, so exactly six
// values are copied.
std::array<double, 6> six(const std::vector<double>& values) {
    std::array<double, 6> out{};
    std::copy(values.begin(), values.end(), out.begin());
    return out;
}

}  // namespace

MpConfigDialog::MpConfigDialog(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent)
    : QDialog(parent), ui(new Ui_MpConfigDialog), view_api_(std::move(view_api)) {
    ui->setupUi(this);
    resize(790, 600);
    setupUi();
    // Connects the on_<object>_<signal> slots below, such as on_pbn_ok_clicked, to the widgets
    // with matching object names.
    QMetaObject::connectSlotsByName(this);
    ui->cbx_auto_optimize->setText(ui->cbx_auto_optimize->text() +
                                   QCoreApplication::translate("QObject", "(Unsupported)"));
}

MpConfigDialog::~MpConfigDialog() { delete ui; }

void MpConfigDialog::setupUi() {
    qRegisterMetaType<std::vector<double>>("std::vector<double>");
    wd_frmless_ = FramelessWidget::embed(
        this, QCoreApplication::translate("QObject", "Multi-Layer Multi-Pass Configuration"), true);
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    FuncGlobal::setPropertyPlus("qproperty", "common_display", ui->frame_bk, false);
    for (QWidget* box :
         {static_cast<QWidget*>(ui->cbx_auto_optimize), static_cast<QWidget*>(ui->cbx_auto)}) {
        FuncGlobal::setPropertyPlus("type", "switch", box, false);
    }
    FuncGlobal::setPropertyPlus("qproperty", "pbn_7", ui->pbn_cancel, false);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_ok, false);
    FuncGlobal::setPropertyPlus("qproperty-font", "description", ui->lbl_1, false);
    FuncGlobal::setPropertyPlus("qproperty-font", "description", ui->lbl_2, false);
    set_btn_display(ui->pbn_set_o_pt, false);
    set_btn_display(ui->pbn_set_p_pt, false);
    // The connection is queued, so an answer is handled from the event loop after the emitting
    // call returns, even when the pendant answers at once.
    connect(this, &MpConfigDialog::sigReceiveTeachDone, this, &MpConfigDialog::onSetRoadPointResult,
            Qt::QueuedConnection);
}

bool MpConfigDialog::isH() const { return ui->rbn_h->isChecked(); }
bool MpConfigDialog::isABC() const { return ui->rbn_abc->isChecked(); }
bool MpConfigDialog::isAutoOptimize() const { return ui->cbx_auto_optimize->isChecked(); }

// These are the defaults before a node is loaded: no points, not in auto mode, point buttons
// shown, optimisation off and disabled. If updateData finds no multi-layer start node, these
// defaults stay.
void MpConfigDialog::reset() {
    o_pt_.reset();
    p_pt_.reset();
    ui->rbn_h->setChecked(true);
    ui->rbn_abc->setChecked(true);
    ui->cbx_auto->setChecked(false);
    is_auto_ = false;
    ui->frame_op->setVisible(true);
    ui->cbx_auto_optimize->setChecked(false);
    ui->cbx_auto_optimize->setEnabled(false);
}

void MpConfigDialog::setCurrentNode(WeldTreeItem* item) {
    reset();
    cur_mp_node_ = item;
    updateData();
}

void MpConfigDialog::updateData() {
    const auto data = cur_mp_node_ ? cur_mp_node_->getData() : nullptr;
    if (!data || data->node_type != WeldNodeType::MultiLayerStartup) return;
    const MultiChannelParameters& m = data->multi_channel_parameters;
    is_auto_ = m.mp_is_auto_mode;
    o_pt_ = std::make_shared<RoadPointSimple>(m.mp_o_point);
    p_pt_ = std::make_shared<RoadPointSimple>(m.mp_p_point);
    ui->rbn_abc->setChecked(!m.mp_is_return_mode);
    ui->rbn_cba->setChecked(m.mp_is_return_mode);
    ui->rbn_h->setChecked(m.mp_is_h_plane);
    ui->rbn_v->setChecked(!m.mp_is_h_plane);
    ui->cbx_auto_optimize->setChecked(m.mp_is_auto_optimize);
    // The box is editable only when it is stored as on. Once it is unticked, the click handler
    // below locks it again.
    ui->cbx_auto_optimize->setEnabled(m.mp_is_auto_optimize);
    ui->cbx_auto->setChecked(is_auto_);
    ui->frame_op->setVisible(!is_auto_);
    updateButton();
}

void MpConfigDialog::updateButton() {
    if (is_auto_) return;
    // Both buttons share one verdict. With O set and P unset, check() fails, so both buttons show
    // "ng".
    const bool ok = std::get<0>(check());
    set_btn_display(ui->pbn_set_o_pt, ok);
    set_btn_display(ui->pbn_set_p_pt, ok);
}

std::tuple<bool, QString> MpConfigDialog::check() const {
    // Auto mode needs no taught points. Otherwise O is checked before P, so the message names the
    // first missing point.
    if (is_auto_) return {true, QString()};
    if (!isSet(o_pt_)) return {false, tr("[MP]: O-Point no set.")};
    if (!isSet(p_pt_)) return {false, tr("[MP]: P-Point no set.")};
    return {true, QString()};
}

void MpConfigDialog::on_cbx_auto_stateChanged(int) {
    welding::guarded("MpConfigDialog::on_cbx_auto_stateChanged", [&] {
        is_auto_ = ui->cbx_auto->isChecked();
        ui->frame_op->setVisible(!is_auto_);
        if (!is_auto_) updateButton();
    });
}

void MpConfigDialog::on_cbx_auto_optimize_clicked() {
    // Route optimisation can only be switched off here.
    if (!ui->cbx_auto_optimize->isChecked()) ui->cbx_auto_optimize->setEnabled(false);
}

void MpConfigDialog::on_pbn_set_o_pt_clicked() {
    welding::guarded("MpConfigDialog::on_pbn_set_o_pt_clicked",
                     [&] { teach(ui->pbn_set_o_pt, QT_TR_NOOP("Request to teach O-Point")); });
}

void MpConfigDialog::on_pbn_set_p_pt_clicked() {
    welding::guarded("MpConfigDialog::on_pbn_set_p_pt_clicked",
                     [&] { teach(ui->pbn_set_p_pt, QT_TR_NOOP("Request to teach P-Point")); });
}

void MpConfigDialog::teach(QPushButton* button, const char* toast_text) {
    // cur_btn_ tells onSetRoadPointResult which point the answer belongs to. The hidden state of
    // the dialog is its sign that an answer is still awaited.
    is_in_teaching_ = true;
    cur_btn_ = button;
    hide();
    const auto ui_api = view_api_ ? view_api_->getUserInterfaceApi() : nullptr;
    const auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    if (!interaction) {
        // No one will answer: back to the dialog as for a cancelled request.
        QMetaObject::invokeMethod(
            this, [this] { onSetRoadPointResult(false, {}, {}, {}); }, Qt::QueuedConnection);
        return;
    }
    // The answer may come after this dialog is gone: then nothing is emitted.
    QPointer<MpConfigDialog> self(this);
    interaction->getUserDefinedRobotPosition([self](bool ok, const std::vector<double>& pose,
                                                    const std::vector<double>& q,
                                                    const std::vector<double>& offset) {
        // The callback passes the pose before the joints. The signal swaps them into the slot's
        // order: ok, q, pose, offset.
        if (self) emit self->sigReceiveTeachDone(ok, q, pose, offset);
    });
    // toast_text was only marked with QT_TR_NOOP, so it is translated here.
    ToastForm::showTip(ToastForm::Information, tr(toast_text), attribute_ui::kToastMs,
                       attribute_ui::mainWindow());
}

void MpConfigDialog::onSetRoadPointResult(bool ret, std::vector<double> q, std::vector<double> pose,
                                          std::vector<double> tcp) {
    welding::guarded("MpConfigDialog::onSetRoadPointResult", [&] {
        // While the dialog is visible it is not waiting for a teach, so an answer that arrives
        // then is dropped.
        if (isVisible()) return;
        show();
        is_in_teaching_ = false;
        // A failed request or any vector that is not six finite numbers leaves the old point and
        // the button state unchanged, and a warning is shown.
        if (!ret || !sixFinite(q) || !sixFinite(pose) || !sixFinite(tcp)) {
            warn(tr("Unteached position"));
            return;
        }
        auto taught = std::make_shared<RoadPointSimple>();
        taught->type = Common;
        taught->tcp_pose = six(pose);
        taught->q = six(q);
        taught->tcp_offset = six(tcp);
        taught->pose_offset = {};
        // The button that started the teach decides which point is replaced. Any other cur_btn_
        // leaves both points and both buttons as they were.
        if (cur_btn_ == ui->pbn_set_o_pt) {
            taught->name = "O_Point";
            o_pt_ = taught;
        } else if (cur_btn_ == ui->pbn_set_p_pt) {
            taught->name = "P_Point";
            p_pt_ = taught;
        } else {
            return;
        }
        // Only the taught button turns "ok" here, unlike updateButton, which judges both buttons
        // together.
        set_btn_display(cur_btn_, true);
    });
}

void MpConfigDialog::warn(const QString& text) {
    QMessageBox::warning(this, tr("Warn"), text, QMessageBox::Ok);
}

void MpConfigDialog::on_pbn_ok_clicked() {
    welding::guarded("MpConfigDialog::on_pbn_ok_clicked", [&] {
        // Points are checked only for a multi-layer start node. Any other node, or no node, closes
        // the dialog with result 1 at once.
        const auto data = cur_mp_node_ ? cur_mp_node_->getData() : nullptr;
        if (data && data->node_type == WeldNodeType::MultiLayerStartup) {
            const auto [ok, message] = check();
            if (!ok) {
                warn(message);
                return;
            }
        }
        // The dialog ends with result 1 here and with result 0 on cancel.
        done(1);
    });
}

void MpConfigDialog::on_pbn_cancel_clicked() {
    welding::guarded("MpConfigDialog::on_pbn_cancel_clicked", [&] { done(0); });
}
