#pragma once
// A number that is not finite (a stored 1e300 read into a float) has no form in the controller's
// script or in the service's JSON: the script generation refuses it before anything is sent.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace program_node {

// Where the first number of `value` that is not finite sits (members joined by '.', elements as
// [i], e.g. "nodes[2].skill_param_ptr.current"); empty when every number is finite.
std::string firstNonFinite(const nlohmann::json& value);

}  // namespace program_node
