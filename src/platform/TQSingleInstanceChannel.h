#pragma once
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps one running instance per user and home folder. The first instance listens on a local
// socket in a folder only the user can enter ($XDG_RUNTIME_DIR, else a private folder of the
// user's own); a later launch finds it, asks it to come to the front and steps aside, but only
// when the answer comes from a process of the same user that acknowledges the request.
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

    // True when this process is now the one instance. False when another instance answered;
    // it has then been asked to reopen.
    bool becomePrimary();
    bool isPrimary() const { return m_server != nullptr; }
    QString name() const { return m_name; }

    // Whether the process at the other end of a connected socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket &socket);

signals:
    // Another launch asked the running instance to bring its window back.
    void reopenRequested();

private:
    bool askRunningInstance();
    void readRequest(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
};
