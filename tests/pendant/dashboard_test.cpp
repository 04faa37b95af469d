// The dashboard: command splitting and answers over loopback.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "pendant_support.h"
#include "pendio/host/host.h"

using namespace telm::pendio::host;
using telm::test::waitUntil;

namespace {

// takeDashboardCommands removes complete commands from the buffer and leaves the unfinished tail.
// Known words split back to back without line ends, as in "playstop". An unknown word ends only at
// a line end: "hello" waits, but "hello\nplay" splits.
TEST(DashboardCommands, SplitWithOrWithoutLineEndsAndBackToBack) {
  struct Case {
    std::string input;
    std::vector<std::string> commands;
    std::string left;
  };
  const Case cases[] = {
      {"play", {"play"}, ""},
      {"play\n", {"play"}, ""},
      {"playstop", {"play", "stop"}, ""},
      {"stop\r\nplay", {"stop", "play"}, ""},
      {"pl", {}, "pl"},
      {"playst", {"play"}, "st"},
      {"hello\nplay", {"hello", "play"}, ""},
      {"hello", {}, "hello"},
  };
  for (const auto& c : cases) {
    std::string buffer = c.input;
    EXPECT_EQ(takeDashboardCommands(buffer), c.commands) << c.input;
    EXPECT_EQ(buffer, c.left) << c.input;
  }
  // A 5000-character run with no line end is taken as one command and the buffer emptied, so the
  // buffer cannot grow without bound.
  std::string endless(5000, 'x');
  EXPECT_EQ(takeDashboardCommands(endless).size(), 1u);
  EXPECT_TRUE(endless.empty());
}

TEST(Dashboard, AnswersEachCommandAndPlayWritesTheScript) {
  QTemporaryDir dir;
  HostOptions options;
  options.scriptOut = dir.filePath("program.lua").toStdString();
  Host host(options);
  // Port 0 lets the system pick a free port; dashboard()->port() reports the one actually bound.
  ASSERT_TRUE(host.startDashboard(0));
  host.loadBundle(TEST_BUNDLE);
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, host.dashboard()->port());
  ASSERT_TRUE(socket.waitForConnected(5000));
  QByteArray answers;
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answers += socket.readAll(); });
  socket.write("play");
  // Every answer ends in a newline, so counting newlines tracks how many commands have been
  // answered.
  ASSERT_TRUE(waitUntil([&] { return answers.count('\n') == 1; }));
  // "sto" here and "p\n" in the next write join into one stop, so commands may straddle writes.
  socket.write("stopplay\nsto");
  ASSERT_TRUE(waitUntil([&] { return answers.count('\n') == 3; }));
  socket.write("p\nwhat\n");
  ASSERT_TRUE(waitUntil([&] { return answers.count('\n') == 5; }));
  EXPECT_EQ(answers.toStdString(),
            "Starting program\nStopped\nStarting program\nStopped\ncould not understand: 'what'\n");
  EXPECT_EQ(host.dashboard()->commands(), (std::vector<std::string>{"play", "stop", "play", "stop", "what"}));
  std::ifstream in(options.scriptOut);
  std::stringstream script;
  script << in.rdbuf();
  // Each play writes the script file again, one line per entry with a trailing newline, so two
  // plays still leave three lines.
  EXPECT_EQ(script.str(), "install_a()\ninstall_b()\nprogram_node(found)\n");
  EXPECT_EQ(host.scriptLines().size(), 3u);
}

}  // namespace
