// The "Welding Parameter" page as the kit host builds it: motion inputs, the skill table with its
// operation column, New, Edit, Delete, the default, reconciling, units, a restart, and pendio-host.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QDir>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include <pendio/bundle_context.h>
#include <pendio/host/host.h>

#include "common/metatype/craft_param_json.h"
#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "pendant_support.h"
#include "skill_fixture.h"
#include "skill_param_edit_form.h"
#include "weld_parameter_installation_node_view.h"

namespace {

using telm::pendio::IMPERIAL;
using telm::pendio::METRIC;
using View = WeldParameterInstallationNodeView;

// Name under which the welding service is registered; the same text finds the page, keys the node
// in the data file as "installation/" plus this name, and names the host's screenshot file.
constexpr char kName[] = "29WeldParameterInstallationNode";

// Each test gets its own host with the welding service registered, its pages built and sized, page
// 0 shown and pending events run, so the view is laid out before any lookup; the accessors below
// search by object name on every call, so they see the widgets the view holds after each rebuild.
class SkillPage : public ::testing::Test {
public:
    // The data file path goes into the host options; the restart test hands the same path to two
    // fixtures so the second reads what the first wrote.
    explicit SkillPage(std::string data_file = {}) : host_(options(std::move(data_file))) {
        // The service has to be in the registry before buildPages, which makes pages from what is
        // registered.
        host_.registry().add("Welding", cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>(),
                             std::make_shared<WeldParameterInstallationNodeService>(weld_model_),
                             {{"Name", std::string(kName)}});
        host_.buildPages();
        host_.pageArea()->resize(telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight);
        host_.showPage(0);
        QApplication::processEvents();
    }
    // Static so the member initializer can call it before host_ exists.
    static telm::pendio::host::HostOptions options(std::string data_file) {
        telm::pendio::host::HostOptions o;
        o.dataFile = std::move(data_file);
        return o;
    }

    WeldParameterInstallationNodePtr node() {
        return std::dynamic_pointer_cast<WeldParameterInstallationNode>(host_.findPage(kName)->installationNode);
    }
    View* view() { return host_.pageArea()->findChild<View*>(); }
    QTableWidget* table() { return view()->findChild<QTableWidget*>("tbw_skill_param"); }
    // The operation column lives in a second table nested inside the skill table; its column 1
    // holds each row's widget with the Edit and Delete buttons.
    QTableWidget* operations() { return table()->findChild<QTableWidget*>("tbw_freeze_last_column"); }
    QLineEdit* input(const char* name) { return view()->findChild<QLineEdit*>(name); }
    SkillParamEditForm* editor() { return view()->editor(); }
    QString cell(int row, int col) { return table()->item(row, col) ? table()->item(row, col)->text() : "<none>"; }
    QStringList names() {
        QStringList n;
        for (int r = 0; r < table()->rowCount(); ++r) n << cell(r, View::SkillName);
        return n;
    }
    QPushButton* rowButton(int row, const char* name) {
        return operations()->cellWidget(row, 1)->findChild<QPushButton*>(name);
    }
    QCheckBox* defaultBox(int row) { return table()->cellWidget(row, View::Default)->findChild<QCheckBox*>("chk_default"); }
    // Re-showing page 0 after setting the unit makes the view reread the node in that unit.
    void reopen(telm::pendio::UnitType unit = METRIC) {
        host_.setUnitType(unit);
        host_.showPage(0);
        QApplication::processEvents();
    }
    // Skills are copies of the factory skill added straight to the node, not through the editor;
    // reopen then rebuilds the table in metric.
    void addSkills(std::initializer_list<const char*> skill_names) {
        for (const char* name : skill_names) {
            CraftParam s = node()->getSystemDefaultSkillParam();
            s.name = name;
            node()->addSkillParam(s);
        }
        reopen();
    }
    // Opens the editor with New (or Edit of a row), types into it and saves.
    void finishEditor(const char* field, const char* text) {
        // A null field saves the editor without typing anything; an ASSERT here returns from this
        // helper only.
        if (field) {
            ASSERT_TRUE(host_.keyboard().enter(editor()->findChild<QLineEdit*>(field), text));
        }
        editor()->findChild<QPushButton*>("pbn_save")->click();
        QApplication::processEvents();
    }

    // Declared before host_, so it is built first and destroyed after the host whose service holds
    // it.
    WeldModelPtr weld_model_ = skill_test::makeWeldModel();
    telm::pendio::host::Host host_;
};

TEST_F(SkillPage, MotionInputsShowAndStoreInBothUnits) {
    EXPECT_EQ(input("le_joint_speed")->text(), "60.00");
    EXPECT_EQ(input("le_tool_speed")->text(), "250.00");
    EXPECT_EQ(input("le_blend_radius")->text(), "20.00");
    // Typed in mm/s, stored in m/s: 150 becomes 0.15.
    ASSERT_TRUE(host_.keyboard().enter(input("le_tool_speed"), "150"));
    EXPECT_EQ(node()->get_tool_speed(), 0.15F);
    // Typed in degrees, stored in radians: 90 becomes pi/2.
    ASSERT_TRUE(host_.keyboard().enter(input("le_joint_speed"), "90"));
    EXPECT_EQ(node()->get_joint_speed(), static_cast<float>(M_PI / 2));
    // setText bypasses the keyboard; an emptied input stores 0.
    input("le_offset_distance")->setText("");
    EXPECT_EQ(node()->get_offset_distance(), 0.0F);
    // Each upper bound is inclusive: 2000 is taken and 2000.5 refused, likewise 1000 for the blend
    // radius and 360 for the joint acceleration.
    EXPECT_TRUE(host_.keyboard().enter(input("le_tool_speed"), "2000"));   // the host's 2 m/s
    EXPECT_FALSE(host_.keyboard().enter(input("le_tool_speed"), "2000.5"));
    EXPECT_TRUE(host_.keyboard().enter(input("le_blend_radius"), "1000"));
    EXPECT_FALSE(host_.keyboard().enter(input("le_blend_radius"), "1000.1"));
    EXPECT_TRUE(host_.keyboard().enter(input("le_joint_acc"), "360"));
    EXPECT_FALSE(host_.keyboard().enter(input("le_joint_acc"), "360.1"));

    node()->set_tool_speed(0.25F);
    // 1.0471976 rad is pi/3, which shows as 60.00 in either unit because angles are not converted.
    node()->set_joint_speed(1.0471976F);
    reopen(IMPERIAL);
    // 0.25 m/s divided by 0.0254 is 9.8425 in/s, shown with two decimals.
    EXPECT_EQ(input("le_tool_speed")->text(), "9.84");
    EXPECT_EQ(input("le_joint_speed")->text(), "60.00");
    ASSERT_TRUE(host_.keyboard().enter(input("le_tool_speed"), "10"));
    // 10 in/s times 0.0254 gives 0.254 m/s.
    EXPECT_EQ(node()->get_tool_speed(), 0.254F);
    // The 1000 mm bound in inches is 1000 / 25.4 = 39.370…, so 39.37 is inside and 39.38 outside.
    EXPECT_TRUE(host_.keyboard().enter(input("le_blend_radius"), "39.37"));
    EXPECT_FALSE(host_.keyboard().enter(input("le_blend_radius"), "39.38"));
}

TEST_F(SkillPage, FactoryRowInBothUnits) {
    ASSERT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(table()->columnCount(), 27);
    EXPECT_EQ(cell(0, View::ID), "1");
    EXPECT_EQ(cell(0, View::SkillName), "Skill_1");
    EXPECT_EQ(cell(0, View::WeldingSpeed), "10.00");
    EXPECT_EQ(cell(0, View::SetCurrent), "180.00");
    EXPECT_EQ(cell(0, View::SetVoltage), "23.00");
    EXPECT_EQ(cell(0, View::EnableIntermit), "No");
    EXPECT_EQ(cell(0, View::IntermitMode), "0");
    EXPECT_TRUE(defaultBox(0)->isChecked());
    EXPECT_EQ(operations()->rowCount(), 1);
    reopen(IMPERIAL);
    // The factory welding speed of 10.00 shown in metric becomes 10 / 25.4 = 0.3937, shown as
    // 0.39.
    EXPECT_EQ(cell(0, View::WeldingSpeed), "0.39");
    EXPECT_TRUE(table()->horizontalHeaderItem(View::WeldingSpeed)->text().endsWith(" / in/s"));
    EXPECT_TRUE(table()->horizontalHeaderItem(View::MaterialThickness)->text().endsWith(" / in"));
    EXPECT_EQ(view()->findChild<QLabel*>("lbl_tool_speed_unit")->text(), "in/s");
    // Running events first lets the deferred widths land; the last of the 27 columns is as wide as
    // the operation overlay that covers it.
    QApplication::processEvents();
    EXPECT_EQ(table()->columnWidth(26), operations()->width());
}

TEST_F(SkillPage, NewNamesTheSkillAndAddsItsRowOnSave) {
    // With Skill_1 and Skill_3 taken, New proposes the lowest free number, Skill_2, and its row is
    // appended after Skill_3 rather than sorted.
    addSkills({"Skill_3"});
    view()->findChild<QPushButton*>("pbn_new_skill_param")->click();
    EXPECT_TRUE(editor()->container()->isVisible() || editor()->container()->isVisibleTo(editor()->container()->parentWidget()));
    EXPECT_EQ(editor()->findChild<QLineEdit*>("le_skill_name")->text(), "Skill_2");
    finishEditor("le_welding_current", "200");
    EXPECT_EQ(names(), (QStringList{"Skill_1", "Skill_3", "Skill_2"}));
    // The current typed as 200 is stored as 200000, and the new skill gets a 36-character uuid.
    EXPECT_EQ(node()->getSkillParam("Skill_2")->current, 200000.0);
    EXPECT_EQ(node()->getSkillParam("Skill_2")->uuid.size(), 36u);
    EXPECT_EQ(cell(2, View::SetCurrent), "200.00");
    EXPECT_EQ(node()->get_default_skill_param_name(), "Skill_1");
}

TEST_F(SkillPage, DeletingTheSecondOfThreeRenumbersBothTables) {
    addSkills({"B", "C"});
    // Deleting row 1 removes B; C moves up and its ID becomes 2 in both tables.
    rowButton(1, "pbn_delete")->click();
    EXPECT_EQ(names(), (QStringList{"Skill_1", "C"}));
    EXPECT_EQ(cell(1, View::ID), "2");
    EXPECT_EQ(operations()->rowCount(), 2);
    EXPECT_EQ(node()->getAllSkillNames(), (QStringList{"Skill_1", "C"}));
    // The editor's name check no longer knows B.
    rowButton(1, "pbn_edit")->click();
    EXPECT_TRUE(host_.keyboard().enter(editor()->findChild<QLineEdit*>("le_skill_name"), "B"));
    EXPECT_FALSE(host_.keyboard().enter(editor()->findChild<QLineEdit*>("le_skill_name"), "Skill_1"));
}

TEST_F(SkillPage, DeletingTheDefaultShowsAnErrorToastAndKeepsTheRow) {
    QWidget main_window;
    // The error toast is parented to the widget in the application's "MainWindow" property; it is
    // cleared at the end because main_window is destroyed when the test returns.
    qApp->setProperty("MainWindow", QVariant::fromValue<QWidget*>(&main_window));
    rowButton(0, "pbn_delete")->click();
    QApplication::processEvents();
    EXPECT_EQ(names(), QStringList{"Skill_1"});
    EXPECT_EQ(node()->getAllSkillNames(), QStringList{"Skill_1"});
    EXPECT_FALSE(main_window.findChildren<ToastForm*>().isEmpty());
    qApp->setProperty("MainWindow", QVariant());
}

TEST_F(SkillPage, RenamingTheDefaultKeepsItTheDefault) {
    rowButton(0, "pbn_edit")->click();
    finishEditor("le_skill_name", "Root");
    EXPECT_EQ(node()->get_default_skill_param_name(), "Root");
    EXPECT_EQ(names(), QStringList{"Root"});
    EXPECT_TRUE(defaultBox(0)->isChecked());
}

TEST_F(SkillPage, ClickingADefaultCellMakesThatRowTheDefault) {
    addSkills({"B"});
    // The signal is emitted directly to stand for a click in the cell outside its checkbox.
    emit table()->cellClicked(1, View::Default);
    EXPECT_EQ(node()->get_default_skill_param_name(), "B");
    EXPECT_TRUE(defaultBox(1)->isChecked());
    EXPECT_FALSE(defaultBox(0)->isChecked());
    // Clicking the default's own checked box leaves it checked and the default unchanged.
    defaultBox(1)->click();
    EXPECT_TRUE(defaultBox(1)->isChecked());
    EXPECT_EQ(node()->get_default_skill_param_name(), "B");
    // An unknown name leaves the current default checked.
    view()->updateDefaultSkillParam("nobody");
    EXPECT_TRUE(defaultBox(1)->isChecked());
}

TEST_F(SkillPage, ReconcilesRowsWithTheNodesList) {
    auto list = [](std::initializer_list<const char*> n) {
        std::vector<std::shared_ptr<CraftParam>> skills;
        for (const char* name : n) {
            skills.push_back(std::make_shared<CraftParam>());
            skills.back()->name = name;
        }
        return skills;
    };
    // Rows are reconciled by name: dropping B from the middle, shrinking to one and growing to
    // four all leave both tables in step, with IDs numbered from 1.
    view()->updateSkillParams(list({"A", "B", "C"}));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    view()->updateSkillParams(list({"A", "C"}));
    EXPECT_EQ(names(), (QStringList{"A", "C"}));
    EXPECT_EQ(operations()->rowCount(), 2);
    view()->updateSkillParams(list({"A"}));
    EXPECT_EQ(names(), QStringList{"A"});
    view()->updateSkillParams(list({"A", "B", "C", "D"}));
    EXPECT_EQ(names(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(operations()->rowCount(), 4);
    EXPECT_EQ(cell(3, View::ID), "4");
}

// A list longer than the page fills the shown page: every row whole in both tables, each cell
// widget in its own cell, the deferred widths and column fitting done, the editor told every name.
TEST_F(SkillPage, ALongListFillsTheShownPage) {
    // The long name goes to i = 26, which is table row 25.
    const std::string long_name = "A skill with a rather long name that widens its column";
    for (int i = 2; i <= 40; ++i) {
        CraftParam s = node()->getSystemDefaultSkillParam();
        s.name = i == 26 ? long_name : "Skill_" + std::to_string(i);
        node()->addSkillParam(s);
    }
    // The page area has to be shown for the viewport and cell-widget visibility checks to mean
    // anything.
    host_.pageArea()->show();
    reopen();
    EXPECT_TRUE(table()->viewport()->isVisible());
    EXPECT_TRUE(operations()->viewport()->isVisible());
    ASSERT_EQ(table()->rowCount(), 40);
    ASSERT_EQ(operations()->rowCount(), 40);
    const QFontMetrics metrics(table()->font());
    // Column fitting is deferred, so the test waits until the name column holds the long name plus
    // 30 pixels.
    ASSERT_TRUE(telm::test::waitUntil([&] {
        return table()->columnWidth(View::SkillName) >= metrics.horizontalAdvance(QString::fromStdString(long_name)) + 30;
    }));
    // Every Edit and Delete button is as wide as the wider of the two captions plus 20, measured
    // with the Edit button's font.
    const int button = std::max(rowButton(0, "pbn_edit")->fontMetrics().horizontalAdvance("Delete"),
                                rowButton(0, "pbn_edit")->fontMetrics().horizontalAdvance("Edit")) + 20;
    for (int row = 0; row < 40; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, View::ID), QString::number(row + 1));
        EXPECT_EQ(cell(row, View::SkillName), row == 25 ? QString::fromStdString(long_name) : QString("Skill_%1").arg(row + 1));
        EXPECT_EQ(defaultBox(row)->isChecked(), row == 0);
        EXPECT_EQ(rowButton(row, "pbn_edit")->width(), button);
        EXPECT_EQ(rowButton(row, "pbn_delete")->width(), button);
    }
    // A row's widgets are shown in their cells while the row is in sight, and only then; they
    // follow the rows as the table scrolls.
    const auto expectWidgetsFollowTheRows = [&](QTableWidget* t, int col) {
        int shown = 0;
        for (int row = 0; row < 40; ++row) {
            SCOPED_TRACE(row);
            const QRect own_cell = t->visualRect(t->model()->index(row, col));
            const bool in_sight = own_cell.intersects(t->viewport()->rect());
            EXPECT_EQ(t->cellWidget(row, col)->isVisible(), in_sight);
            if (in_sight) {
                EXPECT_TRUE(own_cell.contains(t->cellWidget(row, col)->geometry()));
            }
            shown += in_sight;
        }
        // Some but not all rows in sight confirms the 40 rows are taller than the viewport.
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, 40);
    };
    // Checks the top, the bottom and the middle of the scroll range.
    for (int value : {0, table()->verticalScrollBar()->maximum(), table()->verticalScrollBar()->maximum() / 2}) {
        SCOPED_TRACE(value);
        table()->verticalScrollBar()->setValue(value);
        QApplication::processEvents();
        expectWidgetsFollowTheRows(table(), View::Default);
        expectWidgetsFollowTheRows(operations(), 1);
    }
    view()->findChild<QPushButton*>("pbn_new_skill_param")->click();
    // Skill_40 was added straight to the node, yet the editor refuses it as taken.
    EXPECT_FALSE(host_.keyboard().enter(editor()->findChild<QLineEdit*>("le_skill_name"), "Skill_40"));
}

TEST_F(SkillPage, OperationColumnCoversTheTablesRightEdgeAfterAResize) {
    addSkills({"B", "C", "D", "E", "F", "G", "H", "I"});
    // Shrinking the page forces the overlay to be placed again; the wait runs events until its x
    // is the table width minus its own width, minus the vertical scroll bar when shown, minus 1.
    host_.pageArea()->resize(900, 560);
    ASSERT_TRUE(telm::test::waitUntil([&] {
        QApplication::processEvents();
        const int v = table()->verticalScrollBar()->isVisible() ? table()->verticalScrollBar()->width() : 0;
        return operations()->x() == table()->width() - operations()->width() - v - 1;
    }));
    EXPECT_EQ(operations()->y(), 1);
    // Scrolling the skill table scrolls the operation overlay to the same value.
    table()->verticalScrollBar()->setValue(2);
    EXPECT_EQ(operations()->verticalScrollBar()->value(), table()->verticalScrollBar()->value());
}

TEST(SkillPageRestart, SkillsMadeOnThePageComeBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("data.json").toStdString();
    QStringList before;
    std::vector<nlohmann::json> skills;
    {
        // A fixture used outside TEST_F must define TestBody, which is pure in the gtest base; run
        // holds the page steps.
        struct First : SkillPage {
            explicit First(std::string p) : SkillPage(std::move(p)) {}
            void TestBody() override {}
            void run() {
                // New adds Skill_2 as row 1 with voltage 27.5; Edit of row 1 then renames it to
                // Cap, and its box makes it the default.
                view()->findChild<QPushButton*>("pbn_new_skill_param")->click();
                finishEditor("le_welding_voltage", "27.5");
                rowButton(1, "pbn_edit")->click();
                finishEditor("le_skill_name", "Cap");
                defaultBox(1)->click();
            }
        } first(path);
        first.run();
        before = first.node()->getAllSkillNames();
        // Each skill is turned into JSON so every field is compared across the restart.
        for (const auto& s : first.node()->getAllSkillParameters()) skills.push_back(*s);
        // The file is written before the block ends and the first host goes away, so the second
        // fixture reads it.
        ASSERT_TRUE(first.host_.data().flush());
    }
    struct Second : SkillPage {
        explicit Second(std::string p) : SkillPage(std::move(p)) {}
        void TestBody() override {}
    } second(path);
    EXPECT_EQ(second.names(), before);
    EXPECT_EQ(second.node()->get_default_skill_param_name(), "Cap");
    EXPECT_TRUE(second.defaultBox(1)->isChecked());
    std::vector<nlohmann::json> after;
    for (const auto& s : second.node()->getAllSkillParameters()) after.push_back(*s);
    EXPECT_EQ(after, skills);
    EXPECT_EQ(second.cell(1, View::SetVoltage), "27.50");
}

// --- pendio-host as a process --------------------------------------------------------------------

nlohmann::json readData(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
}

// Runs the host executable twice over one data file, editing the file by hand in between, and
// checks the hand-made skills survive and the page screenshot has content.
TEST(SkillPageHost, NewThenLoadKeepsHandMadeSkillsAndScreenshotsThePage) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.json");
    const QString shots = dir.filePath("shots");
    {
        telm::test::HostProcess first(PENDIO_HOST_PATH);
        ASSERT_TRUE(first.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", shots}, false));
        ASSERT_EQ(first.finish(), 0) << first.errors().toStdString();
    }
    nlohmann::json file = readData(data);
    // The node's entry is keyed by "installation/" plus the page name.
    auto& node = file["nodes"]["installation/" + std::string(kName)];
    ASSERT_TRUE(node.contains("skill_parameters")) << file.dump(1);
    EXPECT_EQ(node["tool_speed"]["value"], 0.25F);
    // The skill table is stored as JSON text inside the value, so it is parsed a second time.
    auto table = nlohmann::json::parse(node["skill_parameters"]["value"].get<std::string>());
    ASSERT_EQ(table.size(), 1u);
    // Two copies of the factory entry are appended: one with a non-ASCII name and one whose motion
    // lacks welding_speed.
    nlohmann::json umlaut = table[0];
    umlaut["name"] = "Füllung";
    umlaut["uuid"] = "u-2";
    nlohmann::json old = table[0];
    old["name"] = "Alt";
    old["uuid"] = "u-3";
    old["motion"].erase("welding_speed");
    table.push_back(umlaut);
    table.push_back(old);
    // The edited table is written back as text in the same place.
    node["skill_parameters"]["value"] = table.dump();
    {
        QFile f(data);
        // Truncate so the rewritten JSON replaces the old content entirely.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(file.dump()));
    }
    {
        telm::test::HostProcess second(PENDIO_HOST_PATH);
        ASSERT_TRUE(second.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", shots}, false));
        ASSERT_EQ(second.finish(), 0) << second.errors().toStdString();
    }
    const auto reloaded = nlohmann::json::parse(
        readData(data)["nodes"]["installation/" + std::string(kName)]["skill_parameters"]["value"].get<std::string>());
    // After the second run the stored table still holds all three entries in their order.
    ASSERT_EQ(reloaded.size(), 3u);
    EXPECT_EQ(reloaded[1]["name"], "Füllung");
    EXPECT_EQ(reloaded[2]["name"], "Alt");
    // Loading leaves the stored text as it was; the node reads the missing speed as the factory's.
    skill_test::Installation inst(data.toStdString());
    // The constructor's store model key is replaced by this page's node key.
    inst.data = inst.store.model("installation/" + std::string(kName));
    const auto loaded = inst.create(telm::pendio::LOAD);
    ASSERT_NE(loaded->getSkillParam("Alt"), nullptr);
    // 0.01 is the factory welding speed as stored, which the page shows as 10.00.
    EXPECT_EQ(loaded->getSkillParam("Alt")->welding_speed, 0.01);
    EXPECT_EQ(loaded->getAllSkillNames()[1], QString::fromUtf8("Füllung"));

    const QImage picture(shots + "/" + kName + ".png");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), telm::test::pageAreaSize());
    QSet<QRgb> colours;
    // Sampling every 10 pixels and needing more than 3 distinct colours rejects a blank or
    // single-colour picture.
    for (int y = 0; y < picture.height(); y += 10)
        for (int x = 0; x < picture.width(); x += 10) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 3) << "flat picture";
    // The screenshot is also copied to a fixed folder, replacing any earlier copy.
    QDir().mkpath(SKILL_SCREENSHOT_DIR);
    QFile::remove(QString(SKILL_SCREENSHOT_DIR) + "/skill_page.png");
    QFile::copy(shots + "/" + kName + ".png", QString(SKILL_SCREENSHOT_DIR) + "/skill_page.png");
}

}  // namespace
