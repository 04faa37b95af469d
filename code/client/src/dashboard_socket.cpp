/*
 * DashboardSocket sends the text commands "play" and "stop" over TCP to the host that connectHost
 * stores. When the socket is not connected, or commands already wait, send queues the command with
 * a running age timer and starts the retry timer. Each timeout calls reconnect, which drops
 * commands older than kPendingLimitMs and reconnects an unconnected socket while any remain.
 * Entering ConnectedState flushes the queue in order and stops the timer.
 */
#include "client/dashboard_socket.h"

#include <QDebug>
#include <QTcpSocket>

#include "client/welding_log.h"

namespace welding {

DashboardSocket::DashboardSocket(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
    connect(socket_, &QTcpSocket::readyRead, this, &DashboardSocket::slotReadData);
    connect(socket_, &QTcpSocket::errorOccurred, this, &DashboardSocket::slotSocketError);
    connect(socket_, &QTcpSocket::stateChanged, this, &DashboardSocket::slotSocketStateChanged);
    // While commands wait: drop the expired ones and retry a refused link.
    retry_timer_.setInterval(kRetryMs);
    connect(&retry_timer_, &QTimer::timeout, this, &DashboardSocket::reconnect);
}

DashboardSocket::~DashboardSocket() = default;

void DashboardSocket::connectHost(const QString& address, quint16 port) {
    address_ = address;
    port_ = port;
    if (socket_->state() == QAbstractSocket::ConnectedState) socket_->disconnectFromHost();
    socket_->connectToHost(address, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void DashboardSocket::startProgram() { send(QByteArrayLiteral("play")); }

void DashboardSocket::stopProgram() { send(QByteArrayLiteral("stop")); }

void DashboardSocket::send(const QByteArray& command) {
    // A direct write happens only when nothing waits, so a new command never overtakes queued
    // ones.
    if (socket_->state() == QAbstractSocket::ConnectedState && pending_.empty()) {
        socket_->write(command);
        return;
    }
    PendingCommand pending{command, {}};
    pending.age.start();
    pending_.push_back(std::move(pending));
    if (!retry_timer_.isActive()) retry_timer_.start();
    // Trying at once means a refused link is retried without waiting a full interval.
    reconnect();
}

void DashboardSocket::reconnect() {
    dropExpired();
    if (pending_.empty()) {
        retry_timer_.stop();
        return;
    }
    // An empty address means connectHost was never called, and only UnconnectedState starts an
    // attempt, so one already in progress is left alone.
    if (!address_.isEmpty() && socket_->state() == QAbstractSocket::UnconnectedState)
        socket_->connectToHost(address_, port_, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void DashboardSocket::flushPending() {
    // Commands that aged past the limit while the link was down are discarded rather than sent
    // late.
    dropExpired();
    for (const auto& pending : pending_) socket_->write(pending.bytes);
    pending_.clear();
    retry_timer_.stop();
}

void DashboardSocket::dropExpired() {
    // The queue is in arrival order, so the loop stops at the first unexpired command.
    while (!pending_.empty() && pending_.front().age.hasExpired(kPendingLimitMs)) {
        qWarning().noquote() << logLine(QStringLiteral("[DashboardSocket] No connection, command dropped:"))
                             << QString::fromLatin1(pending_.front().bytes);
        pending_.pop_front();
    }
}

void DashboardSocket::slotReadData() {
    while (socket_->bytesAvailable() > 0) read_data_.append(socket_->readAll());
    qDebug().noquote() << logLine(QString::fromLatin1(Q_FUNC_INFO)) << read_data_;
    read_data_.clear();
}

void DashboardSocket::slotSocketError(QAbstractSocket::SocketError) {
    qCritical().noquote() << logLine(QStringLiteral("[DashboardSocket] Socket error:")) << socket_->errorString();
}

void DashboardSocket::slotSocketStateChanged(QAbstractSocket::SocketState state) {
    qDebug().noquote() << logLine(QStringLiteral("[DashboardSocket] Socket state changed:")) << state;
    if (state == QAbstractSocket::ConnectedState) flushPending();
}

}  // namespace welding
