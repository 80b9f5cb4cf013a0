#pragma once
#include "models/TQLocalMusicModel.h"
#include "player/TQPlayListMode.h"
#include "player/TQPlayQueueChoice.h"

#include <QList>
#include <QObject>

// The one play queue: its entries, the position of the current one and the play mode.
// It belongs to the main thread; the engine's threads reach it through queued calls only.
class TQPlayListInstance : public QObject
{
    Q_OBJECT
public:
    // Made by the composition root (TQAppObjects), read from the database as it is made.
    static TQPlayListInstance *make();
    static TQPlayListInstance *sharedInstance();

    // The entries, in play order (the records are shared with the callers).
    const QList<TQLocalMusicModelPtr> &songsArr();
    qint64 currentPlayingIndex() const { return m_currentPlayingIndex; }
    void setCurrentPlayingIndex(qint64 index);
    quint64 playlistMode() const { return m_playlistMode; }
    void setPlaylistMode(quint64 mode) { m_playlistMode = mode; }

    // Replaces the queue and its table; with play-now starts the entry at the index.
    void addSongs(const QList<TQLocalMusicModelPtr> &songs, qint64 playIndex, bool playNow);
    // "Play next": inserted right after the current entry unless already queued.
    void addToNext(const TQLocalMusicModelPtr &song);
    // Every edit below rewrites the stored queue, so after a restart it comes back as it was.
    // "Add to queue": true when already queued (nothing added), else appended.
    bool addSongToPlayListReturnExist(const TQLocalMusicModelPtr &song);
    // Batch "add to queue": drops from `songs` what is queued already, appends the rest.
    void addSongsToPlayList(QList<TQLocalMusicModelPtr> &songs);
    // The player started this entry: its stored row's time moves to now; nothing is added.
    void noteStarted(const TQLocalMusicModelPtr &entry);

    // Look-ahead: chooses without moving the current position; -1 when there is none.
    qint64 getNextSongMusicId();
    qint64 getNextSongIndexId();
    qint64 getPreviousIndexId();
    qint64 getPreviousSongMusicId();
    // The entry chosen by the last look-ahead, or null.
    TQLocalMusicModelPtr futureSong() const;
    // Look-ahead from `entry` (a file chained but not current yet); from the current
    // position when it is null or no longer queued. Null when there is none.
    TQLocalMusicModelPtr futureSongAfter(const TQLocalMusicModelPtr &entry);
    qint64 futureIndex() const { return m_futureIndex; }
    void changeCurrentPlayingIndexToNext();
    void changeCurrentPlayingIndexToPrevious() {}
    // Makes the given entry current (after a gapless change); false when it is no longer queued.
    bool makeCurrent(const TQLocalMusicModelPtr &song);

    TQLocalMusicModelPtr getNextLocalMusicModel();
    TQLocalMusicModelPtr getPrevLocalMusicModel();
    TQLocalMusicModelPtr getCurrentLocalMusicModel();

    // Edits of the queue panel.
    void removeSongAt(qint64 index);
    void removeAllSongs();

    // For tests: the random source of shuffle mode.
    void setRandom(TQPlayQueueChoice::Random random) { m_random = std::move(random); }

signals:
    void currentPlayingIndexChanged(qint64 index);
    // The entries changed (added, removed or replaced); the index may not have.
    void songsChanged();
    // Asked to start an entry (play-now of addSongs); the player controller listens.
    void playRequested(const TQLocalMusicModelPtr &song);

private:
    static TQPlayListInstance *create();
    TQPlayListInstance();
    void ensureLoaded();
    void readAgainLater();
    void store();
    static bool isDuplicate(const TQLocalMusicModel &a, const TQLocalMusicModel &b);
    qint64 indexOf(const TQLocalMusicModelPtr &song) const;
    // Moves to a chosen entry (a next/previous press cancels the look-ahead's choice); null for -1.
    TQLocalMusicModelPtr moveTo(qint64 index);

    // How long a read that found the file locked waits before the next try.
    static constexpr int kReadAgainMs = 250;
    bool m_loaded = false;
    quint64 m_edits = 0; // edits of the entries since start
    QList<TQLocalMusicModelPtr> m_songsArr;
    qint64 m_currentPlayingIndex = 0;
    quint64 m_playlistMode = TQPlayListModeSequence;
    qint32 m_futureIndex = 0;
    TQPlayQueueChoice::Random m_random = TQPlayQueueChoice::systemRandom();
};
