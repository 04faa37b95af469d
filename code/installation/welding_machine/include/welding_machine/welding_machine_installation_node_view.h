#pragma once
// The "Welding Machine" page: power-source model and modes, the set current and voltage written
// through the service's conversion, jogs held by their buttons, and the power source's state
// refreshed every 50 ms while the page is shown. The node fills it through the update operations
// when the page opens; every choice is stored in the node at once. GUI thread only.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <bitset>
#include <memory>

#include <pendio/api_provider.h>
#include <pendio/installation_node.h>

#include "global/paced_read.h"
#include "welding_machine/welder_io_config_form.h"

class QTimer;
class SimulationCurveForm;
class WeldingMachineInstallationNode;
struct Ui_WeldingMachineInstallationNodeView;

class WeldingMachineInstallationNodeView : public QWidget, public telm::pendio::InstallationNodeView {
    Q_OBJECT

public:
    explicit WeldingMachineInstallationNodeView(telm::pendio::ViewApiProviderPtr provider, QWidget* parent = nullptr);
    ~WeldingMachineInstallationNodeView() override;

    void buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr contribution) override;

    void updateUnit();
    void updateWeldType(int weld_type);
    void updateWelderType(const QString& welder_type);
    void updateWorkingMode(int mode);
    void updateCommunication(int comm_mode);
    void updateIoNames();
    void updateIVCurve();
    void updateSetCurrent(double current);
    void updateSetVoltage(double voltage);

    WelderIOConfigForm* ioConfigForm() const { return welder_io_config_; }
    SimulationCurveForm* curveDialog() const;
    QTimer* updateTimer() const { return timer_update_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private Q_SLOTS:
    void on_cmb_weld_type_currentIndexChanged(int index);
    void on_cmb_welder_type_currentIndexChanged(int index);
    void on_cmb_working_mode_currentIndexChanged(int index);
    void on_cmb_communication_currentIndexChanged(int index);
    void on_pbn_comm_config_clicked();
    void on_pbn_simulation_curve_clicked();
    void on_le_set_current_textChanged(const QString& text);
    void on_le_set_voltage_textChanged(const QString& text);
    void onUpdateTimerTimeout();

private:
    // The four jogs by their buttons.
    enum Jog { WireFeed, WireRetract, SpotWelding, GasPurge, JogCount };

    void setupUi();
    void qssInit();
    void updateCommState();
    void showCommState(bool connected, bool ready, bool arc_ok, float current_volts, float voltage_volts);
    void storeRoles();
    void showTorch();
    void openCurveDialog();
    void startJog(Jog jog);
    void stopJog(Jog jog);
    // Stops every jog whose button is still held (page hidden or going away).
    void stopHeldJogs();
    void setValueNotOutput(int result);

    Ui_WeldingMachineInstallationNodeView* ui = nullptr;
    telm::pendio::ViewApiProviderPtr view_api_;
    std::weak_ptr<WeldingMachineInstallationNode> node_;
    QPointer<WelderIOConfigForm> welder_io_config_;  // a child of the top-level window
    QPointer<SimulationCurveForm> sim_curve_;        // a child of the top-level window
    QTimer* timer_update_ = nullptr;
    std::bitset<JogCount> held_jogs_;
    // The panel's IO reads: after a failure they rest instead of stalling every tick.
    welding::PacedRead refresh_{QStringLiteral("reading the welder state failed: %1"),
                                QStringLiteral("welder state readable again")};
};
