/*
 * Implements the node and its service. The constructor binds each stored attribute to the data
 * model and takes the robot proxy and IO model. It then either reads the stored points (load) or
 * resets every attribute (new). cfg_data_ is the working point list: every change writes it back
 * as JSON into config_data. sendToServer checks each stored port index against the current number
 * of standard digital IOs and queues the result on ExternalControlSender. The service gives the
 * view a handle with a no-op deleter, registers the node with the weld model, and only then calls
 * start.
 */
#include "weld_config_installation_node.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "client/welding_log.h"
#include "common/metatype/read_check.h"
#include "common/metatype/weld_flow_json.h"
#include "external_control_sender.h"
#include "weld_config_installation_node_view.h"

namespace {

using telm::pendio::IoInterfaceType;
using telm::pendio::IoPtr;
using telm::pendio::IoType;

// Returns a pointer to the first match, or null; the pointer is valid only until the store next
// changes.
template <typename Match>
const RoadPointSimple* findPoint(const std::vector<RoadPointSimple>& store, Match match) {
    const auto found = std::find_if(store.begin(), store.end(), match);
    return found == store.end() ? nullptr : &*found;
}

}  // namespace

WeldConfigInstallationNode::WeldConfigInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                                                       WeldConfigInstallationNodeViewPtr view,
                                                       telm::pendio::DataModelPtr model,
                                                       telm::pendio::InstallationCreationContextPtr context,
                                                       WeldModelPtr weld_model)
    : api_provider_(std::move(api_provider)),
      view_(std::move(view)),
      model_(std::move(model)),
      context_(std::move(context)),
      weld_model_(std::move(weld_model)) {
    config_data_.bind("config_data", std::string(), model_);
    current_name_.bind("current_name", std::string(), model_);
    control_mode_.bind("control_mode", 0, model_);
    // -1 is passed as each port's default; portIndex treats it as unassigned.
    add_airmove_.bind("add_airmove", -1, model_);
    add_line_.bind("add_line", -1, model_);
    add_arc_.bind("add_arc", -1, model_);
    start_program_.bind("start_program", -1, model_);
    reset_program_.bind("reset_program", -1, model_);
    stop_program_.bind("stop_program", -1, model_);
    execution_successful_.bind("execution_successful", -1, model_);
    execution_failed_.bind("execution_failed", -1, model_);
    disable_run_notify_.bind("disable_run_notify", false, model_);

    // With no provider or API, robot_proxy_ and io_model_ stay null, the IO name lists come back
    // empty, and getIo returns null.
    if (api_provider_) {
        if (const auto application = api_provider_->getInstallationApi()) {
            robot_proxy_ = application->getRobotProxy();
            io_model_ = application->getIoModel();
        }
    }

    // Only a LOAD creation counts as existing; a null context means a new installation.
    is_new_ = !(context_ && context_->getNodeCreationType() == telm::pendio::LOAD);
    if (!is_new_) {
        readDataModel();
        return;
    }
    // A new installation starts with every attribute reset and an empty store.
    reset_config_data();
    reset_current_name();
    reset_control_mode();
    reset_add_airmove();
    reset_add_line();
    reset_add_arc();
    reset_start_program();
    reset_reset_program();
    reset_stop_program();
    reset_execution_successful();
    reset_execution_failed();
    reset_disable_run_notify();
    cfg_data_.clear();
}

WeldConfigInstallationNode::~WeldConfigInstallationNode() {
    qDebug().noquote() << welding::logLine(
        QStringLiteral("virtual WeldConfigInstallationNode::~WeldConfigInstallationNode()"));
}

void WeldConfigInstallationNode::start() {
    // Without a weld model, neither the create notification nor the send happens.
    if (!weld_model_) return;
    weld_model_->notifyInsCreate(is_new_);
    sendToServer();
}

void WeldConfigInstallationNode::openView() {
    if (!view_) return;
    // The unreadable-points notice comes before the page refreshes.
    unreadable_.tellOnce(view_.get());
    view_->updateDisplay();
}

int WeldConfigInstallationNode::portIndex(int stored, int count, const char* key) const {
    // Examples with 2 inputs: -1 returns -1 and 1 returns 1, while 3 or -2 logs a warning and
    // returns -1.
    if (stored == -1 || (stored >= 0 && stored < count)) return stored;
    qWarning().noquote() << welding::logLine(
        QStringLiteral("%1: port %2 is not among the %3 standard digital IOs; sent as unassigned")
            .arg(QLatin1String(key))
            .arg(stored)
            .arg(count));
    return -1;
}

void WeldConfigInstallationNode::sendToServer() {
    if (!weld_model_) return;
    auto client = weld_model_->getWeldClientPtr();
    if (!client) return;
    const int mode = get_control_mode();
    // Counts are taken from the IO model on every call, so a removed IO can make a stored index
    // invalid.
    const int inputs = getDigitalInputIoNames().size();
    const int outputs = getDigitalOutputIoNames().size();
    IoWaypointPort ports;
    ports.air_move_port = portIndex(get_add_airmove(), inputs, "add_airmove");
    ports.line_port = portIndex(get_add_line(), inputs, "add_line");
    ports.arc_port = portIndex(get_add_arc(), inputs, "add_arc");
    ports.start_port = portIndex(get_start_program(), inputs, "start_program");
    ports.reset_port = portIndex(get_reset_program(), inputs, "reset_program");
    ports.stop_program_port = portIndex(get_stop_program(), inputs, "stop_program");
    ports.execution_successful = portIndex(get_execution_successful(), outputs, "execution_successful");
    ports.execution_failed = portIndex(get_execution_failed(), outputs, "execution_failed");
    // Set synchronously on this thread; the send itself happens later on the queue's worker.
    weld_model_->setMonitorEventStart(mode != 0);
    ExternalControlSender::instance().send(std::move(client), mode, ports);
}

void WeldConfigInstallationNode::addPt(const RoadPointSimple& point) {
    // A duplicate uuid changes nothing, not even the current name.
    if (containPt(point)) return;
    cfg_data_.push_back(point);
    writeDataModel();
    set_current_name(point.name);
}

void WeldConfigInstallationNode::removePt(const std::string& uuid) {
    const std::string current = get_current_name();
    bool current_removed = false;
    // Erases every point with this uuid and notes whether any of them carried the current name.
    cfg_data_.erase(std::remove_if(cfg_data_.begin(), cfg_data_.end(),
                                   [&](const RoadPointSimple& point) {
                                       if (point.uuid != uuid) return false;
                                       current_removed = current_removed || point.name == current;
                                       return true;
                                   }),
                    cfg_data_.end());
    // The writeback and the change notification happen even when no point matched.
    if (current_removed) reset_current_name();
    writeDataModel();
    if (weld_model_) weld_model_->notifyInsWeldConfigChanged(QString::fromStdString(uuid));
}

void WeldConfigInstallationNode::updatePt(const RoadPointSimple& point) {
    const auto found = std::find_if(cfg_data_.begin(), cfg_data_.end(),
                                    [&](const RoadPointSimple& stored) { return stored.uuid == point.uuid; });
    if (found != cfg_data_.end()) {
        // Only the pose, joints and offset are copied; name and type stay as stored. An unknown
        // uuid still rewrites the unchanged store.
        found->tcp_pose = point.tcp_pose;
        found->q = point.q;
        found->tcp_offset = point.tcp_offset;
    }
    writeDataModel();
}

bool WeldConfigInstallationNode::containPt(const RoadPointSimple& point) const {
    return findPoint(cfg_data_, [&](const RoadPointSimple& stored) { return stored.uuid == point.uuid; }) != nullptr;
}

RoadPointSimple WeldConfigInstallationNode::getPtByUuid(const std::string& uuid) const {
    const auto* found = findPoint(cfg_data_, [&](const RoadPointSimple& stored) { return stored.uuid == uuid; });
    // An unknown uuid gives a default point, and its type is still forced to global.
    RoadPointSimple point = found ? *found : RoadPointSimple();
    point.type = Intersection_OutPut_Global_Point;
    return point;
}

RoadPointSimple WeldConfigInstallationNode::getPtByName(const std::string& name) const {
    // Returns the first point with that name, with its stored type left as is.
    const auto* found = findPoint(cfg_data_, [&](const RoadPointSimple& stored) { return stored.name == name; });
    return found ? *found : RoadPointSimple();
}

QStringList WeldConfigInstallationNode::getAllPtNames() const {
    QStringList names;
    for (const auto& point : cfg_data_) names << QString::fromStdString(point.name);
    return names;
}

void WeldConfigInstallationNode::setCurrentName(const std::string& name) {
    // Names not in the store are ignored.
    if (findPoint(cfg_data_, [&](const RoadPointSimple& stored) { return stored.name == name; }))
        set_current_name(name);
}

QStringList WeldConfigInstallationNode::standardDigitalIoNames(bool inputs) const {
    QStringList names;
    if (!io_model_) return names;
    // Keeps standard digital IOs of one direction, in the IO model's order; the stored port values
    // index into this list.
    const auto ios = io_model_->getIos([inputs](const IoPtr& io) {
        return io && io->getType() == IoType::DIGITAL && io->getInterfaceType() == IoInterfaceType::STANDARD &&
               io->isInput() == inputs;
    });
    for (const auto& io : ios) names << QString::fromStdString(io->getDisplayName());
    return names;
}

QStringList WeldConfigInstallationNode::getDigitalInputIoNames() const { return standardDigitalIoNames(true); }

QStringList WeldConfigInstallationNode::getDigitalOutputIoNames() const { return standardDigitalIoNames(false); }

telm::pendio::IoPtr WeldConfigInstallationNode::getIo(const QString& display_name) const {
    return io_model_ ? io_model_->getIo(display_name.toStdString()) : nullptr;
}

void WeldConfigInstallationNode::readDataModel() {
    // Clears first, so a blank text leaves an empty store with no warning.
    cfg_data_.clear();
    const std::string text = get_config_data();
    const auto unreadable = [&](const QString& why) {
        qWarning().noquote() << welding::logLine(
            QStringLiteral("void WeldConfigInstallationNode::readDataModel() %1").arg(why));
        unreadable_.keep(model_.get(), config_data_.key(), text,
                         QCoreApplication::translate("QObject", "The stored reference points could not be read. "
                                                                "Their text is kept unchanged beside the installation."));
    };
    if (welding::UnreadableText::isBlank(text)) return;
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        // The store stays empty; the whole text is kept as unreadable.
        return unreadable(QStringLiteral("JSON parsing error: %1").arg(QString::fromUtf8(e.what())));
    }
    // "null" is what writeDataModel stores for an empty list, so it reads back as empty without a
    // warning.
    if (parsed.is_null()) return;
    if (!parsed.is_array()) return unreadable(QStringLiteral("stored points are not a list"));
    for (const auto& element : parsed) {
        // A non-object element is skipped and reported, while the other elements are still read;
        // keep may be called once per bad element.
        if (!element.is_object()) {
            unreadable(QStringLiteral("point skipped: not an object"));
            continue;
        }
        // The reader keeps what it can (a pose it cannot read becomes zeros); the text keeps the rest.
        ReadCheck check(ReadCheck::kStoredData);
        RoadPointSimple point = element.get<RoadPointSimple>();
        if (!check.ok())
            unreadable(QStringLiteral("point read in part: %1").arg(QString::fromStdString(check.problems().front())));
        // Every loaded point is marked as a global point, whatever was stored.
        point.type = Intersection_OutPut_Global_Point;
        cfg_data_.push_back(point);
    }
}

void WeldConfigInstallationNode::writeDataModel() {
    if (cfg_data_.empty()) {
        // An empty store is written as "null", not as an empty array.
        set_config_data("null");
        return;
    }
    nlohmann::json array = nlohmann::json::array();
    for (const auto& point : cfg_data_) array.push_back(point);
    set_config_data(array.dump());
}

WeldConfigInstallationNodeService::WeldConfigInstallationNodeService(WeldModelPtr weld_model)
    : weld_model_(std::move(weld_model)) {}

WeldConfigInstallationNodeService::~WeldConfigInstallationNodeService() {
    qDebug().noquote() << welding::logLine(
        QStringLiteral("virtual WeldConfigInstallationNodeService::~WeldConfigInstallationNodeService()"));
}

std::string WeldConfigInstallationNodeService::getTitle() {
    // Translated under the "QObject" context and returned as UTF-8.
    return QCoreApplication::translate("QObject", "Welding Config").toUtf8().toStdString();
}

std::string WeldConfigInstallationNodeService::getIcon() { return "icon:node-planes.png"; }

telm::pendio::InstallationNodeViewPtr WeldConfigInstallationNodeService::createView(
    telm::pendio::ViewApiProviderPtr api_provider) {
    // The host's widget tree owns the page once built in: the handle never deletes it.
    return telm::pendio::InstallationNodeViewPtr(new WeldConfigInstallationNodeView(std::move(api_provider)),
                                                 [](telm::pendio::InstallationNodeView*) {});
}

telm::pendio::InstallationNodeContributionPtr WeldConfigInstallationNodeService::createInstallationNode(
    telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
    telm::pendio::DataModelPtr model, telm::pendio::InstallationCreationContextPtr context) {
    auto node = std::make_shared<WeldConfigInstallationNode>(
        std::move(api_provider), std::dynamic_pointer_cast<WeldConfigInstallationNodeView>(view), std::move(model),
        std::move(context), weld_model_);
    // Registered first, so that the listeners of the re-create signal find this node.
    if (weld_model_) weld_model_->setInsNodeConfigPtr(node);
    // Runs after registration, so the create notification and the first send happen with the node
    // already known to the weld model.
    node->start();
    return node;
}
