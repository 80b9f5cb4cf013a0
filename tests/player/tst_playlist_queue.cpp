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
TQLocalMusicModelPtr streamed(qint64 musicId, const QString &title)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->musicId = musicId;
    m->title = title;
    m->artist = QStringLiteral("A");
    return m;
}
TQLocalMusicModelPtr local(const QString &path)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = QStringLiteral("file://") + path;
    m->title = path;
    return m;
}
QStringList titles(const QList<TQLocalMusicModelPtr> &l)
{
    QStringList out;
    for (const auto &m : l)
        out << m->title;
    return out;
}
} // namespace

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
    void lookAheadThenNextKeepsIndexValid();
    void currentWrapsFromLastEntry();
    void seek_data();
    void seek();
};

void TestPlaylistQueue::restartRestoresQueueInOrder()
{
    // What a previous run stored: the queue comes back in this order, index 0, sequence mode.
    QList<TQLocalMusicModelPtr> stored{streamed(30, "c"), streamed(10, "a"), local("/m/b b.flac"), streamed(20, "d")};
    QVERIFY(TQPlayListDB::ReplaceAllPlayLists(stored));
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    QCOMPARE(titles(q->songsArr()), QStringList({"c", "a", "/m/b b.flac", "d"}));
    QCOMPARE(q->currentPlayingIndex(), qint64(0));
    QCOMPARE(q->playlistMode(), quint64(TQPlayListModeSequence));
}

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
    QTest::newRow("sequence past end") << quint64(0) << qint64(9) << qint64(5) << qint64(-1) << qint64(4);
    QTest::newRow("sequence empty") << quint64(0) << qint64(0) << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("repeat all middle") << quint64(1) << qint64(2) << qint64(5) << qint64(3) << qint64(1);
    QTest::newRow("repeat all last") << quint64(1) << qint64(4) << qint64(5) << qint64(0) << qint64(3);
    QTest::newRow("repeat all first") << quint64(1) << qint64(0) << qint64(5) << qint64(1) << qint64(4);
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
    int draws = 0;
    auto random = [&draws] { ++draws; return quint32(7); };
    QCOMPARE(TQPlayQueueChoice::next(mode, current, count, random), next);
    QCOMPARE(TQPlayQueueChoice::previous(mode, current, count, random), previous);
    QCOMPARE(draws, 0); // only shuffle draws, and not on an empty queue
}

void TestPlaylistQueue::shuffleDrawsModuloCount()
{
    quint32 r = 0xFFFFFFFFu;
    auto random = [&r] { return r; };
    QCOMPARE(TQPlayQueueChoice::next(2, 1, 5, random), qint64(0xFFFFFFFFu % 5));
    r = 12;
    QCOMPARE(TQPlayQueueChoice::previous(2, 1, 5, random), qint64(2));
}

void TestPlaylistQueue::addSongs()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    QSignalSpy play(q, &TQPlayListInstance::playRequested);
    const QStringList before = titles(q->songsArr());
    q->addSongs({}, 0, true);
    QCOMPARE(titles(q->songsArr()), before);
    QCOMPARE(play.count(), 0);

    q->addSongs({streamed(1, "one"), streamed(2, "two"), streamed(3, "three")}, 1, true);
    QCOMPARE(titles(q->songsArr()), QStringList({"one", "two", "three"}));
    QCOMPARE(titles(TQPlayListDB::GetAllPlayLists()), QStringList({"one", "two", "three"}));
    QCOMPARE(q->currentPlayingIndex(), qint64(1));
    QCOMPARE(play.count(), 1);
    QCOMPARE(play.at(0).at(0).value<TQLocalMusicModelPtr>()->title, QStringLiteral("two"));

    // An index outside the list replaces the queue and plays nothing.
    q->addSongs({streamed(4, "four")}, 3, true);
    QCOMPARE(titles(q->songsArr()), QStringList({"four"}));
    QCOMPARE(play.count(), 1);
}

void TestPlaylistQueue::addToNextAndDuplicates()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    q->addSongs({streamed(1, "one"), streamed(2, "two")}, 0, false);
    q->addToNext(streamed(5, "five"));
    q->addToNext(streamed(6, "six"));
    QCOMPARE(titles(q->songsArr()), QStringList({"one", "six", "five", "two"}));
    q->addToNext(streamed(2, "two again"));
    QCOMPARE(q->songsArr().size(), 4);
    QVERIFY(q->addSongToPlayListReturnExist(streamed(1, "one again")));
    QVERIFY(!q->addSongToPlayListReturnExist(local("/m/x.flac")));
    QVERIFY(q->addSongToPlayListReturnExist(local("/m/x.flac")));
    QVERIFY(!q->addSongToPlayListReturnExist(local("/m/y.flac")));
    QCOMPARE(q->songsArr().size(), 6);
}

void TestPlaylistQueue::batchAddDropsQueued()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    q->addSongs({streamed(1, "one"), streamed(2, "two")}, 0, false);
    QList<TQLocalMusicModelPtr> mine{streamed(2, "two"), streamed(7, "seven"), streamed(1, "one"), streamed(8, "eight")};
    q->addSongsToPlayList(mine);
    QCOMPARE(titles(mine), QStringList({"seven", "eight"}));
    QCOMPARE(titles(q->songsArr()), QStringList({"one", "two", "seven", "eight"}));
}

void TestPlaylistQueue::lookAheadThenNextKeepsIndexValid()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    q->setPlaylistMode(TQPlayListModeSequence);
    q->addSongs({streamed(1, "one"), streamed(2, "two"), streamed(3, "three")}, 0, false);
    QCOMPARE(q->getNextSongMusicId(), 2);
    QCOMPARE(q->futureSong()->title, QStringLiteral("two"));
    // The next button in between, then a late gapless change: the index never becomes -1.
    QCOMPARE(q->getNextLocalMusicModel()->title, QStringLiteral("two"));
    q->changeCurrentPlayingIndexToNext();
    QCOMPARE(q->currentPlayingIndex(), qint64(1));
    q->setCurrentPlayingIndex(2);
    QCOMPARE(q->getNextSongMusicId(), -1);
    QVERIFY(!q->getNextLocalMusicModel());
    QCOMPARE(q->currentPlayingIndex(), qint64(2));
}

void TestPlaylistQueue::currentWrapsFromLastEntry()
{
    TQPlayListInstance *q = TQPlayListInstance::sharedInstance();
    q->addSongs({streamed(1, "one"), streamed(2, "two")}, 1, false);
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
    QTest::newRow("end steps back") << false << 120.0 << 10.0f << 1.0 << qint64(11) << 9.5f;
    QTest::newRow("last second") << false << 120.0 << 10.0f << 0.995 << qint64(11) << 8.9f;
    QTest::newRow("short track") << false << 0.4 << 1.0f << 1.0 << qint64(0) << 0.0f;
    QTest::newRow("one-second slices") << false << 3.5 << 1.0f << 0.5 << qint64(1) << 0.75f;
    QTest::newRow("plain: half") << true << 120.0 << 10.0f << 0.5 << qint64(6) << 0.0f;
    QTest::newRow("plain: fraction of a second kept") << true << 120.0 << 10.0f << 0.3042 << qint64(3) << 6.504f;
    QTest::newRow("plain: whole seconds pick the slice") << true << 9.5 << 1.0f << 0.8 << qint64(7) << 0.6f;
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
    const qint64 count = slice > 0 ? qint64(std::ceil(duration / double(slice))) : 0;
    const TQSliceSeek s = bySeconds ? TQSliceSeek::fromFractionBySeconds(duration, slice, float(fraction), count)
                                    : TQSliceSeek::fromFraction(duration, slice, fraction);
    QCOMPARE(s.slice, index);
    QVERIFY2(qAbs(s.offset - offset) < 1e-3f, qPrintable(QString::number(s.offset)));
}

CW_TEST_MAIN(TestPlaylistQueue)
#include "tst_playlist_queue.moc"
