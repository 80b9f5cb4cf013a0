/*
 * Translates between flat row numbers and albums with their tracks through m_start, a running
 * total of rows. setList, setExpanded and expandAll change the open flags and then call recount,
 * all between the model's begin and end calls, so views never see flags and rows disagree. Lookups
 * go the other way: albumOfRow finds the album, and albumAt and trackAt tell its own row from its
 * tracks' rows.
 */
#include "library/TQLocalSongsModel.h"

#include "library/TQLocalRecordListModel.h"

#include <algorithm>

TQLocalSongsModel::TQLocalSongsModel(QObject *parent) : QAbstractListModel(parent)
{
    // The single 0 keeps m_start.back() valid, so a model without a list reports no rows.
    m_start.assign(1, 0);
}

void TQLocalSongsModel::setList(const QList<TQLocalAlbumModelPtr> &list)
{
    beginResetModel();
    m_list = list;
    // Both tables need their new sizes before recount, which indexes them by album.
    m_expanded.assign(size_t(m_list.size()), 0);
    m_start.assign(size_t(m_list.size()) + 1, 0);
    recount(0);
    endResetModel();
}

int TQLocalSongsModel::shownTracks(int album) const
{
    return m_expanded[size_t(album)] ? int(m_list.at(album)->localMusics.size()) : 0;
}

void TQLocalSongsModel::recount(int fromAlbum)
{
    // With albums of 3 and 2 tracks and only the first open, m_start becomes 0, 4, 5: five rows in
    // all. Entries up to fromAlbum are read, not rewritten, so they must already be right.
    for (int a = fromAlbum; a < m_list.size(); ++a)
        m_start[size_t(a) + 1] = m_start[size_t(a)] + 1 + shownTracks(a);
}

QModelIndex TQLocalSongsModel::albumIndex(int album) const
{
    if (album < 0 || album >= m_list.size())
        return {};
    return index(m_start[size_t(album)], 0);
}

int TQLocalSongsModel::albumOfRow(int row) const
{
    // The last entry is the row count, not an album, so the search below leaves it out. With
    // starts 0, 4, 5, row 2 belongs to album 0 and row 4 to album 1.
    if (row < 0 || row >= m_start.back())
        return -1;
    // The last album starting at or before the row.
    return int(std::upper_bound(m_start.begin(), m_start.end() - 1, row) - m_start.begin()) - 1;
}

bool TQLocalSongsModel::isExpanded(int album) const
{
    return album >= 0 && album < m_list.size() && m_expanded[size_t(album)];
}

void TQLocalSongsModel::setExpanded(int album, bool expanded)
{
    if (album < 0 || album >= m_list.size() || isExpanded(album) == expanded)
        return;
    const int tracks = int(m_list.at(album)->localMusics.size());
    if (tracks == 0)
        return;
    // With starts 0, 4, 5, opening album 1 with its 2 tracks inserts rows 5 to 6. The range has to
    // be announced before the flag and the starts change, as Qt requires.
    const int first = m_start[size_t(album)] + 1;
    if (expanded)
        beginInsertRows({}, first, first + tracks - 1);
    else
        beginRemoveRows({}, first, first + tracks - 1);
    m_expanded[size_t(album)] = expanded;
    recount(album);
    if (expanded)
        endInsertRows();
    else
        endRemoveRows();
    // The album's own row has not moved, but its arrow has to be redrawn for the new state.
    const QModelIndex row = albumIndex(album);
    emit dataChanged(row, row, {ExpandedRole});
}

void TQLocalSongsModel::expandAll()
{
    // One reset instead of an insertion per album: the view lays the list out once.
    beginResetModel();
    // Empty albums stay closed, as in setExpanded.
    for (int a = 0; a < m_list.size(); ++a)
        m_expanded[size_t(a)] = !m_list.at(a)->localMusics.isEmpty();
    recount(0);
    endResetModel();
}

TQLocalAlbumModelPtr TQLocalSongsModel::albumAt(const QModelIndex &index) const
{
    const int album = index.isValid() ? albumOfRow(index.row()) : -1;
    if (album < 0 || m_start[size_t(album)] != index.row())
        return nullptr;
    return m_list.at(album);
}

TQLocalMusicModelPtr TQLocalSongsModel::trackAt(const QModelIndex &index) const
{
    const int album = index.isValid() ? albumOfRow(index.row()) : -1;
    if (album < 0 || m_start[size_t(album)] == index.row())
        return nullptr;
    // The album's own row comes first, hence the - 1: in an album starting at row 4, row 6 is
    // track 1, counted from 0.
    return m_list.at(album)->localMusics.value(index.row() - m_start[size_t(album)] - 1);
}

int TQLocalSongsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_start.back();
}

QVariant TQLocalSongsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Album rows must be told apart first, since both kinds answer the shared roles.
    if (const TQLocalAlbumModelPtr album = albumAt(index)) {
        switch (role) {
        case IsAlbumRole:
            return true;
        case ExpandableRole:
            return !album->localMusics.isEmpty();
        case ExpandedRole:
            return isExpanded(albumOfRow(index.row()));
        case Qt::DisplayRole:
        case TQLocalRecordListModel::AlbumRole:
            return album->album;
        case TQLocalRecordListModel::ArtistRole:
            return album->artist;
        case TQLocalRecordListModel::CoverRole:
            return album->image;
        case TQLocalRecordListModel::UrlRole:
            // The album's cover is its first track's.
            return album->localMusics.isEmpty() ? QString() : album->localMusics.constFirst()->url;
        default:
            return {};
        }
    }
    if (const TQLocalMusicModelPtr track = trackAt(index)) {
        switch (role) {
        case IsAlbumRole:
        case ExpandableRole:
        case ExpandedRole:
            return false;
        default:
            return TQLocalRecordListModel::recordData(*track, role);
        }
    }
    return {};
}
