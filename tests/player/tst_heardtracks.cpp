// Which of the tracks read is the one heard, and where in it the device stands, as tables: the
// road reads ahead and chains the next tracks behind the current one, so the heard track moves
// only when the first slice of a chained track is reported heard.
#include "TestHome.h"
#include "player/TQHeardTracks.h"

#include <QTest>
#include <QUrl>

namespace {
// A track of `slices` slices of 2 s each (a whole one the last), at 1000 Hz.
SliceInfoModelPtr track(qint64 musicId, int slices, qint32 lastFrames = 2000)
{
    auto s = std::make_shared<SliceInfoModel>();
    s->musicId = musicId;
    s->sampleRate = 1000;
    s->frameSize = 1000;
    s->segmentSize = 2;
    s->samples = (slices - 1) * 2000 + lastFrames;
    for (int i = 0; i < slices; ++i)
        s->sliceFilePaths() << QStringLiteral("/c/%1/%2.flac").arg(musicId).arg(i);
    return s;
}

cwaudio::AudioFilePlayer::Heard heardAt(qint64 index, double seconds)
{
    QUrl url = QUrl::fromLocalFile(QStringLiteral("/c/x.flac"));
    url.setFragment(QString::number(index));
    return {true, url, seconds};
}

// A: slices 0..3; B chained behind it at 4..6 (token 11); C, of one slice, at 7 (token 12).
struct Chain
{
    SliceInfoModelPtr a = track(1, 4), b = track(2, 3, 500), c = track(3, 1);
    TQHeardTracks heard;
    Chain()
    {
        heard.start(a);
        heard.chain({b, 11, 4, 4, a, 0});
        heard.chain({c, 12, 1, 7, b, 4});
    }
};

QList<quint64> tokens(const std::vector<TQHeardTracks::Chained> &reached)
{
    QList<quint64> out;
    for (const auto &c : reached)
        out << c.token;
    return out;
}
} // namespace

Q_DECLARE_METATYPE(QList<qint64>)

class TestHeardTracks : public QObject
{
    Q_OBJECT
private slots:
    // The slices reported heard, in turn; what each report reaches and which track is heard then.
    void reachMovesOnlyAtAChainedTracksFirstSlice_data()
    {
        QTest::addColumn<QList<qint64>>("reports");
        QTest::addColumn<QList<quint64>>("reached"); // tokens, over all the reports
        QTest::addColumn<qint64>("heardId");
        QTest::newRow("the current track's slices") << QList<qint64>{0, 1, 2, 3} << QList<quint64>{} << qint64(1);
        QTest::newRow("its last slice is not yet the next track") << QList<qint64>{3} << QList<quint64>{} << qint64(1);
        QTest::newRow("the chained track's first slice") << QList<qint64>{3, 4} << QList<quint64>{11} << qint64(2);
        QTest::newRow("its later slices reach nothing more")
            << QList<qint64>{4, 5, 6} << QList<quint64>{11} << qint64(2);
        QTest::newRow("a one-slice track at once") << QList<qint64>{4, 7} << QList<quint64>{11, 12} << qint64(3);
        QTest::newRow("past two chains in one report, in order")
            << QList<qint64>{7} << QList<quint64>{11, 12} << qint64(3);
        QTest::newRow("a report from before the chain") << QList<qint64>{5, 2} << QList<quint64>{11} << qint64(2);
    }
    void reachMovesOnlyAtAChainedTracksFirstSlice()
    {
        QFETCH(QList<qint64>, reports);
        QFETCH(QList<quint64>, reached);
        QFETCH(qint64, heardId);
        Chain c;
        QList<quint64> got;
        for (qint64 index : reports)
            got << tokens(c.heard.reach(index));
        QCOMPARE(got, reached);
        QCOMPARE(c.heard.song()->musicId, heardId);
        // The downloader keeps what is heard and what is still to come.
        QCOMPARE(c.heard.songs().first()->musicId, heardId);
        QCOMPARE(c.heard.songs().size(), qsizetype(3 - reached.size()));
    }

    void undoForgetsWhatIsNotHeard_data()
    {
        QTest::addColumn<qint64>("heardUpTo"); // -1: nothing reported
        QTest::addColumn<quint64>("undone");   // the first unheard chain's token, 0: none
        QTest::addColumn<qint64>("heardId");
        QTest::newRow("before any chain is heard") << qint64(-1) << quint64(11) << qint64(1);
        QTest::newRow("the first heard, the second not") << qint64(4) << quint64(12) << qint64(2);
        QTest::newRow("every chain heard") << qint64(7) << quint64(0) << qint64(3);
    }
    void undoForgetsWhatIsNotHeard()
    {
        QFETCH(qint64, heardUpTo);
        QFETCH(quint64, undone);
        QFETCH(qint64, heardId);
        Chain c;
        if (heardUpTo >= 0)
            c.heard.reach(heardUpTo);
        const std::optional<TQHeardTracks::Chained> first = c.heard.undo();
        QCOMPARE(first ? first->token : quint64(0), undone);
        QCOMPARE(c.heard.song()->musicId, heardId);
        QCOMPARE(c.heard.songs().size(), qsizetype(1));
        // Nothing chained is left to reach.
        QVERIFY(c.heard.reach(100).empty());
    }

    // Seconds into the heard track for the slice the device plays and how far into it.
    void positionOfTheHeardTrack_data()
    {
        QTest::addColumn<qint64>("reachedUpTo"); // -1: still on A
        QTest::addColumn<qint64>("index");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::newRow("A's start") << qint64(-1) << qint64(0) << 0.0 << 0.0 << 8.0;
        QTest::newRow("into A's third slice") << qint64(-1) << qint64(2) << 1.25 << 5.25 << 8.0;
        QTest::newRow("a slice's seconds past its length") << qint64(-1) << qint64(1) << 2.75 << 4.0 << 8.0;
        QTest::newRow("B read before its report: A heard out") << qint64(-1) << qint64(4) << 0.5 << 8.0 << 8.0;
        QTest::newRow("B once reached") << qint64(4) << qint64(4) << 0.5 << 0.5 << 4.5;
        QTest::newRow("B's short last slice") << qint64(4) << qint64(6) << 1.0 << 4.5 << 4.5;
        QTest::newRow("a slice of A after B was reached") << qint64(4) << qint64(3) << 1.0 << 0.0 << 4.5;
    }
    void positionOfTheHeardTrack()
    {
        QFETCH(qint64, reachedUpTo);
        QFETCH(qint64, index);
        QFETCH(double, seconds);
        QFETCH(double, position);
        QFETCH(double, duration);
        Chain c;
        if (reachedUpTo >= 0)
            c.heard.reach(reachedUpTo);
        QCOMPARE(c.heard.position(heardAt(index, seconds)), position);
        QCOMPARE(c.heard.duration(), duration);
    }

    void nothingHeardIsTheStart()
    {
        Chain c;
        QCOMPARE(c.heard.position({}), 0.0);
        // A URL without the slice's place in the list is no hand-over of the road's.
        QCOMPARE(c.heard.position({true, QUrl::fromLocalFile(QStringLiteral("/c/x.flac")), 1.0}), 0.0);
        TQHeardTracks none;
        QCOMPARE(none.position(heardAt(0, 1.0)), 0.0);
        QCOMPARE(none.duration(), 0.0);
    }
};

CW_TEST_MAIN(TestHeardTracks)
#include "tst_heardtracks.moc"
