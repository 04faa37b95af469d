#pragma once
// What a weld tree needs of the page that shows it: the plug-in's shared weld model and the
// host's view API (the display unit system). The welding program node's view implements it;
// a tree accepts a null context and then works without either.
#include <memory>

#include <pendio/fwd.h>

class WeldModel;

class WeldTreeContext {
 public:
  virtual ~WeldTreeContext() = default;
  virtual std::shared_ptr<WeldModel> getWeldModel() const = 0;
  virtual telm::pendio::ViewApiProviderPtr getViewApiPtr() const = 0;
};
