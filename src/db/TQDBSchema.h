#pragma once
// The tables of the database file and their columns. Names that reach a statement's text from
// a caller are checked against this list first.
#include <QList>
#include <QString>
#include <QStringList>

struct TQDBColumn
{
    QString name;
    QString type;
};

struct TQDBTable
{
    QString name;
    QList<TQDBColumn> columns; // after "id"
    // Columns that files written by earlier versions may lack; added on open when missing.
    QList<TQDBColumn> addedColumns;
    // Columns looked up on every save; an index keeps a save from reading the whole table.
    QStringList indexedColumns;
};

class TQDBSchema
{
public:
    static const QString kSongMenuDB;
    static const QString kLocalHiresDB;
    static const QString kPlayListDB;
    static const QString kSearchHistoryDB;
    static const QString kRecentList;

    // In creation order.
    static const QList<TQDBTable> &tables();
    static bool isTableName(const QString &name);
    // Every column of the table, "id" included; empty for an unknown table.
    static QStringList columnNames(const QString &table);
    static bool isColumnName(const QString &table, const QString &column);
    // "create table if not exists <name> (id integer primary key AUTOINCREMENT, ...);"
    static QString createStatement(const TQDBTable &table);
    // "create index if not exists <table>_<column> on <table> (<column>);"
    static QString createIndexStatement(const TQDBTable &table, const QString &column);
};
