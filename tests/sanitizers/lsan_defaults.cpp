// Linked into every test program of the sanitizer build. ctest lists a program's tests by running it
// without the tests' environment, so the program itself names the checked-in leak suppressions (the
// environment's LSAN_OPTIONS, where set, is read after these) and asks for stacks of UB reports.
extern "C" const char* __lsan_default_options() { return TELM_LSAN_OPTIONS; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
