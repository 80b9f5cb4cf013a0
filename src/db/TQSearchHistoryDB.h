#pragma once
// The texts the user searched for (table SearchHistoryDB), each once, newest first.
#include "db/TQDatabase.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TQSearchHistoryDB
{
public:
    // Adds the text unless it is there already (a repeated search keeps its old place).
    static bool SaveSearchHistory(const QString &text);
    static QStringList GetAllSearchHistory();
    // GetAllSearchHistory on the database's thread, after the changes asked for before; `shown`
    // gets the list on the main thread unless `context` is gone by then or a later read was
    // asked for with the same `latest` (a counter the caller keeps), so an older answer never
    // undoes a change the caller made meanwhile.
    static void GetAllSearchHistoryLater(QObject *context, quint64 *latest,
                                         std::function<void(const QStringList &)> shown);
    static bool DeleteAllSearchHistory();
    static bool DeleteASearchHistory(const QString &text);

    static bool isExistsDB(TQDatabase &db, const QString &history, bool *ok = nullptr);
};
