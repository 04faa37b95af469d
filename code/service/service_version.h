#pragma once
// The service's version text, stamped by the build.

#ifndef TORCHD_VERSION
#define TORCHD_VERSION "0.1.9-beta.5+55bbff7"
#endif

inline constexpr const char* kServiceVersion = TORCHD_VERSION;
