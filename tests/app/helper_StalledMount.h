#pragma once
// A file system of the test's own (FUSE, over /dev/fuse: it needs the right to mount) that holds
// the files it is given and takes every open of them without answering until it is let go, as a
// network mount that no longer answers does. The system waits such a request out: a thread that
// made it cannot end, and neither can its process.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

class StalledMount
{
public:
    // Mounted at `folder` (empty), holding each file under its name; isMounted() tells.
    StalledMount(const QString &folder, const std::vector<std::pair<QString, QByteArray>> &files);
    // Ends its connection, which fails every open it holds, and goes.
    ~StalledMount();

    bool isMounted() const { return m_mounted; }
    QString path(const QString &name) const { return m_folder + u'/' + name; }
    // Opens that it has taken and not answered.
    int waitingOpens() const { return m_waiting.load(); }

private:
    void serve();
    void reply(quint64 unique, int error, const void *body = nullptr, size_t size = 0);

    QString m_folder;
    std::vector<std::pair<QByteArray, QByteArray>> m_files;
    int m_device = -1;
    int m_stop = -1; // written to end the serving thread
    bool m_mounted = false;
    std::atomic<int> m_waiting{0};
    std::thread m_server;
};
