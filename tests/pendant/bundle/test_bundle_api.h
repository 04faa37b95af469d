#pragma once
// What the test bundle and the tests share: counters kept in the kit's process-wide Singleton.
#include <pendio/singleton.h>

namespace test_bundle {

struct Counters {
  int starts = 0;
  int stops = 0;
};

// Every module that asks gets the same object.
inline Counters& counters() { return *telm::pendio::Singleton<Counters>::instance(); }

}  // namespace test_bundle
