/*
 * Registers the welding program node with the host. It supplies the node's id, translated title
 * and icon, and it creates the view and contribution objects. Every view and contribution it
 * creates shares the service's weld model. Each new contribution is also handed to that model as
 * its current program node.
 */
#include "program/welding_program_node_service.h"

#include <QCoreApplication>
#include <QDebug>

#include "global/welding_log.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"

WeldingProgramNodeService::WeldingProgramNodeService(WeldModelPtr weld_model) : weld_model_(std::move(weld_model)) {}

WeldingProgramNodeService::~WeldingProgramNodeService() {
    qDebug().noquote() << QString::fromLatin1(kWeldingLog)
                       << "virtual WeldingProgramNodeService::~WeldingProgramNodeService()";
}

std::string WeldingProgramNodeService::getId() { return "Welding"; }

std::string WeldingProgramNodeService::getTitle() {
    return QCoreApplication::translate("QObject", "Welding").toStdString();
}

std::string WeldingProgramNodeService::getIcon() { return "img:node-comment.png"; }

void WeldingProgramNodeService::configureContribution(telm::pendio::ProgramContributionConfigurationPtr) {}

telm::pendio::ProgramNodeViewPtr WeldingProgramNodeService::createView(telm::pendio::ViewApiProviderPtr api_provider) {
    // The view is created without a parent. buildUi later adds it to the parent's layout.
    auto* view = new WeldingProgramNodeView(std::move(api_provider), weld_model_, nullptr);
    // The widget belongs to its Qt parent (given in buildUi); releasing the handle leaves it alone.
    return std::shared_ptr<WeldingProgramNodeView>(view, [](WeldingProgramNodeView*) {});
}

telm::pendio::ProgramNodeContributionPtr WeldingProgramNodeService::createNode(
    telm::pendio::ProgramApiProviderPtr api_provider, telm::pendio::ProgramNodeViewPtr view,
    telm::pendio::DataModelPtr model, telm::pendio::ProgramCreationContextPtr context) {
    // The view is null when it is not a WeldingProgramNodeView. The contribution checks for that
    // before each use.
    auto node = std::make_shared<WeldingProgramNodeContribution>(
        std::move(api_provider), std::dynamic_pointer_cast<WeldingProgramNodeView>(view), std::move(model),
        std::move(context), weld_model_);
    // The latest node created is the one that the view's contribution2 returns.
    if (weld_model_) weld_model_->setProgramNodePtr(node);
    return node;
}
