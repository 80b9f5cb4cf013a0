#pragma once
// The artist grid's content as one flat list: a header entry for each initial, followed by
// one entry per artist of that initial.
#include "models/TQLocalMusicModel.h"

#include <QAbstractListModel>

class TQLocalArtistsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IsHeaderRole = Qt::UserRole + 100, InitialRole, SectionRole };

    explicit TQLocalArtistsModel(QObject *parent = nullptr);

    void setArtistGroups(const QList<QList<TQLocalMusicModelPtr>> &groups);
    const QList<QList<TQLocalMusicModelPtr>> &artistGroups() const { return m_groups; }

    bool isHeader(int row) const;
    // The artist's record; null for a header.
    TQLocalMusicModelPtr recordAt(int row) const;
    // The row of the entry of (section, item), or of the section's header when item is -1.
    int rowOf(int section, int item) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Entry
    {
        int section;
        int item; // -1: the section's header
    };
    QList<QList<TQLocalMusicModelPtr>> m_groups;
    QList<Entry> m_entries;
    QList<int> m_sectionRows;
};
