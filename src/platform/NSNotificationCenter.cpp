/*
 * Keeps a list of registrations and calls the handlers whose name matches a posted notification. A
 * post on the centre's own thread runs them before it returns; from another thread a copy of the
 * notification is queued to the centre. m_mutex guards the list and the id counter, and deliver()
 * releases it before calling a handler, so handlers may themselves post, register or unregister.
 */
#include "platform/NSNotificationCenter.h"
#include "platform/PlatformLog.h"
#include "platform/TQQueuedCall.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

NSNotificationCenter *NSNotificationCenter::defaultCenter()
{
    static NSNotificationCenter *center = [] {
        auto *c = new NSNotificationCenter;
        // Delivery happens on the main thread, whoever created the centre first.
        if (QCoreApplication *app = QCoreApplication::instance())
            c->moveToThread(app->thread());
        return c;
    }();
    return center;
}

NSNotificationCenter::NSNotificationCenter() = default;

void NSNotificationCenter::postNotificationName(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    NSNotification note{name, object, userInfo};
    if (QThread::currentThread() == thread()) {
        deliver(note);
        return;
    }
    TQQueuedCall::post(this, [this, note] { deliver(note); });
}

void NSNotificationCenter::addObserver(QObject *observer, const QString &name, Handler fn)
{
    if (!observer || !fn) {
        qCWarning(cwPlatform) << "NSNotificationCenter: ignoring observer registration without observer or handler for"
                              << name;
        return;
    }
    bool firstForObserver = false;
    {
        QMutexLocker lock(&m_mutex);
        // One connection to destroyed() covers all of an observer's registrations, so it is made
        // only when the observer has no entry yet.
        firstForObserver = std::none_of(m_entries.begin(), m_entries.end(),
                                        [observer](const Entry &e) { return e.key == observer; });
        m_entries.push_back(Entry{m_nextId++, observer, observer, name, std::make_shared<Handler>(std::move(fn))});
    }
    if (firstForObserver) {
        // The direct connection removes the entries while the observer is still being destroyed,
        // on whichever thread that happens. A queued removal could run after a new object took the
        // same address and would drop that object's entries.
        connect(
            observer, &QObject::destroyed, this, [this, observer] { removeObserver(observer); }, Qt::DirectConnection);
    }
}

void NSNotificationCenter::removeObserver(QObject *observer)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [observer](const Entry &e) { return e.key == observer; });
}

void NSNotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [&](const Entry &e) { return e.key == observer && e.name == name; });
}

int NSNotificationCenter::observerCount(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry &e) { return e.observer && (name.isEmpty() || e.name == name); }));
}

void NSNotificationCenter::deliver(const NSNotification &note)
{
    // Snapshot, so handlers may add or remove observers (or destroy themselves) while we iterate.
    std::vector<std::pair<quint64, std::shared_ptr<Handler>>> targets;
    {
        QMutexLocker lock(&m_mutex);
        for (const Entry &e : m_entries) {
            if (e.observer && e.name == note.name)
                targets.emplace_back(e.id, e.fn);
        }
    }
    for (const auto &[id, fn] : targets) {
        // Checked again for each handler, by id: if the handler of entry 1 removes entry 2, entry
        // 2 is not called. Entries added meanwhile are not in `targets` and wait for the next
        // post.
        bool stillRegistered = false;
        {
            QMutexLocker lock(&m_mutex);
            stillRegistered = std::any_of(m_entries.begin(), m_entries.end(),
                                          [id = id](const Entry &e) { return e.id == id && e.observer; });
        }
        // `targets` shares ownership of the handler, so it outlives its entry even if it
        // unregisters itself while running.
        if (stillRegistered)
            (*fn)(note);
    }
}
