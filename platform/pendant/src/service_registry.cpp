/*
 * Keeps the host's service registrations in one vector in the order they were added, each with an
 * id from a counter that starts at 1 and is not reused after withdraw(). A bundle registers
 * through the RegistryContext that makeContext() gives it, which forwards to add() with the
 * bundle's name fixed; add() then tells the listener. Lookups scan the whole vector: find()
 * returns copies, while findByName() returns a pointer into the vector that a later add() or
 * withdraw() can invalidate.
 */
#include "pendio/host/service_registry.h"

#include <algorithm>

namespace telm::pendio::host {

// Text, const char*, int, long and bool values are turned into text; a value of any other type,
// such as a double, gives "" just as an absent key does.
std::string Registration::property(const std::string& key) const {
  const auto it = properties.find(key);
  if (it == properties.end()) return {};
  const std::any& v = it->second;
  if (const auto* s = std::any_cast<std::string>(&v)) return *s;
  // A null const char* gives "" rather than being read.
  if (const auto* c = std::any_cast<const char*>(&v)) return *c ? std::string(*c) : std::string();
  if (const auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
  if (const auto* l = std::any_cast<long>(&v)) return std::to_string(*l);
  if (const auto* b = std::any_cast<bool>(&v)) return *b ? "true" : "false";
  return {};
}

long ServiceRegistry::add(const std::string& bundle, const std::string& interfaceId,
                          std::shared_ptr<void> service,
                          const cppmicroservices::ServiceProperties& properties) {
  Registration r{nextId_++, bundle, interfaceId, std::move(service), properties};
  registrations_.push_back(r);
  // The listener gets the stored element, not the local copy, and runs before add() returns the
  // id.
  if (listener_) listener_(registrations_.back());
  return r.id;
}

void ServiceRegistry::withdraw(const std::string& bundle) {
  // remove_if keeps the remaining registrations in their order; an unknown bundle removes nothing.
  registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                      [&](const Registration& r) { return r.bundle == bundle; }),
                       registrations_.end());
}

std::vector<Registration> ServiceRegistry::find(const std::string& interfaceId) const {
  std::vector<Registration> out;
  for (const auto& r : registrations_)
    if (r.interfaceId == interfaceId) out.push_back(r);
  return out;
}

const Registration* ServiceRegistry::findByName(const std::string& interfaceId,
                                                const std::string& name) const {
  for (const auto& r : registrations_)
    if (r.interfaceId == interfaceId && r.property("Name") == name) return &r;
  return nullptr;
}

namespace {

class RegistryContext : public cppmicroservices::BundleContextCore {
 public:
  RegistryContext(ServiceRegistry& registry, std::string bundle)
      : registry_(registry), bundle_(std::move(bundle)) {}
  long registerService(const std::string& interfaceId, std::shared_ptr<void> service,
                       const cppmicroservices::ServiceProperties& properties) override {
    return registry_.add(bundle_, interfaceId, std::move(service), properties);
  }
  std::string bundleName() const override { return bundle_; }

 private:
  ServiceRegistry& registry_;
  std::string bundle_;
};

}  // namespace

std::unique_ptr<cppmicroservices::BundleContextCore> ServiceRegistry::makeContext(
    const std::string& bundle) {
  return std::make_unique<RegistryContext>(*this, bundle);
}

}  // namespace telm::pendio::host
