// pendio-host's screenshot walk through the seam editor: open the first seam, select a node,
// open the Point menu, switch the palette to Advance; each step pictured.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "page_fixture.h"
#include "pendant_support.h"

namespace {

// Drives pendio-host as a separate process with a screenshot walk: a JSON list of clicks, waits
// and grabs that the host plays against its widgets, writing each grab as a PNG into the
// --screenshot folder. Each test writes its input files into a temporary folder, starts the host,
// and judges the run only by its exit code, its error text and the pictures left behind. The tests
// expect exit 0 when the walk runs through, 1 when a step fails, and 2 when the options are
// refused.
void writeFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  // A fatal assertion here returns from this helper only, so the calling test goes on and fails
  // later on the missing or empty file.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

TEST(EditorWalk, PicturesOfTheEditor) {
  QTemporaryDir dir;
  const QString data = dir.filePath("data.json");
  // One seam, selected for the run, so that pbn_edit has a first seam to open in the editor.
  seams_test::writeSeamsFile(data, {{"Seam1", seams_test::seamJson(seams_test::seam("Seam1")), true}});
  const QString walk = dir.filePath("walk.json");
  // The third node (the line's end) lies two rows below the first, below the start row.
  writeFile(walk, R"([
    {"click": "pbn_edit"}, {"wait": 300},
    {"click": "wtree_view", "at": [120, 230]}, {"wait": 200},
    {"grab": "editor_node", "what": "page"},
    {"click": "pbn_point"}, {"wait": 300},
    {"grab": "editor_point_menu", "what": "window"},
    {"click": "pbn_advance"}, {"wait": 200},
    {"grab": "editor_advance", "what": "page"}
  ])");
  const QString shots = dir.filePath("shots");
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", shots,
                          "--screenshot-walk", walk},
                         false));
  // The host's error output is printed with the failure, so a broken step shows its own message.
  ASSERT_EQ(host.finish(), 0) << host.errors().toStdString();
  for (const char* name : {"editor_node", "editor_point_menu", "editor_advance"}) {
    SCOPED_TRACE(name);
    const QImage picture = telm::test::walkPicture(shots, name, EDITOR_SCREENSHOT_DIR);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), telm::test::pageAreaSize().width());
    EXPECT_GE(picture.height(), telm::test::pageAreaSize().height());
    EXPECT_FALSE(telm::test::isOneColour(picture));
  }
  // Only the page grab is held to the exact page-area size; the menu grab is taken of a window and
  // only has to be no smaller.
  EXPECT_EQ(QImage(shots + "/editor_node.png").size(), telm::test::pageAreaSize());
  // Switching the palette to Advance must change what the page shows, or the last grab would equal
  // the first.
  EXPECT_NE(QImage(shots + "/editor_node.png"), QImage(shots + "/editor_advance.png"));
}

TEST(EditorWalk, AMissingWidgetEndsTheWalkNamingIt) {
  QTemporaryDir dir;
  const QString walk = dir.filePath("walk.json");
  // The walk's first step already fails, so the grab that follows must never be written.
  writeFile(walk, R"([{"click": "pbn_no_such_button", "index": 2}, {"grab": "never", "what": "page"}])");
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--screenshot", dir.filePath("shots"),
                          "--screenshot-walk", walk},
                         false));
  EXPECT_EQ(host.finish(), 1);
  EXPECT_TRUE(host.errors().contains("pbn_no_such_button")) << host.errors().toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("shots/never.png")));
}

TEST(EditorWalk, AWalkNeedsAPictureFolder) {
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  // With no --screenshot folder the options are refused with exit 2; the walk file named here is
  // never created.
  ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--screenshot-walk", "walk.json"}, false));
  EXPECT_EQ(host.finish(), 2);
  EXPECT_TRUE(host.errors().contains("--screenshot-walk needs --screenshot DIR")) << host.errors().toStdString();
}

}  // namespace
