/*
 * Implements the bundle activator. Start logs the version, launches the welding service on a
 * background thread, creates the weld model and registers six services, each named after its node
 * class. The destructor cancels and joins the launch thread before releasing the model.
 */
#include "activator/activator.h"

#include <QDebug>
#include <typeinfo>

#include "client/welding_log.h"
#include "line_laser_installation_node.h"
#include "multilayer_installation_node.h"
#include "weld_config_installation_node.h"
#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_service.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

using cppmicroservices::BundleContext;
using cppmicroservices::ServiceProperties;

// Sets "Name" to the node class's type name, then registers the service.
template <typename Interface, typename Service, typename Node>
void registerService(BundleContext& context, ServiceProperties& properties, const std::shared_ptr<WeldModel>& model) {
    // One properties map is reused for every registration. Each call overwrites "Name", and the
    // vendor and version keys stay as they are.
    properties["Name"] = nodeTypeName(typeid(Node).name());
    context.RegisterService<Interface>(std::make_shared<Service>(model), properties);
}

}  // namespace

// For example, "*Foo" becomes "Foo", and "Foo" is returned unchanged.
std::string nodeTypeName(const char* type_name) { return type_name[0] == '*' ? type_name + 1 : type_name; }

Activator::Activator() = default;

Activator::~Activator() {
    // Cancelling first wakes a thread sleeping in the launch pause, so the join does not wait out
    // the pause or a spawn that was never needed.
    finishLaunch();
    // The model is released only after the launch thread has been joined.
    weld_model_.reset();
}

void Activator::finishLaunch() {
    // The flag is never cleared again.
    launch_cancellation_.cancel();
    if (launch_thread_.joinable()) launch_thread_.join();
}

void Activator::Start(BundleContext context) {
    qDebug().noquote() << welding::logLine(
        QStringLiteral("=============Starting welding plugin for pendio. Version: %1").arg(kWeldingPluginVersion));
    // Assigning to a std::thread that is still joinable calls std::terminate, so any earlier
    // launch thread is joined first.
    if (launch_thread_.joinable()) launch_thread_.join();
    // The thread captures `this`; the destructor joins it, so it never outlives the activator.
    launch_thread_ = std::thread([this] { startup_welding_service(launch_cancellation_); });

    ServiceProperties properties{{"Name", std::string("Welding")},
                                 {"VendorName", std::string("orvo-robotics")},
                                 {"Version", 0}};
    weld_model_ = std::make_shared<WeldModel>();

    using telm::pendio::InstallationNodeService;
    registerService<telm::pendio::ProgramNodeService, WeldingProgramNodeService, WeldingProgramNodeContribution>(
        context, properties, weld_model_);
    registerService<InstallationNodeService, WeldingMachineInstallationNodeService, WeldingMachineInstallationNode>(
        context, properties, weld_model_);
    registerService<InstallationNodeService, WeldParameterInstallationNodeService, WeldParameterInstallationNode>(
        context, properties, weld_model_);
    registerService<InstallationNodeService, MultilayerInstallationNodeService, MultilayerInstallationNode>(
        context, properties, weld_model_);
    registerService<InstallationNodeService, LineLaserInstallationNodeService, LineLaserInstallationNode>(
        context, properties, weld_model_);
    registerService<InstallationNodeService, WeldConfigInstallationNodeService, WeldConfigInstallationNode>(
        context, properties, weld_model_);
}

void Activator::Stop(BundleContext) {}
