#pragma once
// The Welding bundle's activator: on start it launches the welding service in
// the background, creates the shared weld model and registers the plug-in's
// six services. The launch thread is joined (its pause cut short) when the
// activator is destroyed, so no plug-in code runs after the bundle unloads.

#include <memory>
#include <string>
#include <thread>

#include <pendio/bundle_activator.h>

#include "activator/service_launch.h"

class WeldModel;

class Activator : public cppmicroservices::BundleActivator {
public:
    Activator();
    ~Activator() override;
    void Start(cppmicroservices::BundleContext context) override;
    // Does nothing: the host withdraws the registrations; the service runs on.
    void Stop(cppmicroservices::BundleContext context) override;

    std::shared_ptr<WeldModel> weldModel() const { return weld_model_; }

private:
    void finishLaunch();

    std::shared_ptr<WeldModel> weld_model_;
    welding::LaunchCancellation launch_cancellation_;
    std::thread launch_thread_;
};

inline constexpr char kWeldingPluginVersion[] = "0.1.9-beta.5+55bbff7";

// The registry name of a node class: its run-time type name, without a leading '*'.
std::string nodeTypeName(const char* type_name);
