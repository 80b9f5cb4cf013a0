#pragma once
#include "platform/NSNotification.h"

#include <QMutex>
#include <QObject>
#include <functional>
#include <vector>

// Application-wide named notifications. Observers run on the main thread; a post from any other
// thread is queued to it. An observer's registrations end when the observer is destroyed.
class NSNotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const NSNotification &)>;

    static NSNotificationCenter *defaultCenter();

    // Posting on the main thread delivers before returning; elsewhere it is queued.
    void postNotificationName(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

    // `observer` must not be null; its lifetime bounds the registration.
    void addObserver(QObject *observer, const QString &name, Handler fn);
    void removeObserver(QObject *observer);
    void removeObserver(QObject *observer, const QString &name);

    // Number of live registrations for `name` (all names when empty).
    int observerCount(const QString &name = {}) const;

private:
    NSNotificationCenter();
    void deliver(const NSNotification &note);

    struct Entry
    {
        quint64 id;
        QPointer<QObject> observer;
        const QObject *key; // identity even after the QPointer went null
        QString name;
        std::shared_ptr<Handler> fn;
    };

    mutable QMutex m_mutex;
    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};
