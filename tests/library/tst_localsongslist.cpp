/*
 * Tests the local song list from its model up to the painted tab. The model case drives
 * TQLocalSongsModel directly and compares its rows as text; the others show a TQLocalSingleView,
 * click or scroll it, and read back the model, a cell signal or the painted pixels. The two timing
 * cases share one library built before any case runs, and they pass or fail on the main thread's
 * CPU time, while wall time is only printed. In every tab case the window has to be exposed before
 * rows are measured or painted.
 */
#include "TestHome.h"

#include "controls/TQOutlineView.h"
#include "library/TQLocalRecordListModel.h"
#include "library/TQLocalSingleCell.h"
#include "library/TQLocalSingleView.h"
#include "library/TQLocalSongsModel.h"
#include "platform/NSImage.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <ctime>

namespace {

// The main thread's own CPU time in microseconds: on a machine shared with other builds, wall
// time measures the others as much as us.
qint64 threadCpuUs()
{
    // The clock counts the calling thread only, so both readings of a difference must come from
    // the same thread. 2 s and 3,500 ns give 2,000,003.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The numbers in the names let a test tell which album and track a row came from. With tracks at 0
// the album has an empty localMusics.
TQLocalAlbumModelPtr makeAlbum(int a, int tracks)
{
    auto album = std::make_shared<TQLocalAlbumModel>();
    album->album = QStringLiteral("Album %1").arg(a);
    // Artists repeat, so albums 0 and 700 are both by "Artist 0".
    album->artist = QStringLiteral("Artist %1").arg(a % 700);
    for (int t = 1; t <= tracks; ++t) {
        auto m = std::make_shared<TQLocalMusicModel>();
        m->title = QStringLiteral("Track %1 of album %2").arg(t).arg(a);
        m->artist = album->artist;
        m->album = album->album;
        m->track = QString::number(t);
        m->url = QStringLiteral("file:///music/%1/%2.flac").arg(a).arg(t);
        album->localMusics.append(m);
    }
    return album;
}

// 100,000 tracks in 10,000 albums of ten.
QList<TQLocalAlbumModelPtr> bigLibrary()
{
    QList<TQLocalAlbumModelPtr> albums;
    albums.reserve(10000);
    for (int a = 0; a < 10000; ++a)
        albums.append(makeAlbum(a, 10));
    return albums;
}

// Writes an album row as its name and a track row as two spaces and its number, so one list
// comparison checks the order, the kind and the count of the rows.
QStringList shownRows(const TQLocalSongsModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        const QModelIndex i = m.index(r);
        out << (m.albumAt(i) ? i.data(TQLocalRecordListModel::AlbumRole).toString()
                             : QStringLiteral("  ") + i.data(TQLocalRecordListModel::TrackRole).toString());
    }
    return out;
}

// Where the image is drawn in the row band of the grab: the left edge of the best match along
// the band, or -1 when nothing there looks like it.
int findDrawn(const QImage &grab, const QImage &icon, int top)
{
    // Stays -1 when the grab is narrower than the icon, since the loop below then never runs.
    int best = -1;
    qint64 bestDiff = std::numeric_limits<qint64>::max();
    for (int x = 0; x + icon.width() <= grab.width(); ++x) {
        qint64 diff = 0;
        // A position is given up at the first pixel row where its difference reaches the best one
        // so far, which keeps the search along a wide row cheap.
        for (int y = 0; y < icon.height() && diff < bestDiff; ++y)
            for (int i = 0; i < icon.width(); ++i) {
                const QRgb a = grab.pixel(x + i, top + y), b = icon.pixel(i, y);
                diff += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        // Strictly less, so the leftmost of equal matches wins. A 32 by 32 icon is accepted below
        // 32 * 32 * 6 = 6144 in total, about two levels per colour channel.
        if (diff < bestDiff) {
            bestDiff = diff;
            best = x;
        }
    }
    // Within a few levels per pixel of the icon on the hovered row.
    return bestDiff < icon.width() * icon.height() * 6 ? best : -1;
}

} // namespace

// Each case builds its own model or tab; only m_big is shared, and the cases just read it.
class TestLocalSongsList : public QObject
{
    Q_OBJECT

    QList<TQLocalAlbumModelPtr> m_big;

private slots:
    // Built here so that creating 110,000 objects stays out of the measured times.
    void initTestCase() { m_big = bigLibrary(); }

    // The model opens and closes albums itself: rows go in and out under their album, an album
    // without tracks never opens, a new list starts closed.
    void albumsOpenAndClose()
    {
        TQLocalSongsModel m;
        // The middle album has no tracks, to check that expandAll and setExpanded both leave it
        // closed.
        m.setList({makeAlbum(0, 2), makeAlbum(1, 0), makeAlbum(2, 3)});
        QCOMPARE(shownRows(m), (QStringList{"Album 0", "Album 1", "Album 2"}));
        m.expandAll();
        QCOMPARE(shownRows(m), (QStringList{"Album 0", "  1", "  2", "Album 1", "Album 2", "  1", "  2", "  3"}));
        QVERIFY(!m.isExpanded(1));
        QVERIFY(!m.albumIndex(1).data(TQLocalSongsModel::ExpandableRole).toBool());
        m.setExpanded(1, true);
        QVERIFY(!m.isExpanded(1));
        // With all open, album 0 takes rows 0 to 2, album 1 row 3 and album 2 rows 4 to 7, so row
        // 7 is the third track of album 2.
        QCOMPARE(m.albumOfRow(7), 2);
        QCOMPARE(m.trackAt(m.index(7))->track, QStringLiteral("3"));
        QCOMPARE(m.trackAt(m.index(7))->album, QStringLiteral("Album 2"));

        // Created after expandAll, so the spies count only the changes below.
        QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        m.setExpanded(0, false);
        QCOMPARE(removed.size(), 1);
        // Arguments 1 and 2 of rowsRemoved are the first and last row, numbered as before the
        // removal: the two tracks under row 0.
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(removed.at(0).at(2).toInt(), 2);
        QCOMPARE(shownRows(m), (QStringList{"Album 0", "Album 1", "Album 2", "  1", "  2", "  3"}));
        QCOMPARE(m.albumIndex(2).row(), 2);
        m.setExpanded(2, false);
        m.setExpanded(0, true);
        // Both tracks arrive in one insertion; closing album 2 just before inserts nothing.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(shownRows(m), (QStringList{"Album 0", "  1", "  2", "Album 1", "Album 2"}));

        m.setList({makeAlbum(5, 1)});
        QCOMPARE(shownRows(m), (QStringList{"Album 5"}));
        m.setList({});
        QCOMPARE(m.rowCount(), 0);
        // Row 0 does not exist in an empty model, so the lookups must answer -1 and no album.
        QCOMPARE(m.albumOfRow(0), -1);
        QVERIFY(!m.albumAt(m.index(0)));
    }

    // In the tab: the album row's arrow opens and closes it, a click elsewhere on the row does
    // nothing and selects nothing, and replacing the list opens nothing.
    void arrowOpensAlbum()
    {
        TQLocalSingleView tab;
        tab.resize(900, 600);
        tab.setList({makeAlbum(0, 3), makeAlbum(1, 2)});
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        TQOutlineView *view = tab.outlineV();
        TQLocalSongsModel *m = tab.songsModel();
        // Taken once and used for all three clicks: album 0 is the first row, and opening it only
        // moves the rows below.
        const QRect row = view->visualRect(m->albumIndex(0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!m->isExpanded(0));
        QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, TQLocalSingleCell::disclosureRect(row).center());
        QVERIFY(m->isExpanded(0));
        QCOMPARE(m->rowCount(), 5);
        // Album 1 moves from row 1 to row 4, below the three tracks. visualRect is relative to the
        // viewport, so this holds while the view is at the top.
        QCOMPARE(view->visualRect(m->albumIndex(1)).top(), 4 * TQLocalSingleCell::kRowHeight);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, TQLocalSingleCell::disclosureRect(row).center());
        QVERIFY(!m->isExpanded(0));
        // viewDidAppear is what opens the albums: 2 album rows and 3 + 2 tracks make 7.
        tab.viewDidAppear();
        QCOMPARE(m->rowCount(), 7);
        tab.setList({makeAlbum(0, 3), makeAlbum(1, 2)});
        QCOMPARE(m->rowCount(), 2);
    }

    // The play button of a hovered track row acts where it is drawn, and only there.
    void playButtonActsWhereDrawn_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("plays");
        // dx counts from the icon's centre. The icon reaches 16 pixels to each side, so 40 is
        // clearly outside it.
        QTest::newRow("on the drawn icon") << 0 << true;
        QTest::newRow("40 left of it") << -40 << false;
        QTest::newRow("40 right of it") << 40 << false;
    }
    void playButtonActsWhereDrawn()
    {
        QFETCH(int, dx);
        QFETCH(bool, plays);
        TQLocalSingleView tab;
        tab.resize(900, 600);
        tab.setList({makeAlbum(0, 3)});
        tab.viewDidAppear();
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        TQOutlineView *view = tab.outlineV();
        auto *cell = qobject_cast<TQLocalSingleCell *>(view->itemDelegate());
        QVERIFY(cell);
        // Row 0 is the album and row 1 its first track, present because viewDidAppear opened the
        // album.
        const QRect row = view->visualRect(tab.songsModel()->index(1));
        QTest::mouseMove(view->viewport(), row.center());
        // The button shows on a hovered row, so wait until the viewport has noticed the mouse.
        QTRY_VERIFY(view->viewport()->underMouse());
        QImage icon(32, 32, QImage::Format_RGB32);
        // The grab holds the icon blended with the row behind it, so the reference is blended over
        // a similar grey. A hover colour far from this one would make findDrawn return -1.
        icon.fill(QColor(100, 100, 100));
        // The painter is a temporary and ends with this statement, so the image is finished before
        // it is compared.
        QPainter(&icon).drawPixmap(0, 0,
                                   NSImage::imageNamed(QStringLiteral("icn_button_list_play_normal"), QSize(32, 32)));
        const int top = row.top() + (row.height() - 32) / 2;
        int left = -1;
        // Grabs again until the icon turns up, and keeps its left edge for the click position.
        QTRY_VERIFY(
            (left = findDrawn(view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32), icon, top))
            >= 0);

        QSignalSpy played(cell, &TQLocalSingleCell::playClicked);
        const QPoint at(left + 16 + dx, top + 16);
        QTest::mouseMove(view->viewport(), at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(played.size(), plays ? 1 : 0);
        if (plays)
            QCOMPARE(played.first().first().toModelIndex().row(), 1);
    }

    // From the list to the painted tab, albums open, within 100 ms.
    void hundredThousandSongsShowFast()
    {
        TQLocalSingleView tab;
        tab.resize(1100, 800);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // The best of three runs counts, so one disturbed run does not fail the test.
        qint64 best = std::numeric_limits<qint64>::max(), bestCpu = best;
        for (int run = 0; run < 3; ++run) {
            // Emptied before the clocks start, so dropping the previous run's rows is not
            // measured.
            tab.setList({});
            QElapsedTimer t;
            t.start();
            const qint64 cpu = threadCpuUs();
            tab.setList(m_big);
            tab.viewDidAppear();
            // repaint paints at once; update would leave the painting to the event loop, after the
            // clocks are read.
            tab.outlineV()->viewport()->repaint();
            best = std::min(best, t.elapsed());
            bestCpu = std::min(bestCpu, (threadCpuUs() - cpu) / 1000);
        }
        qInfo("100,000 songs shown in %lld ms (%lld ms of the main thread's CPU)", best, bestCpu);
        QCOMPARE(tab.songsModel()->rowCount(), 110000);
        QVERIFY(tab.songsModel()->isExpanded(9999));
        QVERIFY2(bestCpu < 100, qPrintable(QStringLiteral("%1 ms").arg(bestCpu)));
    }

    // Scrolling through the list: every step is painted well within a frame.
    void scrollsSmoothly()
    {
        TQLocalSingleView tab;
        tab.resize(1100, 800);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.setList(m_big);
        tab.viewDidAppear();
        QScrollBar *bar = tab.outlineV()->verticalScrollBar();
        // Waits until the scroll range covers all rows. The maximum is the full height less the
        // visible part, and 1000 leaves room for the 800-pixel window.
        QTRY_VERIFY(bar->maximum() > 110000 * TQLocalSingleCell::kRowHeight - 1000);
        QList<qint64> steps, wall;
        QElapsedTimer t;
        for (int i = 0; i < 300; ++i) {
            // Steps 0 to 199 move 120 pixels each; step 200 jumps to the top and step 299 to 99
            // hundredths of the range.
            t.start();
            const qint64 cpu = threadCpuUs();
            // Wheel-sized steps, then jumps as a dragged scroller gives them.
            bar->setValue(i < 200 ? bar->value() + 120 : bar->maximum() / 100 * (i - 200));
            tab.outlineV()->viewport()->repaint();
            steps.append(threadCpuUs() - cpu);
            wall.append(t.nsecsElapsed() / 1000);
        }
        std::sort(steps.begin(), steps.end());
        std::sort(wall.begin(), wall.end());
        // Of 300 sorted steps this is index 285, so the 15 slowest cannot fail the test unless
        // that one is slow too.
        const qint64 p95 = steps.at(steps.size() * 95 / 100);
        qInfo("scroll step, main thread's CPU: median %lld us, 95th %lld us, worst %lld us (wall: median %lld us, 95th "
              "%lld us)",
              steps.at(steps.size() / 2), p95, steps.last(), wall.at(wall.size() / 2), wall.at(wall.size() * 95 / 100));
        QVERIFY2(p95 < 16000, qPrintable(QStringLiteral("%1 us").arg(p95)));
        // The last rows are the last album's tracks.
        bar->setValue(bar->maximum());
        // At the end of the range the last row touches the bottom edge, so a point 5 pixels above
        // it lies in that row.
        const QModelIndex last = tab.outlineV()->indexAt(QPoint(100, tab.outlineV()->viewport()->height() - 5));
        QCOMPARE(tab.songsModel()->trackAt(last)->title, QStringLiteral("Track 10 of album 9999"));
    }
};

CW_TEST_MAIN(TestLocalSongsList)
#include "tst_localsongslist.moc"
