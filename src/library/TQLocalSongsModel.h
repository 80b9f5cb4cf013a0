#pragma once
// The songs tab's outline as one flat list: each album's row, followed by its tracks' rows while
// the album is open. The model keeps which albums are open, so the view only ever lays out a
// list of rows of one height, whatever the size of the library.
#include "models/TQLocalAlbumModel.h"

#include <QAbstractListModel>

#include <vector>

class TQLocalSongsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        IsAlbumRole = Qt::UserRole + 200,
        ExpandableRole, // an album with at least one track
        ExpandedRole,
    };

    explicit TQLocalSongsModel(QObject *parent = nullptr);

    // Replaces the albums; every album starts closed.
    void setList(const QList<TQLocalAlbumModelPtr> &list);
    const QList<TQLocalAlbumModelPtr> &list() const { return m_list; }

    int albumCount() const { return int(m_list.size()); }
    // The row of album number `album`, and the album number of any row (its own or its track's).
    QModelIndex albumIndex(int album) const;
    int albumOfRow(int row) const;

    bool isExpanded(int album) const;
    // Opens or closes one album; an album without tracks stays closed.
    void setExpanded(int album, bool expanded);
    void expandAll();

    TQLocalAlbumModelPtr albumAt(const QModelIndex &index) const;
    TQLocalMusicModelPtr trackAt(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int shownTracks(int album) const;
    void recount(int fromAlbum);

    QList<TQLocalAlbumModelPtr> m_list;
    std::vector<char> m_expanded;
    // m_start[a]: the row of album a; one more entry holding the row count.
    std::vector<int> m_start;
};
