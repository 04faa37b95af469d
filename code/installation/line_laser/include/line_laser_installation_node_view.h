#pragma once
// The "LineLaser" page: sensor connection, laser and job, the live recognised
// seam point (polled every 300 ms once connected), the seek defaults and the
// global offset, and the hand-eye calibration tab. Every sensor access goes
// through the line-laser node. GUI thread only.

#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include <pendio/installation_node.h>
#include <pendio/units.h>

class LineLaserInstallationNode;
class Ui_LineLaserInstallationNodeView;
class QPushButton;

class LineLaserInstallationNodeView : public QWidget, public telm::pendio::InstallationNodeView {
    Q_OBJECT
public:
    // One calibration step and four detection steps.
    static constexpr int kTeachSteps = 5;

    explicit LineLaserInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent = nullptr);
    ~LineLaserInstallationNodeView() override;

    void buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr contribution) override;

    // Millimetres, two decimals.
    void updateWeldSeamCoordinates(double x, double y, double z);
    // The lamp and done-mark; the connection lamp also enables the "Device" button.
    void setState(bool ok, QWidget* wd);

    QTimer* refreshTimer() const { return interface_refresh_timer_; }
    // The taught pair of each step: robot TCP poses (step 0 the calibration
    // pose) and sensor points (detection steps 1 to 4); empty until taught.
    const std::vector<std::vector<double>>& calibrationRobotData() const { return calibration_robot_data_; }
    const std::vector<std::vector<double>>& calibrationVisionData() const { return calibration_vision_data_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_cmb_manfacturer_currentIndexChanged(int index);
    void on_ckb_open_laser_clicked(bool checked);
    void on_cmb_coordinate_system_currentIndexChanged(int index);
    void on_tbn_calibration_point_clicked();
    void on_tbn_identification_point_1_clicked();
    void on_tbn_identification_point_2_clicked();
    void on_tbn_identification_point_3_clicked();
    void on_tbn_identification_point_4_clicked();
    void on_pbn_count_clicked();

private:
    void init();
    void qssInit();
    void initKeyboard();
    void initConnect();
    void initShow();
    void initHandeyeCalibration();
    void timerRefresh();
    void connectSensor();
    void setJobNumber();
    void setGlobalOffset();
    void setPhotoPoint();
    void moveToPhotoTarget();
    telm::pendio::UnitType unitType() const;
    void showSpeedUnit();

    // One teach of `step` through the host; a confirmed teach replaces the step's pair.
    void handleRobotPositionSelection(int step);
    void takeTeachStep(int step, const std::vector<double>& tcp_pose);
    QPushButton* teachButton(int step) const;
    bool allStepsTaught() const;

    Ui_LineLaserInstallationNodeView* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
    std::shared_ptr<LineLaserInstallationNode> node_;
    QTimer* interface_refresh_timer_ = nullptr;
    std::vector<std::vector<double>> calibration_robot_data_;
    std::vector<std::vector<double>> calibration_vision_data_;
    bool poll_failing_ = false;  // the last tick's remote call failed (logged once per streak)
};
