// The unmangled functions liborvosdk exports are exactly the names of the
// checked-in export lists (sdk/exports/*.txt, one list per feature), and the
// flat C functions carry the version node ORVOSDK_C_1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "child_process.h"

namespace {

// Reads one name per line, skipping empty lines and lines that begin with '#'. The result is a
// set, so a name repeated inside one file collapses without notice, and the "listed twice" check
// in the first test catches only names shared by two files. A file that cannot be opened gives an
// empty set.
std::set<std::string> namesIn(const std::filesystem::path& list) {
  std::set<std::string> names;
  std::ifstream in(list);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

struct Exported {
  std::set<std::string> names;                // version suffix stripped
  std::set<std::string> in_c_node;            // defined as name@@ORVOSDK_C_1
};

// Runs nm on the library and parses each line into address, type and symbol, skipping lines with
// fewer than three fields. Only text (T), weak (W) and indirect (i) symbols are kept. The name is
// the text before the first '@'. For example, "rs_x@@ORVOSDK_C_1" gives "rs_x" and enters
// in_c_node, while "rs_x@ORVOSDK_C_1" gives the same name but stays out of in_c_node.
Exported exportedFunctions() {
  const auto r = telm::testing::runChild({"nm", "-D", "--defined-only", ORVOSDK_FILE});
  // EXPECT rather than ASSERT, so a failed nm still yields whatever output it produced, and the
  // set comparisons report the gap.
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  Exported out;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, symbol;
    if (!(fields >> address >> type >> symbol)) continue;
    if (type != "T" && type != "W" && type != "i") continue;  // functions only
    // Names that begin with _Z are mangled C++ symbols, so only unmangled names are counted.
    if (symbol.rfind("_Z", 0) == 0) continue;                  // C++ names
    const auto at = symbol.find('@');
    const std::string name = symbol.substr(0, at);
    out.names.insert(name);
    if (at != std::string::npos && symbol.substr(at) == "@@ORVOSDK_C_1") out.in_c_node.insert(name);
  }
  return out;
}

TEST(CBindingSymbols, ExportedCFunctionsEqualTheUnionOfTheLists) {
  std::set<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(SDK_EXPORTS_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    // insert().second is false when an earlier list already held the name.
    for (const auto& name : namesIn(entry.path())) EXPECT_TRUE(listed.insert(name).second) << name << " listed twice";
  }
  const Exported exported = exportedFunctions();
  // The two loops together require set equality between the union of the lists and the exported
  // names, reporting each difference by name.
  for (const auto& name : listed) EXPECT_TRUE(exported.names.count(name)) << "missing: " << name;
  for (const auto& name : exported.names) EXPECT_TRUE(listed.count(name)) << "not listed: " << name;
  // Facade operations without a flat function.
  for (const char* name : {"getHandleIoStatus", "getHandleType", "releaseRobotBrake", "lockRobotBrake", "generateDiagnoseFile",
                           "fcSetSensorThresholds", "fcSetSensorLimits", "getFcSensorThresholds",
                           "getFcSensorLimits", "setDynamicModelInsert", "setDynamicModelSearch", "pathMoveS", "moveJointWithAxisGroup",
                           "servoJointWithAxisGroup", "pathBufferFilter", "pathOffsetSupv", "attachRobotBaseTo",
                           "getRobotBaseParent", "getRobotEmergencyStopSource", "setWorkObjectData",
                           "setKinematicsCompensate"}) {
    // None of these facade operations may be exported under its own unmangled name.
    EXPECT_FALSE(exported.names.count(name)) << "unbound operation exported: " << name;
  }
}

TEST(CBindingSymbols, FlatFunctionsCarryTheirVersionNode) {
  const auto c_names = namesIn(std::filesystem::path(SDK_EXPORTS_DIR) / "c_bindings.txt");
  // The expected count is a sum of eight per-group counts; adding a flat function to
  // c_bindings.txt means updating one of these terms.
  EXPECT_EQ(c_names.size(), 155u + 75u + 24u + 59u + 35u + 24u + 76u + 66u);
  // Set equality: every listed flat function carries the default node @@ORVOSDK_C_1, and no other
  // unmangled function does.
  EXPECT_EQ(exportedFunctions().in_c_node, c_names);
}

TEST(CBindingSymbols, HandleApiInternalFunctionsAreNotExported) {
  const auto exported = exportedFunctions().names;
  for (const char* name : {"rs_str_error", "rs_get_joint_common_data", "rs_set_current_ip", "rs_set_current_ii",
                           "rs_set_current_id", "rs_set_speed_p", "rs_set_speed_i", "rs_set_speed_d", "rs_set_speed_ds",
                           "rs_set_pos_p", "rs_set_pos_i", "rs_set_pos_d", "rs_set_pos_ds", "rs_joint_save_data_flash"}) {
    EXPECT_FALSE(exported.count(name)) << name;
  }
  const auto handle_names = namesIn(std::filesystem::path(SDK_EXPORTS_DIR) / "handle_api.txt");
  // 158 names are required, and each must also be exported; the internal rs_ names above must not
  // be.
  EXPECT_EQ(handle_names.size(), 154u + 4u);
  for (const auto& name : handle_names) EXPECT_TRUE(exported.count(name)) << name;
}

}  // namespace
