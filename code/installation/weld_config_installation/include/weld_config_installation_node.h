#pragma once
// The welding-configuration installation node ("Welding Config"): the
// external-control settings a PLC drives the cell with, the store of global
// reference points that weld nodes refer to by uuid, and the switch that turns
// run notifications off. Sends the external-control settings to the welding
// service. GUI thread only.

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include <pendio/kit.h>

#include "common/metatype/weld_flow.h"
#include "component/unreadable_text.h"
#include "weld_manager/weld_model.h"

class WeldConfigInstallationNodeView;
using WeldConfigInstallationNodeViewPtr = std::shared_ptr<WeldConfigInstallationNodeView>;

class WeldConfigInstallationNode : public telm::pendio::InstallationNodeContribution {
public:
    // Keeps the handles and fills the store; the service registers the node,
    // then calls start().
    WeldConfigInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                               WeldConfigInstallationNodeViewPtr view, telm::pendio::DataModelPtr model,
                               telm::pendio::InstallationCreationContextPtr context, WeldModelPtr weld_model);
    ~WeldConfigInstallationNode() override;

    // Refreshes the page; the first time after unreadable points were loaded it also says so.
    void openView() override;
    void closeView() override {}
    void generateScript(telm::pendio::ScriptWriterPtr) override {}

    // Tells the weld model that the installation was created or loaded, then
    // sends the settings. Called once the node is registered with the weld model.
    void start();
    bool isNewInstallation() const { return is_new_; }

    // Queues the external-control settings for the welding service.
    void sendToServer();

    void addPt(const RoadPointSimple& point);
    void removePt(const std::string& uuid);
    void updatePt(const RoadPointSimple& point);
    bool containPt(const RoadPointSimple& point) const;
    RoadPointSimple getPtByUuid(const std::string& uuid) const;
    RoadPointSimple getPtByName(const std::string& name) const;
    std::vector<RoadPointSimple> getAllPt() const { return cfg_data_; }
    QStringList getAllPtNames() const;
    void setCurrentName(const std::string& name);

    QStringList getDigitalInputIoNames() const;
    QStringList getDigitalOutputIoNames() const;
    telm::pendio::IoPtr getIo(const QString& display_name) const;
    telm::pendio::RobotProxyPtr getRobotProxy() const { return robot_proxy_; }
    telm::pendio::InstallationApiProviderPtr getApiProvider() const { return api_provider_; }
    WeldModelPtr getWeldModel() const { return weld_model_; }

    // A stored text that does not read as points (in whole or in part) is kept beside the key
    // ("config_data_unreadable") before the store replaces it.
    void readDataModel();
    void writeDataModel();

private:
    QStringList standardDigitalIoNames(bool inputs) const;
    // The port of `key` as the service numbers it: -1 when it is not in the IO list.
    int portIndex(int stored, int count, const char* key) const;

    telm::pendio::InstallationApiProviderPtr api_provider_;
    WeldConfigInstallationNodeViewPtr view_;
    telm::pendio::DataModelPtr model_;
    telm::pendio::InstallationCreationContextPtr context_;
    telm::pendio::RobotProxyPtr robot_proxy_;
    WeldModelPtr weld_model_;
    telm::pendio::IoModelPtr io_model_;
    std::vector<RoadPointSimple> cfg_data_;
    bool is_new_ = true;
    welding::UnreadableText unreadable_;

public:
    PENDIO_ATTRIBUTE(std::string, config_data)
    PENDIO_ATTRIBUTE(std::string, current_name)
    PENDIO_ATTRIBUTE(int, control_mode)
    PENDIO_ATTRIBUTE(int, add_airmove)
    PENDIO_ATTRIBUTE(int, add_line)
    PENDIO_ATTRIBUTE(int, add_arc)
    PENDIO_ATTRIBUTE(int, start_program)
    PENDIO_ATTRIBUTE(int, reset_program)
    PENDIO_ATTRIBUTE(int, stop_program)
    PENDIO_ATTRIBUTE(int, execution_successful)
    PENDIO_ATTRIBUTE(int, execution_failed)
    PENDIO_ATTRIBUTE(bool, disable_run_notify)
};

using WeldConfigInstallationNodePtr = std::shared_ptr<WeldConfigInstallationNode>;

class WeldConfigInstallationNodeService : public telm::pendio::InstallationNodeService {
public:
    explicit WeldConfigInstallationNodeService(WeldModelPtr weld_model);
    ~WeldConfigInstallationNodeService() override;

    std::string getTitle() override;
    std::string getIcon() override;
    void configureContribution(telm::pendio::InstallationContributionConfigurationPtr) override {}
    telm::pendio::InstallationNodeViewPtr createView(telm::pendio::ViewApiProviderPtr api_provider) override;
    telm::pendio::InstallationNodeContributionPtr createInstallationNode(
        telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
        telm::pendio::DataModelPtr model, telm::pendio::InstallationCreationContextPtr context) override;

private:
    WeldModelPtr weld_model_;
};
