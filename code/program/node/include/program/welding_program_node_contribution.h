#pragma once
// WeldingProgramNodeContribution: the model side of one welding program node.
// It keeps the node's seams (one WeldFlowInfo each) with their order and
// selection in the node's data model, answers whether the node is complete,
// keeps the run mode and where the last unfinished run stopped, and re-binds
// the stored seams when an installation page changes.
//
// A stored seam that does not read is kept verbatim (an "error seam"): it is
// listed, written back unchanged, never run, and removed only by the operator.
//
// GUI thread only.

#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pendio/api_provider.h>
#include <pendio/data_model.h>
#include <pendio/program_node.h>

#include "common/metatype/weld_flow.h"
#include "program/project_data.h"
#include "weld_manager/weld_model.h"

class WeldingProgramNodeView;

class WeldingProgramNodeContribution : public telm::pendio::ProgramNodeContribution,
                                       public std::enable_shared_from_this<WeldingProgramNodeContribution> {
public:
    enum RunMode : std::uint8_t { RunMode_Common = 0, RunMode_Sim = 1, RunMode_Sim_NoWeave = 2 };
    static std::string to_string(RunMode mode);
    static RunMode from_string(const std::string& text);

    WeldingProgramNodeContribution(telm::pendio::ProgramApiProviderPtr api_provider,
                                   std::shared_ptr<WeldingProgramNodeView> view, telm::pendio::DataModelPtr model,
                                   telm::pendio::ProgramCreationContextPtr context, WeldModelPtr weld_model);
    ~WeldingProgramNodeContribution() override;

    void openView() override;
    void closeView() override;
    std::string getTitle() override;
    bool isDefined() override;
    void generateScript(telm::pendio::ScriptWriterPtr writer) override;

    // Seams. Every change is one "set_projects" undo step.
    void addNewProject(const WeldFlowInfo& flow);
    void deleteProjects(const QStringList& names);
    void setProjectNamesAndSelections(const ProjectDataList& entries);
    void setWeldInfo(const QString& name, const WeldFlowInfo& flow);
    void updateSkillParams(const QString& name);
    void updateMpParams(const QString& name);
    void updateCfgParams(const QString& uuid);

    // Run mode: one "set_welder_runmode" undo step.
    void setWelderState(RunMode mode);
    RunMode getWelderState() const;

    WeldingMachineInstallationNodePtr getWeldingMachineInstallationNode() const;
    WeldParameterInstallationNodePtr getWeldParameterInstallationNode() const;
    MultilayerInstallationNodePtr getMpInstallationNode() const;
    LineLaserInstallationNodePtr getLaserInstallationNode() const;
    WeldConfigInstallationNodePtr getWeldConfigInstallationNode() const;

    const std::map<QString, WeldFlowInfo>& getWeldInfos() const { return map_weld_infos_; }
    const ProjectDataList& getAllProjectNamesAndSelections() const { return list_project_selected_; }
    // Names of the stored seams that do not read (listed, never run).
    QStringList getErrorProjectNames() const;
    bool isErrorProject(const QString& name) const;
    // The selected seams in display order when every selected name has a readable seam;
    // false (and nothing) otherwise.
    bool selectedProjects(std::vector<WeldFlowInfo>& out) const;

    void setProgramFlag(bool no_error) { program_no_error_ = no_error; }
    bool getProgramFlag() const { return program_no_error_; }
    void setProgramPausedPt(const RoadPointSimple& point) { paused_pt_ = point; }
    const RoadPointSimple& getProgramPausedPt() const { return paused_pt_; }

    WeldingProgramNodeView* view() const;

private:
    void parseProjects();
    void saveProjects();
    // Calls adjust on every node of every readable seam; saves and toggles "flag" once when any changed.
    template <typename Adjust>
    void updateNodes(const char* signature, Adjust adjust);
    // Shared precondition of isDefined and script generation.
    bool checkPreconditions() const;

    telm::pendio::ProgramApiProviderPtr api_provider_;
    QPointer<WeldingProgramNodeView> view_;  // the host may delete the widget first
    telm::pendio::DataModelPtr model_;
    telm::pendio::ProgramCreationContextPtr context_;
    telm::pendio::UndoRedoManagerPtr undo_redo_manager_;
    WeldModelPtr weld_model_;
    bool program_no_error_ = true;
    RoadPointSimple paused_pt_{};
    QEventLoop service_loop_;
    std::map<QString, WeldFlowInfo> map_weld_infos_;
    std::map<QString, std::string> error_projects_;  // seam name -> its stored JSON, verbatim
    ProjectDataList list_project_selected_;
    telm::pendio::Attribute<std::string> projects_;
    telm::pendio::Attribute<std::vector<std::string>> project_names_;
    telm::pendio::Attribute<std::vector<bool>> project_selected_;
    telm::pendio::Attribute<std::string> run_mode_;
    telm::pendio::Attribute<bool> flag_;
};
