#pragma once
// The welding-machine page. The node fills it through the update operations when the page opens.

#include <QString>
#include <QWidget>
#include <memory>

#include <pendio/api_provider.h>
#include <pendio/installation_node.h>

class WeldingMachineInstallationNode;

class WeldingMachineInstallationNodeView : public QWidget, public telm::pendio::InstallationNodeView {
    Q_OBJECT

public:
    explicit WeldingMachineInstallationNodeView(telm::pendio::ViewApiProviderPtr provider);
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

private:
    telm::pendio::ViewApiProviderPtr provider_;
    std::weak_ptr<WeldingMachineInstallationNode> node_;
};
