// A bundle archive on a library that exports no entry points.
extern "C" __attribute__((visibility("default"))) int no_entry_bundle_marker() { return 1; }
