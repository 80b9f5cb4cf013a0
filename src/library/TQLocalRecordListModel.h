/*
 * Row n is record n. The roles declared here are also what TQLocalSongsModel answers and
 * TQLocalSingleCell asks for, so renumbering them affects all three.
 */
#pragma once
// A flat list of track records for the grids and lists of the local library.
#include "models/TQLocalMusicModel.h"

#include <QAbstractListModel>

class TQLocalRecordListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { RecordRole = Qt::UserRole + 1, ArtistRole, AlbumRole, TitleRole, CoverRole, TrackRole, UrlRole };

    explicit TQLocalRecordListModel(QObject *parent = nullptr);

    void setRecords(const QList<TQLocalMusicModelPtr> &records);
    const QList<TQLocalMusicModelPtr> &records() const { return m_records; }
    // A row outside the list gives a null pointer, since QList::value falls back to a default one.
    TQLocalMusicModelPtr recordAt(int row) const { return m_records.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    static QVariant recordData(const TQLocalMusicModel &m, int role);

private:
    QList<TQLocalMusicModelPtr> m_records;
};
// QVariant::fromValue needs this to carry the pointer for RecordRole.
Q_DECLARE_METATYPE(TQLocalMusicModelPtr)
