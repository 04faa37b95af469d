/*
 * Reads a bundle archive's single <name>/manifest.json, then loads the same file as a shared
 * library and runs its bundle activator through entry points named after the bundle.
 * LoadedBundle's constructor checks the thread, the manifest and its activator flag, resolves five
 * entry points, gives the library a context from the registry and starts the activator. stop()
 * stops and destroys the activator, clears the library's context and withdraws the name from the
 * registry. Each failure throws BundleError with the path in front.
 */
#include "pendio/host/bundle_loader.h"

#include <dlfcn.h>
#include <unzip.h>

#include <QCoreApplication>
#include <cctype>
#include <QThread>
#include <nlohmann/json.hpp>

#include "pendio/host/service_registry.h"

namespace telm::pendio::host {

namespace {

constexpr unsigned long kMaxEntries = 4096;
constexpr unsigned long kMaxManifestBytes = 64 * 1024;

[[noreturn]] void fail(const std::string& path, const std::string& why) {
  throw BundleError(path + ": " + why);
}

// The name becomes part of the entry points' symbol names.
bool isIdentifier(const std::string& name) {
  // Up to 128 letters, digits and underscores, not starting with a digit: "weld_2" passes, "2weld"
  // and "we-ld" fail.
  if (name.empty() || name.size() > 128 || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};

// Reads exactly the size from the entry's header; one more read must then give nothing, so an
// entry longer than its header claims is refused, and closing the entry must succeed too.
std::string readCurrentEntry(unzFile zip, const std::string& path, unsigned long size) {
  if (size > kMaxManifestBytes) fail(path, "bundle manifest is larger than 64 KiB");
  if (unzOpenCurrentFile(zip) != UNZ_OK) fail(path, "bundle manifest cannot be opened");
  std::string text(size, '\0');
  // A zero-size entry skips the read and yields an empty text.
  const int got = size ? unzReadCurrentFile(zip, text.data(), static_cast<unsigned>(size)) : 0;
  char extra = 0;
  const int more = unzReadCurrentFile(zip, &extra, 1);
  const int closed = unzCloseCurrentFile(zip);
  if (got < 0 || static_cast<unsigned long>(got) != size || more != 0 || closed != UNZ_OK)
    fail(path, "bundle manifest is damaged");
  return text;
}

}  // namespace

BundleManifest readBundleManifest(const std::string& path) {
  // ZipCloser closes the archive on every return and throw.
  std::unique_ptr<void, ZipCloser> zip(unzOpen64(path.c_str()));
  if (!zip) fail(path, "no bundle archive found (missing or damaged)");
  unz_global_info64 info{};
  if (unzGetGlobalInfo64(zip.get(), &info) != UNZ_OK) fail(path, "bundle archive is damaged");
  if (info.number_entry > kMaxEntries) fail(path, "bundle archive has too many entries");

  BundleManifest manifest;
  bool found = false;
  int rc = unzGoToFirstFile(zip.get());
  // Bounded by the header's entry count as well as by the archive's own end.
  for (unsigned long i = 0; rc == UNZ_OK && i < info.number_entry; ++i) {
    unz_file_info64 entry{};
    // Names are cut at 511 bytes; the zeroed buffer keeps them terminated.
    char name[512] = {};
    if (unzGetCurrentFileInfo64(zip.get(), &entry, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
      fail(path, "bundle archive is damaged");
    const std::string entryName(name);
    const auto slash = entryName.find('/');
    // Only a top-level folder's manifest counts: "weld/manifest.json" matches,
    // "weld/x/manifest.json" and "/manifest.json" do not.
    if (slash != std::string::npos && slash > 0 && entryName.substr(slash) == "/manifest.json") {
      if (found) fail(path, "bundle archive holds more than one manifest");
      found = true;
      manifest.bundleName = entryName.substr(0, slash);
      manifest.json = readCurrentEntry(zip.get(), path, static_cast<unsigned long>(entry.uncompressed_size));
    }
    rc = unzGoToNextFile(zip.get());
  }
  if (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE) fail(path, "bundle archive is damaged");
  if (!found) fail(path, "bundle archive holds no <name>/manifest.json");
  if (!isIdentifier(manifest.bundleName))
    fail(path, "bundle name \"" + manifest.bundleName + "\" is not an identifier");
  return manifest;
}

LoadedBundle::LoadedBundle(const std::string& path, ServiceRegistry& registry)
    : path_(path), registry_(registry) {
  // Refused without a running application or off its thread.
  if (QCoreApplication::instance() == nullptr ||
      QThread::currentThread() != QCoreApplication::instance()->thread())
    fail(path, "bundles are loaded on the GUI thread of a running application");
  const BundleManifest manifest = readBundleManifest(path);
  name_ = manifest.bundleName;
  // Parses without throwing; a parse error yields a discarded value checked next.
  const auto json = nlohmann::json::parse(manifest.json, nullptr, false);
  if (json.is_discarded() || !json.is_object()) fail(path, "bundle manifest is not a JSON object");
  const auto activator = json.find("bundle.activator");
  if (activator == json.end() || !activator->is_boolean() || !activator->get<bool>())
    fail(path, "bundle manifest does not declare \"bundle.activator\": true");

  // The library stays loaded for the life of the process (see the class comment).
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) fail(path, std::string("cannot load library: ") + dlerror());
  // Each entry point is the stem followed by the bundle name, for example
  // "_us_create_activator_weld".
  auto symbol = [&](const std::string& stem) {
    const std::string sym = stem + name_;
    void* p = dlsym(handle, sym.c_str());
    if (p == nullptr) fail(path, "bundle entry point " + sym + " is missing");
    return p;
  };
  using CreateFn = cppmicroservices::BundleActivator* (*)();
  setContext_ = reinterpret_cast<SetContextFn>(symbol("_us_set_bundle_context_instance_"));
  // These two are looked up only to require that they exist.
  symbol("_us_get_bundle_context_instance_");
  symbol("_us_bundle_context_instance_");
  auto create = reinterpret_cast<CreateFn>(symbol("_us_create_activator_"));
  destroy_ = reinterpret_cast<DestroyFn>(symbol("_us_destroy_activator_"));

  context_ = registry_.makeContext(name_);
  // The context is set before the activator is created.
  setContext_(context_.get());
  activator_ = create();
  if (activator_ == nullptr) {
    // The context is cleared before throwing, since the constructor's failure ends the object
    // without stop().
    setContext_(nullptr);
    fail(path, "bundle activator could not be created");
  }
  try {
    activator_->Start(cppmicroservices::BundleContext(context_.get()));
  } catch (const std::exception& e) {
    // stop() runs Stop and destroys the activator even though Start did not finish.
    stop();
    fail(path, std::string("bundle activator failed to start: ") + e.what());
  } catch (...) {
    stop();
    fail(path, "bundle activator failed to start");
  }
}

LoadedBundle::~LoadedBundle() { stop(); }

void LoadedBundle::stop() {
  // Returns at once when nothing is started, so a second call or the destructor after a stop does
  // nothing.
  if (activator_ == nullptr) return;
  try {
    activator_->Stop(cppmicroservices::BundleContext(context_.get()));
  } catch (...) {
    // A failing Stop still ends the bundle.
  }
  destroy_(activator_);
  activator_ = nullptr;
  setContext_(nullptr);  // the context dies with this object
  // The registry is told last, after the library no longer holds the context.
  registry_.withdraw(name_);
}

}  // namespace telm::pendio::host
