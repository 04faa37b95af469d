// Linked into each service test program: its tests run with HOME set to a
// scratch folder of their own, so that no log or crash file lands below the
// real home directory.

#include <cstdlib>

namespace {

const bool kHomeSet = [] { return ::setenv("HOME", TORCHD_TEST_HOME, 1) == 0; }();

}  // namespace
