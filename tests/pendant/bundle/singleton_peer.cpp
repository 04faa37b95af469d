// A second module that asks the kit's Singleton for the same type as the test bundle.
#include "test_bundle_api.h"

extern "C" __attribute__((visibility("default"))) void* singleton_peer_counters() {
  return telm::pendio::Singleton<test_bundle::Counters>::instance();
}
