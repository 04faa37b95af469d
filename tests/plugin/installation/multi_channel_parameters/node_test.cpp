// The layer library node over the host's data model: NEW and LOAD, the stored text, the
// operations with their notices and saves, binding of pass skills to the skill library.

#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>
#include <functional>
#include <nlohmann/json.hpp>

#include "common/metatype/weld_flow_json.h"
#include "factory_skill.h"
#include "layer_fixture.h"

namespace {

using layer_test::Installation;
using nlohmann::json;
using telm::pendio::LOAD;
using telm::pendio::NEW;

// This is the text a fresh installation stores, after tableWithoutUuids has masked the generated
// uuid. The keys come out sorted because nlohmann::json's default object type orders them, and the
// test compares the text exactly.
const char kDefaultText[] =
    R"([{"channel_parameter":[],"name":"Multi-Layer Multi-Pass_1","path_weldtype":1,)"
    R"("transition_radius":0.02,"uuid":"U"}])";

// Sets only the bead number and y; every other field keeps ChannelParameter's own defaults.
ChannelParameter pass(std::size_t bead, double y = 0.0) {
    ChannelParameter p;
    p.bead = bead;
    p.y = y;
    return p;
}

// The fields are value-initialised, then given radius 0.02, FilletWeld and passes numbered 1 to
// passes, with y equal to 0.001 times the number. For example, layout("A", 3) gives beads 1, 2, 3
// with y 0.001, 0.002, 0.003.
LayersParameter layout(const std::string& name, std::size_t passes = 0) {
    LayersParameter l{};
    l.name = name;
    l.transition_radius = 0.02;
    l.path_weldtype = FilletWeld;
    for (std::size_t b = 1; b <= passes; ++b) l.channel_parameter.push_back(pass(b, 0.001 * b));
    return l;
}

// Keeps list order, so one vector comparison checks both the numbering and the order of passes.
std::vector<std::size_t> beads(const std::vector<ChannelParameter>& passes) {
    std::vector<std::size_t> out;
    for (const auto& p : passes) out.push_back(p.bead);
    return out;
}

TEST(LayerNode, NewInstallationHoldsTheDefaultLayout) {
    Installation inst;
    auto node = inst.create(NEW);
    // Compared after masking because each installation generates a new uuid for the default
    // layout.
    EXPECT_EQ(layer_test::tableWithoutUuids(node->get_multilayer_parameters()), kDefaultText);
    EXPECT_EQ(node->get_default_layer_name(), "Multi-Layer Multi-Pass_1");
    EXPECT_TRUE(node->get_flag());
    ASSERT_EQ(node->getAllLayers().size(), 1u);
    const auto uuid = node->getAllLayers()[0]->uuid;
    // 36 characters is the length of a hyphenated textual UUID.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(node->getLayerByUuid(uuid), node->getAllLayers()[0]);
    // Creating the node registers it on the shared weld model.
    EXPECT_EQ(inst.weld_model->getInsNodePtrMp(), node);
    // Asking for pass 7, which the layout lacks, still yields a pass whose bead is 1.
    EXPECT_EQ(node->getChannel("Multi-Layer Multi-Pass_1", 7).bead, 1u);
}

// One operation on an installation of "Multi-Layer Multi-Pass_1", "A" (passes 1-3) and "B".
struct OperationCase {
    // Label shown through SCOPED_TRACE when a case fails.
    const char* what;
    std::function<void(MultilayerInstallationNode&)> run;
    // Layout names expected from sigInsMpNodeChanged, in order of arrival.
    std::vector<std::string> notices;
    // Whether the operation saves, which the test sees as an inverted flag.
    bool saves;
    // Whether the flag was already inverted when each notice arrived, that is, whether the save
    // came before the notice.
    bool saved_before_notice;
    std::string default_name;
    // Optional extra checks; a null value skips them.
    std::function<void(MultilayerInstallationNode&)> check;
};

// Every operation but setDefaultLayer saves (and flips "flag"), also when it finds nothing or
// changes nothing; it notifies whenever it finds its layout or pass.
TEST(LayerNode, OperationsNotifyWhatTheyFindAndAlwaysSave) {
    const std::string first = "Multi-Layer Multi-Pass_1";
    // Each row reads: label, operation, notices, saves, saved before notice, default name, check.
    // Only add saves before it notifies; every other operation that notifies does so before its
    // save. The "unchanged" rows still notify and save although they alter nothing.
    const std::vector<OperationCase> cases = {
        {"add", [](auto& n) { n.addLayer(layout("C")); }, {"C"}, true, true, first,
         [](auto& n) { EXPECT_EQ(n.getAllLayerNames().last(), "C"); }},
        {"remove", [](auto& n) { n.removeLayer("B"); }, {"B"}, true, false, first,
         [](auto& n) { EXPECT_EQ(n.getAllLayerNames().size(), 2); }},
        {"remove default", [&](auto& n) { n.removeLayer(first); }, {first}, true, false, "A", nullptr},
        {"remove missing", [](auto& n) { n.removeLayer("Z"); }, {}, true, false, first, nullptr},
        {"rename default", [&](auto& n) { n.renameLayer(first, "Neu \xC3\xBC"); }, {first}, true, false,
         "Neu \xC3\xBC", [](auto& n) { EXPECT_NE(n.getLayer("Neu \xC3\xBC"), nullptr); }},
        {"rename missing", [](auto& n) { n.renameLayer("Z", "Y"); }, {}, true, false, first, nullptr},
        {"set default", [](auto& n) { n.setDefaultLayer("B"); }, {}, false, false, "B", nullptr},
        {"fillet", [](auto& n) { n.setFilletRadius("A", 0.03); }, {"A"}, true, false, first,
         [](auto& n) { EXPECT_EQ(n.getLayer("A")->transition_radius, 0.03); }},
        {"fillet missing", [](auto& n) { n.setFilletRadius("Z", 0.03); }, {}, true, false, first, nullptr},
        {"fillet unchanged", [](auto& n) { n.setFilletRadius("A", 0.02); }, {"A"}, true, false, first, nullptr},
        {"weld type", [](auto& n) { n.setWeldType("A", VGrooveWeld); }, {"A"}, true, false, first,
         [](auto& n) { EXPECT_EQ(n.getLayer("A")->path_weldtype, VGrooveWeld); }},
        {"weld type missing", [](auto& n) { n.setWeldType("Z", 0); }, {}, true, false, first, nullptr},
        {"weld type unchanged", [](auto& n) { n.setWeldType("A", FilletWeld); }, {"A"}, true, false, first, nullptr},
        {"add pass", [](auto& n) { n.addChannel("A", pass(4)); }, {"A"}, true, false, first,
         [](auto& n) { EXPECT_EQ(beads(n.getChannelsByLayerName("A")), (std::vector<std::size_t>{1, 2, 3, 4})); }},
        {"add pass missing layout", [](auto& n) { n.addChannel("Z", pass(1)); }, {}, true, false, first, nullptr},
        {"remove pass", [](auto& n) { n.removeChannel("A", 2); }, {"A"}, true, false, first,
         [](auto& n) {
             const auto passes = n.getChannelsByLayerName("A");
             EXPECT_EQ(beads(passes), (std::vector<std::size_t>{1, 2}));
             // The former pass 3 keeps its y of 0.003 after it is renumbered to 2.
             EXPECT_DOUBLE_EQ(passes[1].y, 0.003);
         }},
        {"remove pass missing", [](auto& n) { n.removeChannel("A", 9); }, {}, true, false, first,
         [](auto& n) { EXPECT_EQ(beads(n.getChannelsByLayerName("A")), (std::vector<std::size_t>{1, 2, 3})); }},
        {"remove absent number below all renumbers", [](auto& n) { n.removeChannel("A", 0); }, {}, true, false, first,
         [](auto& n) { EXPECT_EQ(beads(n.getChannelsByLayerName("A")), (std::vector<std::size_t>{0, 1, 2})); }},
        {"remove pass missing layout", [](auto& n) { n.removeChannel("Z", 1); }, {}, true, false, first, nullptr},
        {"edit pass", [](auto& n) { n.editChannel("A", 2, pass(2, 0.5)); }, {}, true, false, first,
         [](auto& n) { EXPECT_DOUBLE_EQ(n.getChannel("A", 2).y, 0.5); }},
        {"edit pass missing", [](auto& n) { n.editChannel("A", 9, pass(9)); }, {}, true, false, first, nullptr},
        {"seam enable", [](auto& n) { n.setSeamEnable("A", 3, false); }, {"A"}, true, false, first,
         [](auto& n) { EXPECT_FALSE(n.getChannel("A", 3).enable); }},
        {"seam enable missing", [](auto& n) { n.setSeamEnable("B", 1, false); }, {}, true, false, first, nullptr},
        {"seam enable unchanged", [](auto& n) { n.setSeamEnable("A", 3, true); }, {"A"}, true, false, first, nullptr},
    };
    // Each case starts from a fresh installation holding the default layout, A with passes 1 to 3,
    // and an empty B.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Installation inst;
        auto node = inst.create(NEW);
        node->addLayer(layout("A", 3));
        node->addLayer(layout("B"));
        // Captured after the setup adds, and the listener is connected afterwards too, so only the
        // case's own operation is measured.
        const std::string text_before = node->get_multilayer_parameters();
        // get_flag toggles on each save, so a save shows up as the opposite of this value.
        const bool flag_before = node->get_flag();
        std::vector<std::string> notices;
        std::vector<bool> flag_at_notice;
        // Records each notice together with the flag at that moment, which reveals whether the
        // save happened first.
        QObject::connect(inst.weld_model.get(), &WeldModel::sigInsMpNodeChanged, [&](const QString& name) {
            notices.push_back(name.toStdString());
            flag_at_notice.push_back(node->get_flag());
        });
        c.run(*node);
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(node->get_flag(), c.saves ? !flag_before : flag_before);
        for (bool flag : flag_at_notice) EXPECT_EQ(flag, c.saved_before_notice ? !flag_before : flag_before);
        EXPECT_EQ(node->get_default_layer_name(), c.default_name);
        // Without a save the stored text must be unchanged, even where setDefaultLayer changed the
        // default name.
        if (!c.saves) {
            EXPECT_EQ(node->get_multilayer_parameters(), text_before);
        }
        // The stored text is always the working list.
        json expected = json::array();
        // Serialises every held layout in order, so the stored text must always equal the
        // in-memory list, whatever the operation did.
        for (const auto& l : node->getAllLayers()) expected.push_back(json(*l));
        EXPECT_EQ(node->get_multilayer_parameters(), expected.dump());
        if (c.check) c.check(*node);
    }
}

// Two layouts may share a name; getLayer returns the first, which sits at index 1 after the
// default layout.
TEST(LayerNode, LayoutsAreSharedAndTheFirstOfANameWins) {
    Installation inst;
    auto node = inst.create(NEW);
    node->addLayer(layout("A", 1));
    node->addLayer(layout("A", 2));
    const auto held = node->getLayer("A");
    EXPECT_EQ(held, node->getAllLayers()[1]);
    // The change reaches the object held through the earlier pointer and leaves the second A at
    // 0.02.
    node->setFilletRadius("A", 0.05);
    EXPECT_EQ(held->transition_radius, 0.05);
    EXPECT_EQ(node->getAllLayers()[2]->transition_radius, 0.02);
    // Only the first A goes, so getLayer now finds the second one with its 2 passes.
    node->removeLayer("A");
    EXPECT_EQ(node->getLayer("A")->channel_parameter.size(), 2u);
}

// Removing the last layout leaves the default name in place and stores an empty array.
TEST(LayerNode, RemovingTheOnlyLayoutKeepsItsDefaultName) {
    Installation inst;
    auto node = inst.create(NEW);
    node->removeLayer("Multi-Layer Multi-Pass_1");
    EXPECT_TRUE(node->getAllLayers().empty());
    EXPECT_EQ(node->get_default_layer_name(), "Multi-Layer Multi-Pass_1");
    EXPECT_EQ(node->get_multilayer_parameters(), "[]");
}

// A stored pass carrying the given skill copy (or none).
json storedPass(std::size_t bead, const json& skill) {
    // Serialises a real pass, then replaces or drops its craft_param key, so the stored JSON can
    // carry a skill copy that does not match the library.
    ChannelParameter p = pass(bead);
    json out = p;
    if (skill.is_null())
        out.erase("craft_param");
    else
        out["craft_param"] = skill;
    return out;
}

// Serialises a pass that holds a factory skill with the given name and uuid, then takes its
// craft_param member, so the copy has exactly the shape the node writes.
json storedSkill(const std::string& name, const std::string& uuid) {
    CraftParam skill = welding::factoryDefaultSkill();
    skill.name = name;
    skill.uuid = uuid;
    ChannelParameter p;
    p.skill_ptr = std::make_shared<CraftParam>(skill);
    return json(p)["craft_param"];
}

// A fresh installation written to `path` after `edit`; returns the uuid of the library's skill.
std::string savedInstallation(const std::string& path,
                              const std::function<void(Installation&, MultilayerInstallationNode&)>& edit) {
    // Backed by a file path so that flush writes it and a second Installation on the same path
    // reads it back.
    Installation inst(path);
    auto node = inst.create(NEW);
    edit(inst, *node);
    EXPECT_TRUE(inst.store.flush());
    // Taken after edit so the caller can find this same library skill after the reload.
    return inst.application->skills->getAllSkillParameters()[0]->uuid;
}

TEST(LayerNode, LoadBindsPassesByUuidThenNameElseKeepsTheCopy) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("installation.json").toStdString();
    const std::string library_uuid = savedInstallation(path, [](Installation& inst, MultilayerInstallationNode& node) {
        const std::string library_uuid = inst.application->skills->getAllSkillParameters()[0]->uuid;
        json stored = json::parse(node.get_multilayer_parameters());
        // The four passes cover a matching uuid with a different name, the name Skill_1 with an
        // unknown uuid, neither one matching, and no skill at all.
        stored[0]["channel_parameter"] = json::array({storedPass(1, storedSkill("renamed", library_uuid)),
                                                      storedPass(2, storedSkill("Skill_1", "gone")),
                                                      storedPass(3, storedSkill("Stale", "gone")),
                                                      storedPass(4, nullptr)});
        // Written through the node so that the flush that follows stores the edited list.
        node.set_multilayer_parameters(stored.dump());
    });
    Installation inst(path);
    auto node = inst.create(LOAD);
    const auto library = inst.application->skills->getSkillParamByUuid(library_uuid);
    ASSERT_NE(library, nullptr);
    const auto passes = node->getChannelsByLayerName("Multi-Layer Multi-Pass_1");
    ASSERT_EQ(passes.size(), 4u);
    // Pass 1 binds by uuid despite its name and pass 2 binds by name. Pass 3 keeps its own copy
    // named Stale, and pass 4 receives the library's default skill.
    EXPECT_EQ(passes[0].skill_ptr, library);
    EXPECT_EQ(passes[1].skill_ptr, library);
    ASSERT_NE(passes[2].skill_ptr, nullptr);
    EXPECT_EQ(passes[2].skill_ptr->name, "Stale");
    EXPECT_NE(passes[2].skill_ptr, library);
    EXPECT_EQ(passes[3].skill_ptr, library);  // the library's default skill
}

// Loads the stored text into a fresh installation.
MultilayerInstallationNodePtr load(Installation& inst, const std::string& text) {
    // Written before create, so the LOAD path reads this text.
    inst.layer_data->set("multilayer_parameters", text);
    return inst.create(LOAD);
}

// A text that holds something unreadable is kept beside the key before the default replaces it.
TEST(LayerNode, LoadOfTextsWithoutLayoutsStartsWithTheDefault) {
    // Each row pairs a stored text with whether it should be copied under
    // multilayer_parameters_unreadable. Empty, "[]" and "null" load the default without a copy;
    // unparsable text, a bare number and an array of non-objects are kept.
    const std::pair<const char*, bool> rows[] = {{"", false},   {"not json", true}, {"[]", false},
                                                 {"null", false}, {"42", true},     {"[1, \"x\"]", true}};
    for (const auto& [text, kept] : rows) {
        SCOPED_TRACE(text);
        Installation inst;
        auto node = load(inst, text);
        EXPECT_EQ(layer_test::tableWithoutUuids(node->get_multilayer_parameters()), kDefaultText);
        EXPECT_EQ(node->get_default_layer_name(), "Multi-Layer Multi-Pass_1");
        // A missing key reads as the empty vector passed as the default.
        EXPECT_EQ(inst.layer_data->get("multilayer_parameters_unreadable", std::vector<std::string>{}),
                  kept ? std::vector<std::string>{text} : std::vector<std::string>{});
    }
}

TEST(LayerNode, LoadReadsObjectsMendsRadiusNumbersAndSkipsNonObjects) {
    Installation inst;
    // An object instead of an array: its member values are read as layouts in key order, "one" and
    // then "two".
    const json stored = {{"one", {{"name", "X"}, {"path_weldtype", 1}}},
                         {"two", {{"name", "Y"}, {"uuid", "y-1"}, {"transition_radius", 0.01},
                                  {"channel_parameter", {storedPass(2, nullptr), storedPass(5, nullptr)}}}}};
    auto node = load(inst, stored.dump());
    ASSERT_EQ(node->getAllLayerNames(), (QStringList{"X", "Y"}));
    // X has no radius, so the load mends it to 0.02, and its missing uuid is generated.
    EXPECT_EQ(node->getLayer("X")->transition_radius, 0.02);
    EXPECT_EQ(node->getLayer("X")->uuid.size(), 36u);
    EXPECT_EQ(node->getLayer("Y")->uuid, "y-1");
    // Y's stored beads 2 and 5 are renumbered 1 and 2, keeping their order.
    EXPECT_EQ(beads(node->getChannelsByLayerName("Y")), (std::vector<std::size_t>{1, 2}));
    // The load alone leaves the stored text untouched; only the old text is copied aside.
    EXPECT_EQ(node->get_multilayer_parameters(), stored.dump());  // nothing saved by the load
    // A save writes a list and drops the keys: the text is kept first.
    EXPECT_EQ(inst.layer_data->get("multilayer_parameters_unreadable", std::vector<std::string>{}),
              std::vector<std::string>{stored.dump()});

    Installation mixed;
    // Of a number, an object and a string, only the object becomes a layout, and skipping the
    // others causes the text to be kept.
    const std::string text = json::array({7, {{"name", "Z"}}, "text"}).dump();
    auto node2 = load(mixed, text);
    EXPECT_EQ(node2->getAllLayerNames(), (QStringList{"Z"}));
    EXPECT_EQ(mixed.layer_data->get("multilayer_parameters_unreadable", std::vector<std::string>{}),
              std::vector<std::string>{text});
}

TEST(LayerNode, StoredSkillCopiesMissingKeysAreFilledFromTheFactorySkill) {
    Installation inst;
    // A skill copy holding only a name, a uuid, one motion speed and an empty welder section.
    json partial = {{"name", "Old"}, {"uuid", "o-1"}, {"motion", {{"welding_speed", 0.02}}}, {"welder", json::object()}};
    auto node = load(inst, json::array({{{"name", "A"}, {"channel_parameter", {storedPass(1, partial)}}}}).dump());
    const auto skill = node->getChannel("A", 1).skill_ptr;
    ASSERT_NE(skill, nullptr);
    const CraftParam factory = welding::factoryDefaultSkill();
    // The stored speed survives, while current and voltage, which the copy lacks, come from the
    // factory skill.
    EXPECT_DOUBLE_EQ(skill->welding_speed, 0.02);
    EXPECT_DOUBLE_EQ(skill->current, factory.current);
    EXPECT_DOUBLE_EQ(skill->voltage, factory.voltage);
}

TEST(LayerNode, LayerNodeMadeBeforeTheSkillNodeKeepsLayoutsAndBindsLater) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("installation.json").toStdString();
    const std::string library_uuid = savedInstallation(path, [](Installation& inst, MultilayerInstallationNode& node) {
        auto a = layout("A", 2);
        // The first pass refers to the library skill; the second is stored without any skill.
        a.channel_parameter[0].skill_ptr = inst.application->skills->getAllSkillParameters()[0];
        node.addLayer(a);
    });
    Installation inst(path);
    // Read before create so it can be compared with what the node holds after loading without the
    // skill node.
    const std::string stored = inst.layer_data->get("multilayer_parameters", std::string());
    auto node = inst.create(LOAD, /*skills_first=*/false);
    // With no skill node present, the load neither rewrites nor drops the stored layouts.
    EXPECT_EQ(node->get_multilayer_parameters(), stored);
    EXPECT_EQ(node->getAllLayerNames(), (QStringList{"Multi-Layer Multi-Pass_1", "A"}));
    // This is the first call that reaches the now-present skill library, and the passes are bound
    // during it.
    EXPECT_TRUE(node->getSkillParam("Skill_1"));  // the first library call binds
    const auto library = inst.application->skills->getSkillParamByUuid(library_uuid);
    EXPECT_EQ(node->getChannel("A", 1).skill_ptr, library);
    EXPECT_EQ(node->getChannel("A", 2).skill_ptr, library);  // stored without skill: the default
}

TEST(LayerNode, SkillLibraryCallsWithoutASkillNodeAreEmpty) {
    Installation inst;
    // Made with a null application, so the node has no path to any skill node.
    MultilayerInstallationNodeService service(inst.weld_model);
    auto node = std::dynamic_pointer_cast<MultilayerInstallationNode>(service.createInstallationNode(
        nullptr, nullptr, inst.layer_data, std::make_shared<layer_test::Context>(NEW)));
    EXPECT_TRUE(node->getAllSkillNames().isEmpty());
    EXPECT_EQ(node->getSkillParam("Skill_1"), nullptr);
    EXPECT_TRUE(node->getAllSkillParams().isEmpty());
    EXPECT_EQ(service.getTitle(), "Multi-Layer Multi-Pass Welding");
    EXPECT_EQ(service.getIcon(), ":/icons/img_setting_multi_layer.png");
}

}  // namespace
