#pragma once
// A bundle's entry: started and stopped by the host on its GUI thread (namespace cppmicroservices).
#include <pendio/bundle_context.h>

namespace cppmicroservices {

class BundleActivator {
 public:
  virtual ~BundleActivator() = default;
  virtual void Start(BundleContext context) = 0;
  virtual void Stop(BundleContext context) = 0;
};

}  // namespace cppmicroservices
