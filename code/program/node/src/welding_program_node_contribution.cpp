/*
 * Holds one welding program node's seams and keeps them in step with three stored keys.
 * parseProjects reads the "projects" text seam by seam: readable seams become parsed flows in
 * map_weld_infos_, and unreadable ones are kept word for word in error_projects_. It also rebuilds
 * the ordered, flagged list list_project_selected_ from "project_names" and "project_selected".
 * Every edit changes these in-memory collections first and then calls saveProjects, which rewrites
 * all three keys from them in one change (undoable when an undo/redo manager exists). isDefined
 * lets the program run only when the selected seams read, the installation nodes exist and each
 * seam passes the tree rules.
 */
#include "program/welding_program_node_contribution.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <algorithm>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include <pendio/application_api.h>
#include <pendio/creation_context.h>
#include <pendio/undo_redo_manager.h>

#include "common/metatype/read_check.h"
#include "common/metatype/weld_flow_json.h"
#include "global/elapsed_time.h"
#include "node_guard.h"
#include "line_laser_installation_node.h"
#include "multilayer_installation_node.h"
#include "program/welding_program_node_view.h"
#include "stored_projects.h"
#include "tree/wtree_rule.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"
#include "welding_machine/welding_machine_installation_node.h"

using program_node::logText;
using program_node::nodeText;

namespace {

// Indexed by RunMode value. to_string indexes it by mode, and from_string casts loop indices back
// to RunMode, so its order must match the enum numbering from zero.
constexpr const char* kRunModeTexts[] = {"Common", "Sim", "Sim and No Weave"};

}  // namespace

std::string WeldingProgramNodeContribution::to_string(RunMode mode) {
    // A mode past RunMode_Sim_NoWeave is written as the RunMode_Common text instead of reading
    // beyond the array.
    return mode <= RunMode_Sim_NoWeave ? kRunModeTexts[mode] : kRunModeTexts[RunMode_Common];
}

// Matching is exact and case-sensitive. A text that matches no entry, such as "sim", reads as
// RunMode_Common.
WeldingProgramNodeContribution::RunMode WeldingProgramNodeContribution::from_string(const std::string& text) {
    for (std::uint8_t i = 0; i <= RunMode_Sim_NoWeave; ++i) {
        if (text == kRunModeTexts[i]) return static_cast<RunMode>(i);
    }
    return RunMode_Common;
}

WeldingProgramNodeContribution::WeldingProgramNodeContribution(telm::pendio::ProgramApiProviderPtr api_provider,
                                                               std::shared_ptr<WeldingProgramNodeView> view,
                                                               telm::pendio::DataModelPtr model,
                                                               telm::pendio::ProgramCreationContextPtr context,
                                                               WeldModelPtr weld_model)
    : api_provider_(std::move(api_provider)), view_(view.get()), model_(std::move(model)),
      context_(std::move(context)), weld_model_(std::move(weld_model)),
      projects_("projects", std::string(), model_),
      project_names_("project_names", {}, model_),
      project_selected_("project_selected", {}, model_),
      run_mode_("run_mode", to_string(RunMode_Sim), model_),
      flag_("flag", false, model_) {
    // The undo/redo manager and the robot proxy come only from a present program API. Without one,
    // saves and run-mode changes write straight to the model.
    telm::pendio::ProgramApiPtr program_api = api_provider_ ? api_provider_->getProgramApi() : nullptr;
    if (program_api) {
        undo_redo_manager_ = program_api->getUndoRedoManager();
        if (view_) view_->setRobotProxy(program_api->getRobotProxy());
    }
    // A newly created node writes all four keys explicitly, so it starts with no seams and in Sim
    // mode. A node loaded with a program keeps what was stored.
    if (context_ && context_->getNodeCreationType() == telm::pendio::NEW) {
        projects_.set(std::string());
        project_names_.set({});
        project_selected_.set({});
        run_mode_.set(to_string(RunMode_Sim));
    }
    // Parsing must come first, because the three updates walk map_weld_infos_. Any update that
    // changes a node saves the seams again and flips "flag".
    parseProjects();
    updateSkillParams(QString());
    updateMpParams(QString());
    updateCfgParams(QString());
}

WeldingProgramNodeContribution::~WeldingProgramNodeContribution() {
    qDebug().noquote() << logText(
        QStringLiteral("virtual WeldingProgramNodeContribution::~WeldingProgramNodeContribution()"));
    // This only cancels the editor page when it is the current page and the view is visible.
    if (view_) view_->closeProjectForm();
}

WeldingProgramNodeView* WeldingProgramNodeContribution::view() const { return view_.data(); }

void WeldingProgramNodeContribution::openView() {
    qDebug().noquote() << logText(QStringLiteral("virtual void WeldingProgramNodeContribution::openView()"));
    if (!view_) return;
    view_->updateUi();
    view_->updateUnit();
    view_->updateRunMode(getWelderState());
    // The notices that parseProjects recorded through unreadable_ reach the view when it opens.
    unreadable_.tellOnce(view_.data());
}

void WeldingProgramNodeContribution::closeView() {
    qDebug().noquote() << logText(QStringLiteral("virtual void WeldingProgramNodeContribution::closeView()"));
}

std::string WeldingProgramNodeContribution::getTitle() {
    return QCoreApplication::translate("QObject", "Welding").toStdString();
}

// All three in-memory collections are cleared, so the state is rebuilt entirely from the stored
// keys, and any unsaved in-memory change is dropped.
void WeldingProgramNodeContribution::parseProjects() {
    ElapsedTime timer(QStringLiteral("void WeldingProgramNodeContribution::parseProjects()"));
    map_weld_infos_.clear();
    error_projects_.clear();
    list_project_selected_.clear();

    // Seam by seam: one that does not read is kept verbatim and listed as an error seam. A text
    // that does not split into seams as a whole is also kept beside the key before any save.
    const QString kept_whole = nodeText("The stored seams could not be read as a whole. Their text is kept unchanged "
                                        "beside the program; seams that could not be read are marked and cannot run.");
    // A value of another type reads as the empty text: it is kept before anything writes a text over it.
    unreadable_.keepOtherType(model_.get(), projects_.key(), kept_whole);
    const std::string text = projects_.get();
    const program_node::SplitProjects split = program_node::splitProjects(text);
    // The text is parsed a second time only to word the log. If it parses as an object, as
    // {"a":1,"a":2} does, the split failed on a repeated name. A non-object gets its own message,
    // and a truncated text throws the parser's message. The members read before the damage are
    // still processed below.
    if (!split.whole) {
        QString why = QStringLiteral("a seam is named twice");
        try {
            if (!nlohmann::json::parse(text).is_object()) why = QStringLiteral("Input JSON is not an object");
        } catch (const std::exception& e) {
            why = QStringLiteral("[Json parsing error]: %1").arg(QString::fromUtf8(e.what()));
        }
        qWarning().noquote() << logText(QStringLiteral("parseProjects %1").arg(why));
        unreadable_.keep(model_.get(), projects_.key(), text, kept_whole);
    }
    // A std::set, so stored seams missing from the names are later appended in ascending QString
    // order.
    std::set<QString> stored;
    for (const program_node::StoredMember& member : split.members) {
        const QString key = QString::fromStdString(member.name);
        stored.insert(key);
        // Each seam is parsed on its own, so one seam that fails costs no other.
        try {
            // The reader is lenient; the check names what it had to skip, guess or drop, any of which
            // a rewrite of the seam would make final.
            ReadCheck check(ReadCheck::kStoredData);
            WeldFlowInfo flow = nlohmann::json::parse(member.value).get<WeldFlowInfo>();
            // The first problem the check found becomes the error, which sends the seam to
            // error_projects_ rather than accepting a lenient read.
            if (!check.ok()) throw std::runtime_error(check.problems().front());
            // The stored key wins over the name inside the seam. For example, key "S1" holding a
            // flow named "S2" is logged and renamed "S1".
            if (flow.name != member.name) {
                qWarning().noquote() << logText(QStringLiteral("parseProjects seam \"%1\" stored as \"%2\"")
                                                    .arg(QString::fromStdString(flow.name), key));
                flow.name = member.name;
            }
            map_weld_infos_[key] = std::move(flow);
            error_projects_.erase(key);
        } catch (const std::exception& e) {
            qWarning().noquote() << logText(QStringLiteral("parseProjects [Json parsing error]: %1 (seam %2)")
                                                .arg(QString::fromUtf8(e.what()), key));
            map_weld_infos_.erase(key);
            // The value is kept verbatim, so saveProjects writes it back exactly as it came.
            error_projects_[key] = member.value;
        }
    }
    // The general notice is recorded only when no notice about the whole text is already pending.
    if (!error_projects_.empty() && !unreadable_.pending())
        unreadable_.remember(nodeText("Stored seams that could not be read are kept unchanged and marked; they cannot run."));

    // Order and flags as stored; seams the names miss are appended unselected, missing flags are false.
    const auto names = project_names_.get();
    const auto flags = project_selected_.get();
    std::set<QString> listed;
    // A repeated name keeps its first entry, but flags stay indexed by stored position. Names
    // [A,B,A] with flags [1,0,1] give A selected and B unselected, and the third entry is dropped.
    // A name with no stored seam stays listed and counts as an error seam.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromStdString(names[i]);
        if (!listed.insert(name).second) continue;
        list_project_selected_.append({i < flags.size() && flags[i], name});
    }
    for (const QString& name : stored) {
        if (listed.insert(name).second) list_project_selected_.append({false, name});
    }
    // This only logs. The reconciled list reaches the store at the next saveProjects.
    if (names.size() != flags.size() || names.size() != stored.size()) {
        qWarning().noquote() << logText(QStringLiteral("parseProjects %1 seams, %2 names, %3 flags: reconciled")
                                            .arg(stored.size())
                                            .arg(names.size())
                                            .arg(flags.size()));
    }
}

// List order gives the stored names and flags. Parsed seams are serialised again, and error seams
// are added afterwards, so on a shared name the verbatim text wins. joinProjects orders members by
// name bytes, so map iteration order does not affect the text.
void WeldingProgramNodeContribution::saveProjects() {
    ElapsedTime timer(QStringLiteral("void WeldingProgramNodeContribution::saveProjects()"));
    std::vector<std::string> names;
    std::vector<bool> flags;
    for (const ProjectData& entry : list_project_selected_) {
        names.push_back(entry.second.toStdString());
        flags.push_back(entry.first);
    }
    std::map<std::string, std::string> members;
    for (const auto& [name, flow] : map_weld_infos_)
        members[name.toStdString()] =
            nlohmann::json(flow).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (const auto& [name, value] : error_projects_) members[name.toStdString()] = value;
    std::string text = program_node::joinProjects(members);

    // The change captures a copy of the model pointer, not this.
    auto model = model_;
    // Made a std::function once: handing the lambda over would copy the seams' text.
    const std::function<void()> change = [model, text = std::move(text), names = std::move(names),
                                          flags = std::move(flags)] {
        if (!model) return;
        // All three keys are written in one change, so a single undo restores the seams, their
        // order and their flags together.
        model->set("projects", text);
        model->set("project_names", names);
        model->set("project_selected", flags);
    };
    if (undo_redo_manager_)
        undo_redo_manager_->recordChanges("set_projects", change);
    else
        change();
}

// A seam with an existing name is replaced and loses any error entry. A new name is appended
// selected, while an existing one keeps its position and flag.
void WeldingProgramNodeContribution::addNewProject(const WeldFlowInfo& flow) {
    qDebug().noquote() << logText(QStringLiteral("addNewProject"));
    const QString name = QString::fromStdString(flow.name);
    map_weld_infos_[name] = flow;
    error_projects_.erase(name);
    const bool listed = std::any_of(list_project_selected_.begin(), list_project_selected_.end(),
                                    [&](const ProjectData& entry) { return entry.second == name; });
    if (!listed) list_project_selected_.append({true, name});
    saveProjects();
}

void WeldingProgramNodeContribution::setWeldInfo(const QString& name, const WeldFlowInfo& flow) {
    qDebug().noquote() << logText(QStringLiteral("setWeldInfo view project"));
    auto it = map_weld_infos_.find(name);
    // Only parsed seams can be edited. An error seam or an unknown name is ignored, and nothing is
    // saved.
    if (it == map_weld_infos_.end()) return;
    it->second = flow;
    // The key decides the stored name, whatever name the editor put in the flow.
    it->second.name = name.toStdString();
    saveProjects();
}

void WeldingProgramNodeContribution::deleteProjects(const QStringList& names) {
    qDebug().noquote() << logText(QStringLiteral("deleteProjects"));
    const QSet<QString> gone(names.begin(), names.end());
    // The loop walks backwards, so removeAt never shifts an entry that has not yet been checked.
    for (int i = list_project_selected_.size() - 1; i >= 0; --i) {
        if (gone.contains(list_project_selected_[i].second)) list_project_selected_.removeAt(i);
    }
    // Names that do not exist are ignored, but the save still runs.
    for (const QString& name : names) {
        map_weld_infos_.erase(name);
        error_projects_.erase(name);
    }
    saveProjects();
}

void WeldingProgramNodeContribution::setProjectNamesAndSelections(const ProjectDataList& entries) {
    // The list is replaced whole. Seams it does not name are then dropped from both maps, and
    // names it lists without a seam remain as error seams.
    list_project_selected_ = entries;
    // A set: a program of thousands of seams is checked in time growing with its seams.
    QSet<QString> names;
    for (const ProjectData& e : entries) names.insert(e.second);
    auto listed = [&](const QString& name) { return names.contains(name); };
    for (auto it = map_weld_infos_.begin(); it != map_weld_infos_.end();) {
        it = listed(it->first) ? std::next(it) : map_weld_infos_.erase(it);
    }
    for (auto it = error_projects_.begin(); it != error_projects_.end();) {
        it = listed(it->first) ? std::next(it) : error_projects_.erase(it);
    }
    saveProjects();
}

template <typename Adjust>
void WeldingProgramNodeContribution::updateNodes(const char* signature, Adjust adjust) {
    qDebug().noquote() << logText(QString::fromLatin1(signature));
    // The adjust lambdas dereference weld_model_, so nothing runs without it.
    if (!weld_model_) return;
    bool changed = false;
    for (auto& [name, flow] : map_weld_infos_) {
        // adjust is called before the ||, so every node is adjusted even after a change has been
        // found. Error seams are never adjusted.
        for (WeldNodeInfo& node : flow.nodes) changed = adjust(node, flow) || changed;
    }
    // There is one save and one flag flip per call, however many nodes changed.
    if (!changed) return;
    saveProjects();
    if (model_) model_->set("flag", !model_->get("flag", false));
}

void WeldingProgramNodeContribution::updateSkillParams(const QString& name) {
    updateNodes("void WeldingProgramNodeContribution::updateSkillParams(const QString&)",
                [&](WeldNodeInfo& node, const WeldFlowInfo&) { return weld_model_->adjustSkillParam(node, name); });
}

void WeldingProgramNodeContribution::updateMpParams(const QString& name) {
    updateNodes("void WeldingProgramNodeContribution::updateMpParams(const QString&)",
                [&](WeldNodeInfo& node, const WeldFlowInfo&) { return weld_model_->adjustMpParam(node, name); });
}

void WeldingProgramNodeContribution::updateCfgParams(const QString& uuid) {
    updateNodes("void WeldingProgramNodeContribution::updateCfgParams(const QString&)",
                [&](WeldNodeInfo& node, const WeldFlowInfo& flow) {
                    // Configuration adjustment also receives the seam's laser_points_db.
                    return weld_model_->adjustCfgParam(node, uuid, flow.laser_points_db);
                });
}

void WeldingProgramNodeContribution::setWelderState(RunMode mode) {
    auto model = model_;
    const std::string text = to_string(mode);
    // This is recorded as an undoable step when a manager exists. run_mode_ then reads the new
    // text.
    auto change = [model, text] {
        if (model) model->set("run_mode", text);
    };
    if (undo_redo_manager_)
        undo_redo_manager_->recordChanges("set_welder_runmode", change);
    else
        change();
}

WeldingProgramNodeContribution::RunMode WeldingProgramNodeContribution::getWelderState() const {
    return from_string(run_mode_.get());
}

WeldingMachineInstallationNodePtr WeldingProgramNodeContribution::getWeldingMachineInstallationNode() const {
    // Each of these getters returns null when no weld model was given.
    return weld_model_ ? weld_model_->getInsNodePtrMachine() : nullptr;
}
WeldParameterInstallationNodePtr WeldingProgramNodeContribution::getWeldParameterInstallationNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrSkill() : nullptr;
}
MultilayerInstallationNodePtr WeldingProgramNodeContribution::getMpInstallationNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrMp() : nullptr;
}
LineLaserInstallationNodePtr WeldingProgramNodeContribution::getLaserInstallationNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrLaser() : nullptr;
}
WeldConfigInstallationNodePtr WeldingProgramNodeContribution::getWeldConfigInstallationNode() const {
    return weld_model_ ? weld_model_->getInsNodePtrConfig() : nullptr;
}

QStringList WeldingProgramNodeContribution::getErrorProjectNames() const {
    QStringList names;
    // Names are returned in list order, and only names present in the list are checked.
    for (const ProjectData& entry : list_project_selected_)
        if (isErrorProject(entry.second)) names.append(entry.second);
    return names;
}

// This is true for seams kept verbatim, and also for listed names that have no seam at all.
bool WeldingProgramNodeContribution::isErrorProject(const QString& name) const {
    if (error_projects_.count(name) != 0) return true;
    return map_weld_infos_.count(name) == 0 &&
           std::any_of(list_project_selected_.begin(), list_project_selected_.end(),
                       [&](const ProjectData& entry) { return entry.second == name; });
}

bool WeldingProgramNodeContribution::checkPreconditions() const {
    const char* missing = nullptr;
    // Checks run in this order, and only the first missing part is logged. The log names
    // isDefined, which is the caller.
    if (!weld_model_ || !weld_model_->getWeldClientPtr())
        missing = "welding service client";
    else if (!getWeldParameterInstallationNode())
        missing = "skill";
    else if (!getMpInstallationNode())
        missing = "mp";
    else if (!getLaserInstallationNode())
        missing = "line laser";
    else if (!getWeldingMachineInstallationNode())
        missing = "welding machine";
    if (!missing) return true;
    qDebug().noquote() << logText(QStringLiteral("virtual bool WeldingProgramNodeContribution::isDefined() %1 null")
                                      .arg(QLatin1String(missing)));
    return false;
}

// All or nothing: one selected seam without a parsed flow empties out and returns false. Otherwise
// the flows are copied in list order.
bool WeldingProgramNodeContribution::selectedProjects(std::vector<WeldFlowInfo>& out) const {
    out.clear();
    for (const ProjectData& entry : list_project_selected_) {
        if (!entry.first) continue;
        auto it = map_weld_infos_.find(entry.second);
        if (it == map_weld_infos_.end()) {
            qWarning().noquote() << logText(QStringLiteral("selected seam \"%1\" cannot run: %2")
                                                .arg(entry.second, error_projects_.count(entry.second)
                                                                       ? QStringLiteral("it does not read")
                                                                       : QStringLiteral("no such seam")));
            out.clear();
            return false;
        }
        out.push_back(it->second);
    }
    return true;
}

bool WeldingProgramNodeContribution::isDefined() {
    // The method returns false while service_loop_ is running, and when there are no seams or no
    // list.
    if (map_weld_infos_.empty() || list_project_selected_.isEmpty() || service_loop_.isRunning()) return false;
    std::vector<WeldFlowInfo> selected;
    if (!selectedProjects(selected) || selected.empty()) return false;
    if (!checkPreconditions()) return false;
    // In name order, stopping at the first seam that fails.
    std::sort(selected.begin(), selected.end(),
              [](const WeldFlowInfo& a, const WeldFlowInfo& b) {
                  return QString::fromStdString(a.name) < QString::fromStdString(b.name);
              });
    for (const WeldFlowInfo& flow : selected) {
        // The first seam that fails the rules stops the check, and its message is logged.
        const auto [ok, index, message] = WeldTreeRule::checkAll(flow, weld_model_);
        if (!ok) {
            qWarning().noquote() << logText(QStringLiteral("isDefined %1 [error] -> %3")
                                                .arg(QStringLiteral("virtual bool WeldingProgramNodeContribution::isDefined()"),
                                                     message));
            return false;
        }
    }
    return true;
}
