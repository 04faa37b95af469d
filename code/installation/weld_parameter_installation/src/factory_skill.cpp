/*
 * Builds the factory skill in stored units, where the header's 10 mm/s and 180 A are kept as 0.01
 * and 180000. It also merges the skill's JSON form into stored skills, one missing entry at a
 * time.
 */
#include "factory_skill.h"

#include "common/metatype/craft_param_json.h"

namespace welding {

CraftParam factoryDefaultSkill() {
    CraftParam skill;
    skill.welding_speed = 0.01;
    skill.current = 180000.0;
    skill.voltage = 23.0;
    skill.weave = WeaveType_None;
    skill.frequency = 1.0;
    skill.amplitude = 0.01;
    skill.standing_time = -1.0;
    skill.arc_voltage = 23.0;
    skill.arc_current = 180000.0;
    skill.power = 2.5;
    skill.las_frequency = 1.0;
    skill.intermittent_weld_length = 0.02;
    skill.intermittent_non_weld_length = 0.01;
    return skill;
}

namespace {

// Adds the object under key when it is absent, then copies every factory entry it lacks, skipping
// names in follow_others. For example, {"motion":{}} gains every motion entry, while an entry
// already present keeps its value.
void fillObject(nlohmann::json& skill, const char* key, const nlohmann::json& factory,
                std::initializer_list<const char*> follow_others) {
    auto found = skill.find(key);
    if (found == skill.end()) found = skill.emplace(key, nlohmann::json::object()).first;
    if (!found->is_object()) return;
    for (const auto& [name, value] : factory.items()) {
        bool follows = false;
        for (const char* other : follow_others) follows = follows || name == other;
        if (!follows && !found->contains(name)) (*found)[name] = value;
    }
}

}  // namespace

void fillMissingSkillKeys(nlohmann::json& skill) {
    if (!skill.is_object()) return;
    const CraftParam factory = factoryDefaultSkill();
    fillObject(skill, "motion", createMotionJson(factory), {});
    fillObject(skill, "welder", createWelderJson(factory, true), {"arc_voltage", "arc_current"});
}

}  // namespace welding
