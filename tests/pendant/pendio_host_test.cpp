// pendio-host as a process: service listing, screenshots, data across runs, dashboard, signals.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QHostAddress>
#include <QTcpSocket>
#include <nlohmann/json.hpp>

#include "pendant_support.h"

using telm::test::HostProcess;
using telm::test::waitUntil;

namespace {

// Returns an empty json when the file cannot be opened. parse runs with exceptions off, so
// malformed text yields a discarded value instead of throwing.
nlohmann::json readJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
}

// --list-services must exit 0 and print one tab-separated line per registration. The lines are
// compared in this exact order.
TEST(PendioHost, ListServicesPrintsEachRegistration) {
  HostProcess host(PENDIO_HOST);
  ASSERT_TRUE(host.start({"--bundle", TEST_BUNDLE, "--list-services"}, false));
  EXPECT_EQ(host.finish(), 0) << host.errors().toStdString();
  EXPECT_EQ(host.lines(), (QStringList{
                              "telm::pendio::ProgramNodeService\tTestNode\ttelm-tests\t0",
                              "telm::pendio::InstallationNodeService\tTestPageA\ttelm-tests\t0",
                              "telm::pendio::InstallationNodeService\tTestPageB\ttelm-tests\t2",
                          }));
}

// Each page and the program node must be written as a PNG of the page-area size. The scan samples
// every seventh pixel in both directions and stops at the first one that differs from the top-left
// pixel, so a blank or single-colour render fails.
TEST(PendioHost, ScreenshotOfEveryPageAtThePageAreaSize) {
  HostProcess host(PENDIO_HOST);
  ASSERT_TRUE(host.start({"--bundle", TEST_BUNDLE, "--screenshot", "shots"}, false));
  ASSERT_EQ(host.finish(), 0) << host.errors().toStdString();
  for (const char* name : {"TestPageA", "TestPageB", "TestNode"}) {
    const QImage image(host.dir() + "/shots/" + name + ".png");
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), telm::test::pageAreaSize()) << name;
    bool twoColours = false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height() && !twoColours; y += 7)
      for (int x = 0; x < image.width() && !twoColours; x += 7) twoColours = image.pixel(x, y) != first;
    EXPECT_TRUE(twoColours) << name << " is one flat colour";
  }
}

// A bundle that cannot be loaded must end the process with exit code 1 and put the reason, with
// the file name, on the error stream.
TEST(PendioHost, UnloadableBundleExitsOneWithTheReason) {
  HostProcess host(PENDIO_HOST);
  ASSERT_TRUE(host.start({"--bundle", "no-such-bundle.so", "--dashboard-port", "0"}, false));
  EXPECT_EQ(host.finish(), 1);
  EXPECT_TRUE(host.errors().contains("cannot load bundle: no-such-bundle.so")) << host.errors().toStdString();
}

// The first run starts on a file that does not exist yet and writes node data on termination:
// speed 250 and created_as NEW. The second run reads the edited file, so created_as becomes LOAD,
// the edited speed of 12.5 survives, and the label keeps "first".
TEST(PendioHost, DataKeptAcrossRunsAndSavedOnSigterm) {
  HostProcess first(PENDIO_HOST);
  const QString data = first.dir() + "/data.json";
  ASSERT_TRUE(first.start({"--bundle", TEST_BUNDLE, "--data", data, "--dashboard-port", "0"}));
  first.terminate();
  ASSERT_EQ(first.finish(), 0) << first.errors().toStdString();
  auto doc = readJson(data);
  ASSERT_TRUE(doc.contains("nodes")) << doc.dump();
  EXPECT_EQ(doc["nodes"]["installation/TestPageA"]["speed"]["value"], 250.0);
  EXPECT_EQ(doc["nodes"]["installation/TestPageA"]["created_as"]["value"], "NEW");

  // A second run loads what the first one saved (a test edits a value between the runs).
  doc["nodes"]["installation/TestPageA"]["speed"]["value"] = 12.5;
  {
    // The edited document is written back with an indent of two. The QFile closes at the end of
    // the block, so the second run reads the complete file.
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(doc.dump(2)));
  }
  HostProcess second(PENDIO_HOST);
  ASSERT_TRUE(second.start({"--bundle", TEST_BUNDLE, "--data", data, "--dashboard-port", "0"}));
  second.terminate();
  ASSERT_EQ(second.finish(), 0);
  const auto after = readJson(data)["nodes"]["installation/TestPageA"];
  EXPECT_EQ(after["created_as"]["value"], "LOAD");
  EXPECT_EQ(after["speed"]["value"], 12.5);
  EXPECT_EQ(after["label"]["value"], "first");
}

// Without --dashboard-port the host listens on 29999 and announces that port in its ready line.
// The four writes hold five commands: "playstop" must be split into play and stop, and a trailing
// newline must add no extra command. So five answers and five logged commands in order, then the
// three-line script written to --script-out.
TEST(PendioHost, DashboardOnTheDefaultPortRecordsCommandsInOrder) {
  HostProcess host(PENDIO_HOST);
  ASSERT_TRUE(host.start({"--bundle", TEST_BUNDLE, "--script-out", "program.lua"})) << host.errors().toStdString();
  EXPECT_TRUE(host.lines().contains("pendio-host ready: dashboard 127.0.0.1:29999"));
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, 29999);
  ASSERT_TRUE(socket.waitForConnected(5000));
  QByteArray answers;
  // answers accumulates every reply; its count of '\n' is the number of replies received so far.
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answers += socket.readAll(); });
  for (const char* chunk : {"play", "stop", "playstop", "play\n"}) {
    const int before = answers.count('\n');
    socket.write(chunk);
    // The next chunk is written only after at least one new reply line arrives, so the chunks
    // reach the host separately and in this order.
    ASSERT_TRUE(waitUntil([&] { return answers.count('\n') > before; })) << chunk;
  }
  ASSERT_TRUE(waitUntil([&] { return answers.count('\n') == 5; }));
  ASSERT_TRUE(waitUntil([&] { return host.lines().filter("dashboard: ").size() == 5; }));
  EXPECT_EQ(host.lines().filter("dashboard: "),
            (QStringList{"dashboard: play", "dashboard: stop", "dashboard: play", "dashboard: stop", "dashboard: play"}));
  QFile script(host.dir() + "/program.lua");
  ASSERT_TRUE(script.open(QIODevice::ReadOnly));
  EXPECT_EQ(script.readAll(), "install_a()\ninstall_b()\nprogram_node(found)\n");
  host.terminate();
  EXPECT_EQ(host.finish(), 0);
}

}  // namespace
