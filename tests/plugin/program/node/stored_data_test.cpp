// Damaged stored texts of the operator's, each started in its program (pendio-host with the
// bundle, or torchd), then saved over: what was stored survives, verbatim or as a copy, and the
// operator is told (a toast on the pendant, a log line of the service).
#include <gtest/gtest.h>

#include <signal.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "loopback_client.h"
#include "pendant_support.h"
#include "service_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr char kProgramNode[] = "program/30WeldingProgramNodeContribution/0";
constexpr char kSkillNode[] = "installation/29WeldParameterInstallationNode";
constexpr char kLayerNode[] = "installation/26MultilayerInstallationNode";
constexpr char kCurveFile[] = "telm_ws/config/Welding/simulation_curve_io.json";  // below the service's home

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The two stored seams of the fixture as one "projects" text.
std::string twoSeams() {
  return json::parse(readText(TWO_SEAMS_DATA_FILE))["nodes"][kProgramNode]["projects"]["value"].get<std::string>();
}

// The seams with the first `from` in the second seam replaced by `to`.
std::function<std::string()> secondSeamWith(std::string from, std::string to) {
  return [from, to] {
    std::string text = twoSeams();
    const auto at = text.find(from, text.find("\"Seam2\":"));
    return text.replace(at, from.size(), to);
  };
}

// What the damaged second seam of `seams` stores: it must go back exactly so.
std::function<std::string()> secondSeamOf(std::function<std::string()> seams) {
  return [seams] {
    const std::string text = seams();
    const auto begin = text.find("\"Seam2\":") + 8;
    return text.substr(begin, text.size() - 1 - begin);
  };
}

// The shipped curves with one value spoilt, as the operator's curve file.
std::function<std::string()> curvesWith(std::function<void(json&)> spoil) {
  return [spoil] {
    json curves = json::parse(readText(TELM_BUILTIN_CURVE_FILE));
    spoil(curves);
    return curves.dump(4);
  };
}

// The seams with one number of the second seam out of the JSON reader's range.
const auto oneBadNumber = secondSeamWith("0.45", "-1e999");
const auto unknownNodeKind = secondSeamWith("\"node_type\":\"LineNode\"", "\"node_type\":\"SplineNode\"");
const auto unknownMember = secondSeamWith("\"laser_points_db\":{}", "\"laser_points_db\":{},\"created_by\":\"v9\"");
const auto floatBeyondRange =
    secondSeamWith("\"laser_points_db\":{}", "\"laser_points_db\":{},\"shared_parameters\":{\"blend_radius\":1e300}");
const auto lineNumberWithAFraction = secondSeamWith("\"line_no\":2,", "\"line_no\":2.5,");
const auto pointOfSevenValues = secondSeamWith(
    "\"laser_points_db\":{}",
    R"("laser_points_db":{"T1":{"name":"T1","q":[0,0,0,0,0,0],"tcp":[0,0,0,0,0,0],"tcp_pose":[0.5,0,0.3,3.1,0,0,7]}})");
const auto roleGivenTwice = secondSeamWith(
    "\"laser_point_ids\":[]", R"("laser_point_ids":[["Laser_Target_Point","T1"],["Laser_Target_Point","T2"]])");

// A library keyed by name instead of a list: every entry reads, but a save would drop the keys.
const auto skillLibraryAsObject = [] {
  return std::string(R"({"Root":{"motion":{"weave":0},"name":"Root","uuid":"u-1","welder":{}}})");
};
const auto layerLibraryAsObject = [] {
  return std::string(R"({"Fillet":{"channel_parameter":[],"name":"Fillet","path_weldtype":1,)"
                     R"("transition_radius":0.02,"uuid":"ly-1"}})");
};

// Walks that save what the row damaged: the seam list's select-all box (a save of the seams), a
// new skill confirmed, a new layer layout.
constexpr char kSaveSeams[] = R"([{"click": "chk_all"}, {"wait": 500}])";
constexpr char kSaveSkills[] = R"([{"page": "Welding Parameter"}, {"click": "pbn_new_skill_param"}, {"wait": 300},
                                   {"click": "pbn_save"}, {"wait": 500}])";
constexpr char kSaveLayers[] = R"([{"page": "Multi-Layer Multi-Pass Welding"}, {"click": "tbn_add"}, {"wait": 500}])";

struct Damage {
  const char* name;
  const char* node;  // the host data node, or nullptr for the service's curve file
  const char* key;   // the node's key, or the curve file below the service's home
  std::function<std::string()> stored;
  // Found in the saved key when the damage is kept in place; else a copy must hold `stored`.
  std::function<std::string()> kept_in_place;
  const char* told;
  const char* walk = kSaveSeams;
  const char* type = "text";  // the stored type; any other holds stored() read as JSON
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

// A damage of the second seam only: that seam is kept as it was stored, an error seam.
Damage damagedSeam(const char* name, std::function<std::string()> seams) {
  return {name, kProgramNode, "projects", seams, secondSeamOf(seams),
          "Toast Information:  \"Stored seams that could not be read are kept unchanged and marked"};
}

// pendio-host over the data file `data` (none: a fresh installation) with the walk `walk`; the data
// as saved and what the host printed.
json runHostOver(const json& data, const char* walk, std::string& output) {
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  const fs::path dir = host.dir().toStdString();
  if (!data.is_null()) writeText(dir / "data.json", data.dump());
  writeText(dir / "walk.json", walk);
  EXPECT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", QString::fromStdString((dir / "data.json").string()),
                          "--screenshot", QString::fromStdString((dir / "shots").string()), "--screenshot-walk",
                          QString::fromStdString((dir / "walk.json").string())},
                         false));
  EXPECT_EQ(host.finish(), 0) << host.errors().toStdString();
  output = host.errors().toStdString();
  return json::parse(readText(dir / "data.json"));
}

class StoredData : public ::testing::TestWithParam<Damage> {
 protected:
  // pendio-host over a data file holding the damaged text, the seam list's select-all box
  // ticked (a save of the seams); the node as saved and what the host printed.
  json runHost(const Damage& d, std::string& output) {
    json data = json::parse(readText(TWO_SEAMS_DATA_FILE));
    data["nodes"][kProgramNode]["project_selected"]["value"] = {false, false};
    const std::string type = d.type;
    data["nodes"][d.node][d.key] = {{"type", type}, {"value", type == "text" ? json(d.stored()) : json::parse(d.stored())}};
    before_ = data["nodes"][d.node];
    return runHostOver(data, d.walk, output)["nodes"][d.node];
  }

  json before_;
};

TEST_P(StoredData, SurvivesASaveAndTheOperatorIsTold) {
  const Damage& d = GetParam();
  std::string saved;
  std::vector<std::string> copies;
  std::string told;
  if (d.node) {
    const json node = runHost(d, told);
    EXPECT_NE(node, before_) << "nothing was saved";
    saved = node.value(d.key, json::object()).value("value", std::string());
    const std::string copy_key = std::string(d.key) + "_unreadable";
    if (node.contains(copy_key)) copies = node[copy_key]["value"].get<std::vector<std::string>>();
  } else {
    welding_service::testing::ServiceProcess service("stored_data_curves");
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    const fs::path file = service.home() / d.key;
    writeText(file, d.stored());
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    json curve = json::parse(readText(TELM_BUILTIN_CURVE_FILE)).at(0);
    curve["welder_name"] = "Cell A";
    const json request = {{"jsonrpc", "2.0"}, {"method", "Welder.updateWeldingCurve"}, {"params", {{"curve", curve}}},
                          {"id", 1}};
    EXPECT_EQ(json::parse(welding_service::testing::postJsonRpc(welding_service::testing::kFixedPort, request.dump()).body)
                  .value("result", json()),
              true);
    told = service.waitForLog(d.told);
    service.sendSignal(SIGTERM);
    EXPECT_TRUE(service.waitExit().has_value());
    saved = readText(file);
    EXPECT_EQ(json::parse(saved).back().at("welder_name"), "Cell A");
    for (const char* name : {".bad", ".1.bad"})
      if (fs::exists(file.string() + name)) copies.push_back(readText(file.string() + name));
  }
  const std::string in_place = d.kept_in_place ? d.kept_in_place() : std::string();
  if (!in_place.empty()) {
    EXPECT_NE(saved.find(in_place), std::string::npos) << saved;
  } else {
    EXPECT_EQ(copies, std::vector<std::string>{d.stored()});
  }
  EXPECT_NE(told.find(d.told), std::string::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredData,
    ::testing::Values(
        damagedSeam("OneBadNumberInOneSeam", oneBadNumber),
        damagedSeam("UnknownNodeKindInOneSeam", unknownNodeKind),
        damagedSeam("FloatBeyondItsRangeInOneSeam", floatBeyondRange),
        damagedSeam("UnknownMemberInOneSeam", unknownMember),
        Damage{"ProjectsStoredAsTexts", kProgramNode, "projects", [] { return json::array({twoSeams()}).dump(); },
               nullptr, "Toast Information:  \"The stored seams could not be read as a whole.", kSaveSeams, "texts"},
        Damage{"ProjectsStoredAsInt", kProgramNode, "projects", [] { return std::string("42"); }, nullptr,
               "Toast Information:  \"The stored seams could not be read as a whole.", kSaveSeams, "int"},
        Damage{"TruncatedProjects", kProgramNode, "projects", [] { const auto t = twoSeams(); return t.substr(0, t.size() / 2); },
               nullptr, "Toast Information:  \"The stored seams could not be read as a whole."},
        Damage{"GarbledSkillLibrary", kSkillNode, "skill_parameters", [] { return std::string(R"([{"name":"Root",}{])"); },
               nullptr, "Toast Information:  \"The stored skill library could not be read."},
        Damage{"WrongTypedLayerLibrary", kLayerNode, "multilayer_parameters",
               [] { return std::string(R"({"Fillet 3 passes": 42})"); }, nullptr,
               "Toast Information:  \"The stored layer library could not be read."},
        Damage{"WrongTypedSkillValue", kSkillNode, "skill_parameters",
               [] { return std::string(R"([{"motion":{"weave":0},"name":"Root","uuid":"u-1","welder":{"current":"190 A"}}])"); },
               nullptr, "Toast Information:  \"The stored skill library could not be read.", kSaveSkills},
        Damage{"WrongTypedLayoutValue", kLayerNode, "multilayer_parameters",
               [] {
                 return std::string(R"([{"channel_parameter":[{"A":0.0,"B":0.0,"bead":1,"craft_param":null,"enable":true,)"
                                    R"("weld_parameter":0,"y":0.0,"z":0.0}],"name":"Fillet","path_weldtype":1,)"
                                    R"("transition_radius":"20 mm","uuid":"ly-1"}])");
               },
               nullptr, "Toast Information:  \"The stored layer library could not be read.", kSaveLayers},
        damagedSeam("LineNumberWithAFractionInOneSeam", lineNumberWithAFraction),
        damagedSeam("PointOfSevenValuesInOneSeam", pointOfSevenValues),
        damagedSeam("RoleGivenTwiceInOneSeam", roleGivenTwice),
        Damage{"SkillWeaveWithAFraction", kSkillNode, "skill_parameters",
               [] { return std::string(R"([{"motion":{"weave":1.5},"name":"Root","uuid":"u-1","welder":{"current":190.0}}])"); },
               nullptr, "Toast Information:  \"The stored skill library could not be read.", kSaveSkills},
        Damage{"TruncatedCurveFile", nullptr, kCurveFile,
               [] { const auto t = readText(TELM_BUILTIN_CURVE_FILE); return t.substr(0, t.size() / 2); }, nullptr,
               "kept as"},
        Damage{"CurvePointWrittenAsText", nullptr, kCurveFile,
               curvesWith([](json& c) {
                 c[0]["actual_current_to_sim_voltage"]["data_points"][1]["machine_value"] = "5.0";
               }),
               nullptr, "kept as"},
        Damage{"UnknownCurveMode", nullptr, kCurveFile,
               curvesWith([](json& c) { c[1]["mode"] = "DUAL"; }), nullptr, "kept as"},
        Damage{"NumericWelderName", nullptr, kCurveFile,
               curvesWith([](json& c) { c[0]["welder_name"] = 500; }), nullptr, "kept as"},
        Damage{"UnknownMemberInACurve", nullptr, kCurveFile,
               curvesWith([](json& c) { c[0]["calibrated_by"] = "QA"; }), nullptr, "kept as"},
        Damage{"UnknownMemberInACurvePoint", nullptr, kCurveFile,
               curvesWith([](json& c) { c[2]["sim_voltage_to_actual_current"]["data_points"][0]["checked"] = true; }),
               nullptr, "kept as"},
        Damage{"SkillLibraryStoredAsAnObject", kSkillNode, "skill_parameters", skillLibraryAsObject, nullptr,
               "Toast Information:  \"The stored skill library could not be read.", kSaveSkills},
        Damage{"LayerLibraryStoredAsAnObject", kLayerNode, "multilayer_parameters", layerLibraryAsObject, nullptr,
               "Toast Information:  \"The stored layer library could not be read.", kSaveLayers}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A fresh installation stores its empty texts ("" for the seams and the reference points): the next
// start reads them as nothing stored, with no error line, no copy and no toast.
TEST(StoredDataFresh, EmptyTextsOfAFreshInstallationReadAsNothingStored) {
  std::string output;
  const json fresh = runHostOver(nullptr, "[]", output);
  ASSERT_EQ(fresh["nodes"][kProgramNode]["projects"]["value"], "");
  ASSERT_EQ(fresh["nodes"]["installation/26WeldConfigInstallationNode"]["config_data"]["value"], "");
  const json again = runHostOver(fresh, kSaveSeams, output);
  for (const char* noise : {"unexpected end of input", "parsing error", "Toast"})
    EXPECT_EQ(output.find(noise), std::string::npos) << noise << " in:\n" << output;
  EXPECT_EQ(again.dump().find("_unreadable"), std::string::npos) << again.dump();
}

}  // namespace
