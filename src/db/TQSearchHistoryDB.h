#pragma once
// The texts the user searched for (table SearchHistoryDB), each once, newest first.
#include "db/TQDatabase.h"

#include <QString>
#include <QStringList>

class TQSearchHistoryDB
{
public:
    // Adds the text unless it is there already (a repeated search keeps its old place).
    static bool SaveSearchHistory(const QString &text);
    static QStringList GetAllSearchHistory();
    static bool DeleteAllSearchHistory();
    static bool DeleteASearchHistory(const QString &text);

    static bool isExistsDB(TQDatabase &db, const QString &history, bool *ok = nullptr);
};
