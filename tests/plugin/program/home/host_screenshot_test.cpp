// pendio-host as a process over a data file with three seams (one failing its check, one not
// selected for the run): the program node's page is pictured at the page area's size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "common/metatype/weld_flow_json.h"
#include "page_fixture.h"
#include "pendant_support.h"

namespace {

nlohmann::json seamsNode(const std::vector<std::pair<WeldFlowInfo, bool>>& seams) {
  nlohmann::json projects = nlohmann::json::object();
  nlohmann::json names = nlohmann::json::array();
  nlohmann::json flags = nlohmann::json::array();
  for (const auto& [flow, selected] : seams) {
    projects[flow.name] = flow;
    names.push_back(flow.name);
    flags.push_back(selected);
  }
  return {{"projects", {{"type", "text"}, {"value", projects.dump()}}},
          {"project_names", {{"type", "texts"}, {"value", names}}},
          {"project_selected", {{"type", "bools"}, {"value", flags}}},
          {"run_mode", {{"type", "text"}, {"value", "Sim"}}}};
}

TEST(SeamListHost, ScreenshotOfThreeSeams) {
  QTemporaryDir dir;
  const QString data = dir.filePath("data.json");
  const nlohmann::json file = {
      {"format", "pendio-data"},
      {"version", 1},
      {"nodes",
       {{std::string("program/") + seams_test::kProgramName + "/0",
         seamsNode({{seams_test::seam("Seam1"), true},
                    {seams_test::seam("Seam2", true), true},
                    {seams_test::seam("Seam3"), false}})}}}};
  {
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(file.dump()));
  }
  const QString shots = dir.filePath("shots");
  telm::test::HostProcess host(PENDIO_HOST_PATH);
  ASSERT_TRUE(host.start({"--bundle", WELDING_BUNDLE_PATH, "--data", data, "--screenshot", shots}, false));
  ASSERT_EQ(host.finish(), 0) << host.errors().toStdString();

  const QString path = shots + "/" + seams_test::kProgramName + ".png";
  const QImage picture(path);
  ASSERT_FALSE(picture.isNull()) << path.toStdString();
  EXPECT_EQ(picture.size(), QSize(1024, 600));
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 5)
    for (int x = 0; x < picture.width(); x += 5) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 3) << "flat picture";
  QDir().mkpath(SEAMS_SCREENSHOT_DIR);
  QFile::remove(QString(SEAMS_SCREENSHOT_DIR) + "/seam_list.png");
  QFile::copy(path, QString(SEAMS_SCREENSHOT_DIR) + "/seam_list.png");
}

}  // namespace
