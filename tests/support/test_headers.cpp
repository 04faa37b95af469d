// The program that makes the test programs' precompiled header (cmake/TelmTesting.cmake);
// it has no tests of its own.
