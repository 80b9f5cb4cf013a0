#pragma once
// The play queue as the rows of the queue panel. It keeps no row of its own: each row is read
// from the queue when it is drawn, so a queue of any length costs the same to show, and a change
// of the current entry redraws the two rows it concerns.
#include "models/TQLocalMusicModel.h"

#include <QAbstractListModel>
#include <QList>

class TQPlayListInstance;

class TQPlayListItemsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        // The row shows the selected look: the current entry, or a pick in multi-select mode.
        HighlightedRole = Qt::UserRole + 300,
        MultRole,
    };

    explicit TQPlayListItemsModel(TQPlayListInstance *queue, QObject *parent = nullptr);

    // Takes the queue's entries again.
    void reload();
    TQLocalMusicModelPtr entryAt(int row) const;

    void setIsMult(bool mult);
    bool isMult() const { return m_isMult; }
    // Every row selected (nothing in the system sets it).
    void setIsWholeSelect(bool whole);
    // Picks or unpicks an entry in multi-select mode.
    void togglePick(const TQLocalMusicModelPtr &entry);
    const QList<TQLocalMusicModelPtr> &picks() const { return m_picks; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void currentMoved(qint64 index);
    void redrawRow(qint64 row);
    void redrawAll();

    TQPlayListInstance *m_queue;
    int m_count = 0;
    qint64 m_shownCurrent = -1;
    bool m_isMult = false;
    bool m_isWholeSelect = false;
    QList<TQLocalMusicModelPtr> m_picks;
};
