#pragma once
// WeldingProgramNodeService: makes the welding program node's view and one
// contribution per node for the pendant host.

#include <pendio/program_node.h>

#include "weld_manager/weld_model.h"

class WeldingProgramNodeService : public telm::pendio::ProgramNodeService {
public:
    explicit WeldingProgramNodeService(WeldModelPtr weld_model);
    ~WeldingProgramNodeService() override;

    std::string getId() override;
    std::string getTitle() override;
    std::string getIcon() override;
    void configureContribution(telm::pendio::ProgramContributionConfigurationPtr configuration) override;
    // The view is handed out under shared ownership that never deletes it: the widget
    // belongs to the Qt parent the host gives it in buildUi.
    telm::pendio::ProgramNodeViewPtr createView(telm::pendio::ViewApiProviderPtr api_provider) override;
    telm::pendio::ProgramNodeContributionPtr createNode(telm::pendio::ProgramApiProviderPtr api_provider,
                                                        telm::pendio::ProgramNodeViewPtr view,
                                                        telm::pendio::DataModelPtr model,
                                                        telm::pendio::ProgramCreationContextPtr context) override;

private:
    WeldModelPtr weld_model_;
};
