/*
 * The macros expand to plain extern "C" functions and one global, all with default visibility, so
 * they can be found by name in the loaded library. Pasting US_BUNDLE_NAME into every symbol keeps
 * apart the symbols of several bundles loaded in one process. The context pointer starts null and
 * holds whatever the setter last stored. The creator allocates the activator with new and the same
 * library's destroy function deletes it, so the object is freed by the code that made it.
 */
#pragma once
// The C entry points of a bundle. US_BUNDLE_NAME is the bundle's name as a bare token (the build's
// pendio_add_bundle defines it). Use each macro once, in one source file of the bundle:
//   CPPMICROSERVICES_INITIALIZE_BUNDLE
//   CPPMICROSERVICES_EXPORT_BUNDLE_ACTIVATOR(MyActivator)
// They define _us_bundle_context_instance_<name>, _us_get_bundle_context_instance_<name>,
// _us_set_bundle_context_instance_<name>, _us_create_activator_<name> and
// _us_destroy_activator_<name>. No exception leaves them: a failed creation returns null.
#include <pendio/bundle_activator.h>

// The two levels let US_BUNDLE_NAME be macro-expanded before ## pastes it; a direct a##b would
// paste the literal token US_BUNDLE_NAME.
#define PENDIO_US_CONCAT_(a, b) a##b
#define PENDIO_US_CONCAT(a, b) PENDIO_US_CONCAT_(a, b)
// Default visibility keeps these symbols exported even when the bundle is built with hidden
// visibility.
#define PENDIO_US_EXPORT extern "C" __attribute__((visibility("default")))

// The global is defined inside an extern "C" block, so its exported symbol is the plain pasted
// name. The getter and setter only read or store that pointer.
#define CPPMICROSERVICES_INITIALIZE_BUNDLE                                                       \
  extern "C" {                                                                                   \
  __attribute__((visibility("default"))) cppmicroservices::BundleContextCore* PENDIO_US_CONCAT(  \
      _us_bundle_context_instance_, US_BUNDLE_NAME) = nullptr;                                   \
  }                                                                                              \
  PENDIO_US_EXPORT cppmicroservices::BundleContextCore* PENDIO_US_CONCAT(                        \
      _us_get_bundle_context_instance_, US_BUNDLE_NAME)() noexcept {                             \
    return PENDIO_US_CONCAT(_us_bundle_context_instance_, US_BUNDLE_NAME);                       \
  }                                                                                              \
  PENDIO_US_EXPORT void PENDIO_US_CONCAT(_us_set_bundle_context_instance_, US_BUNDLE_NAME)(      \
      cppmicroservices::BundleContextCore * context) noexcept {                                  \
    PENDIO_US_CONCAT(_us_bundle_context_instance_, US_BUNDLE_NAME) = context;                    \
  }

// No exception may cross the C boundary, so noexcept plus catch(...) turns a throwing constructor
// or failed allocation into null. Deleting through BundleActivator* runs the derived destructor
// because the base destructor is virtual, and deleting null does nothing.
#define CPPMICROSERVICES_EXPORT_BUNDLE_ACTIVATOR(ActivatorType)                                  \
  PENDIO_US_EXPORT cppmicroservices::BundleActivator* PENDIO_US_CONCAT(_us_create_activator_,    \
                                                                       US_BUNDLE_NAME)() noexcept { \
    try {                                                                                        \
      return new ActivatorType();                                                                \
    } catch (...) {                                                                              \
      return nullptr;                                                                            \
    }                                                                                            \
  }                                                                                              \
  PENDIO_US_EXPORT void PENDIO_US_CONCAT(_us_destroy_activator_, US_BUNDLE_NAME)(                \
      cppmicroservices::BundleActivator * activator) noexcept {                                  \
    try {                                                                                        \
      delete activator;                                                                          \
    } catch (...) {                                                                              \
    }                                                                                            \
  }
