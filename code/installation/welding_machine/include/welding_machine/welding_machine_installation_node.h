#pragma once
// The welding-machine installation node: which power source is used and how it is wired to the
// robot's IO (ten signal roles), the set values last entered, the jog actions on the welder's
// outputs; and the service that makes the page's node and view.

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include <pendio/creation_context.h>
#include <pendio/data_model.h>
#include <pendio/installation_node.h>
#include <pendio/io_model.h>

#include "weld_manager/weld_model.h"

class WeldingMachineInstallationNodeView;

// What became of a typed set value (see WeldingMachineInstallationNode::outputSetCurrent).
enum class SetValueResult {
    Written,       // converted, written to the role's analog output and stored
    NoRole,        // the role holds no analog output: nothing asked, written or stored
    ServiceFailed, // the service did not answer the conversion
    NoCurve,       // the service holds no curve of the stored model (-2)
    OutsideCurve,  // the value lies outside the model's curve (-1)
    BadAnswer,     // any other negative or a non-finite answer
    WriteFailed,   // the robot did not take the output
};

class WeldingMachineInstallationNode : public telm::pendio::InstallationNodeContribution {
public:
    WeldingMachineInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                                   std::shared_ptr<WeldingMachineInstallationNodeView> view,
                                   telm::pendio::DataModelPtr model,
                                   telm::pendio::InstallationCreationContextPtr context, WeldModelPtr weld_model);
    ~WeldingMachineInstallationNode() override;

    void openView() override;
    void closeView() override;
    void generateScript(telm::pendio::ScriptWriterPtr writer) override;

    telm::pendio::RobotProxyPtr getRobotProxy() const { return robot_proxy_; }
    WeldModelPtr getWeldModel() const { return weld_model_; }

    // The IO model's IO of that display name, or none.
    telm::pendio::IoPtr getIo(const QString& name) const;
    QStringList getDigitalInputIoNames() const;
    QStringList getDigitalOutputIoNames() const;
    QStringList getAnalogInputVoltageIoNames() const;
    QStringList getAnalogOutputVoltageIoNames() const;

    // The role's IO, following the IO model's current object of the stored display name (the role
    // key is rewritten only when that object changed).
    telm::pendio::IoPtr get__welder_ready();
    telm::pendio::IoPtr get__arc_ok();
    telm::pendio::IoPtr get__feedback_current();
    telm::pendio::IoPtr get__feedback_voltage();
    telm::pendio::IoPtr get__arc_on_off();
    telm::pendio::IoPtr get__wire_feeding();
    telm::pendio::IoPtr get__wire_retracting();
    telm::pendio::IoPtr get__gas_flowing();
    telm::pendio::IoPtr get__set_current();
    telm::pendio::IoPtr get__set_voltage();

    // Welder outputs; they act only while the communication mode is robot IO (1).
    void startJogWireFeed();
    void stopJogWireFeed();
    void startJogWireRetract();
    void stopJogWireRetract();
    void startJogGasPurge();
    void stopJogGasPurge();
    void startManualSpotWelding();
    void stopManualSpotWelding();
    void faultReset();

    // A typed set current (A) or voltage (V): converted through the service's curve of the stored
    // model and written to the role's analog output. Only a written value replaces the stored one
    // ("show_current"/"show_voltage"); a failed, negative or non-finite conversion writes nothing.
    // A service without the curve is told the model once more and asked again once.
    SetValueResult outputSetCurrent(double amperes);
    SetValueResult outputSetVoltage(double volts);

    // Tells the service the stored power-source model. The service holds the model only while it
    // runs: it may have been starting when the node was built, or have restarted since, so the
    // page (openView, set values) and the script generation tell it every time before they rely
    // on its curve. True when the service confirmed the model (answer 1).
    bool ensureWeldingMachineType();
    // A node built while the service was not yet up stores no model: the service's first model is
    // stored then, as for a new installation built while it serves (the page does the same when
    // it is opened). Nothing changes while the service lists no model.
    void chooseAModelWhenNoneIsStored();
    // Tells the service `name`; the page calls it when the operator picks a model (before storing
    // it). The service's answer.
    int sendWeldingMachineType(const std::string& name);

private:
    telm::pendio::IoPtr roleIo(telm::pendio::Attribute<telm::pendio::IoPtr>& role);
    void jog(telm::pendio::Attribute<telm::pendio::IoPtr>& role, bool on);
    SetValueResult outputSetValue(telm::pendio::Attribute<telm::pendio::IoPtr>& role,
                                  telm::pendio::Attribute<double>& shown,
                                  WeldReply<double> (WeldClient::*convert)(double), double value);
    QStringList analogVoltageNames(bool input) const;
    // The service's first power-source model becomes the default (and, with `choose`, the stored
    // model); nothing changes when the service lists none.
    void takeServicesFirstModel(bool choose);

    telm::pendio::InstallationApiProviderPtr api_provider_;
    std::shared_ptr<WeldingMachineInstallationNodeView> view_;
    telm::pendio::DataModelPtr model_;
    telm::pendio::InstallationCreationContextPtr context_;
    telm::pendio::RobotProxyPtr robot_proxy_;
    telm::pendio::IoModelPtr io_model_;
    WeldModelPtr weld_model_;
    bool io_failing_ = false;     // an output write did not reach the robot (logged once per streak)

public:
    PENDIO_ATTRIBUTE(int, weld_type)
    PENDIO_ATTRIBUTE(std::string, welder_type)
    PENDIO_ATTRIBUTE(int, welder_working_mode)
    PENDIO_ATTRIBUTE(int, welder_comm_mode)
    PENDIO_ATTRIBUTE(int, connection_status)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, welder_ready)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, arc_ok)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, feedback_current)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, feedback_voltage)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, arc_on_off)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, wire_feeding)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, wire_retracting)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, gas_flowing)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, set_current)
    PENDIO_ATTRIBUTE(telm::pendio::IoPtr, set_voltage)
    PENDIO_ATTRIBUTE(double, show_current)
    PENDIO_ATTRIBUTE(double, show_voltage)
};

class WeldingMachineInstallationNodeService : public telm::pendio::InstallationNodeService {
public:
    explicit WeldingMachineInstallationNodeService(WeldModelPtr weld_model);
    ~WeldingMachineInstallationNodeService() override;

    std::string getTitle() override;
    std::string getIcon() override;
    void configureContribution(telm::pendio::InstallationContributionConfigurationPtr configuration) override;
    telm::pendio::InstallationNodeViewPtr createView(telm::pendio::ViewApiProviderPtr provider) override;
    telm::pendio::InstallationNodeContributionPtr createInstallationNode(
        telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
        telm::pendio::DataModelPtr model, telm::pendio::InstallationCreationContextPtr context) override;

private:
    WeldModelPtr weld_model_;
};
