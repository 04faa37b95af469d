/*
 * Registers the line-laser page with the pendant: title, icon, a view factory and a node factory.
 * The service holds the weld model and passes it to each node, and it gives the node to the weld
 * model so other widgets can reach the sensor.
 */
#include <QCoreApplication>
#include <QDebug>

#include "global/welding_log.h"
#include "line_laser_installation_node.h"
#include "line_laser_installation_node_view.h"

LineLaserInstallationNodeService::LineLaserInstallationNodeService(WeldModelPtr weld_model)
    : weld_model_(std::move(weld_model)) {}

LineLaserInstallationNodeService::~LineLaserInstallationNodeService() {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO << "weld model use count:" << weld_model_.use_count();
}

std::string LineLaserInstallationNodeService::getTitle() {
    // Translated under the "QObject" context.
    return QCoreApplication::translate("QObject", "LineLaser").toStdString();
}

std::string LineLaserInstallationNodeService::getIcon() { return ":/icons/img_setting_line_laser.png"; }

telm::pendio::InstallationNodeViewPtr LineLaserInstallationNodeService::createView(
    telm::pendio::ViewApiProviderPtr api_provider) {
    // The view is made without a parent. buildUi later places it in the parent widget it is given.
    auto* view = new LineLaserInstallationNodeView(std::move(api_provider));
    // The no-op deleter means the shared pointer never deletes the view; its lifetime rests on Qt
    // parenting.
    return telm::pendio::InstallationNodeViewPtr(view, [](telm::pendio::InstallationNodeView*) {});
}

telm::pendio::InstallationNodeContributionPtr LineLaserInstallationNodeService::createInstallationNode(
    telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
    telm::pendio::DataModelPtr model, telm::pendio::InstallationCreationContextPtr context) {
    // The cast gives a null view if the host passes a view of another class.
    auto node = std::make_shared<LineLaserInstallationNode>(
        std::move(api_provider), std::dynamic_pointer_cast<LineLaserInstallationNodeView>(view), std::move(model),
        std::move(context), weld_model_);
    // Identifyform looks up the laser node through the weld model, so it needs this hand-off.
    if (weld_model_) weld_model_->setInsNodeLaserPtr(node);
    return node;
}
