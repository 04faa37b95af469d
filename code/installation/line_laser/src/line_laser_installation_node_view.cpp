/*
 * Builds the line-laser page once buildUi receives its node. It styles the widgets, fills them
 * from the node's stored settings with signals blocked, then wires edits so each change is written
 * straight back to the node. A successful Connect starts a 300 ms poll, and a lost connection
 * stops it. The hand-eye tab teaches five robot poses in order, with a sensor point for each
 * detection step, then solves and resets. Remote calls go through guarded, so robot-API exceptions
 * become a log line and a failure toast.
 */
#include "line_laser_installation_node_view.h"

#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <exception>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/system_api.h>
#include <pendio/user_interaction.h>
#include <pendio/validators.h>

#include "global/func_global.h"
#include "global/welding_log.h"
#include "line_laser_installation_node.h"
#include "line_laser_widgets.h"
#include "ui_line_laser_installation_node_view.h"
#include "weld_manager/weld_model.h"

using telm::pendio::UnitType;
using Vec = std::vector<double>;

namespace {

constexpr int kInterfaceRefreshMs = 300;
constexpr double kInch = 25.4;

// Page strings are translated under the "LineLaserInstallationNodeView" context.
QString pageText(const char* text) { return QCoreApplication::translate("LineLaserInstallationNodeView", text); }

// Runs a remote step of the page; the robot API's exceptions end in the log and `fallback`.
template <typename F, typename R = std::invoke_result_t<F>>
R guarded(const char* what, F step, R fallback) {
    // The fallback has the step's result type and is returned after any exception.
    try {
        return step();
    } catch (const std::exception& e) {
        qWarning().noquote() << kWeldingLog << what << "failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << kWeldingLog << what << "failed";
    }
    return fallback;
}

// Shortest form with up to six significant digits (0.5 s shows 500).
QString shortNumber(double value) { return QString::number(value, 'g', 6); }

}  // namespace

// Five robot poses but four sensor points, because step 0 takes no sensor point. An empty entry
// means the step is not taught.
LineLaserInstallationNodeView::LineLaserInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api,
                                                             QWidget* parent)
    : QWidget(parent),
      ui(new Ui_LineLaserInstallationNodeView),
      view_api_(std::move(view_api)),
      calibration_robot_data_(kTeachSteps),
      calibration_vision_data_(kTeachSteps - 1) {}

LineLaserInstallationNodeView::~LineLaserInstallationNodeView() {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    delete ui;
}

void LineLaserInstallationNodeView::buildUi(QWidget* parent,
                                            telm::pendio::InstallationNodeContributionPtr contribution) {
    if (parent) {
        // A layout is created when the parent has none, so the page can be added to it.
        if (!parent->layout()) new QVBoxLayout(parent);
        parent->layout()->addWidget(this);
    }
    ui->setupUi(this);
    node_ = std::dynamic_pointer_cast<LineLaserInstallationNode>(contribution);
    // Without the node, init never runs, so no slot that writes to node_ is connected; the
    // auto-connected slots check node_ themselves.
    if (!node_) {
        qWarning().noquote() << kWeldingLog << "LineLaser page without its node: left empty";
        return;
    }
    init();
}

// initShow and initHandeyeCalibration read node_, which buildUi has just checked.
void LineLaserInstallationNodeView::init() {
    qssInit();
    initKeyboard();
    initConnect();
    initShow();
    initHandeyeCalibration();
}

void LineLaserInstallationNodeView::qssInit() {
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    // Labels are found by name, lb_bold1 to lb_bold32 and lb_u1 to lb_u16; missing numbers are
    // skipped.
    for (int i = 1; i <= 32; ++i) {
        if (auto* w = findChild<QWidget*>(QStringLiteral("lb_bold%1").arg(i)))
            FuncGlobal::setPropertyPlus("qproperty-font", "description", w);
    }
    for (int i = 1; i <= 16; ++i) {
        if (auto* w = findChild<QWidget*>(QStringLiteral("lb_u%1").arg(i)))
            FuncGlobal::setPropertyPlus("qproperty-font", "unit", w);
    }
    FuncGlobal::setPropertyPlus("qproperty", "common_display", ui->wd_laser_configuration);
    for (QWidget* w : {ui->frm_sensors, ui->frm_operat_sensors, ui->frm_recognition_result, ui->frame_5})
        FuncGlobal::setPropertyPlus("qproperty", "wd_craft_show", w);
    for (QWidget* w : {ui->pbn_connect, ui->tbn_calibration_point, ui->tbn_identification_point_1,
                       ui->tbn_identification_point_2, ui->tbn_identification_point_3, ui->tbn_identification_point_4,
                       ui->pbn_set_photo_point, ui->pbn_move_here})
        FuncGlobal::setPropertyPlus("qproperty", "pbn_9", w);
    for (QWidget* w : {ui->pbn_device, ui->pbn_count, ui->pbn_set, ui->pbn_set_global_offset})
        FuncGlobal::setPropertyPlus("qproperty", "pbn_11", w);
    // Every teach mark and lamp starts red.
    for (int step = 0; step < kTeachSteps; ++step) setState(false, teachButton(step));
    setState(false, ui->lbl_connect_status);
    setState(false, ui->lbl_identification_state);
    // Hidden. setState still enables it only while the connection lamp is green.
    ui->pbn_device->hide();
}

void LineLaserInstallationNodeView::initKeyboard() {
    auto ui_api = view_api_ ? view_api_->getUserInterfaceApi() : nullptr;
    auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    auto keyboard = interaction ? interaction->getKeyboardManager() : nullptr;
    if (!keyboard) return;
    // Builds an integer keyboard validator for the closed range [low, high].
    const auto range = [](int low, int high) {
        return std::make_shared<telm::pendio::IntegerRangeValidator>([low, high] { return std::make_pair(low, high); });
    };
    keyboard->registerIntegerKeyboard(ui->le_port, {}, range(0, 65535));
    for (QLineEdit* octet : ui->wd_ip_address->findChildren<QLineEdit*>()) {
        keyboard->registerIPAddressKeyboard(octet, {});
    }
    for (QLineEdit* e : {ui->le_job_id, ui->le_positioning_retention_time, ui->le_exploring_speed})
        keyboard->registerIntegerKeyboard(e, {}, range(0, 65535));
    for (QLineEdit* e : {ui->le_x_global_offset, ui->le_y_global_offset, ui->le_z_global_offset})
        keyboard->registerIntegerKeyboard(e, {}, range(-1000, 1000));
}

void LineLaserInstallationNodeView::initConnect() {
    interface_refresh_timer_ = new QTimer(this);
    connect(interface_refresh_timer_, &QTimer::timeout, this, &LineLaserInstallationNodeView::timerRefresh);
    connect(ui->wd_ip_address, &IPAddress::ipChanged, this,
            [this](const QString& ip) { node_->set_device_ip(ip.toUtf8().toStdString()); });
    connect(ui->le_port, &QLineEdit::textChanged, this,
            [this](const QString& text) { node_->set_device_port(text.toInt()); });
    connect(ui->pbn_connect, &QPushButton::clicked, this, &LineLaserInstallationNodeView::connectSensor);
    connect(ui->pbn_set, &QPushButton::clicked, this, &LineLaserInstallationNodeView::setJobNumber);
    connect(ui->le_positioning_retention_time, &QLineEdit::textChanged, this,
            [this](const QString& text) { node_->set_positioning_retention_time(text.toInt() / 1000.0); });
    // Metric mm/s divides by 1000. Imperial in/s multiplies by 25.4 first, so 2 becomes 0.0508.
    // Any other unit type stores 0.
    connect(ui->le_exploring_speed, &QLineEdit::textChanged, this, [this](const QString& text) {
        const UnitType unit = unitType();
        const int shown = text.toInt();
        double speed = 0.0;
        if (unit == telm::pendio::METRIC) speed = shown / 1000.0;
        if (unit == telm::pendio::IMPERIAL) speed = shown * kInch / 1000.0;
        node_->set_exploring_speed(speed);
    });
    connect(ui->pbn_set_photo_point, &QPushButton::clicked, this, &LineLaserInstallationNodeView::setPhotoPoint);
    connect(ui->pbn_move_here, &QPushButton::clicked, this, &LineLaserInstallationNodeView::moveToPhotoTarget);
    connect(ui->pbn_set_global_offset, &QPushButton::clicked, this, &LineLaserInstallationNodeView::setGlobalOffset);
}

UnitType LineLaserInstallationNodeView::unitType() const {
    auto system = view_api_ ? view_api_->getSystemApi() : nullptr;
    return system ? system->getUnitType() : telm::pendio::METRIC;
}

void LineLaserInstallationNodeView::showSpeedUnit() {
    // Only the speed label follows the unit system.
    const char* unit = unitType() == telm::pendio::IMPERIAL ? "in/s" : "mm/s";
    ui->lb_u9->setText(QCoreApplication::translate("QObject", unit, "unit_suffix"));
}

void LineLaserInstallationNodeView::initShow() {
    ui->tbw_linelaser->installEventFilter(this);
    ui->tbw_linelaser->tabBar()->setExpanding(false);
    {
        // Blocking signals keeps filling the widgets from firing slots that would write the same
        // values back, such as setDeviceType.
        const QSignalBlocker block(ui->cmb_manfacturer);
        ui->cmb_manfacturer->clear();
        ui->cmb_manfacturer->addItem(pageText("Full_V"));
        ui->cmb_manfacturer->addItem(pageText("Other"));
        ui->cmb_manfacturer->setCurrentIndex(node_->get_device_type());
    }
    {
        const QSignalBlocker block(ui->wd_ip_address);
        ui->wd_ip_address->setIP(QString::fromStdString(node_->get_device_ip()));
    }
    const auto fill = [](QLineEdit* edit, const QString& text) {
        const QSignalBlocker block(edit);
        edit->setText(text);
    };
    fill(ui->le_port, QString::number(node_->get_device_port()));
    fill(ui->le_job_id, QString::number(node_->get_template_number()));
    const UnitType unit = unitType();
    double speed = 0.0;
    if (unit == telm::pendio::METRIC) speed = node_->get_exploring_speed() * 1000.0;
    // The reverse of the edit conversion: 0.0508 shows as "2.00" in imperial and "50.80" in
    // metric.
    if (unit == telm::pendio::IMPERIAL) speed = node_->get_exploring_speed() * 1000.0 / kInch;
    fill(ui->le_exploring_speed, QString::number(speed, 'f', 2));
    showSpeedUnit();
    fill(ui->le_positioning_retention_time, shortNumber(node_->get_positioning_retention_time() * 1000.0));
    {
        const QSignalBlocker block(ui->cmb_data_sources);
        ui->cmb_data_sources->addItem(pageText("local"));
    }
    {
        const QSignalBlocker block(ui->cmb_coordinate_system);
        ui->cmb_coordinate_system->addItem(pageText("Line laser plane"));
        ui->cmb_coordinate_system->addItem(pageText("Robot base coordinates"));
        ui->cmb_coordinate_system->setCurrentIndex(node_->get_coordinate_system());
    }
    const Vec offset = node_->get_line_laser_offset();
    // Offset fields stay as built unless exactly three values are stored; stored metres are shown
    // in millimetres.
    if (offset.size() == 3) {
        fill(ui->le_x_global_offset, shortNumber(offset[0] * 1000.0));
        fill(ui->le_y_global_offset, shortNumber(offset[1] * 1000.0));
        fill(ui->le_z_global_offset, shortNumber(offset[2] * 1000.0));
    }
}

bool LineLaserInstallationNodeView::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the tab bar as wide as the tab widget on every resize, since initShow turned off tab
    // expansion.
    if (ui && watched == ui->tbw_linelaser && event->type() == QEvent::Resize) {
        ui->tbw_linelaser->tabBar()->setFixedWidth(ui->tbw_linelaser->width());
    }
    return QWidget::eventFilter(watched, event);
}

void LineLaserInstallationNodeView::updateWeldSeamCoordinates(double x, double y, double z) {
    ui->lbl_x_number->setText(QString::number(x, 'f', 2));
    ui->lbl_y_number->setText(QString::number(y, 'f', 2));
    ui->lbl_z_number->setText(QString::number(z, 'f', 2));
}

// Returns early when the stored "state" already matches, so the 300 ms poll does not repaint
// unchanged lamps. The first call always paints because the property is not yet set.
void LineLaserInstallationNodeView::setState(bool ok, QWidget* wd) {
    if (!wd) return;
    const QVariant state = wd->property("state");
    if (state.isValid() && state.toBool() == ok) return;
    wd->setProperty("state", ok);
    if (wd == ui->lbl_connect_status) ui->pbn_device->setEnabled(ok);
    line_laser::showLamp(ok, wd);
}

void LineLaserInstallationNodeView::connectSensor() {
    const int answer = guarded(
        "Connect",
        [this] {
            // Reapplying the stored make refreshes the map before signals are registered under it.
            node_->setDeviceType(node_->get_device_type());
            return node_->checkAllModbusSignal();
        },
        -1);
    if (answer != 0) {
        setState(false, ui->lbl_connect_status);
        return;
    }
    setState(true, ui->lbl_connect_status);
    poll_failing_ = false;
    // Clears the failure flag and starts polling only if it is not already running.
    if (!interface_refresh_timer_->isActive()) interface_refresh_timer_->start(kInterfaceRefreshMs);
}

// Any failure or lost link stops the poll, shows a warning and zeroes the point; polling resumes
// only through Connect.
void LineLaserInstallationNodeView::timerRefresh() {
    bool connected = false;
    Vec point;
    try {
        node_->isConnected(connected);
        if (connected && node_->getTargetPosInDeviceValidity() > 0) point = node_->getRecognitionResult();
        poll_failing_ = false;
    } catch (const std::exception& e) {
        if (!poll_failing_) qWarning().noquote() << kWeldingLog << "Sensor poll failed:" << e.what();
        poll_failing_ = true;
        // An exception counts as a lost connection.
        connected = false;
    }
    if (!connected) {
        interface_refresh_timer_->stop();
        line_laser::showToast(this, ToastForm::Warning, pageText("Connection failed"));
        setState(false, ui->lbl_connect_status);
        updateWeldSeamCoordinates(0, 0, 0);
        return;
    }
    const bool valid = point.size() >= 3;  // a point that cannot be read is no target
    setState(valid, ui->lbl_identification_state);
    if (valid) {
        // Metres from the node are shown in millimetres.
        updateWeldSeamCoordinates(point[0] * 1000.0, point[1] * 1000.0, point[2] * 1000.0);
    } else {
        updateWeldSeamCoordinates(0, 0, 0);
    }
}

void LineLaserInstallationNodeView::setJobNumber() {
    // Non-numeric text gives job 0.
    const int job = ui->le_job_id->text().toInt();
    const int answer = guarded("Set job number", [this, job] { return node_->setTechnicsIndex(job); }, -1);
    if (answer == 0) {
        line_laser::showToast(this, ToastForm::Information, pageText("Set task number completed"));
    } else {
        line_laser::showToast(this, ToastForm::Warning, pageText("Failed to set the task number"));
    }
}

void LineLaserInstallationNodeView::on_ckb_open_laser_clicked(bool checked) {
    if (!node_) return;
    const int answer = guarded("Laser switch", [this, checked] { return node_->setLaserStatus(checked); }, -1);
    if (answer == 0) return;
    // Only a failed switch-on unchecks the box, with its signal blocked so the slot does not fire
    // again.
    if (checked) {
        const QSignalBlocker block(ui->ckb_open_laser);
        ui->ckb_open_laser->setChecked(false);
    }
    line_laser::showToast(this, ToastForm::Warning, pageText("Operation line laser switch status failure"));
}

void LineLaserInstallationNodeView::on_cmb_manfacturer_currentIndexChanged(int index) {
    if (node_) node_->setDeviceType(index);
}

void LineLaserInstallationNodeView::on_cmb_coordinate_system_currentIndexChanged(int index) {
    if (node_) node_->set_coordinate_system(index);
}

void LineLaserInstallationNodeView::setGlobalOffset() {
    Vec offset;
    // Each field is read in millimetres and stored in metres. The first unparsable field stops the
    // method with nothing stored.
    for (QLineEdit* e : {ui->le_x_global_offset, ui->le_y_global_offset, ui->le_z_global_offset}) {
        bool ok = false;
        const double millimetres = e->text().toDouble(&ok);
        if (!ok) {
            line_laser::showToast(this, ToastForm::Warning, pageText("Please enter valid integer values for offsets."));
            return;
        }
        offset.push_back(millimetres / 1000.0);
    }
    node_->set_line_laser_offset(offset);
    line_laser::showToast(this, ToastForm::Information, pageText("Setting offset successfully"));
}

// ---- Hand-eye calibration tab ----

QPushButton* LineLaserInstallationNodeView::teachButton(int step) const {
    // step must be 0 to 4: calibration point, then the four detection points.
    QPushButton* const buttons[kTeachSteps] = {ui->tbn_calibration_point, ui->tbn_identification_point_1,
                                               ui->tbn_identification_point_2, ui->tbn_identification_point_3,
                                               ui->tbn_identification_point_4};
    return buttons[step];
}

void LineLaserInstallationNodeView::on_tbn_calibration_point_clicked() { handleRobotPositionSelection(0); }
void LineLaserInstallationNodeView::on_tbn_identification_point_1_clicked() { handleRobotPositionSelection(1); }
void LineLaserInstallationNodeView::on_tbn_identification_point_2_clicked() { handleRobotPositionSelection(2); }
void LineLaserInstallationNodeView::on_tbn_identification_point_3_clicked() { handleRobotPositionSelection(3); }
void LineLaserInstallationNodeView::on_tbn_identification_point_4_clicked() { handleRobotPositionSelection(4); }

void LineLaserInstallationNodeView::handleRobotPositionSelection(int step) {
    if (!node_) return;
    auto ui_api = view_api_ ? view_api_->getUserInterfaceApi() : nullptr;
    auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    if (!interaction) return;
    const WeldModelPtr model = node_->getWeldModel();
    // Shows the identification dialog near the page centre so the live point is visible while a
    // pose is chosen.
    if (model) model->setIdentifyFormVisible(true, geometry().center());
    QPointer<LineLaserInstallationNodeView> self(this);
    // The callback runs later. QPointer skips the step if the page is gone, and the dialog is
    // hidden whether or not a pose was chosen.
    interaction->getUserDefinedRobotPosition([self, step, model](bool ok, const Vec& tcp, const Vec&, const Vec&) {
        if (self && ok) self->takeTeachStep(step, tcp);
        if (model) model->setIdentifyFormVisible(false, QPoint(0, 0));
    });
}

// A detection step records nothing unless the sensor sees a valid target, so its mark stays red
// and the next button stays disabled. Teaching step 2 stores vision[1] and robot[2] and enables
// the third detection button.
void LineLaserInstallationNodeView::takeTeachStep(int step, const Vec& tcp_pose) {
    if (tcp_pose.size() != 6) {
        qWarning().noquote() << kWeldingLog << "Taught pose without six values ignored";
        return;
    }
    if (step > 0) {
        const auto point = guarded(
            "Detection point",
            [this]() -> std::optional<Vec> {
                if (node_->getTargetPosInDeviceValidity() <= 0) return std::nullopt;
                return node_->readTargetPosInDevice();
            },
            std::optional<Vec>());
        if (!point) {
            line_laser::showToast(this, ToastForm::Warning, pageText("The sensor sees no valid target"));
            return;
        }
        calibration_vision_data_[step - 1] = *point;
    }
    calibration_robot_data_[step] = tcp_pose;
    if (step + 1 < kTeachSteps) {
        teachButton(step + 1)->setEnabled(true);
    } else {
        // Only the last step can enable the compute button, and only when all nine entries are
        // filled.
        ui->pbn_count->setEnabled(allStepsTaught());
    }
    setState(true, teachButton(step));
}

bool LineLaserInstallationNodeView::allStepsTaught() const {
    // An empty entry marks a step not yet taught.
    const auto taught = [](const Vec& v) { return !v.empty(); };
    return std::all_of(calibration_robot_data_.begin(), calibration_robot_data_.end(), taught) &&
           std::all_of(calibration_vision_data_.begin(), calibration_vision_data_.end(), taught);
}

void LineLaserInstallationNodeView::on_pbn_count_clicked() {
    if (!node_ || !allStepsTaught()) return;
    const bool ok = guarded(
        "Hand-eye calibration",
        [this] { return node_->calibrateHandEye(calibration_robot_data_, calibration_vision_data_); }, false);
    if (ok) {
        line_laser::showToast(this, ToastForm::Successed, pageText("Hand-eye calibration completed"));
    } else {
        line_laser::showToast(this, ToastForm::Warning, pageText("Hand-eye calibration failed"));
    }
    // The result labels are refreshed from the stored result after every attempt, and all taught
    // pairs are cleared.
    initHandeyeCalibration();
    ui->pbn_count->setEnabled(false);
    ui->tbn_calibration_point->setEnabled(true);
}

void LineLaserInstallationNodeView::initHandeyeCalibration() {
    // Steps 1 to 4 are disabled, so teaching restarts at the calibration pose.
    for (int step = 1; step < kTeachSteps; ++step) teachButton(step)->setEnabled(false);
    ui->pbn_count->setEnabled(false);
    for (int step = 0; step < kTeachSteps; ++step) setState(false, teachButton(step));
    // The marks are gone, so are the pairs they stood for.
    for (auto& pose : calibration_robot_data_) pose.clear();
    for (auto& point : calibration_vision_data_) point.clear();
    const Vec result = node_->get_hand_eye_calibration_results();
    // The result labels keep their current text when fewer than six values are stored.
    if (result.size() < 6) return;
    QLabel* const position[] = {ui->lbl_hand_eye_calibration_x, ui->lbl_hand_eye_calibration_y,
                                ui->lbl_hand_eye_calibration_z};
    QLabel* const rotation[] = {ui->lbl_hand_eye_calibration_rx, ui->lbl_hand_eye_calibration_ry,
                                ui->lbl_hand_eye_calibration_rz};
    for (int i = 0; i < 3; ++i) {
        // Position in millimetres from metres; rotation as stored.
        position[i]->setText(QString::number(result[i] * 1000.0, 'f', 3));
        rotation[i]->setText(QString::number(result[3 + i], 'f', 3));
    }
    // The stored error is shown times 1000.
    ui->le_error->setText(QString::number(node_->get_hand_eye_calibration_error() * 1000.0, 'f', 3));
}

void LineLaserInstallationNodeView::setPhotoPoint() {
    // Succeeds only when both the TCP pose and a sensor point could be read.
    const bool taken = guarded("Photo point", [this] { return node_->setPhotoPoint(); }, false);
    if (taken) {
        line_laser::showToast(this, ToastForm::Information, pageText("Successfully set the photo spot"));
    } else {
        line_laser::showToast(this, ToastForm::Warning, pageText("Failed to set the photo spot"));
    }
}

void LineLaserInstallationNodeView::moveToPhotoTarget() {
    const Vec pose = guarded("Photo target", [this] { return node_->getPhotoRecognitionPoint(); }, Vec());
    auto ui_api = view_api_ ? view_api_->getUserInterfaceApi() : nullptr;
    auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
    // Needs the six-value pose built from the stored photo point; before any photo point is set,
    // this toast is shown.
    if (pose.size() != 6 || !interaction) {
        line_laser::showToast(this, ToastForm::Warning, pageText("No photo point target to move to"));
        return;
    }
    // The move's result is not used.
    interaction->requestUserToMoveLine(pose, [](bool, int) {});
}
