#pragma once
// A node of the robot program tree: its service (factory), contribution and view.
#include <memory>
#include <string>

#include <pendio/api_provider.h>
#include <pendio/creation_context.h>
#include <pendio/data_model.h>
#include <pendio/fwd.h>
#include <pendio/script_writer.h>

namespace telm::pendio {

// Gives the contribution of the node the host is showing, or none.
template <typename Contribution>
class ContributionProvider {
 public:
  virtual ~ContributionProvider() = default;
  virtual std::shared_ptr<Contribution> getContribution() = 0;
};
template <typename Contribution>
using ContributionProviderPtr = std::shared_ptr<ContributionProvider<Contribution>>;

class ProgramContributionConfiguration {
 public:
  virtual ~ProgramContributionConfiguration() = default;
  virtual void setChildrenAllowed(bool allowed) = 0;
  virtual void setUserInsertable(bool insertable) = 0;
};

class ProgramNodeContribution {
 public:
  virtual ~ProgramNodeContribution() = default;
  virtual void openView() = 0;
  virtual void closeView() = 0;
  virtual std::string getTitle() = 0;
  virtual bool isDefined() = 0;
  virtual void generateScript(ScriptWriterPtr writer) = 0;
  virtual void postAction(const std::string& /*action*/, const std::string& /*argument*/) {}
  virtual std::string getAction(const std::string& /*action*/) { return {}; }
};

// The view is a widget of the plug-in; the host's widget tree owns it.
class ProgramNodeView {
 public:
  virtual ~ProgramNodeView() = default;
  // Called once; the parent has a layout.
  virtual void buildUi(QWidget* parent,
                       ContributionProviderPtr<ProgramNodeContribution> provider) = 0;
};

class ProgramNodeService {
 public:
  virtual ~ProgramNodeService() = default;
  virtual std::string getId() = 0;
  virtual std::string getTitle() = 0;
  // A picture path (":/…", "icon:…").
  virtual std::string getIcon() = 0;
  virtual void configureContribution(ProgramContributionConfigurationPtr configuration) = 0;
  virtual ProgramNodeViewPtr createView(ViewApiProviderPtr apiProvider) = 0;
  virtual ProgramNodeContributionPtr createNode(ProgramApiProviderPtr apiProvider,
                                                ProgramNodeViewPtr view, DataModelPtr model,
                                                ProgramCreationContextPtr context) = 0;
};

}  // namespace telm::pendio
