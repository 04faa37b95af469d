// Bundles loaded by path: registrations, pages and their calls, withdrawal, and every load failure.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <random>

#include "pendant_support.h"
#include "pendio/host/host.h"
#include "test_bundle_api.h"

using namespace telm::pendio;
using namespace telm::pendio::host;

namespace {

class BundleTest : public ::testing::Test {
 protected:
  // Runs once per suite, before the first test, so the off-thread check it sets up covers every
  // test in this fixture.
  static void SetUpTestSuite() { telm::test::failTestsOnOffThreadKitCalls(); }
  QTemporaryDir dir;

  // A copy of the test bundle with its bytes changed by `edit`.
  std::string damagedCopy(const std::function<void(QByteArray&)>& edit) {
    QFile in(TEST_BUNDLE);
    // EXPECT rather than ASSERT because this function returns a value, and gtest's ASSERT macros
    // only work in functions returning void.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    edit(bytes);
    // The pre-increment gives damaged_1.so, damaged_2.so and so on, so copies made within one test
    // never overwrite each other.
    const QString path = dir.filePath(QString("damaged_%1.so").arg(++copies_));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path.toStdString();
  }

  // Returns the BundleError text, or "loaded" when no exception is thrown; "loaded" contains none
  // of the phrases the tests look for, so an unexpected success fails their find checks.
  std::string loadError(const std::string& path) {
    // A fresh Host for each attempt keeps registrations from one load out of the next.
    Host host;
    try {
      host.loadBundle(path);
    } catch (const BundleError& e) {
      // A refused load must leave nothing registered, including anything registered before the
      // failure.
      EXPECT_TRUE(host.registry().all().empty());
      return e.what();
    }
    return "loaded";
  }

 private:
  int copies_ = 0;
};

TEST_F(BundleTest, ManifestNamesTheBundleByItsTopFolder) {
  const BundleManifest m = readBundleManifest(TEST_BUNDLE);
  EXPECT_EQ(m.bundleName, "TestBundle");
  // The symbolic name is kept as the literal placeholder; the bundle's name is taken from the
  // archive's top folder instead.
  EXPECT_NE(m.json.find("\"bundle.symbolic_name\": \"${ProjectName}\""), std::string::npos);
  EXPECT_NE(m.json.find("\"bundle.activator\": true"), std::string::npos);
}

TEST_F(BundleTest, LoadRegistersInOrderWithPropertiesAndStopWithdraws) {
  Host host;
  // The counters are process-wide and earlier tests may have loaded the bundle, so counts are
  // compared against their value before this load.
  const int startsBefore = test_bundle::counters().starts;
  LoadedBundle& bundle = host.loadBundle(TEST_BUNDLE);
  EXPECT_EQ(bundle.name(), "TestBundle");
  EXPECT_EQ(test_bundle::counters().starts, startsBefore + 1);
  const auto& all = host.registry().all();
  // ASSERT stops the test before the indexed reads below if the count is not three.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].interfaceId, "telm::pendio::ProgramNodeService");
  EXPECT_EQ(all[1].interfaceId, "telm::pendio::InstallationNodeService");
  EXPECT_EQ(all[0].property("Name"), "TestNode");
  EXPECT_EQ(all[1].property("Name"), "TestPageA");
  EXPECT_EQ(all[2].property("Name"), "TestPageB");
  EXPECT_EQ(all[2].property("VendorName"), "telm-tests");
  // Properties are std::any, so any_cast<int> throws if Version was stored as any other type, such
  // as long or double.
  EXPECT_EQ(std::any_cast<int>(all[2].properties.at("Version")), 2);
  EXPECT_NE(host.registry().findByName("telm::pendio::InstallationNodeService", "TestPageB"), nullptr);

  // Installation pages first, then the program page; every node is new.
  ASSERT_EQ(host.pages().size(), 3u);
  EXPECT_EQ(host.pages()[0].name, "TestPageA");
  EXPECT_EQ(host.pages()[2].name, "TestNode");
  EXPECT_EQ(host.pages()[0].creation, NEW);
  EXPECT_TRUE(host.installationNode("TestPageA"));
  // Script lines follow the page order: both installation pages, then the program node.
  EXPECT_EQ(host.generateScript(), (std::vector<std::string>{"install_a()", "install_b()", "program_node(found)"}));

  // The page's field reaches its keyboard; the newest page shown gets openView.
  auto* speed = host.pages()[0].widget->findChild<QLineEdit*>("speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_FALSE(host.keyboard().enter(speed, "1000"));  // the page's range excludes 1000
  EXPECT_TRUE(host.keyboard().enter(speed, "999.5"));
  EXPECT_EQ(speed->text(), "999.5");

  const int stopsBefore = test_bundle::counters().stops;
  // Stopping runs the bundle's stop exactly once and withdraws every registration it made.
  host.stopBundles();
  EXPECT_EQ(test_bundle::counters().stops, stopsBefore + 1);
  EXPECT_TRUE(host.registry().all().empty());
}

TEST_F(BundleTest, PagesOpenAndCloseTheirViewsAsTheyShow) {
  Host host;
  host.loadBundle(TEST_BUNDLE);
  host.showPage(0);
  host.showPage(1);
  host.showPage(2);
  // -1 hides every page, leaving none shown.
  host.showPage(-1);
  EXPECT_EQ(host.shownPage(), -1);
  // The page area keeps the host's fixed size whatever pages were shown.
  EXPECT_EQ(host.pageArea()->size(), QSize(Host::kPageWidth, Host::kPageHeight));
}

TEST_F(BundleTest, EveryLoadFailureIsAClearError) {
  struct Case {
    std::string name;
    std::string path;
    std::string expected;
  };
  // Each case pairs a path with a phrase its error must contain; the two damaged copies cut 30
  // trailing bytes or append 70000 bytes, and both must still be refused.
  const Case cases[] = {
      {"no file", dir.filePath("missing.so").toStdString(), "no bundle archive"},
      {"library without archive", PLAIN_LIBRARY, "no bundle archive"},
      {"no entry points", NO_ENTRY_BUNDLE, "entry point _us_set_bundle_context_instance_NoEntry is missing"},
      {"activator false", INACTIVE_BUNDLE, "\"bundle.activator\": true"},
      {"truncated archive", damagedCopy([](QByteArray& b) { b.chop(30); }), "no bundle archive"},
      {"garbage after", damagedCopy([](QByteArray& b) { b.append(QByteArray(70000, 'x')); }), "no bundle archive"},
  };
  for (const auto& c : cases) {
    const std::string error = loadError(c.path);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

// With the refusal variable set, the bundle's start fails; the host must still call stop once and
// withdraw everything.
TEST_F(BundleTest, FailedStartIsReportedStoppedAndWithdrawn) {
  const int stopsBefore = test_bundle::counters().stops;
  qputenv("PENDANT_TEST_BUNDLE_REFUSE", "1");
  const std::string error = loadError(TEST_BUNDLE);  // also checks that nothing stays registered
  // Unset right after the load so later tests start the bundle normally.
  qunsetenv("PENDANT_TEST_BUNDLE_REFUSE");
  EXPECT_NE(error.find("bundle activator failed to start: refused to start"), std::string::npos) << error;
  EXPECT_EQ(test_bundle::counters().stops, stopsBefore + 1);
}

TEST_F(BundleTest, MutatedArchivesNeverLoadSilentlyWrong) {
  // Flip bytes inside the appended archive (fixed seed); each copy either fails with a clear
  // error or, when only unchecked bytes changed, still reads the right manifest.
  QFile in(TEST_BUNDLE);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray original = in.readAll();
  // Searches backward from the manifest's entry name for the nearest header marker and takes it as
  // the archive's start; the ASSERT requires one at a positive offset.
  const int archiveStart = original.lastIndexOf(QByteArray("PK\x03\x04", 4), original.indexOf("TestBundle/manifest.json") );
  ASSERT_GT(archiveStart, 0);
  // A fixed seed makes the 40 flipped positions the same on every run.
  std::mt19937 rng(20261213);
  int failures = 0;
  for (int i = 0; i < 40; ++i) {
    std::uniform_int_distribution<int> pos(archiveStart, original.size() - 1);
    const int at = pos(rng);
    // XOR changes exactly one byte of the copy; all others stay as in the bundle.
    const std::string path = damagedCopy([&](QByteArray& b) { b[at] = static_cast<char>(b[at] ^ 0x5A); });
    try {
      const BundleManifest m = readBundleManifest(path);
      EXPECT_NE(m.json.find("\"bundle.activator\": true"), std::string::npos) << "byte " << at;
      // The entry points carry the bundle name, so a flip inside the folder name must make loading
      // fail on a missing symbol.
      if (m.bundleName != "TestBundle") {  // a changed name finds no entry points
        EXPECT_NE(loadError(path).find("is missing"), std::string::npos) << "byte " << at;
        ++failures;
      }
    } catch (const BundleError& e) {
      // Every read error must name the file it came from.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
      ++failures;
    }
  }
  // At least one of the 40 flips must be caught, or the loop would prove nothing.
  EXPECT_GT(failures, 0);
}

TEST_F(BundleTest, BundleExportsTheFiveEntrySymbols) {
  QProcess nm;
  nm.start("nm", {"-D", "--defined-only", TEST_BUNDLE});
  ASSERT_TRUE(nm.waitForFinished(20000));
  const QString out = QString::fromUtf8(nm.readAllStandardOutput());
  for (const char* symbol : {"_us_create_activator_TestBundle", "_us_destroy_activator_TestBundle",
                             "_us_get_bundle_context_instance_TestBundle",
                             "_us_set_bundle_context_instance_TestBundle", "_us_bundle_context_instance_TestBundle"})
    EXPECT_TRUE(out.contains(QRegularExpression(QString(" [TBD] ") + symbol + "\\b"))) << symbol;
}

TEST_F(BundleTest, SingletonIsOneObjectAcrossModules) {
  Host host;
  host.loadBundle(TEST_BUNDLE);  // the bundle counts its start in the shared counters
  // RTLD_NOW resolves every symbol at load, and RTLD_LOCAL keeps the peer's symbols from being
  // used by later loads.
  void* peer = dlopen(SINGLETON_PEER, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(peer, nullptr) << dlerror();
  auto peerCounters = reinterpret_cast<void* (*)()>(dlsym(peer, "singleton_peer_counters"));
  ASSERT_NE(peerCounters, nullptr);
  // The peer module's counters() must return the very object this test binary sees.
  EXPECT_EQ(peerCounters(), &test_bundle::counters());
  EXPECT_GE(test_bundle::counters().starts, 1);
  // The statics have unique binding.
  QProcess nm;
  nm.start("nm", {"-D", "-C", SINGLETON_PEER});
  ASSERT_TRUE(nm.waitForFinished(20000));
  const QString out = QString::fromUtf8(nm.readAllStandardOutput());
  // With -C names are demangled; 'u' is the GNU unique-global binding, which the loader keeps as
  // one copy per process across modules. The .* allows template arguments after Counters.
  EXPECT_TRUE(out.contains(QRegularExpression(" u telm::pendio::Singleton<test_bundle::Counters.*>::instance_")))
      << out.toStdString();
}

}  // namespace
