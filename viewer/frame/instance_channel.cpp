#include "frame/instance_channel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>

namespace scopra {
namespace {

constexpr int kTimeoutMs = 3000;
// A hand-over is a list of paths; anything larger is not one of ours.
constexpr qint64 kMaxMessageBytes = 16 * 1024 * 1024;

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
    }
    // Only the lock holder gets here, so a socket file already there is a crashed run's.
    QLocalServer::removeServer(socketPath_);
    return server_->listen(socketPath_);
}

void InstanceChannel::AcceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->size() > kMaxMessageBytes) {
                buffer->clear();
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            *buffer += socket->readAll();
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
