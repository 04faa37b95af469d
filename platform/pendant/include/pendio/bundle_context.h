#pragma once
// The bundle's handle on the host's service registry (namespace cppmicroservices).
#include <memory>
#include <stdexcept>
#include <string>

#include <pendio/service_properties.h>

namespace cppmicroservices {

// Implemented by the host: one per loaded bundle. Registrations are withdrawn when the bundle stops.
class BundleContextCore {
 public:
  virtual ~BundleContextCore() = default;
  // Returns the registration's id (> 0).
  virtual long registerService(const std::string& interfaceId, std::shared_ptr<void> service,
                               const ServiceProperties& properties) = 0;
  virtual std::string bundleName() const = 0;
};

// The handle a registration returns; dropping it leaves the service registered.
template <typename I>
class ServiceRegistration {
 public:
  ServiceRegistration() = default;
  explicit ServiceRegistration(long id) : id_(id) {}
  long GetId() const { return id_; }
  explicit operator bool() const { return id_ > 0; }

 private:
  long id_ = 0;
};

class BundleContext {
 public:
  BundleContext() = default;
  explicit BundleContext(BundleContextCore* core) : core_(core) {}
  explicit operator bool() const { return core_ != nullptr; }

  // Registers the service under the interface id of I with the properties (copied).
  template <typename I>
  ServiceRegistration<I> RegisterService(const std::shared_ptr<I>& service,
                                         const ServiceProperties& properties = {}) {
    if (core_ == nullptr) throw std::logic_error("bundle context is not valid");
    if (!service) throw std::invalid_argument("cannot register an empty service");
    return ServiceRegistration<I>(
        core_->registerService(ServiceInterfaceId<I>(), std::shared_ptr<void>(service), properties));
  }

  std::string GetBundleName() const { return core_ ? core_->bundleName() : std::string(); }

 private:
  BundleContextCore* core_ = nullptr;
};

}  // namespace cppmicroservices
