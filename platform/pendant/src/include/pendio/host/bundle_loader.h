#pragma once
// Loads a bundle by path: reads the archive appended to the library, opens it, starts its activator.
#include <memory>
#include <stdexcept>
#include <string>

#include <pendio/bundle_activator.h>

namespace telm::pendio::host {

class ServiceRegistry;

// Every reason a bundle cannot be loaded; what() says which and names the file.
class BundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BundleManifest {
  std::string bundleName;  // the archive's top folder
  std::string json;        // the manifest's text
};

// Reads "<name>/manifest.json" from the zip archive at the end of the file. Throws BundleError
// when there is no archive, it is damaged, holds no single manifest, or the manifest is too big.
BundleManifest readBundleManifest(const std::string& path);

// One started bundle. Start runs on the GUI thread with the application up. stop() calls Stop and
// destroys the activator, then withdraws the bundle's services. The library is never unloaded:
// objects it made may outlive the bundle.
class LoadedBundle {
 public:
  // Throws BundleError (the activator's own exception text included when Start throws).
  LoadedBundle(const std::string& path, ServiceRegistry& registry);
  ~LoadedBundle();
  LoadedBundle(const LoadedBundle&) = delete;
  LoadedBundle& operator=(const LoadedBundle&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  bool started() const { return activator_ != nullptr; }
  void stop();

 private:
  using DestroyFn = void (*)(cppmicroservices::BundleActivator*);
  using SetContextFn = void (*)(cppmicroservices::BundleContextCore*);
  std::string path_;
  std::string name_;
  ServiceRegistry& registry_;
  std::unique_ptr<cppmicroservices::BundleContextCore> context_;
  cppmicroservices::BundleActivator* activator_ = nullptr;
  DestroyFn destroy_ = nullptr;
  SetContextFn setContext_ = nullptr;
};

}  // namespace telm::pendio::host
