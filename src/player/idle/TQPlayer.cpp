/*
 * Plays the slice files of one track in order while they are still arriving on disk. A worker loop
 * does the starting and seeking: pause and seek requests set flags under the shared mutex and wake
 * it, and a pass deals with one request or tests one slice. Once sound is running, the audio file
 * player pulls the following slices itself through audioFilePlayerNextURL(), which moves
 * m_curTrack on. If the player stops before the end of the list, the loop turns that into a seek
 * back to the slice it lacked. A song has to be prepared first, since that fills the playlist.
 */
#include "player/idle/TQPlayer.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQQueuedCall.h"
#include "player/PlayerLog.h"
#include "player/TQSliceSeek.h"

#include <QDebug>
#include <QFile>
#include <QUrl>

namespace {
// The track starts once this many slices past the first are on disk (or the whole of a shorter one).
constexpr qint64 kSlicesBeforeStart = 4;
} // namespace

TQPlayer::TQPlayer(QObject *parent) : TQSliceWorker(parent)
{
    m_outputQueue = std::make_unique<cwaudio::AudioFilePlayer>(cwaudio::InputKind::Flac);
    m_outputQueue->setDelegate(this);
    NSNotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("PlayStop"),
                                                       [this](const NSNotification &) { playStop(); });
}

TQPlayer::TQPlayer(const SliceInfoModelPtr &song, QObject *parent) : TQSliceWorker(parent)
{
    m_songInfo = song;
}

TQPlayer::~TQPlayer()
{
    // The worker ends before the player goes, because its loop holds a raw pointer to the player.
    // The delegate is cleared next, so the player has no way back into this object while it is
    // destroyed.
    endWorker();
    if (m_outputQueue)
        m_outputQueue->setDelegate(nullptr);
    m_outputQueue.reset();
}

void TQPlayer::playStop()
{
    if (m_outputQueue)
        m_outputQueue->stop();
    stop();
    endRun(false);
}

void TQPlayer::prepareToPlaySong(const SliceInfoModelPtr &song)
{
    if (!song)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_songInfo = song;
    if (m_status != TQPlayerStatusWaiting)
        m_curTrackSliceCount = song->sliceFilePaths().size();
    m_playlist = song->sliceFilePaths();
    m_curTrackEndCount = 0;
}

void TQPlayer::play()
{
    if (!m_outputQueue) {
        qCWarning(cwPlayer, "TQPlayer: no audio file player to play with");
        return;
    }
    followDownloads();
    bool resume = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Without a started worker the call only starts one, and its passes begin the sound later;
        // otherwise the call can only lift a pause.
        if (!m_started) {
            startWorker(lock, [this](quint64 run) { threadMain(run); });
            return;
        }
        // The flag counts as well as the status: a pause may have been asked for that the worker
        // has not yet turned into the paused status.
        if (m_status == TQPlayerStatusPaused || m_pauseRequired) {
            m_pauseRequired = false;
            resume = true;
        }
    }
    if (resume)
        _resume();
}

void TQPlayer::_resume()
{
    if (m_outputQueue)
        m_outputQueue->resume();
    wake();
}

void TQPlayer::pause()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!(m_status == TQPlayerStatusPlaying || m_status == TQPlayerStatusWaiting))
            return;
        m_pauseRequired = true;
        ++m_events;
    }
    m_cv.notify_all();
    // Halts the player at once; the paused status follows when the worker reaches the flag on its
    // next pass.
    if (m_outputQueue)
        m_outputQueue->pause();
}

void TQPlayer::seekToTime(float fraction)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seekTime = double(qBound(0.0f, fraction, 1.0f));
        m_seekRequired = true;
        // Drops a pending return to a stalled slice, which seekStep() would otherwise prefer to
        // the fraction asked for here.
        m_stallSlice = -1;
        ++m_events;
    }
    m_cv.notify_all();
}

double TQPlayer::duration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_songInfo ? m_songInfo->duration() : 0.0;
}

double TQPlayer::progress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const double length = m_songInfo ? m_songInfo->duration() : 0.0;
    // While a seek is pending the requested place is reported: fraction 0.5 of a 200 second track
    // gives 100.
    if (m_seekRequired)
        return m_seekTime * length;
    const qsizetype j = handedSliceLocked();
    if (j < 0)
        return 0;
    if (j == m_songInfo->sliceFilePaths().size() - 1)
        return length;
    // Slices before this one count in full: slice 3 of 10 second slices with 4 seconds played
    // gives 34.
    return double(j) * double(m_songInfo->sliceDuration()) + (m_outputQueue ? m_outputQueue->secondsPlayed() : 0.0);
}

void TQPlayer::setPassInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_passInterval = interval;
}

// Moves on to the next slice and returns its path, or an empty URL past the end of the list.
// Whether the file exists is not checked here; the worker loop notices when the player has stopped
// for lack of it.
QUrl TQPlayer::audioFilePlayerNextURL(cwaudio::AudioFilePlayer *)
{
    bool askFuture = false;
    QUrl url;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_curTrack;
        // With 6 slices and an end count of 0, reaching index 6 ends the track: the end count
        // becomes 6 and the look-ahead may be asked for again.
        if (m_curTrack - m_curTrackEndCount == m_curTrackSliceCount) {
            m_curTrackEndCount += m_curTrackSliceCount;
            m_hasgetFutureData = false;
            // Nothing hands a next track over: the finished one stays the current track.
            if (m_nextsongInfo)
                m_songInfo = m_nextsongInfo;
        }
        // Asked for once when fewer than 3 slices remain, as at index 8 of 10. The unsigned cast
        // turns a negative remainder into a huge number, so an index past the end does not ask.
        if (quint64(m_playlist.size() - m_curTrack) < 3 && !m_hasgetFutureData) {
            m_hasgetFutureData = true;
            askFuture = true;
        }
        if (m_curTrack < m_playlist.size())
            url = QUrl::fromLocalFile(m_playlist.at(m_curTrack));
    }
    if (askFuture)
        TQQueuedCall::post(this, [this] { getfutureData(); });
    return url;
}

// Makes one attempt at the pending seek, with the lock held by the caller. False means it has not
// landed: the run was stopped, the slice lies past the list or its file is not on disk yet. The
// request is not cleared on those paths, so later passes try again with the player paused.
bool TQPlayer::seekStep(std::unique_lock<std::mutex> &lock, quint64 run, qint64 &sliceIndex, qint64 &askedFor)
{
    cwaudio::AudioFilePlayer *player = m_outputQueue.get();
    if (!setStatusInRunLocked(lock, run, TQPlayerStatusWaiting))
        return false; // stopped meanwhile: the loop ends the run
    player->pause();
    const double length = m_songInfo ? m_songInfo->duration() : 0.0;
    const float sliceLength = m_songInfo ? m_songInfo->sliceDuration() : 0.0f;
    TQSliceSeek s = TQSliceSeek::fromFractionBySeconds(length, sliceLength, float(m_seekTime), m_playlist.size());
    // A stall outranks the fraction and goes to the very start of the slice that was missing.
    if (m_stallSlice >= 0)
        s = {m_stallSlice, 0.0f};
    sliceIndex = s.slice;
    m_timingOffset = s.offset;
    qCDebug(cwPlayer, "seekRealTime = %f ,sliceDuration = %f   _timingOffset = %f   sliceIndex = %d",
            double(float(length) * float(m_seekTime)), double(sliceLength), double(m_timingOffset), int(sliceIndex));
    if (sliceIndex >= m_playlist.size())
        return false;
    const QString path = m_playlist.at(sliceIndex);
    if (!QFile::exists(path)) {
        // Passes repeat while the file is missing, and askedFor keeps them from asking for the
        // same slice each time.
        if (askedFor != sliceIndex) {
            askedFor = sliceIndex;
            askForSlice(sliceIndex);
        }
        return false;
    }
    qCDebug(cwPlayer, "mf find you ,play now");
    // The list holds one track: a landed seek is inside it again, whatever was handed over before.
    m_curTrackEndCount = 0;
    m_curTrack = sliceIndex;
    askedFor = -1;
    // With flushing: a plain next URL would land the offset in the file still playing.
    landSeekLocked(lock, player, QUrl::fromLocalFile(path));
    return true;
}

void TQPlayer::threadMain(quint64 run)
{
    cwaudio::AudioFilePlayer *player = m_outputQueue.get();
    qint64 i = 0;
    qint64 askedFor = -1;
    runWorker(run, player, [&](std::unique_lock<std::mutex> &lock) {
        // One pass per interval; a request, a downloaded slice or a player change cuts it short.
        waitForEvent(lock, run, m_passInterval, eventMark());
        ++m_passes;
        // The run may have been stopped or replaced during the wait, and then this pass must not
        // touch the player.
        if (run != m_run || m_stopRequired)
            return;
        if (m_pauseRequired) {
            const quint64 before = m_status;
            setStatusLocked(lock, TQPlayerStatusPaused);
            player->pause();
            waitWhilePaused(lock, run);
            // Resumed: say again what it was doing (a resume alone would leave it "paused").
            if (run == m_run && !m_stopRequired)
                setStatusLocked(lock, before);
            return;
        }
        // A stopped player under the playing status, with no seek pending, means the list is used
        // up or a slice was not there in time.
        if (m_status == TQPlayerStatusPlaying && !m_seekRequired
            && player->state() == cwaudio::AudioFilePlayer::Stopped) {
            if (m_curTrack >= m_playlist.size()) {
                // Played to its end: nothing sounds any more.
                cleanupLocked();
                m_curTrackEndCount = 0;
                setStatusLocked(lock, TQPlayerStatusStopped);
                return;
            }
            // The player stopped on a slice not yet on disk: go back to its start once it is there.
            m_stallSlice = m_curTrack - m_curTrackEndCount;
            m_seekRequired = true;
        }
        if (m_seekRequired) {
            seekStep(lock, run, i, askedFor);
            return;
        }
        // One slice is tested per pass and a missing one is tested again, so i does not step over
        // a gap.
        if (i < m_playlist.size() && QFile::exists(m_playlist.at(i))) {
            // Indexes start at 0: a track of 10 slices starts once index 4 is found, one of 3
            // slices at index 2. While already playing, a found slice only moves i on.
            const bool enough = i >= kSlicesBeforeStart || i == m_playlist.size() - 1;
            if (enough && m_status != TQPlayerStatusPlaying && player->state() == cwaudio::AudioFilePlayer::Stopped) {
                m_curTrack = 0;
                player->play(QUrl::fromLocalFile(m_playlist.first()));
                setStatusLocked(lock, TQPlayerStatusPlaying);
            }
            ++i;
        }
    });
}
