// pendio-host as a process: a fresh installation writes the default layout; a hand-made layout
// whose passes carry a skill known by uuid, one known only by name and a stale one survives the
// next start; the page's screenshot; a picture of the open pass editor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <pendio/host/host.h>

#include "common/metatype/weld_flow_json.h"
#include "edit_channel_form.h"
#include "layer_fixture.h"
#include "multilayer_installation_node_view.h"
#include "pendant_support.h"

namespace {

// The node names as they appear after "installation/" in the host's data file and as the "Name"
// properties of the registered services.
constexpr char kSkillName[] = "29WeldParameterInstallationNode";
constexpr char kLayerName[] = "26MultilayerInstallationNode";

// Returns a null json when the file cannot be opened. With exceptions off, parse returns a
// discarded value instead of throwing on bad JSON.
nlohmann::json readData(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
}

// Returns -2 when the process cannot be started, so a launch failure is kept apart from the host's
// own exit code. Any nonzero exit also reports the host's error output.
int runHost(const QString& data, const QString& shots) {
    telm::test::HostProcess host(PENDIO_HOST_PATH);
    if (!host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", shots}, false)) return -2;
    const int code = host.finish();
    if (code != 0) ADD_FAILURE() << host.errors().toStdString();
    return code;
}

// Samples every fifth pixel in each direction and needs more than three distinct colours, which
// rejects a blank or single-colour capture. An invalid size skips the size check.
void expectPicture(const QString& path, QSize size) {
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    if (size.isValid()) {
        EXPECT_EQ(picture.size(), size);
    }
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 5)
        for (int x = 0; x < picture.width(); x += 5) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 3) << "flat picture";
}

// Start-up lays the operation column out without a size Qt refuses (it once asked for a height of
// -2 before the page had been shown).
TEST(LayerPageHost, StartsWithoutASizeWarning) {
    QTemporaryDir dir;
    telm::test::HostProcess host(PENDIO_HOST_PATH);
    ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", dir.filePath("data.json"), "--screenshot",
                            dir.filePath("shots")},
                           false));
    ASSERT_EQ(host.finish(), 0) << host.errors().toStdString();
    // The host's error output must not contain Qt's "Negative sizes" warning.
    EXPECT_FALSE(host.errors().contains("Negative sizes")) << host.errors().toStdString();
}

TEST(LayerPageHost, NewThenLoadKeepsHandMadeLayoutsAndScreenshotsThePage) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.json");
    const QString shots = dir.filePath("shots");
    // The first run, with no data file yet, writes the default layout and a single skill.
    ASSERT_EQ(runHost(data, shots), 0);
    nlohmann::json file = readData(data);
    auto& layer_node = file["nodes"]["installation/" + std::string(kLayerName)];
    ASSERT_TRUE(layer_node.contains("multilayer_parameters")) << file.dump(1);
    // The layouts are stored as a JSON string inside the node's "value", so they are parsed a
    // second time.
    auto layouts = nlohmann::json::parse(layer_node["multilayer_parameters"]["value"].get<std::string>());
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0]["name"], "Multi-Layer Multi-Pass_1");
    EXPECT_EQ(layer_node["default_layer_name"]["value"], "Multi-Layer Multi-Pass_1");
    const auto skills = nlohmann::json::parse(
        file["nodes"]["installation/" + std::string(kSkillName)]["skill_parameters"]["value"].get<std::string>());
    ASSERT_EQ(skills.size(), 1u);

    // Passes carrying the library skill by uuid, by name only, and a stale one.
    nlohmann::json by_uuid = skills[0];
    by_uuid["name"] = "Renamed";
    nlohmann::json by_name = skills[0];
    by_name["uuid"] = "gone-1";
    nlohmann::json stale = skills[0];
    stale["name"] = "Stale";
    stale["uuid"] = "gone-2";
    nlohmann::json layout = {{"uuid", "hand-1"}, {"name", "Hand"}, {"transition_radius", 0.01}, {"path_weldtype", 1},
                             {"channel_parameter", nlohmann::json::array()}};
    // Beads are numbered from 1, in the same order as the three skill copies.
    std::size_t bead = 1;
    for (const auto& skill : {by_uuid, by_name, stale}) {
        ChannelParameter p;
        p.bead = bead++;
        // The pass is converted to JSON through the weld flow conversions, and then its
        // craft_param is replaced by the chosen skill copy.
        nlohmann::json pass = p;
        pass["craft_param"] = skill;
        layout["channel_parameter"].push_back(pass);
    }
    layouts.push_back(layout);
    layer_node["multilayer_parameters"]["value"] = layouts.dump();
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(file.dump()));
    }
    ASSERT_EQ(runHost(data, shots), 0);
    const auto reloaded = nlohmann::json::parse(readData(data)["nodes"]["installation/" + std::string(kLayerName)]
                                                    ["multilayer_parameters"]["value"]
                                                        .get<std::string>());
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_EQ(reloaded[1]["name"], "Hand");
    ASSERT_EQ(reloaded[1]["channel_parameter"].size(), 3u);

    // An in-process installation loads the same file, so the resolved skill pointers can be
    // checked directly.
    layer_test::Installation inst(data.toStdString());
    inst.skill_data = inst.store.model("installation/" + std::string(kSkillName));
    inst.layer_data = inst.store.model("installation/" + std::string(kLayerName));
    const auto node = inst.create(telm::pendio::LOAD);
    const auto library = inst.application->skills->getAllSkillParameters()[0];
    const auto passes = node->getChannelsByLayerName("Hand");
    ASSERT_EQ(passes.size(), 3u);
    // A pass that matches the library by uuid or by name resolves to the library skill itself,
    // while the stale pass keeps its own copy under the name "Stale".
    EXPECT_EQ(passes[0].skill_ptr, library);
    EXPECT_EQ(passes[1].skill_ptr, library);
    EXPECT_NE(passes[2].skill_ptr, library);
    EXPECT_EQ(passes[2].skill_ptr->name, "Stale");

    // The host's screenshot of the layer page must have the page area's size.
    expectPicture(shots + "/" + kLayerName + ".png", telm::test::pageAreaSize());
    QDir().mkpath(LAYER_SCREENSHOT_DIR);
    // QFile::copy does not overwrite an existing file, so the old picture is removed first.
    QFile::remove(QString(LAYER_SCREENSHOT_DIR) + "/layer_page.png");
    QFile::copy(shots + "/" + kLayerName + ".png", QString(LAYER_SCREENSHOT_DIR) + "/layer_page.png");
}

TEST(LayerPageHost, PassEditorPicture) {
    WeldModelPtr weld_model = layer_test::makeWeldModel();
    telm::pendio::host::Host host;
    auto id = cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>();
    // Only the two welding services are registered, so page 1, the second page built, is the
    // multilayer page.
    host.registry().add("Welding", id, std::make_shared<WeldParameterInstallationNodeService>(weld_model),
                        {{"Name", std::string(kSkillName)}});
    host.registry().add("Welding", id, std::make_shared<MultilayerInstallationNodeService>(weld_model),
                        {{"Name", std::string(kLayerName)}});
    host.buildPages();
    host.showPage(1);
    auto* view = host.pageArea()->findChild<MultilayerInstallationNodeView*>();
    ASSERT_NE(view, nullptr);
    view->findChild<QPushButton*>("pbn_add_pass")->click();
    QApplication::processEvents();
    // Adding a pass puts its edit button in the cell at row 0, column 1, and clicking it opens the
    // pass editor window.
    view->operationColumn()->cellWidget(0, 1)->findChild<QPushButton*>("pbn_edit")->click();
    QApplication::processEvents();
    QWidget* window = view->editor()->window();
    ASSERT_TRUE(window->isVisible());
    QDir().mkpath(LAYER_SCREENSHOT_DIR);
    const QString path = QString(LAYER_SCREENSHOT_DIR) + "/pass_editor.png";
    ASSERT_TRUE(window->grab().save(path));
    // The editor's size is not fixed, so an invalid QSize skips the size check and only the colour
    // test applies.
    expectPicture(path, QSize());
}

}  // namespace
