#pragma once
// WeldingProgramNodeContribution: the model side of one welding program node.
// It keeps the node's seams (one WeldFlowInfo each) with their order and
// selection in the node's data model, answers whether the node is complete,
// keeps the run mode and where the last unfinished run stopped, and re-binds
// the stored seams when an installation page changes.
//
// A stored seam that does not read, or whose reading needed a substitution (an
// unknown name or member, a number beyond its field), is kept verbatim (an "error seam"): it is
// listed, written back unchanged, never run, and removed only by the operator.
// A stored text that does not split into seams is also kept beside its key
// ("projects_unreadable") before anything replaces it, as is a value of another
// type stored under the key; the seam list says so once.
//
// GUI thread only.

#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include <pendio/api_provider.h>
#include <pendio/data_model.h>
#include <pendio/program_node.h>

#include "common/metatype/meta_instruction.h"
#include "common/metatype/stop_parameters.h"
#include "common/metatype/weld_flow.h"
#include "component/unreadable_text.h"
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
    // Listed names without a readable seam (a damaged seam, or none at all): marked, never run.
    QStringList getErrorProjectNames() const;
    bool isErrorProject(const QString& name) const;
    // The selected seams in display order when every selected name has a readable seam;
    // false (and nothing) otherwise.
    bool selectedProjects(std::vector<WeldFlowInfo>& out) const;

    void setProgramFlag(bool no_error) { program_no_error_ = no_error; }
    bool getProgramFlag() const { return program_no_error_; }
    void setProgramPausedPt(const RoadPointSimple& point) { paused_pt_ = point; }
    const RoadPointSimple& getProgramPausedPt() const { return paused_pt_; }
    // The seam the last run stopped in (its name); unset when the report did not say, so the
    // stop goes with every seam.
    void setProgramPausedSeam(std::optional<QString> name) { paused_seam_ = std::move(name); }
    const std::optional<QString>& getProgramPausedSeam() const { return paused_seam_; }
    // The name of the seam the last generated script runs as number `index` (1 = first); empty
    // when there is none.
    QString scriptSeamName(int index) const;

    // Script generation (welding_script_generator.cpp).
    struct SeamScript {
        bool has_laser = false;
        std::string reply;  // compact JSON of the service's reply
        QString name;
    };
    // One entry per selected seam; empty when any selected seam got no instruction. Only the seam
    // named `stop_seam` is sent with `stop` (every seam when unset); the others with no restart.
    std::vector<SeamScript> generateMetas(const std::string& welder_model, const StopParameters& stop,
                                          const std::optional<QString>& stop_seam = std::nullopt);
    // The service's instructions for one prepared seam; empty on any failure and while another
    // request of this node is waiting.
    WeldSeamInstructions getWeldSeamInstruction(const WeldFlowInfo& flow, const StopParameters& stop,
                                                const std::string& welder_model);
    static QString generateMotionParamJsonStr(const SharedParameters& params);
    static QStringList generateTipAndHaltScript(const QString& tip, int level);
    QStringList generateExecDialogScirpt() const;
    static QStringList generateEmergencyStopArcExtinguishingScript();
    // Four-space indented; failures (a missing folder) are silent.
    static void writeJsonToFile(const nlohmann::json& json, const QString& path);
    // A seam as the service gets it: skills copied onto skill-less moves, currents in amperes,
    // the installation's global reference points added. `flow` must hold private skill copies.
    void prepareSeam(WeldFlowInfo& flow) const;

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
    std::optional<QString> paused_seam_;
    std::vector<QString> script_seams_;  // the seams of the last generated script, in order
    QEventLoop service_loop_;
    std::map<QString, WeldFlowInfo> map_weld_infos_;
    std::map<QString, std::string> error_projects_;  // seam name -> its stored JSON, verbatim
    ProjectDataList list_project_selected_;
    telm::pendio::Attribute<std::string> projects_;
    telm::pendio::Attribute<std::vector<std::string>> project_names_;
    telm::pendio::Attribute<std::vector<bool>> project_selected_;
    telm::pendio::Attribute<std::string> run_mode_;
    telm::pendio::Attribute<bool> flag_;
    welding::UnreadableText unreadable_;
};
