#pragma once
// The library-internal part of the RobotConfig family: no C linkage, not among
// the flat exports.
#include <string>
#include <unordered_map>
#include <vector>

#include "c_csharp/c_forward.h"
#include "orvo/robot/robot_config.h"
#include "orvo_c/type_def_c.h"

namespace telm {
namespace c_binding {

/// Sends the five compensation rows of `comp` (six values each) and returns the
/// controller's integer; NULL: -1, no request.
inline int setKinematicsCompensate(ROBOT_CONFIG_HANDLER h, const DHComp_C* comp) noexcept {
  if (comp == nullptr) return -1;
  return guarded<int>(0, [&] {
    const auto row = [](const double (&values)[6]) { return std::vector<double>(values, values + 6); };
    const std::unordered_map<std::string, std::vector<double>> map{{"theta_comp", row(comp->theta_comp)},
                                                                   {"beta_comp", row(comp->beta_comp)},
                                                                   {"d_comp", row(comp->d_comp)},
                                                                   {"a_comp", row(comp->a_comp)},
                                                                   {"alpha_comp", row(comp->alpha_comp)}};
    return objectOf<common_interface::RobotConfig>(h).setKinematicsCompensate(map);
  });
}

}  // namespace c_binding
}  // namespace telm
