// The RobotConfig family of flat C functions: generated from tables/robot_config_c.def.

#include "orvo_c/robot_config_c.h"

#include <cstdlib>
#include <map>

#include "c_csharp/c_table.h"
#include "c_csharp/robot_config_c.h"
#include "orvo/robot/robot_config.h"

#define ORVO_C_CLASS ::telm::common_interface::RobotConfig
#define ORVO_C_HANDLE ROBOT_CONFIG_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/robot_config_c.def"
#undef ORVO_C

// ---- by hand ----

namespace {

using KinematicsMap = std::unordered_map<std::string, std::vector<double>>;

ORVO_C_CLASS* config(ROBOT_CONFIG_HANDLER h) { return &telm::c_binding::objectOf<ORVO_C_CLASS>(h); }

// A malloc'ed record (released by the caller with free()) from the map the
// request answers; NULL, nothing allocated, when the request failed (its error
// number stands) or the map does not fit the record (-14).
template <typename Record, typename Request, typename Convert>
Record* newRecord(Request&& request, Convert convert) noexcept {
  using namespace telm::c_binding;
  return guarded<Record*>(nullptr, [&]() -> Record* {
    setErrorNumber(0);
    const KinematicsMap answer = request();
    if (telm::jsonrpc_client::IClientConnector::error_no != 0) return nullptr;
    Record converted{};
    try {
      converted = convert(std::map<std::string, std::vector<double>>(answer.begin(), answer.end()));
    } catch (...) {
      return refused<Record*>(nullptr);
    }
    auto* record = static_cast<Record*>(std::malloc(sizeof(Record)));
    if (record != nullptr) *record = converted;
    return record;
  });
}

}  // namespace

DHParam_C* getKinematicsParam(ROBOT_CONFIG_HANDLER h, BOOL real) {
  return newRecord<DHParam_C>([&] { return config(h)->getKinematicsParam(real != 0); },
                              telm::c_binding::convertMapToDHParam_C);
}

DHComp_C* getKinematicsCompensate(ROBOT_CONFIG_HANDLER h, double ref_temperature) {
  return newRecord<DHComp_C>([&] { return config(h)->getKinematicsCompensate(ref_temperature); },
                             telm::c_binding::convertMapToDHComp_C);
}

double getFirmwareUpdateProcess(ROBOT_CONFIG_HANDLER h) {
  return telm::c_binding::guarded<double>(0.0, [&] { return std::get<1>(config(h)->getFirmwareUpdateProcess()); });
}

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
