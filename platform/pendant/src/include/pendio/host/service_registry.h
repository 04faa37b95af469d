#pragma once
// The host's service registry: registrations in order, with their properties, per bundle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pendio/bundle_context.h>

namespace telm::pendio::host {

struct Registration {
  long id = 0;
  std::string bundle;
  std::string interfaceId;
  std::shared_ptr<void> service;
  cppmicroservices::ServiceProperties properties;

  // The property as text ("" when absent or not text/number).
  std::string property(const std::string& key) const;
};

// GUI thread only.
class ServiceRegistry {
 public:
  long add(const std::string& bundle, const std::string& interfaceId, std::shared_ptr<void> service,
           const cppmicroservices::ServiceProperties& properties);
  // Withdraws every registration of the bundle.
  void withdraw(const std::string& bundle);

  const std::vector<Registration>& all() const { return registrations_; }
  std::vector<Registration> find(const std::string& interfaceId) const;
  // The first registration of the interface whose "Name" is name, or null.
  const Registration* findByName(const std::string& interfaceId, const std::string& name) const;

  template <typename I>
  std::vector<std::pair<std::shared_ptr<I>, Registration>> services() const {
    std::vector<std::pair<std::shared_ptr<I>, Registration>> out;
    for (const auto& r : find(cppmicroservices::ServiceInterfaceId<I>()))
      out.emplace_back(std::static_pointer_cast<I>(r.service), r);
    return out;
  }

  // Called after each registration (the host builds pages from it).
  void setListener(std::function<void(const Registration&)> listener) { listener_ = std::move(listener); }

  // The context a bundle registers through.
  std::unique_ptr<cppmicroservices::BundleContextCore> makeContext(const std::string& bundle);

 private:
  std::vector<Registration> registrations_;
  long nextId_ = 1;
  std::function<void(const Registration&)> listener_;
};

}  // namespace telm::pendio::host
