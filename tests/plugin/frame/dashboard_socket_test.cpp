// The dashboard link against the pendant kit's dashboard on loopback.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include <thread>

#include "client/dashboard_socket.h"
#include "client/weld_client.h"
#include "pendio/host/dashboard.h"
#include "message_log.h"
#include "qt_wait.h"

namespace {

using frame_test::waitFor;

using Commands = std::vector<std::string>;

// The pendant's dashboard, answering every command.
class KitDashboard {
public:
    KitDashboard() {
        // Each command is answered with "done " plus the command, which gives the reply text
        // checked later in the test.
        dashboard_.onCommand = [](const std::string& command) { return "done " + command; };
    }
    bool listen(quint16 port = 0) { return dashboard_.listen(port); }
    quint16 port() const { return dashboard_.port(); }
    const Commands& commands() const { return dashboard_.commands(); }

private:
    telm::pendio::host::Dashboard dashboard_;
};

// Binds port 0 on loopback so the system picks a free port. The server closes when probe leaves
// scope, so the returned port has no listener, unless something else claims it meanwhile.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(DashboardSocket, PlayAndStopReachTheDashboardAsBareBytes) {
    frame_test::MessageLog log;
    KitDashboard dashboard;
    ASSERT_TRUE(dashboard.listen());
    welding::DashboardSocket socket;
    socket.connectHost("127.0.0.1", dashboard.port());
    socket.startProgram();
    socket.stopProgram();
    EXPECT_TRUE(waitFor([&] { return dashboard.commands().size() >= 2; }));
    EXPECT_EQ(dashboard.commands(), (Commands{"play", "stop"}));
    // The answers are only logged, each once.
    EXPECT_TRUE(waitFor([&] { return log.matching(QtDebugMsg, "slotReadData()").size() >= 1; }));
    // A 100 ms pause with a predicate that is never true lets late log lines arrive. A duplicated
    // reply would then show up in the concatenation.
    waitFor([] { return false; }, 100);
    QString replies;
    // Keeps the text after "() " on each matching line. The joined result must hold each reply
    // exactly once, in order.
    for (const auto& line : log.matching(QtDebugMsg, "[Welding]->void welding::DashboardSocket::slotReadData() "))
        replies += line.mid(line.indexOf("() ") + 3);
    EXPECT_EQ(replies, "done play\ndone stop\n");
}

TEST(DashboardSocket, CommandOnADownLinkArrivesOnceTheDashboardIsUp) {
    frame_test::MessageLog log;
    const quint16 port = freePort();
    welding::DashboardSocket socket;
    socket.connectHost("127.0.0.1", port);
    // The first connection is refused because nothing listens on the free port, and the socket
    // logs that as a critical error.
    ASSERT_TRUE(waitFor([&] { return log.contains(QtCriticalMsg, "[Welding]->[DashboardSocket] Socket error:"); }));

    socket.startProgram();
    // Gives the socket time to retry against the closed port while "play" is pending.
    waitFor([] { return false; }, 300);  // a few refused retries
    KitDashboard dashboard;
    ASSERT_TRUE(dashboard.listen(port));
    EXPECT_TRUE(waitFor([&] { return dashboard.commands().size() >= 1; }));
    EXPECT_TRUE(log.contains(QtDebugMsg, "[Welding]->[DashboardSocket] Socket state changed: "
                                         "QAbstractSocket::ConnectedState"));
    socket.stopProgram();
    EXPECT_TRUE(waitFor([&] { return dashboard.commands().size() >= 2; }));
    waitFor([] { return false; }, 200);
    // Exactly one "play" and one "stop", and no "dropped" warning, so the pending command was kept
    // and sent once, not sent again or discarded.
    EXPECT_EQ(dashboard.commands(), (Commands{"play", "stop"}));  // nothing sent twice
    EXPECT_TRUE(log.matching(QtWarningMsg, "dropped").empty());
}

TEST(DashboardSocket, CommandWithNoDashboardIsDroppedWithAWarning) {
    frame_test::MessageLog log;
    welding::DashboardSocket socket;
    socket.connectHost("127.0.0.1", freePort());
    socket.stopProgram();
    EXPECT_TRUE(waitFor(
        [&] { return log.contains(QtWarningMsg, "[Welding]->[DashboardSocket] No connection, command dropped: stop"); },
        welding::DashboardSocket::kPendingLimitMs + 3000));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "[Welding]->[DashboardSocket] Socket error: Connection refused"));
}

// The poller thread may hold the last share of the client: the socket is
// still deleted on its own thread.
TEST(DashboardSocket, ClientReleasedOnAnotherThread) {
    frame_test::MessageLog log;
    KitDashboard dashboard;
    ASSERT_TRUE(dashboard.listen());
    WeldClient::Options options;
    options.dashboard_port = dashboard.port();
    auto client = std::make_shared<WeldClient>("127.0.0.1", 1, options);
    client->sendPendioStartProgramCmd();
    ASSERT_TRUE(waitFor([&] { return dashboard.commands().size() == 1; }));
    // The last owner is released on another thread and joined. Then deferred deletions are
    // delivered on this thread for 200 ms before the log is checked for thread warnings.
    std::thread([last = std::move(client)]() mutable { last.reset(); }).join();
    waitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return false;
    }, 200);
    EXPECT_TRUE(log.matching(QtWarningMsg, "thread").empty());
}

}  // namespace
