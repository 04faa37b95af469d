#pragma once
// Placeholder of the multi-layer page (layouts): the layout library over an
// in-memory list, as the weld model uses it. The page replaces this file.

#include <QStringList>
#include <vector>

#include "placeholder_base.h"

class MultilayerInstallationNodeView : public placeholder::InstallationView {
public:
    using InstallationView::InstallationView;
};

class MultilayerInstallationNode : public placeholder::InstallationNode {
public:
    using InstallationNode::InstallationNode;
    std::vector<std::shared_ptr<LayersParameter>> getAllLayers() const { return layers_; }
    QStringList getAllLayerNames() const;
    std::shared_ptr<LayersParameter> getLayer(const std::string& name) const;
    std::shared_ptr<LayersParameter> getLayerByUuid(const std::string& uuid) const;
    bool containsLayer(const std::string& uuid) const { return getLayerByUuid(uuid) != nullptr; }
    // Appends a shared copy of the layout, uuid and name as given.
    void addLayer(const LayersParameter& layout) { layers_.push_back(std::make_shared<LayersParameter>(layout)); }

private:
    std::vector<std::shared_ptr<LayersParameter>> layers_;
};

class MultilayerInstallationNodeService
    : public placeholder::InstallationService<MultilayerInstallationNode, MultilayerInstallationNodeView,
                                              &WeldModel::setInsNodeMpPtr> {
public:
    explicit MultilayerInstallationNodeService(WeldModelPtr weld_model)
        : InstallationService(std::move(weld_model),
                              {"Multi-Layer Multi-Pass Welding", ":/icons/img_setting_multi_layer.png"}) {}
};
