/*
 * Builds the shared model around a welding client, by default one for the local service. The
 * constructor also registers the model's Qt meta types. Program nodes are held only by weak
 * pointers, and dead entries are pruned whenever a node is set. Reported points are cached by uuid
 * until applyCache hands them to the weld-config node. The identify form is replaced through
 * deleteLater and shown by a queued call. The adjust methods swap a weld node's skill or layout
 * record for the library's object, or report references the installation no longer knows.
 */
#include "weld_manager/weld_model.h"

#include <QWidget>
#include <algorithm>

#include "common/metatype/qt_meta_types.h"
#include "identifyform.h"
#include "multilayer_installation_node.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"

namespace {

constexpr char kServiceHost[] = "127.0.0.1";
constexpr int kServicePort = 30302;

// Makes `library` the node's record when it exists and is another object.
template <typename T>
bool rebind(std::shared_ptr<T>& held, const std::shared_ptr<T>& library) {
    // A missing library entry or the very object already held leaves the node unchanged, so
    // repeated checks return false.
    if (!library || library == held) return false;
    held = library;
    return true;
}

// An empty filter lets every value through; otherwise only an exact match passes, e.g. filter "A"
// against "B" is filtered out.
bool filteredOut(const QString& filter, const std::string& value) {
    return !filter.isEmpty() && filter.toStdString() != value;
}

}  // namespace

WeldModel::WeldModel() : WeldModel(std::make_shared<WeldClient>(kServiceHost, kServicePort)) {}

WeldModel::WeldModel(WeldClientPtr client) : client_ptr_(std::move(client)) { registerWeldModelMetaTypes(); }

WeldModel::~WeldModel() = default;

void WeldModel::setProgramNodePtr(const WeldingProgramNodeContributionPtr& node) {
    program_node_wptr_ = node;
    // Expired entries are dropped before the new node is appended, so the list does not grow with
    // dead nodes.
    program_nodes_.erase(std::remove_if(program_nodes_.begin(), program_nodes_.end(),
                                        [](const WeldingProgramNodeContributionWeakPtr& w) { return w.expired(); }),
                         program_nodes_.end());
    if (node) program_nodes_.push_back(node);
}

std::vector<WeldingProgramNodeContributionPtr> WeldModel::getProgramNodes() const {
    std::vector<WeldingProgramNodeContributionPtr> nodes;
    for (const auto& weak : program_nodes_) {
        if (auto node = weak.lock()) nodes.push_back(std::move(node));
    }
    return nodes;
}

void WeldModel::addCachePoint(const RoadPointSimple& point) {
    // A second point with the same uuid overwrites the first, so the last report wins.
    global_cache_[QString::fromStdString(point.uuid)] = point;
}

void WeldModel::applyCache() {
    // QMap iterates in key order, which gives uuid order; without a config node the points are
    // still discarded by the clear below.
    if (const auto config = getInsNodePtrConfig())
        for (const auto& point : global_cache_) config->updatePt(point);
    global_cache_.clear();
}

void WeldModel::createIdentifyForm(QWidget* parent) {
    // The old form is disconnected and deleted through the event loop rather than at once.
    if (identify_form_) {
        identify_form_->hide();
        identify_form_->disconnect();
        identify_form_->deleteLater();
        identify_form_ = nullptr;
    }
    // shared_from_this requires the model to be owned by a shared_ptr already.
    auto* form = new Identifyform(shared_from_this(), parent);
    identify_form_ = form;
    form->hide();
}

void WeldModel::setIdentifyFormVisible(bool show, const QPoint&) {
    // The form is looked up on the model's thread, where it may be replaced.
    QMetaObject::invokeMethod(
        this,
        [this, show] {
            // Read when the queued call runs, so a form replaced after the request was posted is
            // the one affected.
            QWidget* form = identify_form_;
            if (!form) return;
            if (!show) {
                form->hide();
            } else if (!form->isVisible()) {
                if (QWidget* parent = form->parentWidget()) form->move(parent->geometry().center());
                form->show();
            }
        },
        Qt::QueuedConnection);
}

bool WeldModel::adjustSkillParam(WeldNodeInfo& node, const QString& name) {
    const auto library = getInsNodePtrSkill();
    auto& skill = node.skill_param_ptr;
    if (!library || !skill || skill->name.empty()) return false;
    if (filteredOut(name, skill->name)) return false;
    // The uuid is tried first and the name second; a name-only match rebinds to the library's
    // record of that name.
    if (library->containsSkillParam(skill->uuid)) return rebind(skill, library->getSkillParamByUuid(skill->uuid));
    if (library->getAllSkillNames().contains(QString::fromStdString(skill->name)))
        return rebind(skill, library->getSkillParam(skill->name));
    // A custom skill counts as changed once, when its uuid is cleared; later calls return false.
    if (QString::fromStdString(skill->name) == tr("Custom Skill")) {
        if (skill->uuid.empty()) return false;
        skill->uuid.clear();
        return true;
    }
    return true;  // neither its uuid nor its name is known any more
}

bool WeldModel::adjustMpParam(WeldNodeInfo& node, const QString& name) {
    const auto library = getInsNodePtrMp();
    if (!library || node.node_type != WeldNodeType::MultiLayerStartup) return false;
    auto& layout = node.multi_channel_parameters.layers_parameter_ptr;
    if (!layout || layout->name.empty()) return false;
    if (filteredOut(name, layout->name)) return false;
    if (library->containsLayer(layout->uuid)) return rebind(layout, library->getLayerByUuid(layout->uuid));
    // A layout whose uuid and name are both unknown is reported changed.
    if (!library->getAllLayerNames().contains(QString::fromStdString(layout->name))) return true;
    return rebind(layout, library->getLayer(layout->name));
}

bool WeldModel::adjustCfgParam(WeldNodeInfo& node, const QString& uuid,
                               const std::map<std::string, RoadPointSimple>& flow_points) {
    const auto config = getInsNodePtrConfig();
    if (!config) return false;
    const auto unknown = [&](const std::string& id) { return config->getPtByUuid(id).name.empty(); };
    const auto global = node.laser_point_ids.find(Intersection_OutPut_Global_Point);
    // A node with a global point is judged by that point alone, and its offset references are not
    // checked.
    if (global != node.laser_point_ids.end()) {
        if (filteredOut(uuid, global->second)) return false;
        return unknown(global->second);
    }
    if (node.node_type != WeldNodeType::OffsetNode) return false;
    for (const char* key : {"ref_pt1", "ref_pt2"}) {
        const auto ref = node.offset_ref_pts.find(key);
        if (ref == node.offset_ref_pts.end() || filteredOut(uuid, ref->second)) continue;
        // Points supplied by the flow count as known even when the config node lacks them.
        if (flow_points.count(ref->second) > 0) continue;
        if (unknown(ref->second)) return true;
    }
    return false;
}
