#pragma once
// Registration properties and interface ids of the bundle side (namespace cppmicroservices).
#include <cxxabi.h>

#include <any>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace cppmicroservices {

// Property name (e.g. "Name", "VendorName", "Version") to value.
using ServiceProperties = std::map<std::string, std::any>;

// The interface id of I: its fully qualified name, e.g. "telm::pendio::ProgramNodeService".
template <typename I>
std::string ServiceInterfaceId() {
  const char* mangled = typeid(I).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string id = (status == 0 && plain != nullptr) ? std::string(plain) : std::string(mangled);
  std::free(plain);
  return id;
}

}  // namespace cppmicroservices
