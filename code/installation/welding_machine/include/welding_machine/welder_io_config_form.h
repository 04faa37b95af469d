#pragma once
// The welding-machine page's "Comm Config" dialog: which robot IO plays each welder signal role
// (robot-IO link), or the power source's Modbus address (typed only, kept nowhere). It holds no
// stored data: the page fills the name lists and selections and reads the choice on Save.
// GUI thread only.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <pendio/fwd.h>

#include "common/metatype/welding_machine.h"

class ComboBox;
class FramelessWidget;
class Ui_WelderIOConfigForm;

class WelderIOConfigForm : public QWidget {
    Q_OBJECT

public:
    // The role boxes in their row order: seven inputs, then seven outputs.
    enum Role {
        WelderReady,
        ArcOk,
        FeedbackCurrent,
        FeedbackVoltage,
        WireFeedingState,
        WireRetractingState,
        GasFlowingState,
        ArcOnOff,
        WireFeeding,
        WireRetracting,
        GasFlowing,
        SetCurrent,
        SetVoltage,
        EmerStop,
        RoleCount
    };

    WelderIOConfigForm(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent = nullptr);
    ~WelderIOConfigForm() override;

    // Shows the Modbus page (0) or the IO page (1) under the matching title; the first mode a
    // dialog gets always applies.
    void setWelderCommMode(WelderCommMode mode);
    WelderCommMode welderCommMode() const { return welder_comm_mode_; }

    void setDigitalInputIoNames(const QStringList& names);
    void setDigitalOutputIoNames(const QStringList& names);
    void setAnalogInputVoltageIoNames(const QStringList& names);
    void setAnalogOutputVoltageIoNames(const QStringList& names);

    // Selects the entry of exactly that text in the role's box; none when the box lacks it.
    void setRoleName(Role role, const QString& name);
    // The role box's current text; empty when it shows no entry.
    QString roleName(Role role) const;
    ComboBox* roleBox(Role role) const;

    void setWelderReadyName(const QString& name) { setRoleName(WelderReady, name); }
    void setArcOkName(const QString& name) { setRoleName(ArcOk, name); }
    void setFeedbackCurrentName(const QString& name) { setRoleName(FeedbackCurrent, name); }
    void setFeedbackVoltageName(const QString& name) { setRoleName(FeedbackVoltage, name); }
    void setArcOnOffName(const QString& name) { setRoleName(ArcOnOff, name); }
    void setWireFeedingName(const QString& name) { setRoleName(WireFeeding, name); }
    void setWireRetractingName(const QString& name) { setRoleName(WireRetracting, name); }
    void setGasFlowingName(const QString& name) { setRoleName(GasFlowing, name); }
    void setSetCurrentName(const QString& name) { setRoleName(SetCurrent, name); }
    void setSetVoltageName(const QString& name) { setRoleName(SetVoltage, name); }
    QString getWelderReadyName() const { return roleName(WelderReady); }
    QString getArcOkName() const { return roleName(ArcOk); }
    QString getFeedbackCurrentName() const { return roleName(FeedbackCurrent); }
    QString getFeedbackVoltageName() const { return roleName(FeedbackVoltage); }
    QString getArcOnOffName() const { return roleName(ArcOnOff); }
    QString getWireFeedingName() const { return roleName(WireFeeding); }
    QString getWireRetractingName() const { return roleName(WireRetracting); }
    QString getGasFlowingName() const { return roleName(GasFlowing); }
    QString getSetCurrentName() const { return roleName(SetCurrent); }
    QString getSetVoltageName() const { return roleName(SetVoltage); }

    // The frameless container the dialog is shown in (its title names the page shown).
    FramelessWidget* container() const { return wd_frmless_; }

Q_SIGNALS:
    // True for Save, false for Cancel; the dialog is already closed.
    void sigFinished(bool save);

private:
    void setupUi();
    void qssInit();
    void setNames(std::initializer_list<Role> roles, const QStringList& names);

    Ui_WelderIOConfigForm* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
    FramelessWidget* wd_frmless_ = nullptr;
    // None applied yet, so the first mode given always switches page and title together.
    WelderCommMode welder_comm_mode_ = WelderCommMode_Unknown;
};
