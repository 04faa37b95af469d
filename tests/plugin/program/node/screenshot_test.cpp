// The pendant host program writes the welding node's page as a picture, over a data file whose
// node holds two seams.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QColor>
#include <QImage>

#include "pendant_support.h"

namespace {

TEST(ProgramNodeScreenshot, HostWritesTheNodePage) {
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  const QString dir = host.dir() + "/shots";
  const QString data = host.dir() + "/data.json";  // the host writes its data back on exit
  ASSERT_TRUE(QFile::copy(TWO_SEAMS_DATA_FILE, data));
  QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", dir}, false));
  ASSERT_EQ(host.finish(), 0) << host.errors().toStdString();
  const QImage page(dir + "/30WeldingProgramNodeContribution.png");
  ASSERT_FALSE(page.isNull()) << QDir(dir).entryList().join(",").toStdString();
  EXPECT_EQ(page.size(), telm::test::pageAreaSize());
  EXPECT_FALSE(telm::test::isOneColour(page));
  // The status bar is drawn: its orange buttons fill much of a row near the bottom.
  int orange = 0;
  for (int x = 0; x < page.width(); ++x) {
    const QColor c = page.pixelColor(x, page.height() - 23);
    if (c.red() > 200 && c.green() < 160 && c.blue() < 100) ++orange;
  }
  EXPECT_GT(orange, 200);

  // Showing the seams changed none of them: both are written back.
  QFile written(data);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray text = written.readAll();
  for (const char* name : {"Seam1", "Seam2"}) EXPECT_TRUE(text.contains(name)) << name;
}

}  // namespace
