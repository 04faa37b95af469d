// The skill library node over the host's data model: NEW and LOAD, the stored table, names,
// store operations and their announcements.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "common/metatype/craft_param_json.h"
#include "factory_skill.h"
#include "skill_fixture.h"

namespace {

using skill_test::Installation;
using telm::pendio::LOAD;
using telm::pendio::NEW;

// The table a NEW installation stores, as it reads after skill_test::tableWithoutUuids, so the
// random uuid does not break the comparison. For example, it holds welding_speed 0.01 and current
// 180000.
const char kFactoryTable[] =
    R"([{"motion":{"amplitude":0.01,"angle":0.0,"attenuation_ratio":0,"direction":0,"frequency":1.0,)"
    R"("hold_distance":0.0,"intermittent_mode":0,"intermittent_non_weld_length":0.01,)"
    R"("intermittent_weld_length":0.02,"is_intermittent_welding":false,"left_standing_time":0.0,)"
    R"("right_standing_time":0.0,"spot_weld_time":0.0,"standing_time":-1.0,"weave":0,"weld_type":0,)"
    R"("welding_speed":0.01},"name":"Skill_1","uuid":"U","welder":{"arc_current":180000.0,)"
    R"("arc_extinguishing_time":0.0,"arc_voltage":23.0,"current":180000.0,"delivery_time":0.0,)"
    R"("off_current":0.0,"off_voltage":0.0,"plate_thickness":0.0,"starting_arc_time":0.0,"voltage":23.0}}])";

// A stored table of one skill given by its motion and welder objects.
std::string oneSkill(const std::string& name, const nlohmann::json& motion, const nlohmann::json& welder,
                     const char* uuid = "u-1") {
    nlohmann::json skill = {{"name", name}, {"motion", motion}, {"welder", welder}};
    // A null uuid leaves the key out, for cases that load a skill with no uuid.
    if (uuid) skill["uuid"] = uuid;
    return nlohmann::json::array({skill}).dump();
}

// NEW seeds one factory skill with a 36-character uuid, writes the motion defaults into the data
// model, and registers the node with the weld model.
TEST(SkillNode, NewInstallationHoldsTheFactorySkillAndMotionDefaults) {
    Installation inst;
    auto node = inst.create(NEW);
    EXPECT_EQ(skill_test::tableWithoutUuids(node->get_skill_parameters()), kFactoryTable);
    ASSERT_EQ(node->getAllSkillParameters().size(), 1u);
    EXPECT_EQ(node->getAllSkillParameters()[0]->uuid.size(), 36u);
    EXPECT_EQ(node->get_default_skill_param_name(), "Skill_1");
    EXPECT_EQ(inst.data->get("joint_speed", 0.0F), 1.0471976F);
    EXPECT_EQ(inst.data->get("joint_acc", 0.0F), 1.3962634F);
    EXPECT_EQ(inst.data->get("tool_speed", 0.0F), 0.25F);
    EXPECT_EQ(inst.data->get("tool_acc", 0.0F), 1.2F);
    EXPECT_EQ(inst.data->get("blend_radius", 0.0F), 0.02F);
    EXPECT_EQ(inst.data->get("offset_distance", 0.0F), 0.02F);
    const SharedParameters motion = node->getMotionParam();
    EXPECT_EQ(motion.share_motion_parameters.joint_speed, 1.0471976F);
    EXPECT_EQ(motion.share_motion_parameters.tool_acc, 1.2F);
    EXPECT_EQ(motion.back_off_distance, 10.0F);
    EXPECT_EQ(inst.weld_model->getInsNodePtrSkill(), node);
}

// Saves a NEW installation with one extra skill, then LOADs a fresh Installation over the same
// file. Power, laser frequency, ramp, slow-descent and stay-on times are not stored, so they come
// back as zero. Everything else, uuids included, comes back unchanged.
TEST(SkillNode, SavedInstallationLoadsTheSameTableAndDropsLaserAndStayOnFields) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("installation.json").toStdString();
    std::vector<CraftParam> before;
    {
        Installation inst(path);
        auto node = inst.create(NEW);
        CraftParam fancy = node->getSystemDefaultSkillParam();
        fancy.name = "Wurzel \xC3\xBC";
        fancy.plate_thickness = 0.008;
        fancy.weave = WeaveType_Zigzag;
        fancy.left_standing_time = 0.2;
        fancy.stay_on_left_time = 3.0;
        fancy.power = 7.0;
        fancy.is_intermittent_welding = true;
        fancy.intermittent_mode = 1;
        node->addSkillParam(fancy);
        node->set_tool_speed(0.125F);
        for (const auto& s : node->getAllSkillParameters()) before.push_back(*s);
        // The flush has to succeed inside this scope, before the second Installation reads the
        // same file.
        ASSERT_TRUE(inst.store.flush());
    }
    Installation inst(path);
    auto node = inst.create(LOAD);
    const auto after = node->getAllSkillParameters();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        CraftParam expected = before[i];
        // The expected record is the saved one with the fields that are not stored set to zero.
        expected.power = expected.las_frequency = expected.ramp_time = expected.slow_descent_time = 0.0;
        expected.stay_on_left_time = expected.stay_on_right_time = 0.0;
        EXPECT_EQ(nlohmann::json(*after[i]), nlohmann::json(expected)) << i;
        EXPECT_EQ(after[i]->uuid, before[i].uuid);
        EXPECT_EQ(after[i]->power, 0.0);
        EXPECT_EQ(after[i]->stay_on_left_time, 0.0);
    }
    EXPECT_EQ(node->get_default_skill_param_name(), "Skill_1");
    EXPECT_EQ(node->get_tool_speed(), 0.125F);
    // Index 1 is the added skill, after the factory Skill_1, so insertion order survives. The name
    // is compared as UTF-8.
    EXPECT_EQ(node->getAllSkillNames()[1], QString::fromUtf8("Wurzel \xC3\xBC"));
}

struct LoadCase {
    const char* what;
    std::string stored;
    std::vector<std::string> names;  // after loading; "Skill_1" alone when a default was made
    // Optional extra expectations run on the loaded node.
    std::function<void(const WeldParameterInstallationNode&)> check = nullptr;
    bool kept = false;  // unreadable: the stored text is kept beside the key
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

class SkillNodeLoad : public ::testing::TestWithParam<LoadCase> {};

// The default name is preset to "kept". It survives unless loading had to make the factory skill,
// in which case it becomes Skill_1.
TEST_P(SkillNodeLoad, ReadsTheStoredTable) {
    Installation inst;
    inst.data->set("skill_parameters", GetParam().stored);
    inst.data->set("default_skill_param_name", std::string("kept"));
    auto node = inst.create(LOAD);
    std::vector<std::string> names;
    for (const auto& s : node->getAllSkillParameters()) names.push_back(s->name);
    EXPECT_EQ(names, GetParam().names);
    const bool made_default = names == std::vector<std::string>{"Skill_1"};
    EXPECT_EQ(node->get_default_skill_param_name(), made_default ? "Skill_1" : "kept");
    if (GetParam().check) GetParam().check(*node);
    // Text that cannot be read as is ends up as a one-element list under its own key. Other text
    // leaves that key empty.
    EXPECT_EQ(inst.data->get("skill_parameters_unreadable", std::vector<std::string>{}),
              GetParam().kept ? std::vector<std::string>{GetParam().stored} : std::vector<std::string>{});
}

// Complete motion and welder objects of the factory skill, for cases that need full skills.
const nlohmann::json kMotion = createMotionJson(welding::factoryDefaultSkill());
const nlohmann::json kWelder = createWelderJson(welding::factoryDefaultSkill(), true);

// Empty text, null and [] fall back to the factory skill without keeping anything. Broken JSON and
// a bare number also fall back but keep their text. Non-skill elements are skipped, while the text
// is still kept.
INSTANTIATE_TEST_SUITE_P(
    Tables, SkillNodeLoad,
    ::testing::Values(
        LoadCase{"empty text", "", {"Skill_1"}},
        LoadCase{"null", "null", {"Skill_1"}},
        LoadCase{"empty array", "[]", {"Skill_1"}},
        LoadCase{"not JSON", "[{\"name\":", {"Skill_1"}, nullptr, true},
        LoadCase{"a single number", "42", {"Skill_1"}, nullptr, true},
        LoadCase{"object of skills",  // read, and kept: a save writes a list without the keys
                 nlohmann::json({{"a", {{"name", "A"}, {"uuid", "1"}, {"motion", kMotion}, {"welder", kWelder}}},
                                 {"b", {{"name", "B"}, {"uuid", "2"}, {"motion", kMotion}, {"welder", kWelder}}}})
                     .dump(),
                 {"A", "B"}, nullptr, true},
        LoadCase{"missing keys take the factory values",
                 oneSkill("Old", {{"weave", 1}}, {{"voltage", 19.5}}),
                 {"Old"},
                 [](const WeldParameterInstallationNode& n) {
                     // Absent keys take factory values. arc_voltage takes the stored voltage 19.5,
                     // not the factory 23.0, and a stored weave of 1 reads as Sine.
                     const auto s = n.getSkillParam("Old");
                     EXPECT_EQ(s->welding_speed, 0.01);
                     EXPECT_EQ(s->amplitude, 0.01);
                     EXPECT_EQ(s->current, 180000.0);
                     EXPECT_EQ(s->voltage, 19.5);
                     EXPECT_EQ(s->arc_voltage, 19.5);  // follows the skill's own voltage
                     EXPECT_EQ(s->arc_current, 180000.0);
                     EXPECT_EQ(s->left_standing_time, 0.0);
                     EXPECT_EQ(s->weave, WeaveType_Sine);
                 }},
        LoadCase{"missing motion and welder objects",
                 R"([{"name":"Bare","uuid":"b"}])",
                 {"Bare"},
                 [](const WeldParameterInstallationNode& n) {
                     // With no motion or welder objects at all, every value is the factory one,
                     // such as arc_voltage 23.0.
                     EXPECT_EQ(n.getSkillParam("Bare")->welding_speed, 0.01);
                     EXPECT_EQ(n.getSkillParam("Bare")->arc_voltage, 23.0);
                 }},
        LoadCase{"elements that are not skills are skipped",
                 "[null, 3, \"x\", " + oneSkill("Real", kMotion, kWelder).substr(1), {"Real"}, nullptr, true},
        LoadCase{"standing time moves into both dwell times",
                 oneSkill("Dwell", [] { auto m = kMotion; m["standing_time"] = 0.5; return m; }(), kWelder),
                 {"Dwell"},
                 [](const WeldParameterInstallationNode& n) {
                     // A stored standing_time of 0.5 is copied into both dwell times, and
                     // standing_time itself reads back as -1.0.
                     const auto s = n.getSkillParam("Dwell");
                     EXPECT_EQ(s->left_standing_time, 0.5);
                     EXPECT_EQ(s->right_standing_time, 0.5);
                     EXPECT_EQ(s->standing_time, -1.0);
                 }},
        LoadCase{"a skill without uuid gets one",
                 oneSkill("NoId", kMotion, kWelder, nullptr),
                 {"NoId"},
                 [](const WeldParameterInstallationNode& n) { EXPECT_EQ(n.getSkillParam("NoId")->uuid.size(), 36u); }},
        LoadCase{"non-ASCII names", oneSkill("Naht \xE2\x91\xA0", kMotion, kWelder), {"Naht \xE2\x91\xA0"}}));

// Skill_3 leaves 2 as the smallest free number. Skill_01 does not take number 1, so Skill_1 is
// chosen in the second installation. The returned record has no uuid, while the stored row gets a
// 36-character one.
TEST(SkillNode, NewNamesTakeTheSmallestFreeNumber) {
    Installation inst;
    auto node = inst.create(NEW);
    CraftParam three;
    three.name = "Skill_3";
    node->addSkillParam(three);
    EXPECT_EQ(node->addNewSkillParam().name, "Skill_2");

    Installation other;
    other.data->set("skill_parameters", oneSkill("Skill_01", kMotion, kWelder));
    auto loaded = other.create(LOAD);
    const CraftParam added = loaded->addNewSkillParam();
    EXPECT_EQ(added.name, "Skill_1");
    EXPECT_TRUE(added.uuid.empty());
    EXPECT_EQ(loaded->getSkillParam("Skill_1")->uuid.size(), 36u);
}

// Adding under an existing name overwrites that row in place, so a pointer taken earlier sees the
// new uuid and voltage. containsSkillParam then finds the uuid but not the name. Lookup by name is
// case-sensitive.
TEST(SkillNode, AddingAnExistingNameReplacesItsRowAndUuid) {
    Installation inst;
    auto node = inst.create(NEW);
    const auto shared = node->getSkillParam("Skill_1");
    CraftParam replacement;
    replacement.name = "Skill_1";
    replacement.uuid = "replaced";
    replacement.voltage = 31.0;
    node->addSkillParam(replacement);
    ASSERT_EQ(node->getAllSkillParameters().size(), 1u);
    EXPECT_EQ(shared->uuid, "replaced");  // holders of the shared record see it
    EXPECT_EQ(shared->voltage, 31.0);
    EXPECT_TRUE(node->containsSkillParam(std::string("replaced")));
    EXPECT_FALSE(node->containsSkillParam(std::string("Skill_1")));
    EXPECT_EQ(node->getSkillParam("skill_1"), nullptr);
}

// Removing the only skill stores the text null. A LOAD over it makes the factory skill again and
// resets the default name to Skill_1.
TEST(SkillNode, RemovingTheLastSkillStoresNullAndTheNextLoadMakesADefault) {
    Installation inst;
    auto node = inst.create(NEW);
    node->set_default_skill_param_name("gone");
    node->removeSkillParam(*node->getSkillParam("Skill_1"));
    EXPECT_EQ(node->get_skill_parameters(), "null");
    auto reloaded = inst.create(LOAD);
    EXPECT_EQ(reloaded->getAllSkillNames(), QStringList{"Skill_1"});
    EXPECT_EQ(reloaded->get_default_skill_param_name(), "Skill_1");
}

// Each add, update or remove emits sigInsSkillNodeChanged while the data model still holds the
// previous table. The handler records the stored text at that moment. Removing or updating a skill
// that is not there emits nothing.
TEST(SkillNode, EveryChangeIsAnnouncedBeforeTheTableIsSaved) {
    Installation inst;
    auto node = inst.create(NEW);
    std::vector<std::pair<QString, std::string>> heard;  // name, stored text at that moment
    QObject::connect(inst.weld_model.get(), &WeldModel::sigInsSkillNodeChanged, [&](const QString& name) {
        heard.emplace_back(name, inst.data->get("skill_parameters", std::string()));
    });
    std::string stored = node->get_skill_parameters();
    CraftParam a;
    a.name = "A";
    node->addSkillParam(a);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(QString("A"), stored));
    stored = node->get_skill_parameters();
    a.voltage = 12.0;
    // Index 1 is A, after the factory Skill_1.
    node->updateSkillParam(1, a);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].second, stored);
    stored = node->get_skill_parameters();
    node->removeSkillParam(a);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], std::make_pair(QString("A"), stored));
    CraftParam missing;
    missing.name = "missing";
    node->removeSkillParam(missing);
    // Index 9 is beyond the two rows.
    node->updateSkillParam(9, missing);
    EXPECT_EQ(heard.size(), 3u);
}

// Only absent keys are filled, so a welding_speed of 0.02 stays. arc_current and arc_voltage are
// left out, and from_json then takes them from current and voltage, giving 150000. A non-object
// value is left as it is.
TEST(FactorySkill, FillsOnlyMissingKeysAndLeavesArcValuesToFollow) {
    nlohmann::json skill = {{"motion", {{"welding_speed", 0.02}}}, {"welder", {{"current", 150000.0}}}};
    welding::fillMissingSkillKeys(skill);
    EXPECT_EQ(skill["motion"]["welding_speed"], 0.02);
    EXPECT_EQ(skill["motion"]["amplitude"], 0.01);
    EXPECT_FALSE(skill["welder"].contains("arc_current"));
    EXPECT_FALSE(skill["welder"].contains("arc_voltage"));
    EXPECT_EQ(skill["welder"]["voltage"], 23.0);
    CraftParam read;
    from_json(skill, read);
    EXPECT_EQ(read.arc_current, 150000.0);
    nlohmann::json odd = 5;
    welding::fillMissingSkillKeys(odd);
    EXPECT_EQ(odd, 5);
}

}  // namespace
