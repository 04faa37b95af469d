/*
 * Shows a frameless, draggable 200 x 300 dialog with the live recognised seam point and a validity
 * lamp. A timer runs only while the dialog is visible and calls refresh, which reads the laser
 * node through the weld model. Read failures are logged once per run of failures and show as a red
 * lamp with zero coordinates. The close button asks the weld model to hide the dialog instead of
 * closing it directly.
 */
#include "identifyform.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <exception>

#include "component/drop_shadow.h"
#include "global/func_global.h"
#include "global/welding_log.h"
#include "line_laser_installation_node.h"
#include "line_laser_widgets.h"
#include "ui_identifyform.h"
#include "weld_manager/weld_model.h"

namespace {
// Polling period while shown; hideEvent stops the timer, so a hidden form does no remote reads.
constexpr int kStateRefreshMs = 200;
}  // namespace

Identifyform::Identifyform(std::shared_ptr<WeldModel> model, QWidget* parent)
    : QWidget(parent), ui(new Ui_Identifyform), model_(std::move(model)) {
    ui->setupUi(this);
    setObjectName("Identifyform");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    qssInit();
    setFixedSize(200, 300);
    // The timer is only connected here; showEvent and hideEvent start and stop it.
    connect(&state_timer_, &QTimer::timeout, this, &Identifyform::refresh);
}

Identifyform::~Identifyform() {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    delete ui;
}

void Identifyform::qssInit() {
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    for (QWidget* w : {ui->lb_bold5, ui->lb_bold12, ui->lb_bold13, ui->lb_bold14, ui->lb_bold15}) {
        FuncGlobal::setPropertyPlus("qproperty-font", "description", w);
    }
    for (QWidget* w : {ui->lb_u1, ui->lb_u2, ui->lb_u3}) FuncGlobal::setPropertyPlus("qproperty-font", "unit", w);
    FuncGlobal::setPropertyPlus("qproperty", "wd_craft_show", ui->frame_container);
    FuncGlobal::setPropertyPlus("qproperty", "common_display", ui->frame_2);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_11", ui->pbn_close);
    setState(false, ui->lbl_identification_state);
    ui->lb_bold5->hide();
    ui->lbl_connect_status->hide();
}

void Identifyform::setState(bool ok, QWidget* wd) { line_laser::showLamp(ok, wd); }

// A point counts only when a node exists, its validity register reads above zero, and the result
// has at least three values. Anything else, including an exception, shows as invalid.
void Identifyform::refresh() {
    bool valid = false;
    std::vector<double> point;
    try {
        const auto node = model_ ? model_->getInsNodePtrLaser() : nullptr;
        if (node && node->getTargetPosInDeviceValidity() > 0) {
            point = node->getRecognitionResult();
            valid = point.size() >= 3;  // a point that cannot be read is no target
        }
        failing_ = false;
    } catch (const std::exception& e) {
        // failing_ logs only the first failure of a run; one good pass clears it, so the next
        // failure is logged again.
        if (!failing_) qWarning().noquote() << kWeldingLog << "Identification refresh failed:" << e.what();
        failing_ = true;
    } catch (...) {
        if (!failing_) qWarning().noquote() << kWeldingLog << "Identification refresh failed";
        failing_ = true;
    }
    // Zero-filling keeps the three label writes below in range when no valid point was read.
    if (!valid) point.assign(3, 0.0);
    setState(valid, ui->lbl_identification_state);
    // Node coordinates are metres, shown here as millimetres: 0.01234 becomes "12.34".
    ui->lbl_x_number->setText(QString::number(point[0] * 1000.0, 'f', 2));
    ui->lbl_y_number->setText(QString::number(point[1] * 1000.0, 'f', 2));
    ui->lbl_z_number->setText(QString::number(point[2] * 1000.0, 'f', 2));
}

void Identifyform::on_pbn_close_clicked() {
    if (model_) model_->setIdentifyFormVisible(false, QPoint(0, 0));
}

void Identifyform::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Stopping first restarts the full interval when the form is shown again.
    state_timer_.stop();
    state_timer_.start(kStateRefreshMs);
}

void Identifyform::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    state_timer_.stop();
}

// The drop shadow is painted first. The painter's scope ends before the base handler runs, so the
// widget never has two painters active at once.
void Identifyform::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        drop_shadow::paint(painter, size());
    }
    QWidget::paintEvent(event);
}

// A left press records the grab point in widget coordinates, and mouseMoveEvent moves by the drag
// distance. For example, pressed at (10,10) and now at (15,12), the window moves by (5,2).
void Identifyform::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        press_ = true;
        pos_ = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void Identifyform::mouseMoveEvent(QMouseEvent* event) {
    if (press_) move(pos() + (event->pos() - pos_));
    QWidget::mouseMoveEvent(event);
}

void Identifyform::mouseReleaseEvent(QMouseEvent* event) {
    press_ = false;
    QWidget::mouseReleaseEvent(event);
}
