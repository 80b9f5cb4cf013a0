/*
 * Serves a list of track records to views. setRecords swaps the whole list within a model reset,
 * and data looks up the record of a row and leaves the choice of field to the static recordData,
 * which TQLocalSongsModel also calls for its track rows.
 */
#include "library/TQLocalRecordListModel.h"

TQLocalRecordListModel::TQLocalRecordListModel(QObject *parent) : QAbstractListModel(parent)
{
}

void TQLocalRecordListModel::setRecords(const QList<TQLocalMusicModelPtr> &records)
{
    beginResetModel();
    m_records = records;
    endResetModel();
}

int TQLocalRecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant TQLocalRecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    // Answered here because recordData gets only a reference and cannot give out the pointer.
    if (role == RecordRole)
        return QVariant::fromValue(m_records.at(index.row()));
    return recordData(*m_records.at(index.row()), role);
}

QVariant TQLocalRecordListModel::recordData(const TQLocalMusicModel &m, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return m.title;
    case ArtistRole:
        return m.artist;
    case AlbumRole:
        return m.album;
    case CoverRole:
        return m.image;
    case TrackRole:
        return m.track;
    case UrlRole:
        return m.url;
    default:
        return {};
    }
}
