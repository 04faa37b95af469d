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

Exported exportedFunctions() {
  const auto r = telm::testing::runChild({"nm", "-D", "--defined-only", ORVOSDK_FILE});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  Exported out;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, symbol;
    if (!(fields >> address >> type >> symbol)) continue;
    if (type != "T" && type != "W" && type != "i") continue;  // functions only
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
    for (const auto& name : namesIn(entry.path())) EXPECT_TRUE(listed.insert(name).second) << name << " listed twice";
  }
  const Exported exported = exportedFunctions();
  for (const auto& name : listed) EXPECT_TRUE(exported.names.count(name)) << "missing: " << name;
  for (const auto& name : exported.names) EXPECT_TRUE(listed.count(name)) << "not listed: " << name;
}

TEST(CBindingSymbols, FlatFunctionsCarryTheirVersionNode) {
  const auto c_names = namesIn(std::filesystem::path(SDK_EXPORTS_DIR) / "c_bindings.txt");
  EXPECT_EQ(c_names.size(), 155u);
  EXPECT_EQ(exportedFunctions().in_c_node, c_names);
}

}  // namespace
