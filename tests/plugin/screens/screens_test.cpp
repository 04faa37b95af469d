// The operator's screens as a welder meets them: pendio-host's window with the real Welding bundle
// and its own style sheet on the modelled pendant screen, torchd serving two user curves, and the
// stored program of walks/data.json (seventeen seams, some named alike or at length; ten skills; two
// layer layouts). The walk files beside it open every page and dialog and picture each one; at
// every picture the screen then shown is checked: every control on the screen and reachable, no
// text cut, every dialog on an opaque card.
// The pictures stay in the build folder (screens/pictures) to be looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "host_window.h"
#include "pendio/host/host.h"
#include "screen_checks.h"
#include "screenshot_walk.h"
#include "service_process.h"

namespace screens_test {
namespace {

using telm::pendio::UnitType;
using telm::pendio::host::Host;

// The walks: every page and dialog, then the screens that change with the unit system again.
const struct {
  const char* file;
  UnitType units;
} kWalks[] = {{"screens.json", telm::pendio::METRIC}, {"screens_imperial.json", telm::pendio::IMPERIAL}};

// Scroll areas that a screen is meant to scroll (the rows of tables and lists always may).
const QStringList kScrolling = {"wtree_view"};

// Pictures that still show faults of the pages' own layout, mended beside this work; each names what
// it waits for. A marked picture that passes fails the test, so that its mark goes.
const std::map<std::string, std::string> kExpectedToFail = {};

struct Findings {
  QStringList layout;
  QStringList cards;
};

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto home = service_.home() / "telm_ws/config/Welding";
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(SCREENS_DIR "/user_curves.json", home / "simulation_curve_io.json");
    ASSERT_TRUE(service_.start());
    ASSERT_TRUE(service_.waitUntilServing());
    ASSERT_TRUE(QFile::copy(SCREENS_DIR "/data.json", work_.filePath("data.json")));
    telm::pendio::host::HostOptions options;
    options.dataFile = work_.filePath("data.json").toStdString();
    host_ = std::make_unique<Host>(options);
    window_ = std::make_unique<telm::pendio::host::HostWindow>(*host_);  // as pendio-host: before the pages
    host_->loadBundle(WELDING_BUNDLE_PATH);
    window_->show();
  }

  void TearDown() override {
    window_.reset();
    host_.reset();
  }

  // Runs a walk file; every picture's findings under its name.
  void walk(const char* file, UnitType units) {
    host_->setUnitType(units);
    const QRect screen(0, 0, Host::kScreenWidth, Host::kScreenHeight);
    const int code = telm::pendio::host::screenshotWalk(
        *host_, std::string(SCREENS_DIR "/") + file, SCREENS_PICTURE_DIR,
        [&](const std::string& name, const std::string&) {
          Findings& f = findings_[name];
          f.layout = layoutFaults(screen, kScrolling);
          f.cards = cardOpacityFaults(window_.get(), host_->pageArea());
        });
    ASSERT_EQ(code, 0) << file;
  }

  welding_service::testing::ServiceProcess service_{"screens"};
  QTemporaryDir work_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<telm::pendio::host::HostWindow> window_;
  std::map<std::string, Findings> findings_;
};

TEST_F(Screens, EveryPageAndDialogFitsTheScreenWithItsTextsWholeOnAnOpaqueCard) {
  ASSERT_EQ(QApplication::primaryScreen()->geometry(), QRect(0, 0, Host::kScreenWidth, Host::kScreenHeight));
  for (const auto& w : kWalks) walk(w.file, w.units);
  ASSERT_FALSE(findings_.empty());
  for (const auto& [name, found] : findings_) {
    const QStringList faults = found.layout + found.cards;
    const auto mark = kExpectedToFail.find(name);
    if (mark == kExpectedToFail.end()) {
      EXPECT_TRUE(faults.isEmpty()) << name << ":\n  " << faults.join("\n  ").toStdString();
    } else if (faults.isEmpty()) {
      ADD_FAILURE() << name << " passes now: remove its mark (" << mark->second << ")";
    } else {
      std::cout << "[ expected ] " << name << " (" << mark->second << "):\n  "
                << faults.join("\n  ").toStdString() << std::endl;
    }
  }
}

}  // namespace
}  // namespace screens_test
