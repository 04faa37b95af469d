#pragma once
// Registration of a method whose implementation is not part of this build:
// its name and parameters are checked like any other, then the call fails.

#include <string>
#include <vector>

#include "welding_service/method_groups.h"

namespace welding_service {

template <typename... Args>
void addUnavailableMethod(JsonRpcDispatcher& table, const char* name,
                          std::vector<std::string> param_names) {
    table.addMethod(name, std::move(param_names),
                    [name](const Args&...) -> nlohmann::json { throwMethodUnavailable(name); });
}

}  // namespace welding_service
