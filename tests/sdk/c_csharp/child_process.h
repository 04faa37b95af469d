#pragma once
// Runs a program to its end (posix_spawn, no shell) with a bounded wait and
// collects what it writes to standard output and standard error.

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace telm::testing {

struct ChildResult {
  int exit_code = -1;  // -1: killed after the time-out or ended by a signal
  bool timed_out = false;
  std::string output;  // standard output, then standard error
  std::string errors;
};

/// argv[0] is the program's path; `env` entries ("NAME=value") are added to
/// this process's environment.
ChildResult runChild(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

/// The key=value lines of a program's output.
std::map<std::string, std::string> keyValues(const std::string& output);

}  // namespace telm::testing
