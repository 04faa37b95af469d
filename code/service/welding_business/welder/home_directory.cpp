/*
 * Resolves the service's workspace root from the process environment on each call.
 */
#include "home_directory.h"

#include <cstdlib>

std::string welderHomeDirectory() {
    const char* home = std::getenv("HOME");
    return home ? home : "/root";
}
