/*
 * Holds the play queue in memory and mirrors its entries to the database. The stored entries are
 * read at construction, and again later if the database was locked. Edits change m_songsArr and
 * then call store(), which has the whole list written and emits songsChanged(). TQPlayQueueChoice
 * picks the next or previous index; a look-ahead only notes it in m_futureIndex, and the position
 * stays until changeCurrentPlayingIndexToNext() adopts it.
 */
#include "player/TQPlayListInstance.h"
#include "db/TQPlayListDB.h"
#include "platform/TQLongLived.h"
#include "player/PlayerLog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QTimer>

TQPlayListInstance *TQPlayListInstance::create()
{
    // The first caller may be on another thread, so the object is moved to the application's
    // thread, where its queued calls then run.
    auto *q = new TQPlayListInstance;
    if (QCoreApplication::instance())
        q->moveToThread(QCoreApplication::instance()->thread());
    return q;
}

TQPlayListInstance *TQPlayListInstance::make()
{
    return TQLongLived<TQPlayListInstance>::make(&TQPlayListInstance::create);
}

TQPlayListInstance *TQPlayListInstance::sharedInstance()
{
    return TQLongLived<TQPlayListInstance>::get("TQPlayListInstance", &TQPlayListInstance::create);
}

TQPlayListInstance::TQPlayListInstance()
{
    ensureLoaded();
}

void TQPlayListInstance::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    TQDatabaseQueue::ReadOutcome outcome = TQDatabaseQueue::ReadOutcome::Read;
    m_songsArr.append(TQPlayListDB::GetAllPlayLists(&outcome));
    // Only a locked database is tried again; any other outcome leaves the queue with what the read
    // returned.
    if (outcome == TQDatabaseQueue::ReadOutcome::Locked) {
        qCWarning(cwPlayer) << "queue: the stored queue is not read yet, another program holds the database locked;"
                               " it is read once the database is free";
        readAgainLater();
    }
}

void TQPlayListInstance::readAgainLater()
{
    // Another program holds the file locked: the stored queue is read again in a while, on the
    // database's thread, until the lock is gone. A queue the user gives meanwhile is stored over
    // it, so it is kept and the late read dropped.
    const quint64 edits = m_edits;
    // The edit count is compared before the read and again when its result arrives, since an edit
    // can come during either wait: captured as 0, it is 1 after one stored edit, and the late list
    // is dropped.
    QTimer::singleShot(kReadAgainMs, this, [this, edits] {
        if (m_edits != edits)
            return;
        TQPlayListDB::GetAllPlayListsLater(this, [this, edits](TQDatabaseQueue::ReadOutcome outcome,
                                                               const QList<TQLocalMusicModelPtr> &songs) {
            if (m_edits != edits)
                return;
            if (outcome == TQDatabaseQueue::ReadOutcome::Locked) {
                readAgainLater();
                return;
            }
            // An empty or failed read leaves the queue as it is and sends no signal.
            if (outcome != TQDatabaseQueue::ReadOutcome::Read || songs.isEmpty())
                return;
            qCInfo(cwPlayer) << "queue: the stored queue is read," << songs.size() << "entries";
            m_songsArr = songs;
            emit songsChanged();
        });
    });
}

const QList<TQLocalMusicModelPtr> &TQPlayListInstance::songsArr()
{
    return m_songsArr;
}

void TQPlayListInstance::setCurrentPlayingIndex(qint64 index)
{
    m_currentPlayingIndex = index;
    emit currentPlayingIndexChanged(index);
}

// The first id that `a` has decides: with music id 0 and index id 7, `a` matches a `b` with index
// id 7, whatever the music id of `b`. Without ids or url nothing matches.
bool TQPlayListInstance::isDuplicate(const TQLocalMusicModel &a, const TQLocalMusicModel &b)
{
    if (a.musicId != 0)
        return a.musicId == b.musicId;
    if (a.indexId != 0)
        return a.indexId == b.indexId;
    return !a.url.isEmpty() && a.url == b.url;
}

// Finds the very record by pointer; an equal copy gives -1.
qint64 TQPlayListInstance::indexOf(const TQLocalMusicModelPtr &song) const
{
    for (qint64 i = 0; i < m_songsArr.size(); ++i)
        if (m_songsArr.at(i) == song)
            return i;
    return -1;
}

// An empty list changes nothing; removeAllSongs() clears the queue. The signals keep an order:
// songsChanged(), the new position, then playRequested(), so whoever starts the track finds queue
// and position already set.
void TQPlayListInstance::addSongs(const QList<TQLocalMusicModelPtr> &songs, qint64 playIndex, bool playNow)
{
    if (songs.isEmpty())
        return;
    // Shared with the caller's list, not copied entry by entry: a whole library is given here.
    m_songsArr = songs;
    // Other methods dereference the entries unchecked, so no null may stay.
    m_songsArr.removeAll(nullptr);
    store();
    setCurrentPlayingIndex(playIndex);
    if (playNow && playIndex >= 0 && playIndex < m_songsArr.size())
        emit playRequested(m_songsArr.at(playIndex));
}

void TQPlayListInstance::addToNext(const TQLocalMusicModelPtr &song)
{
    if (!song)
        return;
    if (m_songsArr.isEmpty()) {
        m_songsArr.append(song);
    } else {
        for (const auto &q : m_songsArr)
            if (isDuplicate(*song, *q))
                return;
        // Clamped, since the position can lie outside the queue: position 1 of 5 entries inserts
        // at 2, position 7 of 3 entries at 3, the end.
        const qint64 at = qBound<qint64>(0, m_currentPlayingIndex + 1, m_songsArr.size());
        m_songsArr.insert(at, song);
    }
    store();
}

// A null song also returns true, as nothing was added.
bool TQPlayListInstance::addSongToPlayListReturnExist(const TQLocalMusicModelPtr &song)
{
    if (!song)
        return true;
    for (const auto &q : m_songsArr)
        if (isDuplicate(*song, *q))
            return true;
    m_songsArr.append(song);
    store();
    return false;
}

void TQPlayListInstance::addSongsToPlayList(QList<TQLocalMusicModelPtr> &songs)
{
    songs.removeIf([this](const TQLocalMusicModelPtr &s) {
        if (!s)
            return true;
        // A music id, when set, decides alone. A song without one is compared, by index id or url,
        // only with queued entries that lack it too.
        for (const auto &q : m_songsArr)
            if (s->musicId == q->musicId && (s->musicId != 0 || isDuplicate(*s, *q)))
                return true;
        return false;
    });
    if (songs.isEmpty())
        return;
    m_songsArr.append(songs);
    store();
}

// Each call chooses afresh and overwrites the earlier choice, so in shuffle mode two calls can
// name different entries; futureSong() returns the choice already made.
qint64 TQPlayListInstance::getNextSongMusicId()
{
    m_futureIndex = qint32(TQPlayQueueChoice::next(m_playlistMode, m_currentPlayingIndex, m_songsArr.size(), m_random));
    return m_futureIndex < 0 ? -1 : m_songsArr.at(m_futureIndex)->musicId;
}

qint64 TQPlayListInstance::getNextSongIndexId()
{
    m_futureIndex = qint32(TQPlayQueueChoice::next(m_playlistMode, m_currentPlayingIndex, m_songsArr.size(), m_random));
    return m_futureIndex < 0 ? -1 : m_songsArr.at(m_futureIndex)->indexId;
}

qint64 TQPlayListInstance::getPreviousIndexId()
{
    m_futureIndex = qint32(
        TQPlayQueueChoice::previous(m_playlistMode, m_currentPlayingIndex, m_songsArr.size(), m_random));
    return m_futureIndex < 0 ? -1 : m_songsArr.at(m_futureIndex)->indexId;
}

qint64 TQPlayListInstance::getPreviousSongMusicId()
{
    m_futureIndex = qint32(
        TQPlayQueueChoice::previous(m_playlistMode, m_currentPlayingIndex, m_songsArr.size(), m_random));
    return m_futureIndex < 0 ? -1 : m_songsArr.at(m_futureIndex)->musicId;
}

TQLocalMusicModelPtr TQPlayListInstance::futureSong() const
{
    // The queue can have shrunk since the choice was made.
    if (m_futureIndex < 0 || m_futureIndex >= m_songsArr.size())
        return nullptr;
    return m_songsArr.at(m_futureIndex);
}

// With the position at 1 and `entry` at 2 of 5, sequence mode chooses 3: the chained entry counts
// as already passed.
TQLocalMusicModelPtr TQPlayListInstance::futureSongAfter(const TQLocalMusicModelPtr &entry)
{
    const qint64 at = entry ? indexOf(entry) : -1;
    m_futureIndex = qint32(
        TQPlayQueueChoice::next(m_playlistMode, at < 0 ? m_currentPlayingIndex : at, m_songsArr.size(), m_random));
    return futureSong();
}

void TQPlayListInstance::changeCurrentPlayingIndexToNext()
{
    // A next or previous press in between set the choice to -1: keep the position it made.
    if (m_futureIndex < 0 || m_futureIndex >= m_songsArr.size())
        return;
    setCurrentPlayingIndex(m_futureIndex);
}

bool TQPlayListInstance::makeCurrent(const TQLocalMusicModelPtr &song)
{
    const qint64 at = indexOf(song);
    if (at < 0)
        return false;
    setCurrentPlayingIndex(at);
    return true;
}

TQLocalMusicModelPtr TQPlayListInstance::moveTo(qint64 index)
{
    if (index < 0)
        return nullptr;
    // Without this reset a later changeCurrentPlayingIndexToNext() would override the press.
    m_futureIndex = -1;
    setCurrentPlayingIndex(index);
    return m_songsArr.at(index);
}

// In sequence mode a press at the last entry returns null and keeps the position; in repeat-one
// mode it lands on the same entry again.
TQLocalMusicModelPtr TQPlayListInstance::getNextLocalMusicModel()
{
    return moveTo(TQPlayQueueChoice::next(m_playlistMode, m_currentPlayingIndex, m_songsArr.size(), m_random));
}

TQLocalMusicModelPtr TQPlayListInstance::getPrevLocalMusicModel()
{
    return moveTo(TQPlayQueueChoice::previous(m_playlistMode, m_currentPlayingIndex, m_songsArr.size(), m_random));
}

TQLocalMusicModelPtr TQPlayListInstance::getCurrentLocalMusicModel()
{
    if (m_songsArr.isEmpty())
        return nullptr;
    if (m_currentPlayingIndex < 0 || m_currentPlayingIndex >= m_songsArr.size() - 1)
        setCurrentPlayingIndex(0);
    return m_songsArr.at(m_currentPlayingIndex);
}

void TQPlayListInstance::removeSongAt(qint64 index)
{
    if (index < 0 || index >= m_songsArr.size())
        return;
    m_songsArr.removeAt(index);
    store();
}

void TQPlayListInstance::removeAllSongs()
{
    m_songsArr.clear();
    store();
}

// The edits of the entries end here, and the raised count makes a pending late read give way.
// Position and mode are not handed to the database.
void TQPlayListInstance::store()
{
    // The table is rewritten whole, in queue order, so it reads back as this queue (an entry
    // inserted after the current one stays there). Written on the database's own thread: a
    // queue of a whole library must not hold the window.
    ++m_edits;
    TQPlayListDB::ReplaceAllPlayListsLater(m_songsArr);
    emit songsChanged();
}

// Touches the stored row only: the edit count stays and songsChanged() is not sent.
void TQPlayListInstance::noteStarted(const TQLocalMusicModelPtr &entry)
{
    // By the queue entry's own identity: the quality that plays may carry other ids, and a
    // track no longer queued must not come back as a row.
    if (!entry || indexOf(entry) < 0)
        return;
    TQPlayListDB::TouchPlayListLater(*entry);
}
