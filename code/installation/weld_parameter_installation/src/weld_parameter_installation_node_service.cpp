/*
 * Creates the welding-parameter installation node and its view for the host framework, and
 * supplies the page title and icon. createView builds the view, and createInstallationNode wraps
 * that view, the data model and the weld model held since construction into a
 * WeldParameterInstallationNode. The new node is also handed back to the weld model, so the model
 * and this service both hold it.
 */
#include <QCoreApplication>
#include <QDebug>

#include "global/welding_log.h"
#include "weld_parameter_installation_node.h"
#include "weld_parameter_installation_node_view.h"

WeldParameterInstallationNodeService::WeldParameterInstallationNodeService(WeldModelPtr weld_model)
    : weld_model_(std::move(weld_model)) {}

WeldParameterInstallationNodeService::~WeldParameterInstallationNodeService() {
    // Logs how many owners still share the weld model when the service is torn down.
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO << "weld model use count:" << weld_model_.use_count();
}

std::string WeldParameterInstallationNodeService::getTitle() {
    return QCoreApplication::translate("QObject", "Welding Parameter").toStdString();
}

std::string WeldParameterInstallationNodeService::getIcon() { return ":/icons/img_setting_welding_process.png"; }

telm::pendio::InstallationNodeViewPtr WeldParameterInstallationNodeService::createView(
    telm::pendio::ViewApiProviderPtr api_provider) {
    auto* view = new WeldParameterInstallationNodeView(std::move(api_provider));
    // The empty deleter means the last copy of this pointer never deletes the view, so the view's
    // lifetime must rest with another owner.
    return telm::pendio::InstallationNodeViewPtr(view, [](telm::pendio::InstallationNodeView*) {});
}

telm::pendio::InstallationNodeContributionPtr WeldParameterInstallationNodeService::createInstallationNode(
    telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
    telm::pendio::DataModelPtr data_model, telm::pendio::InstallationCreationContextPtr context) {
    // dynamic_pointer_cast yields null when the given view is not a
    // WeldParameterInstallationNodeView, and the node then receives a null view.
    auto node = std::make_shared<WeldParameterInstallationNode>(
        std::move(api_provider), std::dynamic_pointer_cast<WeldParameterInstallationNodeView>(view),
        std::move(data_model), std::move(context), weld_model_);
    // The node is registered with the weld model only when one was supplied.
    if (weld_model_) weld_model_->setInsNodeSkillPtr(node);
    return node;
}
