// The hand-over between two starts of the program: a second start that was given files sends
// their full paths to the running program through a local socket beside the single-instance
// lock (in the same user-owned folder; the socket itself is open to its owner only). The lock
// stays the authority on which start runs; the socket only carries files.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace scopra {

// The socket's path for a lock file: the lock's path with ".socket" appended; empty (no
// hand-over) without a lock file.
QString InstanceSocketPath(const QString& lockFile);

// Sends `paths` to the running program; false when nothing listens or the transfer failed.
// Works without an event loop (blocking, with a short timeout).
bool SendToRunningInstance(const QString& socketPath, const QStringList& paths);

// The running program's end: listens on the socket and reports each start's files.
class InstanceChannel : public QObject {
    Q_OBJECT
  public:
    explicit InstanceChannel(QString socketPath, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening (a stale socket left by a crashed run is removed first), and listens
    // again should the server ever stop.
    bool Listen();
    // The connections open now (at most a bounded number; idle ones are dropped).
    int OpenConnections() const;

  signals:
    // The files one later start handed over, in its order (never empty).
    void filesReceived(const QStringList& paths);

  private:
    void AcceptConnection();
    bool ListenAgain();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
    QList<QPointer<QLocalSocket>> connections_;  // oldest first
};

}  // namespace scopra
