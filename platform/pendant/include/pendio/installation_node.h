#pragma once
// An installation page: its service (factory), contribution and view.
#include <string>

#include <pendio/api_provider.h>
#include <pendio/creation_context.h>
#include <pendio/data_model.h>
#include <pendio/fwd.h>
#include <pendio/script_writer.h>

namespace telm::pendio {

class InstallationContributionConfiguration {
 public:
  virtual ~InstallationContributionConfiguration() = default;
};

class InstallationNodeContribution {
 public:
  virtual ~InstallationNodeContribution() = default;
  virtual void openView() = 0;
  virtual void closeView() = 0;
  virtual void generateScript(ScriptWriterPtr writer) = 0;
};

// The view is a widget of the plug-in; the host's widget tree owns it.
class InstallationNodeView {
 public:
  virtual ~InstallationNodeView() = default;
  // Called once, after createInstallationNode; the parent has a layout.
  virtual void buildUi(QWidget* parent, InstallationNodeContributionPtr contribution) = 0;
};

class InstallationNodeService {
 public:
  virtual ~InstallationNodeService() = default;
  virtual std::string getTitle() = 0;
  virtual std::string getIcon() = 0;
  virtual void configureContribution(InstallationContributionConfigurationPtr configuration) = 0;
  virtual InstallationNodeViewPtr createView(ViewApiProviderPtr apiProvider) = 0;
  virtual InstallationNodeContributionPtr createInstallationNode(
      InstallationApiProviderPtr apiProvider, InstallationNodeViewPtr view, DataModelPtr model,
      InstallationCreationContextPtr context) = 0;
};

}  // namespace telm::pendio
