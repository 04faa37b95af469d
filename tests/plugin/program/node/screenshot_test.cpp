// The pendant host program writes the welding node's page as a picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "pendant_support.h"

namespace {

TEST(ProgramNodeScreenshot, HostWritesTheNodePage) {
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  const QString dir = host.dir() + "/shots";
  ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--screenshot", dir}, false));
  ASSERT_EQ(host.finish(60000), 0) << host.errors().toStdString();
  const QImage page(dir + "/30WeldingProgramNodeContribution.png");
  ASSERT_FALSE(page.isNull()) << QDir(dir).entryList().join(",").toStdString();
  EXPECT_EQ(page.size(), QSize(1024, 600));
  const QRgb first = page.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < page.height() && !varied; y += 7)
    for (int x = 0; x < page.width() && !varied; x += 7) varied = page.pixel(x, y) != first;
  EXPECT_TRUE(varied);
  // The status bar is drawn: its bottom rows are not the page's background.
  EXPECT_NE(page.pixel(300, 577), page.pixel(600, 300));
}

}  // namespace
