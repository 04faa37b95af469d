// The layer page and its pass editor on the kit host: enabling, Add names, joint types, the pass
// table and its operation column, units, renaming with its name check, the default mark; the pass
// editor's conversions, skill choice and Save; the calculation dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

#include <pendio/host/host.h>

#include "component/toast_form.h"
#include "edit_channel_form.h"
#include "layer_fixture.h"
#include "pendant_support.h"
#include "multilayer_installation_node_view.h"

namespace {

using telm::pendio::IMPERIAL;
using telm::pendio::METRIC;

// The names under which both services are registered; findPage locates each page by them.
constexpr char kSkillName[] = "29WeldParameterInstallationNode";
constexpr char kLayerName[] = "26MultilayerInstallationNode";
// The default layout that every fresh installation starts with.
const QString kFirst = "Multi-Layer Multi-Pass_1";

// Builds a kit host with the skill and layer services on one weld model, builds their pages and
// opens the layer page in metric units.
class LayerPage : public ::testing::Test {
public:
    LayerPage() {
        auto id = cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>();
        // Both services get the same weld_model_, so the layer node and the skill node share one
        // model.
        host_.registry().add("Welding", id, std::make_shared<WeldParameterInstallationNodeService>(weld_model_),
                             {{"Name", std::string(kSkillName)}});
        host_.registry().add("Welding", id, std::make_shared<MultilayerInstallationNodeService>(weld_model_),
                             {{"Name", std::string(kLayerName)}});
        host_.buildPages();
        // Sized to the pendant's page so that layout tests measure at that size.
        host_.pageArea()->resize(telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight);
        reopen();
    }
    // Clears the MainWindow property that one test points at a local widget, so later tests find
    // no stale pointer.
    ~LayerPage() override { qApp->setProperty("MainWindow", QVariant()); }

    // Looked up from the host's page each time, so it is always the node the host created.
    MultilayerInstallationNodePtr node() {
        return std::dynamic_pointer_cast<MultilayerInstallationNode>(host_.findPage(kLayerName)->installationNode);
    }
    WeldParameterInstallationNodePtr skills() {
        return std::dynamic_pointer_cast<WeldParameterInstallationNode>(host_.findPage(kSkillName)->installationNode);
    }
    MultilayerInstallationNodeView* view() { return host_.pageArea()->findChild<MultilayerInstallationNodeView*>(); }
    template <typename W>
    W* child(const char* name) { return view()->findChild<W*>(name); }
    QTableWidget* table() { return child<QTableWidget>("tbw_pass"); }
    QComboBox* layers() { return child<QComboBox>("cmb_layers"); }
    QComboBox* weldTypes() { return child<QComboBox>("cmb_weld_type"); }
    // The operation buttons sit in column 1 of the separate operation column, not in the pass
    // table.
    QPushButton* rowButton(int row, const char* name) {
        return view()->operationColumn()->cellWidget(row, 1)->findChild<QPushButton*>(name);
    }
    QString cell(int row, int column) { return table()->item(row, column) ? table()->item(row, column)->text() : "<none>"; }
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r) out << cell(r, c);
        return out;
    }
    // Page 1 is the layer page; processing events lets the view refresh from the node in the new
    // unit.
    void reopen(telm::pendio::UnitType unit = METRIC) {
        host_.setUnitType(unit);
        host_.showPage(1);
        QApplication::processEvents();
    }
    // Adds passes 1…n to the first layout, each with its y in millimetres = its number.
    void addPasses(int n) {
        // Pass i gets y = i/1000 m, which shows as i.00 in millimetres, and the library's first
        // skill.
        for (int i = 1; i <= n; ++i) {
            ChannelParameter p;
            p.bead = static_cast<std::size_t>(i);
            p.y = i / 1000.0;
            p.skill_ptr = skills()->getAllSkillParameters()[0];
            node()->addChannel(kFirst.toStdString(), p);
        }
        // Reopening makes the table show the passes that were added directly to the node.
        reopen();
    }
    EditChannelForm* editor() { return view()->editor(); }
    QLineEdit* editorField(const char* name) { return editor()->findChild<QLineEdit*>(name); }
    QComboBox* editorSkills() { return editor()->findChild<QComboBox*>("cmb_names"); }

    // Declared before host_, so it is built before the host whose services hold it and destroyed
    // after it.
    WeldModelPtr weld_model_ = layer_test::makeWeldModel();
    telm::pendio::host::Host host_;
};

// Scrolled to its end, the pass table shows its last column whole beside the operation column.
TEST_F(LayerPage, ScrolledToTheEndTheLastColumnStandsBesideTheOperations) {
    addPasses(2);
    host_.pageArea()->show();
    QApplication::processEvents();
    // The operation column is placed over the table's right edge shortly after a resize.
    ASSERT_TRUE(telm::test::waitUntil([&] {
        QWidget* operations = view()->operationColumn();
        // The 2 px tolerance accepts the column once its right edge lines up with the viewport's.
        return operations->isVisible() &&
               std::abs(operations->geometry().right() - table()->viewport()->geometry().right()) <= 2;
    }));
    QScrollBar* sideways = table()->horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    QHeaderView* header = table()->horizontalHeader();
    const int last = header->sectionViewportPosition(6) + header->sectionSize(6);  // "Enable Weld Seam"
    // The operation column's left edge, in viewport coordinates so it can be compared with section
    // positions.
    const int operations = view()->operationColumn()->x() - table()->viewport()->x();
    EXPECT_LE(last, operations) << "scroll " << sideways->value() << " of " << sideways->maximum();
}

// As the page opens on the pendant, in either unit system, every column of the pass table stands
// whole left of the operation column laid over its right edge: no pass's on/off box is covered.
TEST_F(LayerPage, TheOperationColumnCoversNoPassColumn) {
    addPasses(2);
    host_.pageArea()->show();
    // Checked in both unit systems, because the columns' content and widths may differ between
    // them.
    for (const auto unit : {METRIC, IMPERIAL}) {
        SCOPED_TRACE(unit);
        reopen(unit);
        ASSERT_TRUE(telm::test::waitUntil([&] {
            QWidget* operations = view()->operationColumn();
            return operations->isVisible() &&
                   std::abs(operations->geometry().right() - table()->viewport()->geometry().right()) <= 2;
        }));
        QApplication::processEvents();
        // The page opens unscrolled, so every column must fit without any scrolling.
        EXPECT_EQ(table()->horizontalScrollBar()->value(), 0);

        QHeaderView* header = table()->horizontalHeader();
        const int operations = view()->operationColumn()->x() - table()->viewport()->x();
        // Every section from 0 to 6 must end at or before the operation column.
        for (int column = 0; column <= 6; ++column)
            EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), operations)
                << header->model()->headerData(column, Qt::Horizontal).toString().toStdString();
        // The check box's right edge, mapped into the viewport, must not pass under the operation
        // column.
        const QWidget* box = table()->cellWidget(0, 6)->findChild<QCheckBox*>("chk_enable_seam");
        EXPECT_LE(box->mapTo(table()->viewport(), QPoint(box->width(), 0)).x(), operations);
    }
}

// Skill names that share their start show whole on the pendant's page, long ones on two lines, a
// longer one with both ends; every header shows whole, a long one on two lines, its column no
// wider than that.
TEST_F(LayerPage, SkillNamesAndHeadersShowWhole) {
    // The names share beginnings such as "Fillet_8mm_vertical_up", so eliding their ends would
    // make them indistinguishable.
    const QStringList whole = {"Fillet_8mm_vertical_up", "Butt_3mm_root_pass", "Butt_3mm_cap_weave",
                               "Stainless_1_5mm_pulse", "Fillet_8mm_vertical_up_weave_two_layer",
                               "Butt_3mm_root_pass_ceramic_backing_strip"};
    const QString very_long = "Fillet_10mm_vertical_up_two_layer_weave_with_pause_at_each_edge";
    const QStringList names = whole + QStringList{very_long};
    for (int i = 0; i < names.size(); ++i) {
        // Copies the library's first skill to get a complete one, then gives it a new name and a
        // uuid of its own.
        CraftParam skill = *skills()->getAllSkillParameters()[0];
        skill.name = names[i].toStdString();
        skill.uuid = "uuid-" + std::to_string(i);
        skills()->addSkillParam(skill);
        ChannelParameter pass;
        pass.bead = static_cast<std::size_t>(i + 1);
        // The pass takes the library's stored object, looked up by name after adding.
        pass.skill_ptr = skills()->getSkillParam(skill.name);
        node()->addChannel(kFirst.toStdString(), pass);
    }
    host_.pageArea()->show();
    reopen();
    ASSERT_TRUE(telm::test::waitUntil([&] {
        QWidget* operations = view()->operationColumn();
        return operations->isVisible() &&
               std::abs(operations->geometry().right() - table()->viewport()->geometry().right()) <= 2;
    }));
    QApplication::processEvents();
    // Column 5 holds the skill names, in the order the passes were added.
    ASSERT_EQ(column(5), names);
    for (int row = 0; row < names.size(); ++row) {
        const QString shown = telm::test::shownCellText(table(), row, 5);
        if (whole.contains(names[row])) {
            // A name counts as whole when it matches once its line breaks are removed; at most one
            // break is allowed.
            EXPECT_EQ(QString(shown).remove('\n').toStdString(), names[row].toStdString());
            EXPECT_LE(shown.count('\n'), 1);
        } else {
            EXPECT_NE(shown, very_long) << "too long for the column";
            // Keeping both the start and the end around U+2026, the ellipsis, means the middle of
            // the name was cut.
            EXPECT_TRUE(shown.startsWith("Fillet_") && shown.endsWith("_edge") && shown.contains(QChar(0x2026)))
                << shown.toStdString();
        }
    }
    QHeaderView* header = table()->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c <= 6; ++c) {
        const QString label = header->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(label.toStdString());
        const QSize text = metrics.size(0, label);
        // Each label, plus the header margin on both sides, must fit inside its section.
        EXPECT_LE(text.width() + 2 * margin, header->sectionSize(c));
        EXPECT_LE(text.height(), header->height());
    }
    const QString enable = header->model()->headerData(6, Qt::Horizontal).toString();
    EXPECT_EQ(enable.count('\n'), 1) << "the long header wraps";
    int longer = 0;
    for (const QString& line : enable.split('\n'))
        longer = std::max(longer, QFontMetrics(table()->font()).horizontalAdvance(line));
    // The section must be exactly this width, not merely at least as wide.
    EXPECT_EQ(header->sectionSize(6), longer + 30) << "a column of a check box is as wide as its header's longer line";
}

TEST_F(LayerPage, EnablingFollowsTheNumberOfLayouts) {
    // Looked up by object name within the view, so the check covers the widget whatever its type.
    auto enabled = [&](const char* name) { return view()->findChild<QWidget*>(name)->isEnabled(); };
    // With only the default layout, delete and the calculation button start disabled while rename
    // works.
    EXPECT_FALSE(enabled("tbn_delete"));
    EXPECT_TRUE(enabled("tbn_rename"));
    EXPECT_FALSE(enabled("pbn_auto_calc"));
    child<QToolButton>("tbn_add")->click();
    EXPECT_TRUE(enabled("tbn_delete"));
    // An empty name list disables every layout control except Add.
    view()->updateLayerNames({});
    for (const char* name : {"tbn_default", "tbn_delete", "tbn_rename", "wd_basic", "wd_mult_channel"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("tbn_add"));
}

// Add picks the lowest unused suffix: _2 first, _2 again after _2 has been renamed _3, and _1 once
// the first layout is gone.
TEST_F(LayerPage, AddTakesTheFirstFreeNumber) {
    child<QToolButton>("tbn_add")->click();
    EXPECT_EQ(node()->getAllLayerNames(), (QStringList{kFirst, "Multi-Layer Multi-Pass_2"}));
    EXPECT_EQ(layers()->currentText(), "Multi-Layer Multi-Pass_2");
    node()->renameLayer("Multi-Layer Multi-Pass_2", "Multi-Layer Multi-Pass_3");
    reopen();
    child<QToolButton>("tbn_add")->click();
    EXPECT_EQ(node()->getAllLayerNames().last(), "Multi-Layer Multi-Pass_2");
    node()->removeLayer(kFirst.toStdString());
    reopen();
    child<QToolButton>("tbn_add")->click();
    EXPECT_EQ(node()->getAllLayerNames().last(), kFirst);
}

// A V-groove layout shows two entries with its type marked invalid; choosing index 1 stores
// FilletWeld and leaves only that entry, marked valid.
TEST_F(LayerPage, VGrooveLayoutIsShownInvalidAndCanOnlyBecomeFillet) {
    node()->setWeldType(kFirst.toStdString(), VGrooveWeld);
    reopen();
    ASSERT_EQ(weldTypes()->count(), 2);
    EXPECT_EQ(weldTypes()->currentText(), "V Groove Weld");
    EXPECT_EQ(weldTypes()->property("box_valid").toString(), "invalid");
    EXPECT_EQ(child<QLabel>("lbl_y_description")->text(), "Y: Y-direction offset");
    const QPixmap shown = child<QLabel>("lbl_description_icon")->pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(shown.isNull());
    weldTypes()->setCurrentIndex(1);
    EXPECT_EQ(node()->getLayer(kFirst.toStdString())->path_weldtype, FilletWeld);
    EXPECT_EQ(weldTypes()->count(), 1);
    EXPECT_EQ(weldTypes()->property("box_valid").toString(), "valid");
    EXPECT_EQ(child<QLabel>("lbl_y_description")->text(), "Y: Horizontal board facing outward");
}

// Passes 1 to 4 have y 1 to 4 mm; deleting row index 1 (pass 2) renumbers the rest 1 to 3 in the
// table, the operation column and the node, while their y values 1, 3, 4 move with them.
TEST_F(LayerPage, DeletingPassRowTwoRenumbersTablesAndNode) {
    addPasses(4);
    ASSERT_EQ(table()->rowCount(), 4);
    rowButton(1, "pbn_delete")->click();
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(1), (QStringList{"1.00", "3.00", "4.00"}));
    EXPECT_EQ(view()->operationColumn()->rowCount(), 3);
    std::vector<std::size_t> beads;
    for (const auto& p : node()->getChannelsByLayerName(kFirst.toStdString())) beads.push_back(p.bead);
    EXPECT_EQ(beads, (std::vector<std::size_t>{1, 2, 3}));
    // Row 1 now holds the former pass 3, so the editor shows its 3 mm.
    rowButton(1, "pbn_edit")->click();
    EXPECT_EQ(editorField("le_y")->text(), "3.00");
}

// updateChannel changes only the table row. A renamed copy shows red with the error icon, and a
// null skill shows empty text with the icon. reopen redraws from the node, where the pass still
// holds the library skill.
TEST_F(LayerPage, StaleOrMissingSkillsAreRedWithTheErrorIcon) {
    addPasses(1);
    ChannelParameter stale = node()->getChannel(kFirst.toStdString(), 1);
    stale.skill_ptr = std::make_shared<CraftParam>(*stale.skill_ptr);
    stale.skill_ptr->name = "Old";
    view()->updateChannel(0, stale);
    EXPECT_EQ(table()->item(0, 5)->text(), "Old");
    EXPECT_EQ(table()->item(0, 5)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(table()->item(0, 5)->icon().isNull());
    stale.skill_ptr.reset();
    view()->updateChannel(0, stale);
    EXPECT_EQ(table()->item(0, 5)->text(), "");
    EXPECT_FALSE(table()->item(0, 5)->icon().isNull());
    reopen();
    EXPECT_EQ(table()->item(0, 5)->foreground().color(), QColor(Qt::black));
    EXPECT_TRUE(table()->item(0, 5)->icon().isNull());
}

// 0.02 m shows as 0.79 in, and entering 1 stores 0.0254 m. The field refuses 40 in but accepts 40
// mm, stored as 0.04 m.
TEST_F(LayerPage, ImperialRadiusShowsInchesAndStoresMetres) {
    reopen(IMPERIAL);
    auto* radius = child<QLineEdit>("le_fillet_radius");
    EXPECT_EQ(radius->text(), "0.79");
    EXPECT_TRUE(host_.keyboard().enter(radius, "1"));
    EXPECT_DOUBLE_EQ(node()->getLayer(kFirst.toStdString())->transition_radius, 0.0254);
    EXPECT_FALSE(host_.keyboard().enter(radius, "40"));
    reopen(METRIC);
    EXPECT_TRUE(host_.keyboard().enter(radius, "40"));
    EXPECT_DOUBLE_EQ(node()->getLayer(kFirst.toStdString())->transition_radius, 0.04);
}

// Rename refuses an empty name and one already taken. Renaming the default layout also moves the
// default name, and the combo box follows the renamed layout.
TEST_F(LayerPage, RenameRefusesEmptyAndTakenNamesAndFollowsTheLayout) {
    child<QToolButton>("tbn_add")->click();  // _2, now current
    auto* rename = child<QToolButton>("tbn_rename");
    EXPECT_FALSE(host_.keyboard().enter(rename, ""));
    EXPECT_FALSE(host_.keyboard().enter(rename, kFirst.toStdString()));
    EXPECT_TRUE(host_.keyboard().enter(rename, "Zweite"));
    EXPECT_EQ(node()->getAllLayerNames(), (QStringList{kFirst, "Zweite"}));
    EXPECT_EQ(layers()->currentText(), "Zweite");
    layers()->setCurrentIndex(0);
    EXPECT_TRUE(host_.keyboard().enter(rename, "Erste"));
    EXPECT_EQ(node()->getAllLayerNames(), (QStringList{"Erste", "Zweite"}));
    EXPECT_EQ(node()->get_default_layer_name(), "Erste");
    EXPECT_EQ(layers()->currentText(), "Erste");
}

// The icon marks the default layout and moves to _2 when tbn_default is pressed while _2 is
// current.
TEST_F(LayerPage, DefaultMarkMoves) {
    child<QToolButton>("tbn_add")->click();
    EXPECT_FALSE(layers()->itemIcon(0).isNull());
    EXPECT_TRUE(layers()->itemIcon(1).isNull());
    child<QToolButton>("tbn_default")->click();
    EXPECT_TRUE(layers()->itemIcon(0).isNull());
    EXPECT_FALSE(layers()->itemIcon(1).isNull());
    EXPECT_EQ(node()->get_default_layer_name(), "Multi-Layer Multi-Pass_2");
}

// y of 0.0254 m shows as 1.00 in and A of π/4 as 45.00 degrees. The editor accepts -3.9 in but
// refuses 4, and 90 degrees becomes π/2 radians.
TEST_F(LayerPage, PassEditorConvertsUnitsBothWays) {
    addPasses(1);
    ChannelParameter p = node()->getChannel(kFirst.toStdString(), 1);
    p.y = 0.0254;
    p.z = 0.0125;
    p.A = M_PI / 4;
    node()->editChannel(kFirst.toStdString(), 1, p);
    reopen(IMPERIAL);
    rowButton(0, "pbn_edit")->click();
    EXPECT_EQ(editorField("le_y")->text(), "1.00");
    EXPECT_EQ(editorField("le_a")->text(), "45.00");
    EXPECT_TRUE(host_.keyboard().enter(editorField("le_y"), "-3.9"));
    EXPECT_FALSE(host_.keyboard().enter(editorField("le_y"), "4"));
    EXPECT_TRUE(host_.keyboard().enter(editorField("le_a"), "90"));
    EXPECT_DOUBLE_EQ(editor()->getEditResult().A, M_PI / 2);
    // -3.9 × 0.0254 = -0.09906 m.
    EXPECT_DOUBLE_EQ(editor()->getEditResult().y, -3.9 * 0.0254);
    // No Save was pressed in inches, so the metric editor reopens from the pass as stored, with z
    // 0.0125 m showing as 12.50 mm.
    reopen(METRIC);
    rowButton(0, "pbn_edit")->click();
    EXPECT_EQ(editorField("le_z")->text(), "12.50");
    EXPECT_TRUE(host_.keyboard().enter(editorField("le_y"), "-100"));
    EXPECT_FALSE(host_.keyboard().enter(editorField("le_z"), "-1"));
    EXPECT_FALSE(host_.keyboard().enter(editorField("le_b"), "181"));
    editor()->findChild<QPushButton*>("pbn_save")->click();
    // -100 mm is stored as -0.1 m, and the table shows it again in millimetres.
    EXPECT_DOUBLE_EQ(node()->getChannel(kFirst.toStdString(), 1).y, -0.1);
    EXPECT_EQ(cell(0, 1), "-100.00");
}

TEST_F(LayerPage, PassEditorReplacesAStaleSkillAndRefusesToSaveIt) {
    QWidget main_window;
    // Points MainWindow at a local widget so the refusal toast can be found under it; the
    // fixture's destructor clears the property.
    qApp->setProperty("MainWindow", QVariant::fromValue<QWidget*>(&main_window));
    addPasses(1);
    ChannelParameter p = node()->getChannel(kFirst.toStdString(), 1);
    p.skill_ptr = std::make_shared<CraftParam>(*p.skill_ptr);
    p.skill_ptr->name = "Old";
    QSignalSpy saved(editor(), &EditChannelForm::sigEditChannel);

    // The copy renamed "Old" is not the library's skill, so the editor lists it first and marks it
    // invalid.
    editor()->editChannelParams(p);
    EXPECT_EQ(editorSkills()->itemText(0), "Old");
    EXPECT_EQ(editorSkills()->property("cbx_valid").toString(), "invalid");
    // Save with the stale skill emits nothing, closes the editor window and leaves a toast on the
    // main window.
    editor()->findChild<QPushButton*>("pbn_save")->click();
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(editor()->window()->isVisible());
    EXPECT_FALSE(main_window.findChildren<ToastForm*>().isEmpty());

    editor()->editChannelParams(p);
    // Choosing the library skill makes the box valid, drops the stale entry and puts the library
    // object itself into the result.
    editorSkills()->setCurrentIndex(1);  // the library's Skill_1
    EXPECT_EQ(editorSkills()->property("cbx_valid").toString(), "valid");
    EXPECT_EQ(editorSkills()->count(), 1);
    EXPECT_EQ(editor()->getEditResult().skill_ptr, skills()->getAllSkillParameters()[0]);
    editor()->findChild<QPushButton*>("pbn_save")->click();
    EXPECT_EQ(saved.count(), 1);
}

// A pass without a skill shows an empty invalid entry, and Save is refused until a library skill
// is chosen.
TEST_F(LayerPage, PassEditorWithoutSkillShowsAnEmptyInvalidEntry) {
    addPasses(1);
    ChannelParameter p = node()->getChannel(kFirst.toStdString(), 1);
    p.skill_ptr.reset();
    QSignalSpy saved(editor(), &EditChannelForm::sigEditChannel);
    editor()->editChannelParams(p);
    EXPECT_EQ(editorSkills()->itemText(0), "");
    EXPECT_EQ(editorSkills()->property("cbx_valid").toString(), "invalid");
    editor()->findChild<QPushButton*>("pbn_save")->click();
    EXPECT_EQ(saved.count(), 0);
    editor()->editChannelParams(p);
    editorSkills()->setCurrentIndex(1);
    editor()->findChild<QPushButton*>("pbn_save")->click();
    EXPECT_EQ(saved.count(), 1);
}

// Both Calculate and Cancel only close the dialog: the typed width stays and no layout is added.
TEST_F(LayerPage, CalculationDialogButtonsOnlyClose) {
    for (const char* button : {"pbn_calc", "pbn_cancel"}) {
        view()->calculator()->window()->show();
        view()->calculator()->show();
        view()->calculator()->findChild<QLineEdit*>("le_bead_width")->setText("3");
        view()->calculator()->findChild<QPushButton*>(button)->click();
        EXPECT_FALSE(view()->calculator()->isVisible()) << button;
        EXPECT_EQ(view()->calculator()->findChild<QLineEdit*>("le_bead_width")->text(), "3");
    }
    EXPECT_EQ(node()->getAllLayers().size(), 1u);
}

}  // namespace
