#pragma once
// The skill, layer and welding-config pages as the kit's host makes them over one weld model, and
// the context through which a tree reads them (the host's view API gives the unit system).
// Each page starts with a skill "S1", a layout "Layer_1" or a global point "G1" (uuid "g1").
#include <memory>

#include <pendio/fwd.h>
#include <pendio/units.h>

#include "tree/wtree_context.h"

class MultilayerInstallationNode;
class WeldConfigInstallationNode;
class WeldModel;
class WeldParameterInstallationNode;

namespace telm::pendio::host {
class Host;
}

namespace tree_test {

struct PageChoice {
  bool skills = true;
  bool layers = true;
  bool config = true;
};

class HostPages : public WeldTreeContext {
 public:
  explicit HostPages(PageChoice pages = {});
  ~HostPages() override;

  std::shared_ptr<WeldModel> getWeldModel() const override { return model_; }
  telm::pendio::ViewApiProviderPtr getViewApiPtr() const override;

  void setUnit(telm::pendio::UnitType unit);
  // Null for a page left out.
  std::shared_ptr<WeldParameterInstallationNode> skills() const;
  std::shared_ptr<MultilayerInstallationNode> layers() const;
  std::shared_ptr<WeldConfigInstallationNode> config() const;
  // The model loses the welding-config node, as while its page is being made again.
  void detachConfig();
  // The model gets a new, empty welding-config node.
  void replaceConfig();
  telm::pendio::host::Host& host() { return *host_; }

 private:
  std::shared_ptr<WeldModel> model_;
  std::unique_ptr<telm::pendio::host::Host> host_;
  std::shared_ptr<WeldConfigInstallationNode> replaced_config_;
};

}  // namespace tree_test
