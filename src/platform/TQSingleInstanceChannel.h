#pragma once
#include "platform/TQDescriptor.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps one running instance per user and home folder. The instance holds an exclusive lock on a
// file beside its local socket, in a folder only the user can enter ($XDG_RUNTIME_DIR, else a
// private folder of the user's own). A later launch that finds the lock held asks the holder,
// through the socket, to come to the front and steps aside, however long the holder takes to
// answer; only the lock's holder ever replaces a socket left under the name.
class TQSingleInstanceChannel : public QObject
{
    Q_OBJECT
public:
    // The folder the channel lives in: $XDG_RUNTIME_DIR when it is the user's own and private,
    // else "<cache folder>/<bundle id>" made private (0700). Empty when neither can be had.
    static QString channelFolder();
    // The channel's socket path for this user's home folder; empty without a folder.
    static QString defaultName();

    explicit TQSingleInstanceChannel(const QString &name = defaultName(), QObject *parent = nullptr);
    ~TQSingleInstanceChannel() override;

    // When the one instance starts listening for later launches: as it takes the lock, or once
    // startListening() is called (the program: after its window is shown; a launch in between
    // keeps trying to reach it).
    enum class Listen { Now, Later };
    // True when this process is now the one instance. False when another instance holds the
    // lock; it has then been asked to reopen.
    bool becomePrimary(Listen when = Listen::Now);
    // Listens, when this process holds the lock and does not listen yet.
    void startListening();
    bool isPrimary() const { return m_server != nullptr; }
    QString name() const { return m_name; }

    // The instance is ending: it stops listening and hangs up on the launches it has not
    // answered. They wait for its lock, which it holds until it is destroyed or the process has
    // ended, and then take over.
    void beginEnding();

    // Whether the process at the other end of a connected socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket &socket);

signals:
    // Another launch asked the running instance to bring its window back.
    void reopenRequested();

private:
    enum class Lock { Taken, Held, Unavailable };
    enum class Asked { Yes, HolderGone, No };
    Lock tryLock();
    Asked askRunningInstance();
    bool listen();
    void serve(QLocalSocket *socket);

    QString m_name;
    TQDescriptor::Owned m_lock;
    QLocalServer *m_server = nullptr;
};
