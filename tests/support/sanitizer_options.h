#pragma once
// The sanitizer options of this process ("ASAN_OPTIONS=…" and its kind), for a child process that
// a test starts with an environment of its own: the child's reports then follow the same checked-in
// suppressions as the test's. Empty outside the sanitizer build.

#include <cstdlib>
#include <string>
#include <vector>

namespace telm::testing {

inline std::vector<std::string> sanitizerOptions() {
  std::vector<std::string> options;
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) options.push_back(std::string(name) + "=" + value);
  }
  return options;
}

}  // namespace telm::testing
