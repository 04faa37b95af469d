/*
 * Looks up layouts in the node's in-memory list, which addLayer fills in insertion order.
 */
#include "multilayer_installation_node.h"

#include <algorithm>

// Names come in list order and may repeat, since addLayer checks neither name nor uuid.
QStringList MultilayerInstallationNode::getAllLayerNames() const {
    QStringList names;
    for (const auto& layout : layers_) names << QString::fromStdString(layout->name);
    return names;
}

// Linear search that returns the first layout with that name, or null when none matches; an empty
// list gives null.
std::shared_ptr<LayersParameter> MultilayerInstallationNode::getLayer(const std::string& name) const {
    const auto found =
        std::find_if(layers_.begin(), layers_.end(), [&](const auto& layout) { return layout->name == name; });
    return found == layers_.end() ? nullptr : *found;
}

// Same search keyed on uuid; containsLayer is true exactly when this returns non-null.
std::shared_ptr<LayersParameter> MultilayerInstallationNode::getLayerByUuid(const std::string& uuid) const {
    const auto found =
        std::find_if(layers_.begin(), layers_.end(), [&](const auto& layout) { return layout->uuid == uuid; });
    return found == layers_.end() ? nullptr : *found;
}
