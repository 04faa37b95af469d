#pragma once
// The plug-in's link to the pendant's dashboard (TCP, 127.0.0.1:29999 in
// production), which plays or stops the loaded robot program on the bare
// 4-byte commands "play" and "stop".
//
// A command on a link that is down reconnects; commands wait, in order, until
// the link is up and are dropped with a warning when it is not up within
// kPendingLimitMs of their issue.
//
// Thread safety: the object and its socket belong to the thread that created
// them; call it only there (its event loop delivers connection progress).

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>

class QTcpSocket;

namespace welding {

class DashboardSocket : public QObject {
    Q_OBJECT
public:
    static constexpr int kPendingLimitMs = 2000;
    static constexpr int kRetryMs = 100;

    explicit DashboardSocket(QObject* parent = nullptr);
    ~DashboardSocket() override;

    // Starts a non-blocking connection (dropping a connected one first).
    void connectHost(const QString& address, quint16 port);
    void startProgram();  // "play"
    void stopProgram();   // "stop"

private slots:
    void slotReadData();
    void slotSocketError(QAbstractSocket::SocketError error);
    void slotSocketStateChanged(QAbstractSocket::SocketState state);

private:
    struct PendingCommand {
        QByteArray bytes;
        QElapsedTimer age;
    };

    void send(const QByteArray& command);
    void reconnect();
    void flushPending();
    void dropExpired();

    QTcpSocket* socket_;
    QByteArray read_data_;
    QString address_;
    quint16 port_ = 0;
    std::deque<PendingCommand> pending_;
    QTimer retry_timer_;
};

}  // namespace welding
