/*
 * Keeps the installation's welding settings: six motion values and a skill library, each bound to
 * a data-model attribute. In memory the library is a vector of shared CraftParam; in storage it is
 * one compact JSON array string. The constructor binds the attributes, then either parses the
 * stored text (on LOAD) or resets everything, and adds a default skill whenever the list ends up
 * empty. Each add, update and remove edits skill_params_, notifies the weld model with the skill
 * name, and rewrites the whole stored string through saveWeldingParams. Stored text that cannot be
 * fully read is passed to unreadable_ together with a translated notice.
 */
#include "weld_parameter_installation_node.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>

#include <pendio/creation_context.h>

#include "common/metatype/craft_param_json.h"
#include "common/metatype/read_check.h"
#include "common/name_increase.h"
#include "factory_skill.h"
#include "global/func_global.h"
#include "global/welding_log.h"
#include "weld_parameter_installation_node_view.h"

using nlohmann::json;

namespace {

// These two markers bracket each skill table written to the debug log.
constexpr char kTableStart[] = "_______print skill table start_______________";
constexpr char kTableEnd[] = "_______print skill table end_______________";

// Compact, UTF-8 as it stands; bytes that are not UTF-8 are replaced rather than thrown on.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Logs the table as one compact line between the start and end markers.
void logTable(const json& table) {
    qDebug().noquote() << kTableStart;
    qDebug().noquote() << QString::fromStdString(compact(table));
    qDebug().noquote() << kTableEnd;
}

}  // namespace

WeldParameterInstallationNode::WeldParameterInstallationNode(
    telm::pendio::InstallationApiProviderPtr api_provider, WeldParameterInstallationNodeViewPtr view,
    telm::pendio::DataModelPtr data_model, telm::pendio::InstallationCreationContextPtr context,
    WeldModelPtr weld_model)
    : api_provider_(std::move(api_provider)),
      view_(std::move(view)),
      data_model_(std::move(data_model)),
      context_(std::move(context)),
      weld_model_(std::move(weld_model)) {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    // Each attribute gets its key, default and model here; this must happen before
    // parseSkillParams reads skill_parameters_ below.
    joint_speed_.bind("joint_speed", 1.0471976F, data_model_);
    joint_acc_.bind("joint_acc", 1.3962634F, data_model_);
    tool_speed_.bind("tool_speed", 0.25F, data_model_);
    tool_acc_.bind("tool_acc", 1.2F, data_model_);
    blend_radius_.bind("blend_radius", 0.02F, data_model_);
    offset_distance_.bind("offset_distance", 0.02F, data_model_);
    skill_parameters_.bind("skill_parameters", std::string(), data_model_);
    default_skill_param_name_.bind("default_skill_param_name", std::string(), data_model_);

    // A null context takes the reset branch, the same as any creation type other than LOAD.
    if (context_ && context_->getNodeCreationType() == telm::pendio::LOAD) {
        parseSkillParams();
    } else {
        for (auto* attribute : {&joint_speed_, &joint_acc_, &tool_speed_, &tool_acc_, &blend_radius_,
                                &offset_distance_})
            attribute->reset();
        skill_parameters_.reset();
        default_skill_param_name_.reset();
        skill_params_.clear();
    }
    // Both branches can leave the list empty (reset, blank or unreadable text), so a first skill
    // is created and named the default. addNewSkillParam has already saved it.
    if (skill_params_.empty()) set_default_skill_param_name(addNewSkillParam().name);
}

WeldParameterInstallationNode::~WeldParameterInstallationNode() {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
}

void WeldParameterInstallationNode::openView() {
    if (!view_) return;
    // unreadable_ gets the view before the stored values are pushed to it one by one.
    unreadable_.tellOnce(view_.get());
    view_->updateViewUnit();
    view_->updateJointSpeed(get_joint_speed());
    view_->updateJointAcc(get_joint_acc());
    view_->updateToolSpeed(get_tool_speed());
    view_->updateToolAcc(get_tool_acc());
    view_->updateBlendRadius(get_blend_radius());
    view_->updateOffsetDistance(get_offset_distance());
    view_->updateSkillParams(getAllSkillParameters());
    view_->updateDefaultSkillParam(get_default_skill_param_name());
}

SharedParameters WeldParameterInstallationNode::getMotionParam() const {
    SharedParameters shared;
    shared.share_motion_parameters = {get_joint_speed(), get_joint_acc(), get_tool_speed(), get_tool_acc()};
    shared.blend_radius = get_blend_radius();
    shared.offset_distance = get_offset_distance();
    // The back-off distance is fixed at 10 and is not read from any attribute.
    shared.back_off_distance = 10.0F;
    return shared;
}

CraftParam WeldParameterInstallationNode::getSystemDefaultSkillParam() const { return welding::factoryDefaultSkill(); }

CraftParam WeldParameterInstallationNode::addNewSkillParam() {
    CraftParam skill = getSystemDefaultSkillParam();
    const QStringList names = getAllSkillNames();
    // The candidate name is the translated "Skill" plus "_1". If that name is taken, NameIncrease
    // builds another from its base name and the existing names. A unique name matters because
    // addSkillParam would otherwise overwrite the skill that has the same name.
    const QString candidate = QCoreApplication::translate("QObject", "Skill") + "_1";
    const QString name = names.contains(candidate)
                             ? welding::NameIncrease::createName(names, welding::NameIncrease::getBaseName(candidate))
                             : candidate;
    skill.name = name.toStdString();
    addSkillParam(skill);
    return skill;
}

QStringList WeldParameterInstallationNode::getAllSkillNames() const {
    QStringList names;
    for (const auto& skill : skill_params_) names << QString::fromStdString(skill->name);
    return names;
}

std::shared_ptr<CraftParam> WeldParameterInstallationNode::getSkillParam(const std::string& name) const {
    // A linear search that returns the first skill with this name, or nullptr.
    const auto found = std::find_if(skill_params_.begin(), skill_params_.end(),
                                    [&](const auto& skill) { return skill->name == name; });
    return found == skill_params_.end() ? nullptr : *found;
}

std::shared_ptr<CraftParam> WeldParameterInstallationNode::getSkillParamByUuid(const std::string& uuid) const {
    // The same search, keyed by uuid.
    const auto found = std::find_if(skill_params_.begin(), skill_params_.end(),
                                    [&](const auto& skill) { return skill->uuid == uuid; });
    return found == skill_params_.end() ? nullptr : *found;
}

void WeldParameterInstallationNode::announce(const std::string& name) {
    // Does nothing when no weld model was given.
    if (weld_model_) weld_model_->notifyInsSkillChanged(QString::fromStdString(name));
}

void WeldParameterInstallationNode::addSkillParam(const CraftParam& skill) {
    // The name is the key: a skill whose name already exists replaces that entry through
    // updateSkillParam instead of being appended.
    for (std::size_t row = 0; row < skill_params_.size(); ++row) {
        if (skill_params_[row]->name == skill.name) {
            updateSkillParam(static_cast<int>(row), skill);
            return;
        }
    }
    // A new shared copy is stored, and an empty uuid is given a fresh one before saving.
    auto copy = std::make_shared<CraftParam>(skill);
    if (copy->uuid.empty()) copy->uuid = FuncGlobal::createUuid();
    skill_params_.push_back(copy);
    announce(skill.name);
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    saveWeldingParams();
}

void WeldParameterInstallationNode::updateSkillParam(int index, const CraftParam& skill) {
    // An index out of range changes nothing and sends no notice, but the table is still saved.
    if (index >= 0 && index < static_cast<int>(skill_params_.size())) {
        *skill_params_[static_cast<std::size_t>(index)] = skill;
        announce(skill.name);
    }
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    saveWeldingParams();
}

void WeldParameterInstallationNode::removeSkillParam(const CraftParam& skill) {
    // Matches by name only; when no skill has that name, the function returns without notifying or
    // saving.
    const auto found = std::find_if(skill_params_.begin(), skill_params_.end(),
                                    [&](const auto& s) { return s->name == skill.name; });
    if (found == skill_params_.end()) return;
    skill_params_.erase(found);
    announce(skill.name);
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    saveWeldingParams();
}

void WeldParameterInstallationNode::saveWeldingParams() {
    json table;  // the first element makes it an array; no skill leaves "null"
    for (const auto& skill : skill_params_) {
        json element;
        try {
            element = {{"name", skill->name},
                       {"uuid", skill->uuid},
                       {"motion", createMotionJson(*skill)},
                       {"welder", createWelderJson(*skill, true)}};
        } catch (const std::exception& e) {
            qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "skill left out:" << e.what();
            element = nullptr;
        }
        table.push_back(std::move(element));
    }
    // The whole library is rewritten on every change, never patched.
    set_skill_parameters(compact(table));
    logTable(table);
}

void WeldParameterInstallationNode::parseSkillParams() {
    skill_params_.clear();
    const QString notice = QCoreApplication::translate(
        "QObject", "The stored skill library could not be read. Its text is kept unchanged beside the installation.");
    // When keepOtherType returns true, the function stops here and the list stays empty.
    if (unreadable_.keepOtherType(data_model_.get(), skill_parameters_.key(), notice)) return;
    const std::string text = get_skill_parameters();
    // Blank text leaves the list empty, so the constructor then adds a default skill.
    if (welding::UnreadableText::isBlank(text)) return;
    // The same key and notice are used for every problem: a parse failure, an object document, an
    // entry that is not an object, or a skill read only in part.
    const auto keep = [&] { unreadable_.keep(data_model_.get(), skill_parameters_.key(), text, notice); };
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "Failed to parse JSON: " << e.what();
        qDebug().noquote() << kWeldingLog << Q_FUNC_INFO << "skill_parameters:" << QString::fromStdString(text);
        keep();
        return;
    }
    logTable(document);

    std::vector<json> elements;
    if (document.is_object()) {
        // Saved, the values would become a list and the keys would be lost: the text is kept first.
        qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "stored skills are an object, not a list";
        keep();
    }
    // An array or object yields its values. Any other value except null becomes a single entry,
    // which is then skipped and kept as text; null yields no entries.
    if (document.is_array() || document.is_object()) {
        for (auto& element : document) elements.push_back(element);
    } else if (!document.is_null()) {
        elements.push_back(document);
    }
    for (auto& element : elements) {
        if (!element.is_object()) {
            qWarning().noquote() << kWeldingLog << Q_FUNC_INFO
                                 << "skipped an entry that is not a skill:" << QString::fromStdString(compact(element));
            keep();
            continue;
        }
        // Missing keys are filled in before from_json reads the element.
        welding::fillMissingSkillKeys(element);
        auto skill = std::make_shared<CraftParam>();
        // The reader keeps what it can; a skill it had to guess at or cut short is kept as text too.
        ReadCheck check(ReadCheck::kStoredData);
        from_json(element, *skill);
        if (!check.ok()) {
            qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "skill read in part:"
                                 << QString::fromStdString(check.problems().front());
            keep();
        }
        // An entry without a uuid gets a new one, which is stored on the next save.
        if (skill->uuid.empty()) skill->uuid = FuncGlobal::createUuid();
        // A non-negative standing_time is moved to both sides and marked unused. For example, 0.2
        // gives left = right = 0.2 and standing_time = -1.
        if (skill->standing_time >= 0.0) {
            skill->left_standing_time = skill->standing_time;
            skill->right_standing_time = skill->standing_time;
            skill->standing_time = -1.0;
        }
        skill_params_.push_back(std::move(skill));
    }
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO << "skills:" << skill_params_.size();
}
