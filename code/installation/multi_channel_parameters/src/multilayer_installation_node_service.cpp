/*
 * Connects the multi-layer multi-pass welding page to the pendio installation framework. It
 * supplies the page's title and icon and builds its view. It then builds the node that joins that
 * view, the data model and the shared weld model. createInstallationNode needs the view from
 * createView, because it casts that view to MultilayerInstallationNodeView and hands it to the
 * node.
 */
#include <QCoreApplication>
#include <QDebug>

#include "global/welding_log.h"
#include "multilayer_installation_node.h"
#include "multilayer_installation_node_view.h"

MultilayerInstallationNodeService::MultilayerInstallationNodeService(WeldModelPtr weld_model)
    : weld_model_(std::move(weld_model)) {}

MultilayerInstallationNodeService::~MultilayerInstallationNodeService() {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
}

std::string MultilayerInstallationNodeService::getTitle() {
    return QCoreApplication::translate("QObject", "Multi-Layer Multi-Pass Welding").toStdString();
}

std::string MultilayerInstallationNodeService::getIcon() { return ":/icons/img_setting_multi_layer.png"; }

telm::pendio::InstallationNodeViewPtr MultilayerInstallationNodeService::createView(
    telm::pendio::ViewApiProviderPtr api_provider) {
    auto* view = new MultilayerInstallationNodeView(std::move(api_provider));
    // The deleter does nothing, so releasing the last shared pointer never deletes the view. Its
    // lifetime stays with the Qt widget tree that buildUi places it in.
    return telm::pendio::InstallationNodeViewPtr(view, [](telm::pendio::InstallationNodeView*) {});
}

telm::pendio::InstallationNodeContributionPtr MultilayerInstallationNodeService::createInstallationNode(
    telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
    telm::pendio::DataModelPtr data_model, telm::pendio::InstallationCreationContextPtr context) {
    // If the view is of another type, dynamic_pointer_cast gives the node a null view.
    auto node = std::make_shared<MultilayerInstallationNode>(
        std::move(api_provider), std::dynamic_pointer_cast<MultilayerInstallationNodeView>(view),
        std::move(data_model), std::move(context), weld_model_);
    // The weld model keeps a pointer back to the node, so each node created replaces the one it
    // knew before.
    if (weld_model_) weld_model_->setInsNodeMpPtr(node);
    return node;
}
