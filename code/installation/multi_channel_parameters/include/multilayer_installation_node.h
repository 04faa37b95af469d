#pragma once
// The installation's library of multi-layer multi-pass layouts, kept as one JSON text in the
// installation's data model, each pass bound to a skill of the skill library; and the service
// that makes the node and its page. GUI thread only.

#include <QStringList>
#include <QVector>
#include <memory>
#include <string>
#include <vector>

#include <pendio/installation_node.h>

#include "common/metatype/craft_param.h"
#include "common/metatype/weld_flow.h"
#include "component/unreadable_text.h"
#include "weld_manager/weld_model.h"

class MultilayerInstallationNodeView;
class WeldParameterInstallationNode;
using MultilayerInstallationNodeViewPtr = std::shared_ptr<MultilayerInstallationNodeView>;

class MultilayerInstallationNode : public telm::pendio::InstallationNodeContribution {
public:
    MultilayerInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                               MultilayerInstallationNodeViewPtr view, telm::pendio::DataModelPtr data_model,
                               telm::pendio::InstallationCreationContextPtr context, WeldModelPtr weld_model);
    ~MultilayerInstallationNode() override;

    // Refreshes the page from the node; the first time after an unreadable library was loaded
    // it also says so.
    void openView() override;
    void closeView() override {}
    void generateScript(telm::pendio::ScriptWriterPtr) override {}

    // Layouts: shared objects, addressed by name (the first of a name wins) or by uuid.
    std::vector<std::shared_ptr<LayersParameter>> getAllLayers() const { return layers_param_; }
    QStringList getAllLayerNames() const;
    std::shared_ptr<LayersParameter> getLayer(const std::string& name) const;
    std::shared_ptr<LayersParameter> getLayerByUuid(const std::string& uuid) const;
    bool containsLayer(const std::string& uuid) const { return getLayerByUuid(uuid) != nullptr; }

    // Each change below announces the layout through the weld model and saves (every save flips
    // "flag"); an operation naming a layout or pass that does not exist changes and announces
    // nothing but still saves.
    void addLayer(const LayersParameter& layout);
    void removeLayer(const std::string& name);
    void renameLayer(const std::string& old_name, const std::string& new_name);
    void setDefaultLayer(const std::string& name) { set_default_layer_name(name); }
    void setFilletRadius(const std::string& name, double radius);
    void setWeldType(const std::string& name, int type);

    // Passes of the first layout of a name, addressed by their number.
    std::vector<ChannelParameter> getChannelsByLayerName(const std::string& name) const;
    ChannelParameter getChannel(const std::string& name, std::size_t bead) const;
    void addChannel(const std::string& name, const ChannelParameter& pass);
    void removeChannel(const std::string& name, std::size_t bead);
    void editChannel(const std::string& name, std::size_t bead, const ChannelParameter& pass);
    void setSeamEnable(const std::string& name, std::size_t bead, bool enable);

    // The skill library, looked up anew at every call.
    QStringList getAllSkillNames();
    std::shared_ptr<CraftParam> getSkillParam(const std::string& name);
    QVector<std::shared_ptr<CraftParam>> getAllSkillParams();
    std::shared_ptr<WeldParameterInstallationNode> getWeldParamNodePtr() const;

    // A stored text that does not read as layouts (in whole or in part) is kept beside the key
    // ("multilayer_parameters_unreadable") before the list replaces it.
    void parseLayersParams();
    void saveLayersParams();

    PENDIO_ATTRIBUTE(std::string, multilayer_parameters)
    PENDIO_ATTRIBUTE(std::string, default_layer_name)
    PENDIO_ATTRIBUTE(bool, flag)

private:
    LayersParameter* findLayer(const std::string& name) const;
    // The first pass of that number in the first layout of that name.
    ChannelParameter* findPass(const std::string& name, std::size_t bead) const;
    void notify(const std::string& name);
    // Binds the loaded passes to the skill library once it can be found.
    void bindSkillsIfPending();

    telm::pendio::InstallationApiProviderPtr api_provider_;
    MultilayerInstallationNodeViewPtr view_;
    telm::pendio::DataModelPtr model_;
    telm::pendio::InstallationCreationContextPtr context_;
    WeldModelPtr weld_model_;
    std::vector<std::shared_ptr<LayersParameter>> layers_param_;
    bool skills_pending_ = false;
    welding::UnreadableText unreadable_;
};

using MultilayerInstallationNodePtr = std::shared_ptr<MultilayerInstallationNode>;

class MultilayerInstallationNodeService : public telm::pendio::InstallationNodeService {
public:
    explicit MultilayerInstallationNodeService(WeldModelPtr weld_model);
    ~MultilayerInstallationNodeService() override;

    std::string getTitle() override;
    std::string getIcon() override;
    void configureContribution(telm::pendio::InstallationContributionConfigurationPtr) override {}
    // The page belongs to the Qt parent the host gives it: the handle never deletes it.
    telm::pendio::InstallationNodeViewPtr createView(telm::pendio::ViewApiProviderPtr api_provider) override;
    telm::pendio::InstallationNodeContributionPtr createInstallationNode(
        telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
        telm::pendio::DataModelPtr data_model, telm::pendio::InstallationCreationContextPtr context) override;

private:
    WeldModelPtr weld_model_;
};
