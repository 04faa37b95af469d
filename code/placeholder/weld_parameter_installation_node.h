#pragma once
// Placeholder of the weld-parameter page (skills): the skill library over an
// in-memory list, as the weld model uses it. The page replaces this file.

#include <QStringList>
#include <vector>

#include "placeholder_base.h"

class WeldParameterInstallationNodeView : public placeholder::InstallationView {
public:
    using InstallationView::InstallationView;
};

class WeldParameterInstallationNode : public placeholder::InstallationNode {
public:
    using InstallationNode::InstallationNode;
    std::vector<std::shared_ptr<CraftParam>> getAllSkillParameters() const { return skill_params_; }
    QStringList getAllSkillNames() const;
    bool containsSkillParam(const std::string& uuid) const { return getSkillParamByUuid(uuid) != nullptr; }
    std::shared_ptr<CraftParam> getSkillParam(const std::string& name) const;
    std::shared_ptr<CraftParam> getSkillParamByUuid(const std::string& uuid) const;
    // Appends a shared copy of the skill, uuid and name as given.
    void addSkillParam(const CraftParam& skill) { skill_params_.push_back(std::make_shared<CraftParam>(skill)); }

private:
    std::vector<std::shared_ptr<CraftParam>> skill_params_;
};

class WeldParameterInstallationNodeService
    : public placeholder::InstallationService<WeldParameterInstallationNode, WeldParameterInstallationNodeView,
                                              &WeldModel::setInsNodeSkillPtr> {
public:
    explicit WeldParameterInstallationNodeService(WeldModelPtr weld_model)
        : InstallationService(std::move(weld_model), {"Welding Parameter", ":/icons/img_setting_welding_process.png"}) {}
};
