#pragma once
// The songs tab's outline: the albums at the top level, each holding its tracks.
#include "net/models/TQLocalAlbumModel.h"

#include <QAbstractItemModel>

class TQLocalSongsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { IsAlbumRole = Qt::UserRole + 200 };

    explicit TQLocalSongsModel(QObject *parent = nullptr);

    void setList(const QList<TQLocalAlbumModelPtr> &list);
    const QList<TQLocalAlbumModelPtr> &list() const { return m_list; }

    TQLocalAlbumModelPtr albumAt(const QModelIndex &index) const;
    TQLocalMusicModelPtr trackAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<TQLocalAlbumModelPtr> m_list;
};
