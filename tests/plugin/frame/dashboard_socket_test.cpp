// The dashboard link against a loopback server of the test's own.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "client/dashboard_socket.h"
#include "message_log.h"
#include "qt_wait.h"

namespace {

using frame_test::waitFor;

// Accepts connections and keeps everything they send.
class RecordingDashboard {
public:
    bool listen(quint16 port = 0) {
        if (!server_.listen(QHostAddress::LocalHost, port)) return false;
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* peer = server_.nextPendingConnection()) {
                peers_.push_back(peer);
                QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { received_ += peer->readAll(); });
            }
        });
        return true;
    }
    quint16 port() const { return server_.serverPort(); }
    const QByteArray& received() const { return received_; }
    QTcpSocket* peer() const { return peers_.empty() ? nullptr : peers_.back(); }

private:
    QTcpServer server_;
    std::vector<QTcpSocket*> peers_;
    QByteArray received_;
};

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(DashboardSocket, PlayAndStopReachTheDashboardAsBareBytes) {
    RecordingDashboard dashboard;
    ASSERT_TRUE(dashboard.listen());
    welding::DashboardSocket socket;
    socket.connectHost("127.0.0.1", dashboard.port());
    ASSERT_TRUE(waitFor([&] { return dashboard.peer() != nullptr; }));
    socket.startProgram();
    socket.stopProgram();
    EXPECT_TRUE(waitFor([&] { return dashboard.received().size() >= 8; }));
    EXPECT_EQ(dashboard.received(), QByteArray("playstop"));
}

TEST(DashboardSocket, ReplyIsLoggedOnce) {
    frame_test::MessageLog log;
    RecordingDashboard dashboard;
    ASSERT_TRUE(dashboard.listen());
    welding::DashboardSocket socket;
    socket.connectHost("127.0.0.1", dashboard.port());
    ASSERT_TRUE(waitFor([&] { return dashboard.peer() != nullptr; }));
    dashboard.peer()->write("Starting program");
    const QString line = "[Welding]->void welding::DashboardSocket::slotReadData() Starting program";
    EXPECT_TRUE(waitFor([&] { return log.contains(QtDebugMsg, line); }));
    EXPECT_EQ(log.matching(QtDebugMsg, "slotReadData").size(), 1u);
    EXPECT_TRUE(log.contains(QtDebugMsg, "[Welding]->[DashboardSocket] Socket state changed: "
                                         "QAbstractSocket::ConnectedState"));
}

TEST(DashboardSocket, CommandOnADownLinkArrivesOnceTheDashboardIsUp) {
    frame_test::MessageLog log;
    const quint16 port = freePort();
    welding::DashboardSocket socket;
    socket.connectHost("127.0.0.1", port);
    ASSERT_TRUE(waitFor([&] { return log.contains(QtCriticalMsg, "[Welding]->[DashboardSocket] Socket error:"); }));

    socket.startProgram();
    waitFor([] { return false; }, 300);  // a few refused retries
    RecordingDashboard dashboard;
    ASSERT_TRUE(dashboard.listen(port));
    EXPECT_TRUE(waitFor([&] { return dashboard.received() == "play"; }));
    socket.stopProgram();
    EXPECT_TRUE(waitFor([&] { return dashboard.received() == "playstop"; }));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(dashboard.received(), QByteArray("playstop"));  // nothing sent twice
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

}  // namespace
