#include "frame/instance_channel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace scopra {
namespace {

constexpr int kTimeoutMs = 3000;
// A hand-over is a list of paths: 1 MiB holds some ten thousand of them. Anything larger is
// not one of ours, and reading and showing it would hold the viewer up.
constexpr qint64 kMaxMessageBytes = 1024 * 1024;
// A second start sends at once and ends; a connection that stays silent this long is dropped.
constexpr int kIdleMs = 5000;
// Connections open at once; a new one beyond them drops the oldest, so that a flood of idle
// ones can neither use up the program's descriptors nor shut a real hand-over out.
constexpr int kMaxConnections = 16;
// How often the channel checks that it still listens (the server stops for good after a
// failed accept, such as one without a free descriptor).
constexpr int kWatchMs = 1000;

}  // namespace

QString InstanceSocketPath(const QString& lockFile) {
    // Without a lock file there is no private folder: a bare name would land in the
    // temporary folder that all users share.
    return lockFile.isEmpty() ? QString() : lockFile + QStringLiteral(".socket");
}

bool SendToRunningInstance(const QString& socketPath, const QStringList& paths) {
    if (socketPath.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    // Paths are native bytes, each ended by a NUL, so any file name passes unchanged.
    QByteArray message;
    for (const QString& path : paths) {
        message += QFile::encodeName(path);
        message += '\0';
    }
    if (socket.write(message) != message.size()) {
        return false;
    }
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kTimeoutMs)) {
            return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kTimeoutMs);
    }
    return true;
}

InstanceChannel::InstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::Listen() {
    if (socketPath_.isEmpty()) {
        return false;
    }
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::AcceptConnection);
        auto* watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [this] {
            if (!server_->isListening()) {
                ListenAgain();
            }
        });
        watch->start(kWatchMs);
    }
    return ListenAgain();
}

bool InstanceChannel::ListenAgain() {
    // Only the lock holder gets here, so a socket file already there is a crashed run's (or
    // this run's own, when the server stopped).
    QLocalServer::removeServer(socketPath_);
    return server_->listen(socketPath_);
}

int InstanceChannel::OpenConnections() const {
    return static_cast<int>(connections_.size());
}

void InstanceChannel::AcceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        while (OpenConnections() >= kMaxConnections) {
            QPointer<QLocalSocket> oldest = connections_.front();
            connections_.pop_front();
            if (oldest) {
                oldest->abort();
            }
        }
        connections_.push_back(socket);
        auto buffer = std::make_shared<QByteArray>();
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket, buffer] {
            buffer->clear();
            socket->abort();
        });
        idle->start(kIdleMs);
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, idle] {
            if (!socket->isOpen()) {
                return;  // dropped meanwhile
            }
            *buffer += socket->read(kMaxMessageBytes + 1 - buffer->size());
            if (buffer->size() > kMaxMessageBytes) {
                buffer->clear();
                socket->abort();
                return;
            }
            idle->start(kIdleMs);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            connections_.removeAll(socket);
            // A connection that was dropped (too long, silent, or the oldest of too many) or
            // sent too much is no hand-over.
            const bool whole =
                socket->isOpen() && buffer->size() + socket->bytesAvailable() <= kMaxMessageBytes;
            if (whole) {
                *buffer += socket->readAll();
            } else {
                buffer->clear();
            }
            QStringList paths;
            for (const QByteArray& part : buffer->split('\0')) {
                if (!part.isEmpty()) {
                    paths.push_back(QFile::decodeName(part));
                }
            }
            socket->deleteLater();
            if (!paths.isEmpty()) {
                emit filesReceived(paths);
            }
        });
    }
}

}  // namespace scopra
