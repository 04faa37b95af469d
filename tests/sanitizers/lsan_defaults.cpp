// Linked into every test program of the sanitizer build. ctest lists a program's tests by running it
// without the tests' environment, so the program itself names the checked-in leak suppressions (the
// environment's LSAN_OPTIONS, where set, is read after these).
extern "C" const char* __lsan_default_options() {
  return "suppressions=" TELM_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
