/*
 * Looks up skills in the node's in-memory list; addSkillParam appends shared copies in order,
 * checking neither name nor uuid.
 */
#include "weld_parameter_installation_node.h"

#include <algorithm>

// Names come in list order, repeats included.
QStringList WeldParameterInstallationNode::getAllSkillNames() const {
    QStringList names;
    for (const auto& skill : skill_params_) names << QString::fromStdString(skill->name);
    return names;
}

// Returns the library's own shared object for the first skill with that name, so edits through it
// reach the library; null when none matches.
std::shared_ptr<CraftParam> WeldParameterInstallationNode::getSkillParam(const std::string& name) const {
    const auto found = std::find_if(skill_params_.begin(), skill_params_.end(),
                                    [&](const auto& skill) { return skill->name == name; });
    return found == skill_params_.end() ? nullptr : *found;
}

// Same lookup keyed on uuid; containsSkillParam is true exactly when this is non-null.
std::shared_ptr<CraftParam> WeldParameterInstallationNode::getSkillParamByUuid(const std::string& uuid) const {
    const auto found = std::find_if(skill_params_.begin(), skill_params_.end(),
                                    [&](const auto& skill) { return skill->uuid == uuid; });
    return found == skill_params_.end() ? nullptr : *found;
}
