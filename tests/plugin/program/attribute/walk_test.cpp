// pendio-host's screenshot walk through the attribute panel: a stored seam opened in the editor,
// its rows clicked one after the other, each page pictured, then the multi-layer dialog and the
// reference-line form opened over the window. The rows' places in the tree come from the same
// editor in-process (same bundle code, same page size).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "attribute_fixture.h"
#include "editor_cell.h"
#include "page_fixture.h"
#include "pendant_support.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "tree/witem_main.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"

namespace attribute_test {
namespace {

using T = WeldNodeType;

// Where each row is clicked in the tree view's own coordinates.
std::vector<QPoint> rowPlaces(const WeldFlowInfo& flow) {
    // Builds a separate in-process editor, stores the flow and opens it by name, then maps the
    // centre of each item's main shape from scene to tree-view coordinates. The order of
    // editor.items() is the order of the nodes, which the size check in the test relies on.
    editor_test::Editor editor;
    editor.cell.node()->addNewProject(flow);
    editor.view->onEditProject(QString::fromStdString(flow.name));
    editor.settle();
    WeldTreeView* tree = editor.form->weldTreeView();
    std::vector<QPoint> places;
    for (WeldTreeItem* item : editor.items())
        places.push_back(tree->mapFromScene(item->getMainItem()->sceneBoundingRect().center()));
    return places;
}

// These helpers build the JSON steps of the host's screenshot walk: a click names a widget, a row
// click adds a point in the tree view's coordinates, a wait is in milliseconds, and a grab names
// the picture and says what area to take.
QJsonObject click(const char* name) { return {{"click", name}}; }
QJsonObject clickRow(const QPoint& at) {
    return {{"click", "wtree_view"}, {"at", QJsonArray{at.x(), at.y()}}};
}
QJsonObject wait(int ms) { return {{"wait", ms}}; }
QJsonObject grab(const char* name, const char* what) { return {{"grab", name}, {"what", what}}; }

TEST(AttributeWalk, PicturesOfThePagesAndDialogs) {
    const WeldFlowInfo flow = showcaseSeam();
    const std::vector<QPoint> rows = rowPlaces(flow);
    ASSERT_EQ(rows.size(), flow.nodes.size());

    QTemporaryDir dir;
    const QString data = dir.filePath("data.json");
    seams_test::writeSeamsFile(data, {{flow.name, seams_test::seamJson(flow), true}});
    // The walk begins with pbn_edit to open the stored seam, then waits for the editor to show.
    QJsonArray steps{click("pbn_edit"), wait(300)};
    const struct {
        int row;
        const char* name;
    } pages[] = {{1, "attribute_seek"},
                 {2, "attribute_skill"},
                 {3, "attribute_multi_layer"},
                 {4, "attribute_intersection"},
                 {5, "attribute_offset"}};
    for (const auto& p : pages) {
        steps << clickRow(rows[p.row]) << wait(200) << grab(p.name, "page");
    }
    // Row 3 is clicked again because pbn_mp_cfg lives on its page; the dialog is cancelled so it
    // no longer covers the window when row 4 is clicked.
    steps << clickRow(rows[3]) << wait(200) << click("pbn_mp_cfg") << wait(300)
          << grab("attribute_multi_layer_dialog", "window") << click("pbn_cancel") << wait(200);
    steps << clickRow(rows[4]) << wait(200) << click("pbn_add_line") << wait(300)
          << grab("attribute_line_form", "window");
    const QString walk = dir.filePath("walk.json");
    QFile file(walk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(steps).toJson());
    file.close();

    const QString shots = dir.filePath("shots");
    telm::test::HostProcess host(PENDIO_HOST_PATH);
    ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", shots,
                            "--screenshot-walk", walk},
                           false));
    // The host must exit with code 0 within 90 seconds; its error output is printed on failure.
    ASSERT_EQ(host.finish(90000), 0) << host.errors().toStdString();
    QList<QImage> seen;
    // The names match those given to grab above. Each picture is compared with all earlier ones,
    // so a step that left the screen unchanged shows up as two equal pictures.
    for (const char* name :
         {"attribute_seek", "attribute_skill", "attribute_multi_layer", "attribute_intersection",
          "attribute_offset", "attribute_multi_layer_dialog", "attribute_line_form"}) {
        SCOPED_TRACE(name);
        const QImage picture = telm::test::walkPicture(shots, name, ATTRIBUTE_PICTURE_DIR);
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), telm::test::pageAreaSize().width());
        EXPECT_GE(picture.height(), telm::test::pageAreaSize().height());
        EXPECT_FALSE(telm::test::isOneColour(picture));
        for (const QImage& earlier : seen)
            EXPECT_NE(picture, earlier);  // each step shows something new
        seen << picture;
    }
}

}  // namespace
}  // namespace attribute_test
