/*
 * Keeps the installation's multi-layer layouts as shared LayersParameter objects in layers_param_
 * and mirrors them as one compact JSON array in the data-model key multilayer_parameters. On load,
 * parseLayersParams reads that text, completes each layout, renumbers its passes and keeps any
 * unreadable text beside the key. It then binds every pass's skill copy to the skill library once
 * that library node can be found. Until then the binding stays pending, and every skill lookup,
 * save and openView retries it. Each edit changes the shared layout, announces the layout's name
 * through the weld model and rewrites the whole array.
 */
#include "multilayer_installation_node.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>

#include <pendio/api_provider.h>
#include <pendio/application_api.h>
#include <pendio/creation_context.h>

#include "common/metatype/read_check.h"
#include "common/metatype/weld_flow_json.h"
#include "factory_skill.h"
#include "global/func_global.h"
#include "global/welding_log.h"
#include "multilayer_installation_node_view.h"
#include "weld_parameter_installation_node.h"

using nlohmann::json;

namespace {

// A layout stored without a fillet radius reads as the default layout's 20 mm.
constexpr double kDefaultFilletRadius = 0.02;

// Compact, UTF-8 as it stands; bytes that are not UTF-8 are replaced rather than thrown on.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Completes a stored layout before it is read: the fillet radius in metres, and every pass's
// skill copy with the factory values of the keys it lacks.
void completeStoredLayout(json& layout) {
    // Only a missing key is filled, so a stored radius is kept even when it is 0.
    if (!layout.contains("transition_radius")) layout["transition_radius"] = kDefaultFilletRadius;
    auto passes = layout.find("channel_parameter");
    // A layout without a pass list, or with one that is not an array, goes to the reader as it is.
    if (passes == layout.end() || !passes->is_array()) return;
    for (auto& pass : *passes) {
        if (!pass.is_object()) continue;
        auto skill = pass.find("craft_param");
        if (skill != pass.end() && skill->is_object()) welding::fillMissingSkillKeys(*skill);
    }
}

// The pages address passes by row: numbers 1…k in list order.
void numberPasses(LayersParameter& layout) {
    // Stored numbers are ignored: passes numbered 3 and 7 read back as 1 and 2.
    std::size_t bead = 1;
    for (auto& pass : layout.channel_parameter) pass.bead = bead++;
}

// The library's own skill for a pass: by uuid, then by exact name, else the stored copy;
// a pass without a skill gets the library's default skill.
void bindPass(ChannelParameter& pass, const WeldParameterInstallationNode& skills) {
    if (!pass.skill_ptr) {
        // The default skill is looked up by the library's default name, and whatever that lookup
        // returns is stored.
        pass.skill_ptr = skills.getSkillParam(skills.get_default_skill_param_name());
        return;
    }
    // The uuid is tried first, so a library skill that was renamed still binds. A copy that
    // matches neither uuid nor name keeps its stored values and shows as stale in the pass editor.
    auto found = skills.getSkillParamByUuid(pass.skill_ptr->uuid);
    if (!found) found = skills.getSkillParam(pass.skill_ptr->name);
    if (found) pass.skill_ptr = found;
}

}  // namespace

MultilayerInstallationNode::MultilayerInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                                                       MultilayerInstallationNodeViewPtr view,
                                                       telm::pendio::DataModelPtr data_model,
                                                       telm::pendio::InstallationCreationContextPtr context,
                                                       WeldModelPtr weld_model)
    : api_provider_(std::move(api_provider)),
      view_(std::move(view)),
      model_(std::move(data_model)),
      context_(std::move(context)),
      weld_model_(std::move(weld_model)) {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    // Each attribute is bound to its data-model key, with an empty text, an empty name and false
    // as the defaults.
    multilayer_parameters_.bind("multilayer_parameters", std::string(), model_);
    default_layer_name_.bind("default_layer_name", std::string(), model_);
    flag_.bind("flag", false, model_);

    // Only a loaded installation reads stored layouts. Any other creation clears the list and
    // resets both texts in the model.
    if (context_ && context_->getNodeCreationType() == telm::pendio::LOAD) {
        parseLayersParams();
    } else {
        layers_param_.clear();
        set_default_layer_name(std::string());
        set_multilayer_parameters(std::string());
    }
    // This is also reached after a load that gave no layouts (blank, unreadable or empty text).
    // addLayer then saves the default layout over the stored text, which parseLayersParams has
    // already kept aside if it was unreadable.
    if (layers_param_.empty()) {
        LayersParameter layout{};
        // Untranslated, the name reads "Multi-Layer Multi-Pass_1".
        layout.name = (QCoreApplication::translate("QObject", "Multi-Layer Multi-Pass") + "_1").toStdString();
        layout.transition_radius = kDefaultFilletRadius;
        layout.path_weldtype = FilletWeld;
        addLayer(layout);
    }
}

MultilayerInstallationNode::~MultilayerInstallationNode() { qDebug().noquote() << kWeldingLog << Q_FUNC_INFO; }

void MultilayerInstallationNode::openView() {
    // Binding runs first, so the page sees library skills rather than stored copies if the library
    // has appeared since the load.
    bindSkillsIfPending();
    if (!view_) return;
    unreadable_.tellOnce(view_.get());
    view_->openView();
}

QStringList MultilayerInstallationNode::getAllLayerNames() const {
    QStringList names;
    for (const auto& layout : layers_param_) names << QString::fromStdString(layout->name);
    return names;
}

std::shared_ptr<LayersParameter> MultilayerInstallationNode::getLayer(const std::string& name) const {
    const auto found = std::find_if(layers_param_.begin(), layers_param_.end(),
                                    [&](const auto& layout) { return layout->name == name; });
    return found == layers_param_.end() ? nullptr : *found;
}

std::shared_ptr<LayersParameter> MultilayerInstallationNode::getLayerByUuid(const std::string& uuid) const {
    const auto found = std::find_if(layers_param_.begin(), layers_param_.end(),
                                    [&](const auto& layout) { return layout->uuid == uuid; });
    return found == layers_param_.end() ? nullptr : *found;
}

// The raw pointer lives only as long as the layout stays in layers_param_, so it must not be held
// past a removeLayer.
LayersParameter* MultilayerInstallationNode::findLayer(const std::string& name) const { return getLayer(name).get(); }

ChannelParameter* MultilayerInstallationNode::findPass(const std::string& name, std::size_t bead) const {
    auto* layout = findLayer(name);
    if (!layout) return nullptr;
    auto& passes = layout->channel_parameter;
    // This takes the first pass with that number, whereas getChannel keeps the last.
    const auto found = std::find_if(passes.begin(), passes.end(), [&](const auto& p) { return p.bead == bead; });
    return found == passes.end() ? nullptr : &*found;
}

void MultilayerInstallationNode::notify(const std::string& name) {
    if (weld_model_) weld_model_->notifyInsMpChanged(QString::fromStdString(name));
}

void MultilayerInstallationNode::addLayer(const LayersParameter& layout) {
    // The first layout added to an empty list becomes the default.
    if (layers_param_.empty()) set_default_layer_name(layout.name);
    // A copy is stored, so later changes to the caller's object don't reach the library.
    auto copy = std::make_shared<LayersParameter>(layout);
    // A layout that already has a uuid keeps it.
    if (copy->uuid.empty()) copy->uuid = FuncGlobal::createUuid();
    layers_param_.push_back(std::move(copy));
    // The text is written before the weld model is told.
    saveLayersParams();
    notify(layout.name);
}

void MultilayerInstallationNode::removeLayer(const std::string& name) {
    const auto found = std::find_if(layers_param_.begin(), layers_param_.end(),
                                    [&](const auto& layout) { return layout->name == name; });
    if (found != layers_param_.end()) {
        // Only the first layout of that name is removed; later layouts of the same name stay.
        layers_param_.erase(found);
        notify(name);
    }
    // The default moves to the front layout only if another layout remains. Removing the last
    // layout leaves the old default name in place.
    if (get_default_layer_name() == name && !layers_param_.empty())
        set_default_layer_name(layers_param_.front()->name);
    saveLayersParams();
}

void MultilayerInstallationNode::renameLayer(const std::string& old_name, const std::string& new_name) {
    if (auto* layout = findLayer(old_name)) {
        // The default name follows the rename. A new name that another layout already has is not
        // refused, and name lookups then find whichever of them stands first.
        if (get_default_layer_name() == old_name) set_default_layer_name(new_name);
        layout->name = new_name;
        // The announcement uses the old name, not the new one.
        notify(old_name);
    }
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    saveLayersParams();
}

void MultilayerInstallationNode::setFilletRadius(const std::string& name, double radius) {
    if (auto* layout = findLayer(name)) {
        // The radius is stored as given, with no unit conversion or range check here.
        layout->transition_radius = radius;
        notify(name);
    }
    saveLayersParams();
}

void MultilayerInstallationNode::setWeldType(const std::string& name, int type) {
    if (auto* layout = findLayer(name)) {
        layout->path_weldtype = type;
        notify(name);
    }
    saveLayersParams();
}

std::vector<ChannelParameter> MultilayerInstallationNode::getChannelsByLayerName(const std::string& name) const {
    const auto* layout = findLayer(name);
    // This returns a copy of the passes, and an unknown name gives an empty list.
    return layout ? layout->channel_parameter : std::vector<ChannelParameter>{};
}

ChannelParameter MultilayerInstallationNode::getChannel(const std::string& name, std::size_t bead) const {
    ChannelParameter result;
    if (const auto* layout = findLayer(name)) {
        // Every match is visited and the last one wins; with no match a default pass is returned.
        for (const auto& pass : layout->channel_parameter)
            if (pass.bead == bead) result = pass;
    }
    return result;
}

void MultilayerInstallationNode::addChannel(const std::string& name, const ChannelParameter& pass) {
    if (auto* layout = findLayer(name)) {
        // The pass keeps the number the caller set, and nothing is renumbered here.
        layout->channel_parameter.push_back(pass);
        notify(name);
    }
    saveLayersParams();
}

void MultilayerInstallationNode::removeChannel(const std::string& name, std::size_t bead) {
    if (auto* layout = findLayer(name)) {
        // Numbers above the removed one move down, also when no pass had that number.
        auto& passes = layout->channel_parameter;
        const auto removed =
            std::count_if(passes.begin(), passes.end(), [&](const auto& p) { return p.bead == bead; });
        passes.erase(std::remove_if(passes.begin(), passes.end(), [&](const auto& p) { return p.bead == bead; }),
                     passes.end());
        // For example, removing number 2 from 1,2,3,4 leaves 1,2,3.
        for (auto& pass : passes)
            if (pass.bead > bead) --pass.bead;
        // The weld model hears the name once per removed pass, which means never when no pass had
        // that number.
        for (long i = 0; i < removed; ++i) notify(name);
    }
    saveLayersParams();
}

void MultilayerInstallationNode::editChannel(const std::string& name, std::size_t bead, const ChannelParameter& pass) {
    // The whole pass is replaced, its number included, and the change is saved without a
    // weld-model announcement.
    if (auto* found = findPass(name, bead)) *found = pass;
    saveLayersParams();
}

void MultilayerInstallationNode::setSeamEnable(const std::string& name, std::size_t bead, bool enable) {
    if (auto* found = findPass(name, bead)) {
        found->enable = enable;
        notify(name);
    }
    saveLayersParams();
}

std::shared_ptr<WeldParameterInstallationNode> MultilayerInstallationNode::getWeldParamNodePtr() const {
    if (!api_provider_) return nullptr;
    const auto application = api_provider_->getInstallationApi();
    if (!application) return nullptr;
    const char* type_name = typeid(WeldParameterInstallationNode).name();
    // Type names from typeid depend on the compiler. The host is asked for the node registered
    // under this name, with any leading '*' dropped.
    if (*type_name == '*') ++type_name;
    // A node of another type under that name casts to null.
    return std::dynamic_pointer_cast<WeldParameterInstallationNode>(application->getInstallationNode(type_name));
}

QStringList MultilayerInstallationNode::getAllSkillNames() {
    // Each skill lookup is also a chance to finish a pending binding.
    bindSkillsIfPending();
    const auto skills = getWeldParamNodePtr();
    return skills ? skills->getAllSkillNames() : QStringList{};
}

std::shared_ptr<CraftParam> MultilayerInstallationNode::getSkillParam(const std::string& name) {
    bindSkillsIfPending();
    const auto skills = getWeldParamNodePtr();
    return skills ? skills->getSkillParam(name) : nullptr;
}

QVector<std::shared_ptr<CraftParam>> MultilayerInstallationNode::getAllSkillParams() {
    // Binding first lets the pass editor's identity check against these objects succeed for passes
    // loaded before the library could be found.
    bindSkillsIfPending();
    const auto skills = getWeldParamNodePtr();
    QVector<std::shared_ptr<CraftParam>> result;
    if (skills)
        for (const auto& skill : skills->getAllSkillParameters()) result.push_back(skill);
    return result;
}

void MultilayerInstallationNode::bindSkillsIfPending() {
    if (!skills_pending_) return;
    const auto skills = getWeldParamNodePtr();
    // The binding stays pending while the library can't be found, and the next lookup, save or
    // openView tries again.
    if (!skills) return;
    for (const auto& layout : layers_param_)
        for (auto& pass : layout->channel_parameter) bindPass(pass, *skills);
    // The flag is cleared only after every pass of every layout has been bound, so each load binds
    // once.
    skills_pending_ = false;
}

void MultilayerInstallationNode::saveLayersParams() {
    // Binding before writing stores the library's skills rather than stale copies once the library
    // can be reached.
    bindSkillsIfPending();
    json layouts = json::array();
    // Each layout goes through its JSON conversion, and the array replaces the whole stored text.
    for (const auto& layout : layers_param_) layouts.push_back(*layout);
    set_multilayer_parameters(compact(layouts));
    // The flag alternates on every save, so two saves in a row change the model even when the text
    // comes out the same.
    set_flag(!get_flag());
}

void MultilayerInstallationNode::parseLayersParams() {
    // The list is emptied first, so every early return leaves no layouts and the constructor then
    // adds the default.
    layers_param_.clear();
    const QString notice = QCoreApplication::translate(
        "QObject", "The stored layer library could not be read. Its text is kept unchanged beside the installation.");
    // A key that holds a value of another type is handled by the keeper, and nothing is read from
    // it.
    if (unreadable_.keepOtherType(model_.get(), multilayer_parameters_.key(), notice)) return;
    const std::string text = get_multilayer_parameters();
    // A blank text counts as an empty library, not an error, so nothing is kept.
    if (welding::UnreadableText::isBlank(text)) return;
    const auto keep = [&] { unreadable_.keep(model_.get(), multilayer_parameters_.key(), text, notice); };
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "Failed to parse JSON: " << e.what();
        qDebug().noquote() << kWeldingLog << Q_FUNC_INFO << "multilayer_parameters:" << QString::fromStdString(text);
        keep();
        return;
    }
    // A null document reads as no layouts, while a number, string or boolean is kept aside.
    if (!document.is_array() && !document.is_object() && !document.is_null()) {
        qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "stored layouts are not a list:"
                             << QString::fromStdString(compact(document));
        keep();
        return;
    }
    if (document.is_object()) {
        // Saved, the values would become a list and the keys would be lost: the text is kept first.
        qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "stored layouts are an object, not a list";
        keep();
    }
    // For an object the loop visits its values and drops their keys.
    for (auto& entry : document) {
        if (!entry.is_object()) {
            qWarning().noquote() << kWeldingLog << Q_FUNC_INFO
                                 << "skipped an entry that is not a layout:" << QString::fromStdString(compact(entry));
            // The rest of the list is still read, so one bad entry doesn't cost the others.
            keep();
            continue;
        }
        // A missing radius and missing skill keys are filled in before from_json sees the entry.
        completeStoredLayout(entry);
        auto layout = std::make_shared<LayersParameter>();
        // The reader keeps what it can; a layout it had to guess at or cut short is kept as text too.
        ReadCheck check(ReadCheck::kStoredData);
        from_json(entry, *layout);
        if (!check.ok()) {
            qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "layout read in part:"
                                 << QString::fromStdString(check.problems().front());
            // A layout read in part is still added with whatever the reader got, and only the
            // first problem is logged.
            keep();
        }
        // A layout stored without a uuid gets a fresh one on each load until it is saved.
        if (layout->uuid.empty()) layout->uuid = FuncGlobal::createUuid();
        numberPasses(*layout);
        layers_param_.push_back(std::move(layout));
    }
    // Without the skill library (a host that makes this node first) the stored copies stay
    // until the library can be reached.
    skills_pending_ = true;
    // The binding is tried at once, so when the library is present the passes are bound before the
    // page opens.
    bindSkillsIfPending();
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO << "layouts:" << layers_param_.size();
}
