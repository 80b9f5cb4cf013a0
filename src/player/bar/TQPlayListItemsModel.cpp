/*
 * Presents the play queue as list rows, looking up the entry and the current index in the queue on
 * each request. It stores only the row count last announced to views, the current row last shown,
 * the two mode flags and the picks. A change of the queue's songs resets the model, while a move
 * of the current index only asks for the affected rows to be redrawn.
 */
#include "player/bar/TQPlayListItemsModel.h"

#include "player/TQPlayListInstance.h"

TQPlayListItemsModel::TQPlayListItemsModel(TQPlayListInstance *queue, QObject *parent)
    : QAbstractListModel(parent)
    , m_queue(queue)
{
    m_count = int(m_queue->songsArr().size());
    m_shownCurrent = m_queue->currentPlayingIndex();
    connect(m_queue, &TQPlayListInstance::songsChanged, this, &TQPlayListItemsModel::reload);
    connect(m_queue, &TQPlayListInstance::currentPlayingIndexChanged, this, &TQPlayListItemsModel::currentMoved);
}

void TQPlayListItemsModel::reload()
{
    // The count and picks change between begin and end of the reset, so views never see a new
    // count under the old layout. Picks that have left the queue are dropped here.
    beginResetModel();
    m_count = int(m_queue->songsArr().size());
    m_shownCurrent = m_queue->currentPlayingIndex();
    m_picks.removeIf([this](const TQLocalMusicModelPtr &e) { return !m_queue->songsArr().contains(e); });
    endResetModel();
}

TQLocalMusicModelPtr TQPlayListItemsModel::entryAt(int row) const
{
    const QList<TQLocalMusicModelPtr> &entries = m_queue->songsArr();
    // Checked against both sizes: the queue may already be shorter than the count announced to the
    // view, until reload catches up.
    return row >= 0 && row < m_count && row < entries.size() ? entries.at(row) : nullptr;
}

void TQPlayListItemsModel::setIsMult(bool mult)
{
    if (m_isMult == mult)
        return;
    m_isMult = mult;
    redrawAll();
}

void TQPlayListItemsModel::setIsWholeSelect(bool whole)
{
    if (m_isWholeSelect == whole)
        return;
    m_isWholeSelect = whole;
    redrawAll();
}

void TQPlayListItemsModel::togglePick(const TQLocalMusicModelPtr &entry)
{
    if (!entry)
        return;
    if (m_picks.contains(entry))
        m_picks.removeAll(entry);
    else
        m_picks.append(entry);
    // An entry may stand in the queue more than once, and each of its rows shows the pick, so all
    // of them are redrawn.
    const QList<TQLocalMusicModelPtr> &entries = m_queue->songsArr();
    for (qsizetype at = entries.indexOf(entry); at >= 0; at = entries.indexOf(entry, at + 1))
        redrawRow(at);
}

int TQPlayListItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant TQPlayListItemsModel::data(const QModelIndex &index, int role) const
{
    const TQLocalMusicModelPtr entry = entryAt(index.row());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return entry->title;
    case HighlightedRole:
        // Asks the queue for its index as it is now; m_shownCurrent serves only to find the row
        // that must lose the look.
        return m_isWholeSelect || index.row() == m_queue->currentPlayingIndex()
               || (m_isMult && m_picks.contains(entry));
    case MultRole:
        return m_isMult;
    default:
        return {};
    }
}

// Going from 3 to 5 redraws row 3, then row 5. If the index is unchanged, its row is redrawn once.
void TQPlayListItemsModel::currentMoved(qint64 index)
{
    const qint64 before = m_shownCurrent;
    m_shownCurrent = index;
    if (before != index)
        redrawRow(before);
    redrawRow(index);
}

void TQPlayListItemsModel::redrawRow(qint64 row)
{
    // Rows outside the list are normal input here, such as the -1 of indexOf or an index set on an
    // empty queue.
    if (row < 0 || row >= m_count)
        return;
    const QModelIndex at = this->index(int(row));
    emit dataChanged(at, at, {HighlightedRole});
}

void TQPlayListItemsModel::redrawAll()
{
    // An empty model has no first or last index to name, so it stays silent.
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1));
}
