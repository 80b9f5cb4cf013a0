#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// Keeps one running instance per user and home folder. The first instance listens on a local
// socket that only the same user can open; a later launch finds it, asks it to come to the front
// and steps aside.
class TQSingleInstanceChannel : public QObject
{
    Q_OBJECT
public:
    // The channel name for this user's home folder and our bundle identifier.
    static QString defaultName();

    explicit TQSingleInstanceChannel(const QString &name = defaultName(), QObject *parent = nullptr);
    ~TQSingleInstanceChannel() override;

    // True when this process is now the one instance. False when another instance answered;
    // it has then been asked to reopen.
    bool becomePrimary();
    bool isPrimary() const { return m_server != nullptr; }
    QString name() const { return m_name; }

signals:
    // Another launch asked the running instance to bring its window back.
    void reopenRequested();

private:
    bool askRunningInstance();
    void readRequest(class QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
};
