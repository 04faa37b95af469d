#pragma once
// The workspace root of the service's files: HOME when it is set (even
// empty), "/root" otherwise.

#include <string>

std::string welderHomeDirectory();
