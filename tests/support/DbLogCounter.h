#pragma once
// Counts the database's log lines ("db: ...") while it lives, from any thread, and keeps them out
// of the test log; every other line goes on to the handler that was there before.
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace cwtest {

class DbLogCounter
{
public:
    DbLogCounter()
    {
        reset();
        previous() = qInstallMessageHandler(&handle);
    }
    ~DbLogCounter() { qInstallMessageHandler(previous()); }
    DbLogCounter(const DbLogCounter &) = delete;
    DbLogCounter &operator=(const DbLogCounter &) = delete;

    int count() const { return int(lines().size()); }
    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        return all();
    }
    void reset()
    {
        QMutexLocker lock(&mutex());
        all().clear();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("db:"))) {
            QMutexLocker lock(&mutex());
            all() << message;
        } else if (previous()) {
            previous()(type, context, message);
        }
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &all()
    {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

} // namespace cwtest
