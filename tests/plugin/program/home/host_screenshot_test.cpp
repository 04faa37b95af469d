// pendio-host as a process over a data file with three seams (one failing its check, one not
// selected for the run): the program node's page is pictured at the page area's size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "page_fixture.h"
#include "pendant_support.h"

namespace {

TEST(SeamListHost, ScreenshotOfThreeSeams) {
  QTemporaryDir dir;
  const QString data = dir.filePath("data.json");
  seams_test::writeSeamsFile(data, {{"Seam1", seams_test::seamJson(seams_test::seam("Seam1")), true},
                                    {"Seam2", seams_test::seamJson(seams_test::seam("Seam2", true)), true},
                                    {"Seam3", seams_test::seamJson(seams_test::seam("Seam3")), false}});
  const QString shots = dir.filePath("shots");
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", shots}, false));
  ASSERT_EQ(host.finish(), 0) << host.errors().toStdString();

  const QString path = shots + "/" + seams_test::kProgramName + ".png";
  const QImage picture(path);
  ASSERT_FALSE(picture.isNull()) << path.toStdString();
  EXPECT_EQ(picture.size(), telm::test::pageAreaSize());
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 5)
    for (int x = 0; x < picture.width(); x += 5) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 3) << "flat picture";
  QDir().mkpath(SEAMS_SCREENSHOT_DIR);
  QFile::remove(QString(SEAMS_SCREENSHOT_DIR) + "/seam_list.png");
  QFile::copy(path, QString(SEAMS_SCREENSHOT_DIR) + "/seam_list.png");
}

}  // namespace
