#pragma once
// The installation's library of welding skills and the six motion values every seam shares, kept
// in the installation's data model, and the service that makes the node and its page.
// GUI thread only.

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include <pendio/installation_node.h>

#include "common/metatype/craft_param.h"
#include "component/unreadable_text.h"
#include "weld_manager/weld_model.h"

class WeldParameterInstallationNodeView;
using WeldParameterInstallationNodeViewPtr = std::shared_ptr<WeldParameterInstallationNodeView>;

class WeldParameterInstallationNode : public telm::pendio::InstallationNodeContribution {
public:
    WeldParameterInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                                  WeldParameterInstallationNodeViewPtr view, telm::pendio::DataModelPtr data_model,
                                  telm::pendio::InstallationCreationContextPtr context, WeldModelPtr weld_model);
    ~WeldParameterInstallationNode() override;

    // Pushes unit, motion values, skills and the default name into the page; the first time
    // after an unreadable library was loaded it also says so.
    void openView() override;
    void closeView() override {}
    void generateScript(telm::pendio::ScriptWriterPtr) override {}

    SharedParameters getMotionParam() const;
    CraftParam getSystemDefaultSkillParam() const;
    // Adds the factory skill under a new "Skill_N" name; the returned copy has no uuid.
    CraftParam addNewSkillParam();

    // Lookups hand out the shared records themselves; names and uuids compare as exact bytes.
    std::vector<std::shared_ptr<CraftParam>> getAllSkillParameters() const { return skill_params_; }
    QStringList getAllSkillNames() const;
    bool containsSkillParam(const CraftParam& skill) const { return getSkillParam(skill.name) != nullptr; }
    bool containsSkillParam(const std::string& uuid) const { return getSkillParamByUuid(uuid) != nullptr; }
    std::shared_ptr<CraftParam> getSkillParam(const std::string& name) const;
    std::shared_ptr<CraftParam> getSkillParamByUuid(const std::string& uuid) const;

    // Store operations: each announces the skill's name through the weld model, then saves.
    void addSkillParam(const CraftParam& skill);
    void updateSkillParam(int index, const CraftParam& skill);
    void removeSkillParam(const CraftParam& skill);

    // An empty table is stored as "null".
    void saveWeldingParams();
    // A stored text that does not read as skills (in whole or in part) is kept beside the key
    // ("skill_parameters_unreadable") before the table replaces it.
    void parseSkillParams();

    PENDIO_ATTRIBUTE(float, joint_speed)
    PENDIO_ATTRIBUTE(float, joint_acc)
    PENDIO_ATTRIBUTE(float, tool_speed)
    PENDIO_ATTRIBUTE(float, tool_acc)
    PENDIO_ATTRIBUTE(float, blend_radius)
    PENDIO_ATTRIBUTE(float, offset_distance)
    PENDIO_ATTRIBUTE(std::string, skill_parameters)
    PENDIO_ATTRIBUTE(std::string, default_skill_param_name)

private:
    void announce(const std::string& name);

    telm::pendio::InstallationApiProviderPtr api_provider_;
    WeldParameterInstallationNodeViewPtr view_;
    telm::pendio::DataModelPtr data_model_;
    telm::pendio::InstallationCreationContextPtr context_;
    WeldModelPtr weld_model_;
    std::vector<std::shared_ptr<CraftParam>> skill_params_;
    welding::UnreadableText unreadable_;
};

using WeldParameterInstallationNodePtr = std::shared_ptr<WeldParameterInstallationNode>;

class WeldParameterInstallationNodeService : public telm::pendio::InstallationNodeService {
public:
    explicit WeldParameterInstallationNodeService(WeldModelPtr weld_model);
    ~WeldParameterInstallationNodeService() override;

    std::string getTitle() override;
    std::string getIcon() override;
    void configureContribution(telm::pendio::InstallationContributionConfigurationPtr) override {}
    // The page belongs to the Qt parent the host gives it: the handle never deletes it.
    telm::pendio::InstallationNodeViewPtr createView(telm::pendio::ViewApiProviderPtr api_provider) override;
    telm::pendio::InstallationNodeContributionPtr createInstallationNode(
        telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
        telm::pendio::DataModelPtr data_model, telm::pendio::InstallationCreationContextPtr context) override;

private:
    WeldModelPtr weld_model_;
};
