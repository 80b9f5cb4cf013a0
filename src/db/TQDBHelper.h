#pragma once
// Owns the one database file and the queue every table operation runs on.
#include "db/TQDatabase.h"
#include "db/TQDatabaseQueue.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>

class TQDBHelper
{
public:
    // The one helper of the process, on "<data folder>/RUDid.sqlite". The composition root
    // (TQAppObjects) makes it on a thread of its own at launch; a caller that comes while it is
    // being made waits for it.
    static TQDBHelper *make();
    static TQDBHelper *shared();

    // The file under the application's data folder.
    TQDBHelper();
    // Any other file (tools and tests).
    explicit TQDBHelper(const QString &dbPath);
    TQDBHelper(const TQDBHelper &) = delete;
    TQDBHelper &operator=(const TQDBHelper &) = delete;

    static QString defaultDBPath();

    QString dbPath() const { return m_dbPath; }
    std::shared_ptr<TQDatabaseQueue> queue() const;
    void setQueue(std::shared_ptr<TQDatabaseQueue> queue);

    // Table operations handed to the shared queue's own thread, after what was handed over
    // before (TQDatabaseQueue::later and answer): the caller does not wait for the database.
    static void later(std::function<void()> task);
    template <class Read, class Done> static void answer(QObject *context, Read read, Done done)
    {
        if (auto q = shared()->queue())
            q->answer(context, std::move(read), std::move(done));
    }

    // Creates the tables that are missing; existing tables are left as they are.
    void createTable();

    // True when the query returns at least one row. `ok`, when given, tells whether it ran.
    static bool isExistDB(TQDatabase &db, const QString &sql, const QVariantList &argu, bool *ok = nullptr);
    bool isExistsTable(TQDatabase &db, const QString &tableName);
    // Deletes every row of one of our tables; refuses any other name.
    bool clearTableDB(TQDatabase &db, const QString &tableName);

    // What opening the file sets up: the journal mode, the tables and the columns added since.
    // A file that is not a database, or fails its quick check, is first moved aside as
    // "<file>.corrupt-<time>" (with its -wal and -shm) and a fresh one is made in its place.
    // False when another program holds the file locked, so that nothing could be set up: the
    // queue runs it again later. Says what failed only while the connection logs its errors.
    static bool prepareDatabase(TQDatabase &db);

private:
    static void createTables(TQDatabase &db);

    QString m_dbPath;
    mutable std::mutex m_queueMutex;
    std::shared_ptr<TQDatabaseQueue> m_queue;
};
