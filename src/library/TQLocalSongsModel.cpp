#include "library/TQLocalSongsModel.h"

#include "library/TQLocalRecordListModel.h"

// internalId: 0 for an album, (the album's row + 1) << kShift for one of its tracks. The shift
// keeps the indexes' hashes apart (a hash adds row and internalId), which the view's persistent
// indexes of a large library depend on.
namespace {
constexpr int kShift = 20;
}
TQLocalSongsModel::TQLocalSongsModel(QObject *parent) : QAbstractItemModel(parent) {}

void TQLocalSongsModel::setList(const QList<TQLocalAlbumModelPtr> &list)
{
    beginResetModel();
    m_list = list;
    endResetModel();
}

TQLocalAlbumModelPtr TQLocalSongsModel::albumAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() != 0)
        return nullptr;
    return m_list.value(index.row());
}

TQLocalMusicModelPtr TQLocalSongsModel::trackAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    const TQLocalAlbumModelPtr album = m_list.value(int((index.internalId() >> kShift) - 1));
    return album ? album->localMusics.value(index.row()) : nullptr;
}

QModelIndex TQLocalSongsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_list.size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= m_list.size())
        return {};
    if (row >= m_list.at(parent.row())->localMusics.size())
        return {};
    return createIndex(row, 0, quintptr(parent.row() + 1) << kShift);
}

QModelIndex TQLocalSongsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int((child.internalId() >> kShift) - 1), 0, quintptr(0));
}

int TQLocalSongsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_list.size());
    if (parent.internalId() != 0 || parent.row() >= m_list.size())
        return 0;
    return int(m_list.at(parent.row())->localMusics.size());
}

int TQLocalSongsModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TQLocalSongsModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant TQLocalSongsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (const TQLocalAlbumModelPtr album = albumAt(index)) {
        switch (role) {
        case IsAlbumRole:
            return true;
        case Qt::DisplayRole:
        case TQLocalRecordListModel::AlbumRole:
            return album->album;
        case TQLocalRecordListModel::ArtistRole:
            return album->artist;
        case TQLocalRecordListModel::CoverRole:
            return album->image;
        default:
            return {};
        }
    }
    if (const TQLocalMusicModelPtr track = trackAt(index))
        return role == IsAlbumRole ? QVariant(false) : TQLocalRecordListModel::recordData(*track, role);
    return {};
}
