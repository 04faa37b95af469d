// The program node's controller script: preparation of the selected seams, their instructions
// from the welding service, and the script text around them.
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include <pendio/script_writer.h>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "common/metatype/craft_param_json.h"
#include "common/metatype/json_text_writer.h"
#include "common/metatype/laser_device_config_json.h"
#include "common/metatype/meta_instruction_json.h"
#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "finite_check.h"
#include "home/home_form.h"
#include "line_laser_installation_node.h"
#include "node_guard.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "program/welding_script_settings.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"
#include "welding_machine/welding_machine_installation_node.h"
#include "welding_script_text.h"

using program_node::logText;
using program_node::nodeText;

namespace {

QString logFile(const char* name) { return QStringLiteral("%1/%2").arg(welding_script::logFolder(), QLatin1String(name)); }

void appendLines(telm::pendio::ScriptWriter& writer, const QStringList& lines) {
    for (const QString& line : lines) writer.appendLine(line.toStdString());
}

void debugLog(const QString& where, const QString& text) {
    qDebug().noquote() << logText(where) << text;
}

// Private copies of the skills and layouts a node refers to: they may be shared with other
// nodes, the stored seams and the installation pages.
void privatize(WeldNodeInfo& node) {
    if (node.skill_param_ptr) node.skill_param_ptr = std::make_shared<CraftParam>(*node.skill_param_ptr);
    auto& layout = node.multi_channel_parameters.layers_parameter_ptr;
    if (!layout) return;
    layout = std::make_shared<LayersParameter>(*layout);
    for (ChannelParameter& bead : layout->channel_parameter) {
        if (bead.skill_ptr) bead.skill_ptr = std::make_shared<CraftParam>(*bead.skill_ptr);
    }
}

void currentsToAmperes(CraftParam& skill) {
    skill.current /= 1000.0;
    skill.arc_current /= 1000.0;
    skill.off_current /= 1000.0;
}

bool isMove(WeldNodeType type) { return type == WeldNodeType::LineNode || type == WeldNodeType::MovepNode; }

std::vector<double> six(const std::array<double, 6>& values) { return {values.begin(), values.end()}; }

// False, with a warning naming the value, when `value` holds a number that is not finite.
bool allFinite(const nlohmann::json& value, const QString& what) {
    const std::string place = program_node::firstNonFinite(value);
    if (place.empty()) return true;
    qWarning().noquote() << logText(QStringLiteral("generateScript %1: %2 is not a finite number; nothing is sent")
                                        .arg(what, QString::fromStdString(place)));
    return false;
}

// Writes the JSON text that `make` builds to the file, replacing its content. The text is UTF-8
// already and goes to the file as it is. Failures (a missing folder, a text that cannot be
// built) are silent, and nothing thrown leaves.
template <typename Make>
void writeJsonText(const QString& path, Make make) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    try {
        std::string text;
        make(text);
        file.write(text.data(), static_cast<qint64>(text.size()));
    } catch (...) {
        // Runs on a pool thread as well: nothing may leave it. The files are a record, not the run.
    }
}

// The seams as one JSON object from name to flow, four-space indented: exactly what dump(4) makes
// of that object, written straight rather than through one value tree of all seams.
void appendProjectsText(std::string& text, const std::map<QString, WeldFlowInfo>& flows) {
    std::map<std::string, const WeldFlowInfo*> by_key;  // the object's order: UTF-8 bytes
    for (const auto& [name, flow] : flows) by_key[name.toStdString()] = &flow;
    std::string compact = "{";
    for (const auto& [key, flow] : by_key) {
        if (compact.size() > 1) compact += ',';
        weld_json::appendJson(compact, key);
        compact += ':';
        appendJson(compact, *flow);
    }
    compact += '}';
    weld_json::appendIndented(text, compact, 4);
}

// The flow's JSON, four-space indented.
void appendFlowText(std::string& text, const WeldFlowInfo& flow) {
    std::string compact;
    appendJson(compact, flow);
    weld_json::appendIndented(text, compact, 4);
}

// Runs `action` when it goes out of scope, however the scope is left.
template <typename Action>
struct AtExit {
    Action action;
    ~AtExit() { action(); }
};
template <typename Action>
AtExit(Action) -> AtExit<Action>;

}  // namespace

QString WeldingProgramNodeContribution::scriptSeamName(int index) const {
    if (index < 1 || index > static_cast<int>(script_seams_.size())) return QString();
    return script_seams_[static_cast<std::size_t>(index - 1)];
}

void WeldingProgramNodeContribution::writeJsonToFile(const nlohmann::json& json, const QString& path) {
    writeJsonText(path, [&json](std::string& text) { text = json.dump(4); });
}

void WeldingProgramNodeContribution::prepareSeam(WeldFlowInfo& flow) const {
    auto& nodes = flow.nodes;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        WeldNodeInfo& node = nodes[i];
        const WeldNodeInfo& next = nodes[i + 1];
        if (isMove(node.node_type) && !node.skill_param_ptr && isMove(next.node_type) && next.skill_param_ptr)
            node.skill_param_ptr = std::make_shared<CraftParam>(*next.skill_param_ptr);
    }
    for (WeldNodeInfo& node : nodes) {
        if (node.skill_param_ptr) currentsToAmperes(*node.skill_param_ptr);
        // A layout's passes carry their own skills, also on a node without one (a multi-layer
        // start never has a skill).
        if (const auto& layout = node.multi_channel_parameters.layers_parameter_ptr) {
            for (ChannelParameter& bead : layout->channel_parameter) {
                if (bead.skill_ptr) currentsToAmperes(*bead.skill_ptr);
            }
        }
    }
    if (const auto config = getWeldConfigInstallationNode()) {
        for (const RoadPointSimple& point : config->getAllPt()) {
            if (point.type == Intersection_OutPut_Global_Point) flow.laser_points_db[point.uuid] = point;
        }
    }
}

WeldSeamInstructions WeldingProgramNodeContribution::getWeldSeamInstruction(const WeldFlowInfo& flow,
                                                                           const StopParameters& stop,
                                                                           const std::string& welder_model) {
    const QString where = QStringLiteral("getWeldSeamInstruction");
    if (service_loop_.isRunning()) return {};
    WeldClientPtr client = weld_model_ ? weld_model_->getWeldClientPtr() : nullptr;
    if (!client) return {};

    // Everything the pool task touches belongs to it and to this call; the flow stays the
    // caller's, as this call waits for the task to end before it returns.
    struct Task {
        const WeldFlowInfo& flow;
        StopParameters stop;
        std::string welder_model;
        WeldClientPtr client;
        QString prefix;
        WeldSeamInstructions reply;
        QString error;
    };
    auto task = std::make_shared<Task>(Task{flow, stop, welder_model, client, nodeText("Send to Server Failed:"), {}, {}});
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &service_loop_, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [task] {
        try {
            task->reply = task->client->getWeldSeamInstruction(task->flow, task->stop, task->welder_model);
        } catch (const telm::jsonrpc_client::JsonRpcException& e) {
            task->reply = {};
            task->error += QStringLiteral("[%3] %1 -- %2")
                               .arg(QString::number(e.code()), QString::fromStdString(e.message()), task->prefix);
        } catch (const std::exception& e) {
            task->reply = {};
            task->error += QStringLiteral("[%3] %1").arg(QString::fromUtf8(e.what()), task->prefix);
        } catch (...) {
            task->reply = {};
            task->error += QStringLiteral("[%1]").arg(task->prefix);
        }
    }));
    if (!watcher.isFinished()) service_loop_.exec();
    watcher.waitForFinished();

    debugLog(where, QStringLiteral("WeldClient::getWeldSeamInstruction result size: %1").arg(task->reply.first.size()));
    if (task->reply.first.empty()) {
        if (task->error.isEmpty()) task->error = nodeText("Receive empty MetaInstruction from Server");
        debugLog(where, task->error);
    }
    return std::move(task->reply);
}

std::vector<WeldingProgramNodeContribution::SeamScript> WeldingProgramNodeContribution::generateMetas(
    const std::string& welder_model, const StopParameters& stop, const std::optional<QString>& stop_seam) {
    const QString where = QStringLiteral("generateMetas");
    // The selected seams are copied now, so that edits made while a seam waits for the service
    // do not reach the generation under way; their skills and layouts become private copies.
    std::vector<std::pair<QString, WeldFlowInfo>> selected;
    std::set<QString> taken;
    for (const ProjectData& entry : list_project_selected_) {
        if (!entry.first || !taken.insert(entry.second).second) continue;
        const auto it = map_weld_infos_.find(entry.second);
        if (it == map_weld_infos_.end()) continue;
        selected.emplace_back(entry.second, it->second);
        for (WeldNodeInfo& node : selected.back().second.nodes) privatize(node);
    }
    // "weld_before.json" holds every stored seam, its skills and layouts private copies as well.
    // A pool task writes it while the seams wait for the service.
    auto before = std::make_shared<std::map<QString, WeldFlowInfo>>(map_weld_infos_);
    for (auto& [name, flow] : *before) {
        for (WeldNodeInfo& node : flow.nodes) privatize(node);
    }
    const QString before_path = logFile("weld_before.json");
    QFuture<void> before_written = QtConcurrent::run(QThreadPool::globalInstance(), [before, before_path] {
        writeJsonText(before_path, [&before](std::string& text) { appendProjectsText(text, *before); });
    });

    // "weld_after.json" holds the last seam handled, as it was sent: written once, when the
    // generation ends or stops at a failing seam, after "weld_before.json" is complete.
    const WeldFlowInfo* last_sent = nullptr;
    const AtExit write_after{[&last_sent, &before_written] {
        before_written.waitForFinished();
        if (!last_sent) return;
        writeJsonText(logFile("weld_after.json"), [last_sent](std::string& text) { appendFlowText(text, *last_sent); });
    }};
    std::vector<SeamScript> seams;
    for (auto& [name, flow] : selected) {
        const bool has_laser = std::any_of(flow.nodes.begin(), flow.nodes.end(),
                                           [](const WeldNodeInfo& node) { return isLaserType(node.node_type); });
        prepareSeam(flow);
        if (!allFinite(nlohmann::json(flow), QStringLiteral("seam \"%1\"").arg(name))) return {};
        last_sent = &flow;
        const StopParameters seam_stop = !stop_seam || *stop_seam == name ? stop : StopParameters{};
        const WeldSeamInstructions reply = getWeldSeamInstruction(flow, seam_stop, welder_model);
        if (reply.first.empty()) return {};
        std::string text;
        try {
            appendWeldSeamInstructions(text, reply);
        } catch (const std::exception& e) {
            debugLog(where, QStringLiteral("reply of seam %1 not written: %2").arg(name, QString::fromUtf8(e.what())));
            return {};
        }
        debugLog(where, QString::fromStdString(text));
        seams.push_back({has_laser, std::move(text), name});
    }
    return seams;
}

void WeldingProgramNodeContribution::generateScript(telm::pendio::ScriptWriterPtr writer) {
    const QString where = QStringLiteral("generateScript");
    // The generation waits for the service in a nested event loop: the node stays alive until
    // it returns even when the host drops it meanwhile.
    const auto self = shared_from_this();
    debugLog(where, QString());
    // The stop reports of the coming run belong to this node.
    if (weld_model_) weld_model_->setScriptNodePtr(self);
    if (!writer) return;

    const auto skill = getWeldParameterInstallationNode();
    const auto laser = getLaserInstallationNode();
    const auto machine = getWeldingMachineInstallationNode();
    const char* missing = nullptr;
    if (!weld_model_ || !weld_model_->getWeldClientPtr())
        missing = "weld-client is nullptr";
    else if (!skill)
        missing = "skill-node is nullptr";
    else if (!laser)
        missing = "laser-node is nullptr";
    else if (!machine)
        missing = "weld-machine-node is nullptr";
    if (missing) {
        debugLog(where, QLatin1String(missing));
        return;
    }

    StopParameters stop;
    std::optional<QString> stop_seam;
    HomeForm* home = view_ ? view_->getHomeForm() : nullptr;
    if (home && home->isRetractOpen() && home->getRetractDistance() > 0.0) {
        stop.line_number = view_->getPausedLineNo();
        stop.q = six(paused_pt_.q);
        stop.tcp_pose = six(paused_pt_.tcp_pose);
        stop.rebound_distance = home->getRetractDistance();
        stop_seam = paused_seam_;
        qDebug().noquote() << logText(QString::fromStdString(nlohmann::json(stop).dump()));
    }

    // A fresh installation built before the service was up has no model until its page is opened.
    machine->chooseAModelWhenNoneIsStored();
    const std::string welder_model = machine->get_welder_type();
    const std::vector<std::string> models = weld_model_->getWeldClientPtr()->getAllWeldingMachineModel().second;
    if (!models.empty() && std::find(models.begin(), models.end(), welder_model) == models.end()) {
        appendLines(*writer, generateTipAndHaltScript(nodeText("The selected welder model is not supported. Please go to "
                                                         "the welder configuration section and choose a valid model."),
                                                      1));
        return;
    }
    // The service converts the seams' set values through the model's curve, and it forgets the
    // model when it restarts.
    machine->ensureWeldingMachineType();

    writer->appendLine("local program_success = false");
    const SharedParameters motion_values = skill->getMotionParam();
    const QString motion = generateMotionParamJsonStr(motion_values);
    debugLog(where, QStringLiteral("Motion Param: ") + motion);

    QElapsedTimer timer;
    timer.start();
    std::vector<SeamScript> seams;
    if (allFinite(nlohmann::json(motion_values), QStringLiteral("motion values")))
        seams = generateMetas(welder_model, stop, stop_seam);
    debugLog(where, QStringLiteral("generateMetas() cost: %1 ms").arg(timer.elapsed()));
    if (self.use_count() <= 1) {
        debugLog(where, QStringLiteral("the node was removed while waiting for the service"));
        seams.clear();
    }
    script_seams_.clear();
    if (seams.empty()) {
        appendLines(*writer, generateTipAndHaltScript(nodeText("No Valid Weld Seam Instruction Data."), 1));
        return;
    }

    appendLines(*writer, generateExecDialogScirpt());
    writer->appendLine(welding_script::laserConfigLine(nlohmann::json(laser->getLaserDeviceConfig()).dump()));
    appendLines(*writer, generateEmergencyStopArcExtinguishingScript());
    writer->appendLine(welding_script::kBreak);
    int index = 0;
    for (const SeamScript& seam : seams) {
        debugLog(where, QString::fromStdString(seam.reply));
        for (const std::string& line : welding_script::seamBlock(++index, seam.reply, motion, seam.has_laser))
            writer->appendLine(line);
        script_seams_.push_back(seam.name);
    }
    writer->appendLine("sched.sync_program_point()");
    writer->appendLine("program_success = true");
    writer->appendLine("textmsg(\"[Welding]: Finally :is_program_success:  \" .. tostring(program_success))");
}
