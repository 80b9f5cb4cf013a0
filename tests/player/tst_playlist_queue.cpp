// The play queue: its choice of the next and previous entry per mode, its edits, its table,
// and the seek arithmetic of the streamed road.
#include "TestHome.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQAppConfig.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayQueueChoice.h"
#include "player/TQSliceSeek.h"

#include <QDir>
#include <QSignalSpy>

namespace {
// Gives the record a music id and no url, so the id is what tells one such entry from another; the
// artist is the same "A" for each.
TQLocalMusicModelPtr streamed(qint64 musicId, const QString &title)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->musicId = musicId;
    m->title = title;
    m->artist = QStringLiteral("A");
    return m;
}
// Sets no music id, so the url has to identify the entry. The path is joined on as it stands,
// spaces included, and doubles as the title that the tests compare.
TQLocalMusicModelPtr local(const QString &path)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = QStringLiteral("file://") + path;
    m->title = path;
    return m;
}
// Keeps the list's order, so a single comparison of titles checks the entries, their order and
// their number together.
QStringList titles(const QList<TQLocalMusicModelPtr> &l)
{
    QStringList out;
    for (const auto &m : l)
        out << m->title;
    return out;
}
} // namespace

// Tests the shared queue object together with its stored table, and the pure choice and seek
// functions without either. Qt Test runs the slots in the order they are declared, and the queue
// and table carry over from one to the next. The restart test therefore has to stay first, before
// anything else has used the queue; the later queue tests call addSongs to put a known list in
// place before they check edits.
class TestPlaylistQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath())); } // as the app does at start
    void restartRestoresQueueInOrder();
    void choice_data();
    void choice();
    void shuffleDrawsModuloCount();
    void addSongs();
    void addToNextAndDuplicates();
    void batchAddDropsQueued();
    void storedQueueFollowsEdits_data();
    void storedQueueFollowsEdits();
    void lookAheadThenNextKeepsIndexValid();
    void currentWrapsFromLastEntry();
    void seek_data();
    void seek();
};

void TestPlaylistQueue::restartRestoresQueueInOrder()
{
    // What a previous run stored: the queue comes back in this order, index 0, sequence mode.
    QList<TQLocalMusicModelPtr> stored{streamed(30, "c"), streamed(10, "a"), local("/m/b b.flac"), streamed(20, "d")};
    // The table has to be filled before the shared queue is first asked for, as the test expects
    // the queue to start from these rows. The ids 30, 10, none, 20 and the titles are deliberately
    // unsorted: a read ordered by either would not give c, a, /m/b b.flac, d.
    QVERIFY(TQPlayListDB::ReplaceAllPlayLists(stored));
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    QCOMPARE(titles(q->songsArr()), QStringList({"c", "a", "/m/b b.flac", "d"}));
    QCOMPARE(q->currentPlayingIndex(), qint64(0));
    QCOMPARE(q->playlistMode(), quint64(TQPlayListModeSequence));
}

// Modes are passed as plain numbers: 0 is sequence, 1 repeat all, 2 shuffle and 3 repeat one. A
// result of -1 means there is no entry to go to. Shuffle appears only with an empty queue, because
// choice() also demands that nothing is drawn.
void TestPlaylistQueue::choice_data()
{
    QTest::addColumn<quint64>("mode");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("previous");
    QTest::newRow("sequence middle") << quint64(0) << qint64(2) << qint64(5) << qint64(3) << qint64(1);
    QTest::newRow("sequence first") << quint64(0) << qint64(0) << qint64(5) << qint64(1) << qint64(-1);
    QTest::newRow("sequence last") << quint64(0) << qint64(4) << qint64(5) << qint64(-1) << qint64(3);
    QTest::newRow("sequence negative") << quint64(0) << qint64(-1) << qint64(5) << qint64(-1) << qint64(-1);
    // An index beyond the queue has no next entry, but going back lands on the last real one: from
    // 9 in a queue of 5 the answer is 4, not 8.
    QTest::newRow("sequence past end") << quint64(0) << qint64(9) << qint64(5) << qint64(-1) << qint64(4);
    QTest::newRow("sequence empty") << quint64(0) << qint64(0) << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("repeat all middle") << quint64(1) << qint64(2) << qint64(5) << qint64(3) << qint64(1);
    QTest::newRow("repeat all last") << quint64(1) << qint64(4) << qint64(5) << qint64(0) << qint64(3);
    QTest::newRow("repeat all first") << quint64(1) << qint64(0) << qint64(5) << qint64(1) << qint64(4);
    // Unlike sequence mode, a negative index still gives usable entries here: forward starts at 0,
    // and back wraps to 4, the last of 5.
    QTest::newRow("repeat all negative") << quint64(1) << qint64(-1) << qint64(5) << qint64(0) << qint64(4);
    QTest::newRow("repeat all single") << quint64(1) << qint64(0) << qint64(1) << qint64(0) << qint64(0);
    QTest::newRow("repeat one") << quint64(3) << qint64(2) << qint64(5) << qint64(2) << qint64(2);
    QTest::newRow("repeat one empty") << quint64(3) << qint64(0) << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("shuffle empty") << quint64(2) << qint64(0) << qint64(0) << qint64(-1) << qint64(-1);
}

void TestPlaylistQueue::choice()
{
    QFETCH(quint64, mode);
    QFETCH(qint64, current);
    QFETCH(qint64, count);
    QFETCH(qint64, next);
    QFETCH(qint64, previous);
    // Counts calls to the random source across both directions, so a mode that drew a number
    // without using it would still be caught.
    int draws = 0;
    auto random = [&draws] {
        ++draws;
        return quint32(7);
    };
    QCOMPARE(TQPlayQueueChoice::next(mode, current, count, random), next);
    QCOMPARE(TQPlayQueueChoice::previous(mode, current, count, random), previous);
    QCOMPARE(draws, 0); // only shuffle draws, and not on an empty queue
}

void TestPlaylistQueue::shuffleDrawsModuloCount()
{
    // The largest 32-bit value checks that the draw stays unsigned: 4294967295 % 5 is 0, whereas
    // the same bits read as a signed number would be -1 and give a negative index. The second
    // draw, 12 % 5, gives 2.
    quint32 r = 0xFFFFFFFFu;
    auto random = [&r] { return r; };
    QCOMPARE(TQPlayQueueChoice::next(2, 1, 5, random), qint64(0xFFFFFFFFu % 5));
    r = 12;
    QCOMPARE(TQPlayQueueChoice::previous(2, 1, 5, random), qint64(2));
}

void TestPlaylistQueue::addSongs()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    // The spy records a signal as it is emitted, and the counts are read without running the event
    // loop, so playRequested has to come from within addSongs itself.
    QSignalSpy play(q, &TQPlayListInstance::playRequested);
    const QStringList before = titles(q->songsArr());
    // An empty list is ignored even with play asked for: the old queue stays and no signal is
    // sent.
    q->addSongs({}, 0, true);
    QCOMPARE(titles(q->songsArr()), before);
    QCOMPARE(play.count(), 0);

    // Index 1 makes "two" both the current entry and the one requested, and the table must already
    // hold the new list when the call returns.
    q->addSongs({streamed(1, "one"), streamed(2, "two"), streamed(3, "three")}, 1, true);
    QCOMPARE(titles(q->songsArr()), QStringList({"one", "two", "three"}));
    QCOMPARE(titles(TQPlayListDB::GetAllPlayLists()), QStringList({"one", "two", "three"}));
    QCOMPARE(q->currentPlayingIndex(), qint64(1));
    QCOMPARE(play.count(), 1);
    QCOMPARE(play.at(0).at(0).value<TQLocalMusicModelPtr>()->title, QStringLiteral("two"));

    // An index outside the list replaces the queue and plays nothing.
    q->addSongs({streamed(4, "four")}, 3, true);
    // The list had one entry and the index was 3, so the count stays at the 1 left from the call
    // before.
    QCOMPARE(titles(q->songsArr()), QStringList({"four"}));
    QCOMPARE(play.count(), 1);
}

void TestPlaylistQueue::addToNextAndDuplicates()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    q->addSongs({streamed(1, "one"), streamed(2, "two")}, 0, false);
    // Each call inserts directly after the current entry, which stays at index 0, so the later one
    // comes first: one, five, two becomes one, six, five, two.
    q->addToNext(streamed(5, "five"));
    q->addToNext(streamed(6, "six"));
    QCOMPARE(titles(q->songsArr()), QStringList({"one", "six", "five", "two"}));
    // The title differs but music id 2 is already queued, so the id decides and the queue keeps
    // its 4 entries.
    q->addToNext(streamed(2, "two again"));
    QCOMPARE(q->songsArr().size(), 4);
    QVERIFY(q->addSongToPlayListReturnExist(streamed(1, "one again")));
    // True means the entry was already queued, false that it has just been added. The two local
    // files carry no music id, so they must be told apart by url: x is new, then known, and y is
    // new again. That makes 4 + 2 = 6 entries.
    QVERIFY(!q->addSongToPlayListReturnExist(local("/m/x.flac")));
    QVERIFY(q->addSongToPlayListReturnExist(local("/m/x.flac")));
    QVERIFY(!q->addSongToPlayListReturnExist(local("/m/y.flac")));
    QCOMPARE(q->songsArr().size(), 6);
}

void TestPlaylistQueue::batchAddDropsQueued()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    q->addSongs({streamed(1, "one"), streamed(2, "two")}, 0, false);
    QList<TQLocalMusicModelPtr> mine{streamed(2, "two"), streamed(7, "seven"), streamed(1, "one"),
                                     streamed(8, "eight")};
    // The caller's own list is changed: entries already queued are taken out of it, so afterwards
    // it holds just what was appended. Here ids 2 and 1 go, and seven and eight remain in their
    // order.
    q->addSongsToPlayList(mine);
    QCOMPARE(titles(mine), QStringList({"seven", "eight"}));
    QCOMPARE(titles(q->songsArr()), QStringList({"one", "two", "seven", "eight"}));
}

void TestPlaylistQueue::storedQueueFollowsEdits_data()
{
    // Steps: "play k… @i" replaces the queue, "next k" plays next, "add k" adds to the queue (and
    // saves it, as the song-row menus do), "batch k…" adds several, "del k" is the queue panel's
    // delete, "start k" is the player starting an entry, "at i" moves the current position.
    // Keys a–h are streamed by music id, x by index id only, L and M are local files.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("play next after the current entry")
        << QStringList{"play a b c @0", "next d", "next e"} << QStringList{"a", "e", "d", "b", "c"};
    // After the first step b is current, so d goes in behind it: a, b, d, c. Moving to index 3
    // makes c current, and e then lands at the end.
    QTest::newRow("play next from the middle")
        << QStringList{"play a b c @1", "next d", "at 3", "next e"} << QStringList{"a", "b", "d", "c", "e"};
    // Covers both a later entry and the current one itself; neither is moved or doubled.
    QTest::newRow("play next of a queued track changes nothing")
        << QStringList{"play a b @0", "next b", "next a"} << QStringList{"a", "b"};
    QTest::newRow("add then play next") << QStringList{"play a b @0", "add c", "add c", "next d"}
                                        << QStringList{"a", "d", "b", "c"};
    QTest::newRow("delete keeps the rest in order")
        << QStringList{"play a b c d @0", "next e", "del b", "del d"} << QStringList{"a", "e", "c"};
    QTest::newRow("starting entries adds no rows")
        << QStringList{"play a x L @0", "start a", "start x", "start L", "next b", "start b"}
        << QStringList{"a", "b", "x", "L"};
    // The player may report a start after the entry has been deleted; that report must not bring
    // the row back.
    QTest::newRow("a deleted entry that starts late stays gone")
        << QStringList{"play a b c @0", "del b", "start b"} << QStringList{"a", "c"};
    QTest::newRow("batch add, local files, play next")
        << QStringList{"play L a @0", "batch b a c", "next M", "add L"} << QStringList{"L", "M", "a", "b", "c"};
    QTest::newRow("a new queue replaces everything")
        << QStringList{"play a b @0", "next c", "play d e @1", "next f"} << QStringList{"d", "e", "f"};
    // The current index stays 0 while the queue runs empty, so the insertion has no current entry
    // to go behind and must still work.
    QTest::newRow("everything deleted, then play next")
        << QStringList{"play a b @0", "del a", "del b", "next c"} << QStringList{"c"};
}

void TestPlaylistQueue::storedQueueFollowsEdits()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    // Deleting looks an entry up with indexOf, which compares pointers, so a fresh record with the
    // same ids would not be found.
    QHash<QString, TQLocalMusicModelPtr> records; // one record per key for the whole sequence
    const auto record = [&](const QString &key) {
        if (!records.contains(key)) {
            TQLocalMusicModelPtr m;
            if (key == "x") {
                m = streamed(0, key);
                m->indexId = 900;
            } else if (key == "L" || key == "M") {
                m = local("/m/" + key + ".flac");
            } else {
                // Maps a to 1, b to 2 and so on up to h as 8, so no streamed key gets id 0, which
                // x uses.
                m = streamed(key.at(0).unicode() - 'a' + 1, key);
            }
            // Replaces the path that local() set as title, so that titles equal keys in the
            // expected lists and in the lookup at the end.
            m->title = key;
            records.insert(key, m);
        }
        return records.value(key);
    };
    for (const QString &step : steps) {
        QStringList words = step.split(' ');
        const QString verb = words.takeFirst();
        if (verb == "play") {
            // The last word is the index with its @ sign: "@1" becomes 1. Taking it off leaves
            // just the keys in words.
            const qint64 at = words.takeLast().mid(1).toLongLong();
            QList<TQLocalMusicModelPtr> list;
            for (const QString &k : words)
                list << record(k);
            q->addSongs(list, at, false);
        } else if (verb == "next") {
            q->addToNext(record(words.first()));
        } else if (verb == "add") {
            const TQLocalMusicModelPtr m = record(words.first());
            // A row is saved only for an entry that was new; a repeated "add c" has to leave the
            // queue and the table alike.
            if (!q->addSongToPlayListReturnExist(m))
                TQPlayListDB::SavePlayName(m->title, m->artist, m->musicId, m->url, m->indexId);
        } else if (verb == "batch") {
            QList<TQLocalMusicModelPtr> list;
            for (const QString &k : words)
                list << record(k);
            q->addSongsToPlayList(list);
        } else if (verb == "del") {
            const qint64 at = q->songsArr().indexOf(record(words.first()));
            QVERIFY2(at >= 0, qPrintable(step));
            // Removing an entry ahead of the current one shifts it left, so the index goes down
            // first: with index 3 current, deleting entry 1 makes it 2, still the same track.
            if (at < q->currentPlayingIndex())
                q->setCurrentPlayingIndex(q->currentPlayingIndex() - 1);
            q->removeSongAt(at);
        } else if (verb == "start") {
            q->noteStarted(record(words.first()));
        } else if (verb == "at") {
            q->setCurrentPlayingIndex(words.first().toLongLong());
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
        // What a restart would read back is the queue, after every step.
        QCOMPARE(titles(TQPlayListDB::GetAllPlayLists()), titles(q->songsArr()));
    }
    QCOMPARE(titles(q->songsArr()), expected);
    // Equal titles would not show a row stored with wrong ids or url, so these fields are compared
    // with the original records as well.
    const QList<TQLocalMusicModelPtr> stored = TQPlayListDB::GetAllPlayLists();
    QCOMPARE(titles(stored), expected);
    for (const auto &m : stored) {
        const auto &mine = records.value(m->title);
        QCOMPARE(m->musicId, mine->musicId);
        QCOMPARE(m->indexId, mine->indexId);
        QCOMPARE(m->url, mine->url);
    }
}

void TestPlaylistQueue::lookAheadThenNextKeepsIndexValid()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    // The mode belongs to the shared queue and decides what the look-ahead returns, so it is set
    // here rather than taken as left over.
    q->setPlaylistMode(TQPlayListModeSequence);
    q->addSongs({streamed(1, "one"), streamed(2, "two"), streamed(3, "three")}, 0, false);
    QCOMPARE(q->getNextSongMusicId(), 2);
    QCOMPARE(q->futureSong()->title, QStringLiteral("two"));
    // The next button in between, then a late gapless change: the index never becomes -1.
    QCOMPARE(q->getNextLocalMusicModel()->title, QStringLiteral("two"));
    // The button and the late change may together move the index only one step, from 0 to 1, not
    // on to 2.
    q->changeCurrentPlayingIndexToNext();
    QCOMPARE(q->currentPlayingIndex(), qint64(1));
    q->setCurrentPlayingIndex(2);
    // At the last entry in sequence mode the id is -1 and the record null, while the index keeps
    // pointing at a real entry.
    QCOMPARE(q->getNextSongMusicId(), -1);
    QVERIFY(!q->getNextLocalMusicModel());
    QCOMPARE(q->currentPlayingIndex(), qint64(2));
}

void TestPlaylistQueue::currentWrapsFromLastEntry()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    q->addSongs({streamed(1, "one"), streamed(2, "two")}, 1, false);
    // Asking for the current entry is not a plain read: from index 1, the last of two, it returns
    // the first entry and sets the index to 0. With a single entry, the wrap leads back to that
    // same one.
    QCOMPARE(q->getCurrentLocalMusicModel()->title, QStringLiteral("one"));
    QCOMPARE(q->currentPlayingIndex(), qint64(0));
    q->addSongs({streamed(1, "only")}, 0, false);
    QCOMPARE(q->getCurrentLocalMusicModel()->title, QStringLiteral("only"));
}

void TestPlaylistQueue::seek_data()
{
    QTest::addColumn<bool>("bySeconds"); // the plain slice player's rule instead of the engine's
    QTest::addColumn<double>("duration");
    QTest::addColumn<float>("slice");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<float>("offset");
    QTest::newRow("start") << false << 120.0 << 10.0f << 0.0 << qint64(0) << 0.0f;
    QTest::newRow("half") << false << 120.0 << 10.0f << 0.5 << qint64(6) << 0.0f;
    QTest::newRow("inside a slice") << false << 120.0 << 10.0f << 0.3 << qint64(3) << 6.0f;
    // The engine's rule stays half a second short of the end: 120 s becomes 119.5 s, which is
    // slice 11 at 9.5 s.
    QTest::newRow("end steps back") << false << 120.0 << 10.0f << 1.0 << qint64(11) << 9.5f;
    // The half second also comes off just before the end: 0.995 of 120 s is 119.4 s, less 0.5 is
    // 118.9 s, so slice 11 at 8.9 s.
    QTest::newRow("last second") << false << 120.0 << 10.0f << 0.995 << qint64(11) << 8.9f;
    // Taking half a second from 0.4 s would go below zero, so the result is held at the start.
    QTest::newRow("short track") << false << 0.4 << 1.0f << 1.0 << qint64(0) << 0.0f;
    QTest::newRow("one-second slices") << false << 3.5 << 1.0f << 0.5 << qint64(1) << 0.75f;
    QTest::newRow("plain: half") << true << 120.0 << 10.0f << 0.5 << qint64(6) << 0.0f;
    // 0.3042 of 120 s is 36.504 s. Whole seconds choose slice 3, but the offset keeps the
    // fraction: 36.504 - 30 = 6.504 s.
    QTest::newRow("plain: fraction of a second kept") << true << 120.0 << 10.0f << 0.3042 << qint64(3) << 6.504f;
    QTest::newRow("plain: whole seconds pick the slice") << true << 9.5 << 1.0f << 0.8 << qint64(7) << 0.6f;
    // This rule takes nothing off at the end. 120 s would be slice 12, so it is held to the last,
    // 11, and the offset is the slice's full 10 s.
    QTest::newRow("plain: end lands in the last slice") << true << 120.0 << 10.0f << 1.0 << qint64(11) << 10.0f;
    QTest::newRow("plain: no slice length") << true << 120.0 << 0.0f << 0.5 << qint64(0) << 0.0f;
}

void TestPlaylistQueue::seek()
{
    QFETCH(bool, bySeconds);
    QFETCH(double, duration);
    QFETCH(float, slice);
    QFETCH(double, fraction);
    QFETCH(qint64, index);
    QFETCH(float, offset);
    // Rounds up so that a shorter last slice counts: 9.5 s in one-second slices makes 10. A slice
    // length of zero gives 0 instead of a division by zero. Only the by-seconds rule takes this
    // count.
    const qint64 count = slice > 0 ? qint64(std::ceil(duration / double(slice))) : 0;
    const TQSliceSeek s = bySeconds ? TQSliceSeek::fromFractionBySeconds(duration, slice, float(fraction), count)
                                    : TQSliceSeek::fromFraction(duration, slice, fraction);
    QCOMPARE(s.slice, index);
    // Offsets are floats worked out from fractions, so they are compared within a thousandth of a
    // second; the message shows the value obtained, which QVERIFY2 would not print by itself.
    QVERIFY2(qAbs(s.offset - offset) < 1e-3f, qPrintable(QString::number(s.offset)));
}

CW_TEST_MAIN(TestPlaylistQueue)
#include "tst_playlist_queue.moc"
