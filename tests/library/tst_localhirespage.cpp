/*
 * Qt Test cases for a page that shows a local music library in three tabs (albums, artists,
 * songs), with a folder panel and the detail pages opened from it. A typical case fills the
 * database by a sync or by direct saves, builds a page whose first read has been applied, drives
 * it by clicks or calls, and compares the widgets with the database and the play queue. The
 * database, the play queue, the kept folder list and the stack of opened pages are shared by the
 * whole run. Qt Test runs the cases in the order they are declared, and some read the library an
 * earlier one left, so a case that changes shared state has to leave it fit for the next.
 */
#include "Painted.h"
#include "TestHome.h"
#include "helper_LibraryFixtures.h"

#include "MainThreadWatch.h"
#include "controls/TQButton.h"
#include "controls/TQOutlineView.h"
#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTableView.h"
#include "foundation/ViewLayer.h"
#include "home/TQCollectionGrid.h"
#include "home/TQSingleSongItem.h"
#include "library/TQArtistDetailVC.h"
#include "library/TQArtistDetailView.h"
#include "library/TQFilePathView.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumItem.h"
#include "library/TQLocalAlbumView.h"
#include "library/TQLocalArtistView.h"
#include "library/TQLocalArtistsModel.h"
#include "library/TQLocalCoverLoader.h"
#include "library/TQLocalGridView.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresView.h"
#include "library/TQLocalRecordListModel.h"
#include "library/TQLocalSingleCell.h"
#include "library/TQLocalSingleView.h"
#include "library/TQLocalSongsModel.h"
#include "library/idle/TQSingleMusicViewCell.h"
#include "platform/NSUserDefaults.h"
#include "player/TQPlayListInstance.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <thread>

using libfixtures::library;

namespace {

// Runs one sync to its end. The sync reports through a callback, so the event loop is kept turning
// until the flag is set, for up to 60 seconds; false means it did not finish in time. Cases count
// on the library holding just the given folders' tracks afterwards.
bool syncNow(const QStringList &folders)
{
    QList<QUrl> urls;
    for (const QString &f : folders)
        urls << QUrl::fromLocalFile(f);
    bool done = false;
    TQLocalHiresManager::Sycn(urls, {}, [&] { done = true; });
    // qWaitFor tests the condition before it waits, so a callback that has already run counts too.
    return QTest::qWaitFor([&] { return done; }, 60000);
}

// Gives a page whose first read of the library has been applied, or null when none arrives within
// 20 seconds. Callers check the pointer before they use it.
std::unique_ptr<TQLocalHiresView> loadedPage()
{
    auto page = std::make_unique<TQLocalHiresView>();
    // The spy is set up before the event loop runs again, because QSignalSpy::wait counts just the
    // signals that arrive while it waits.
    QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
    page->resize(1200, 800);
    if (!applied.wait(20000))
        return nullptr;
    return page;
}

// Keeps the order of the records and any duplicates, so an index found in the result can be used
// as a row of the album grid.
QStringList albumNames(const QList<TQLocalMusicModelPtr> &records)
{
    QStringList out;
    for (const auto &m : records)
        out << m->album;
    return out;
}

// Sets what the format line is made from: the extension in the url, the sample rate and the bit
// depth, both kept as text.
TQLocalMusicModelPtr record(const QString &url, const QString &samplerate, const QString &bitrate)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->url = url;
    m->samplerate = samplerate;
    m->bitrate = bitrate;
    m->album = QStringLiteral("A");
    return m;
}

// A table of plain track rows, as a page would make it.
struct TrackRows : TQTableViewDataSource
{
    // Read afresh on each call, so a case may reorder it in place and then call reloadData to have
    // the table ask again.
    QList<TQLocalMusicModelPtr> tracks;
    int numberOfRows(TQTableView *) override { return int(tracks.size()); }
    int heightOfRow(TQTableView *, int) override { return 60; }
    QWidget *viewForRow(TQTableView *table, int row) override
    {
        // The cell may be one that showed another track before, which is why the model is set on
        // each request and not just when a cell is made.
        auto *cell = TQSingleMusicViewCell::cellWithTableView(table);
        cell->setMusicModel(tracks.at(row));
        return cell;
    }
};

// A track with no file behind it, for pages fed a snapshot or a stored library.
TQLocalMusicModelPtr track(const QString &album, const QString &artist, int number)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->album = album;
    m->artist = artist;
    m->title = QStringLiteral("%1 %2").arg(album).arg(number);
    m->track = QString::number(number);
    m->initials = TQLocalHiresManager::firstCharactor(artist);
    m->parentUrl = QStringLiteral("file:///nowhere");
    m->url = QStringLiteral("file:///nowhere/%1/%2.flac").arg(album).arg(number);
    return m;
}

// One notch of the wheel, as the window system delivers it to the widget under the pointer.
void wheelDown(QWidget *target, QPoint at)
{
    // The angle delta is in eighths of a degree, so 120 is 15 degrees; the minus sign scrolls
    // towards the end. The pixel delta is left empty, as with a plain mouse wheel.
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // From the window system, as QTest delivers its mouse events: a wheel the widget leaves
    // unused goes on to its parents.
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Delivery is direct, not posted, so callers can read the scroll bar's value as soon as this
    // returns.
    qApp->notify(target, &e);
}

// The tile's top left corner in the coordinates of another widget, with any scrolling included.
// That widget must be an ancestor of the grid's viewport, as mapTo requires.
QPoint cellOrigin(TQLocalGridView *grid, int row, QWidget *in)
{
    return grid->viewport()->mapTo(in, grid->cellRect(row).topLeft());
}

} // namespace

// A slot whose name ends in _data supplies the rows for the slot named without it, which then runs
// once per row. QVERIFY and QCOMPARE leave the slot they stand in when they fail, so in slots a
// check of a pointer also guards the lines after it.
class TestLocalHiresPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the cases. If a check fails here, Qt Test runs none of them, so they can
    // take the data folder and the fixture library for granted.
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
        QVERIFY(!library().root.isEmpty());
        TQLocalHiresDB::DeleteAllLocalHires();
    }

    void emptyLibraryShowsTheHint()
    {
        TQLocalHiresDB::DeleteAllLocalHires();
        auto page = loadedPage();
        QVERIFY(page);
        // isHidden is asked and not isVisible, because this page is not shown: a child of an
        // unshown window is not visible in any case, while isHidden tells whether the widget
        // itself was hidden.
        QVERIFY(!page->localAlbumView()->unDataView()->isHidden());
        QVERIFY(page->localAlbumView()->album()->isHidden());
        QVERIFY(page->localArtistView()->artistGroups().isEmpty());
        QVERIFY(page->localSingleView()->list().isEmpty());
        // Play all on an empty library leaves the queue alone.
        const qsizetype queued = TQPlayListInstance::sharedInstance()->songsArr().size();
        page->playAll();
        QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), queued);
    }

    void tabsShowTheLibrary()
    {
        QVERIFY(syncNow({library().root, library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        TQLocalAlbumView *albums = page->localAlbumView();
        QVERIFY(albums->unDataView()->isHidden());
        QStringList names = albumNames(albums->localMusics());
        // Compared as sets, so the check is about which albums are there and not about the order
        // of the tiles. The size check on the model below catches a duplicate, which a set would
        // swallow.
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 (QSet<QString>{"Alpha", "Sigma", "Mpeg", "未知", "Elsewhere"}));
        QCOMPARE(albums->album()->model()->rowCount(), 5);
        // The line counts tracks, not albums: the tagged fixture tracks and one more, against five
        // albums.
        QCOMPARE(albums->numText()->stringValue(), QStringLiteral("共”%1首“单曲").arg(library().tagged.size() + 1));

        // Artists: one section per initial, digits first, one tile per artist.
        QStringList initials;
        QStringList artists;
        // The first record of a group stands for its section, so a group must hold at least one
        // artist.
        for (const auto &group : page->localArtistView()->artistGroups()) {
            initials << group.constFirst()->initials;
            for (const auto &m : group)
                artists << m->artist;
        }
        // The expected initials show the mapping: "1987" goes under 1, "beatles" under B in upper
        // case, "Émile" under E without its accent, and the Chinese names under the first letter
        // of their pinyin, W for 未知 and Z for 周杰伦.
        QCOMPARE(initials, (QStringList{"1", "B", "E", "W", "Z"}));
        QCOMPARE(artists, (QStringList{"1987", "beatles", "Émile", "未知", "周杰伦"}));
        TQLocalArtistsModel *am = page->localArtistView()->artistModel();
        // Headers take up rows of the model as well, so a row number on this tab is not an artist
        // number: row 0 is the header "1" and row 1 the first artist.
        QCOMPARE(am->rowCount(), 10); // five headers, five artists
        QVERIFY(am->isHeader(0));
        QCOMPARE(am->data(am->index(0), Qt::DisplayRole).toString(), QStringLiteral("1"));

        // Songs: every album with its tracks in track order; closed until the page is shown.
        TQLocalSongsModel *songs = page->localSingleView()->songsModel();
        QCOMPARE(songs->albumCount(), 5);
        // As many rows as albums means that no track row exists while the albums are closed.
        QCOMPARE(songs->rowCount(), 5);
        // The album is looked up by its name, so the check does not depend on where the tab places
        // it.
        int alpha = -1;
        for (int a = 0; a < songs->albumCount(); ++a)
            if (songs->albumIndex(a).data(Qt::DisplayRole) == QStringLiteral("Alpha"))
                alpha = a;
        QVERIFY(alpha >= 0);
        songs->setExpanded(alpha, true);
        QStringList tracks;
        // The tracks of an open album follow its own row. trackAt gives nothing for an album row,
        // which ends the loop at the next album; the row count ends it when Alpha is the last one.
        for (int r = songs->albumIndex(alpha).row() + 1; r < songs->rowCount() && songs->trackAt(songs->index(r)); ++r)
            tracks << songs->index(r).data(TQLocalRecordListModel::TrackRole).toString();
        // Track numbers are text but must sort as numbers: sorted as text, "10" would come before
        // "2".
        QCOMPARE(tracks, (QStringList{"1", "2", "10"}));
        QCOMPARE(songs->albumIndex(alpha).data(TQLocalRecordListModel::ArtistRole).toString(),
                 QStringLiteral("周杰伦"));

        // The page's folder list comes from the stored rows while no list was ever kept.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
    }

    void switchingTabs()
    {
        auto page = loadedPage();
        QVERIFY(page);
        // The page has to be on screen here, since the loop below asks isVisible of the play
        // button, which is false inside an unshown window.
        page->show();
        // Opens the folder panel before the tabs are switched, so that each switch can be checked
        // for leaving it on top. Qt keeps sibling widgets in stacking order, so the topmost one is
        // the last child.
        page->sycn();
        QCOMPARE(page->frontView(), page->localAlbumView());
        // The play button is expected on the albums and songs tabs and not on the artists tab. Tab
        // 1 comes up twice, so hiding the button is also checked after it has been shown again.
        const struct
        {
            qint64 tab;
            QWidget *front;
            bool playAll;
        } cases[] = {{1, page->localArtistView(), false},
                     {2, page->localSingleView(), true},
                     {0, page->localAlbumView(), true},
                     {1, page->localArtistView(), false}};
        for (const auto &c : cases) {
            page->optionalView()->clickOptionalIndex(c.tab);
            QCOMPARE(page->currentIndex(), c.tab);
            QCOMPARE(page->frontView(), c.front);
            QCOMPARE(page->playAllBtn()->isVisible(), c.playAll);
            // An open folder panel stays over every tab.
            QCOMPARE(page->children().last(), page->pathView());
        }
    }

    void playAllQueuesTheWholeLibrary()
    {
        QVERIFY(syncNow({library().root, library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        page->optionalView()->clickOptionalIndex(2);
        page->playAll();
        const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
        // The database is the measure for the queue: the same number of tracks, and the same first
        // one, which is also the one playing.
        QCOMPARE(queue.size(), TQLocalHiresDB::GetAllLocalHires().size());
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), 0);
        QCOMPARE(queue.constFirst()->url, TQLocalHiresDB::GetAllLocalHires().constFirst()->url);
        // The queue outlives the page, so it is emptied for the cases that count its songs.
        TQPlayListInstance::sharedInstance()->removeAllSongs();
    }

    // The tabs hold their tracks without cover bytes; each cover is read as it is drawn: the
    // album's tile and its row on the songs tab show the picture once it is there, and an album
    // without one keeps the default picture (the tile) or the red square (the row).
    void coversAreReadAsTheyAreDrawn_data()
    {
        // Both tabs are tried with an album that has a cover and one that has none, since each tab
        // draws its covers with a cell of its own.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("album");
        QTest::addColumn<bool>("pictured");
        QTest::newRow("album tile with a cover") << 0 << "Alpha" << true;
        QTest::newRow("album tile without one") << 0 << "Mpeg" << false;
        QTest::newRow("songs tab's album row with a cover") << 2 << "Alpha" << true;
        QTest::newRow("songs tab's album row without one") << 2 << "Mpeg" << false;
    }
    void coversAreReadAsTheyAreDrawn()
    {
        QFETCH(int, tab);
        QFETCH(QString, album);
        QFETCH(bool, pictured);
        QVERIFY(syncNow({library().root}));
        auto page = loadedPage();
        QVERIFY(page);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Checked before anything else, so that a picture seen later must have come from the
        // loader and not from the record.
        for (const TQLocalMusicModelPtr &m : page->localAlbumView()->localMusics())
            QVERIFY(m->image.isNull());
        QTest::mouseClick(page->optionalView()->optionButtons().at(tab)->button(), Qt::LeftButton);
        QWidget *viewport = nullptr;
        // The point where the colour is sampled, in the viewport's coordinates: the middle of the
        // cover on a tile, or a spot within the cover on a songs row.
        QPoint cover;
        if (tab == 0) {
            TQLocalGridView *grid = page->localAlbumView()->album();
            // The grid has no header rows, so an album's index in the list is its row in the grid.
            const int row = int(albumNames(page->localAlbumView()->localMusics()).indexOf(album));
            QVERIFY(row >= 0);
            viewport = grid->viewport();
            cover = grid->cellRect(row).topLeft() + QPoint(TQLocalAlbumItem::kCover / 2, TQLocalAlbumItem::kCover / 2);
        } else {
            // Opens the albums, which moves the rows below them, so it has to come before the
            // row's place is asked for.
            page->localSingleView()->viewDidAppear();
            TQLocalSongsModel *songs = page->localSingleView()->songsModel();
            int a = 0;
            // Stops at the album count when the name is not found, which the check below turns
            // into a failure.
            while (a < songs->albumCount() && songs->albumIndex(a).data(Qt::DisplayRole) != album)
                ++a;
            QVERIFY(a < songs->albumCount());
            TQOutlineView *outline = page->localSingleView()->outlineV();
            viewport = outline->viewport();
            const QRect row = outline->visualRect(songs->albumIndex(a));
            cover = QPoint(row.left() + TQLocalSingleCell::kIndent + 32 + 25, row.center().y());
        }
        const QColor picture(215, 171, 114); // the fixture's cover
        // Each call draws the viewport again and takes one pixel from the result. As covers are
        // read when they are drawn, asking repeatedly both sets the read going and sees its
        // result.
        const auto shown = [&] { return viewport->grab().toImage().pixelColor(cover); };
        if (pictured) {
            QTRY_COMPARE(shown().rgb(), picture.rgb());
        } else {
            // A cover that is still being read looks the same as a missing one, so the colour is
            // judged after no read is pending and the viewport has painted.
            QTRY_COMPARE(TQLocalCoverLoader::shared()->pendingCount(), 0);
            QVERIFY(cwtest::waitPainted(viewport));
            // For the tile it is enough that the fixture's colour is absent, as the default
            // picture's own colours are not pinned down here. The row's square has one known
            // colour and is compared exactly.
            if (tab == 0)
                QVERIFY(shown().rgb() != picture.rgb());
            else
                QCOMPARE(shown().rgb(), QColor(255, 59, 48).rgb());
        }
    }

    // The parts of a work in their own folder play in the order of their files' names, whatever
    // order the file system keeps them in.
    void playAllFollowsTheFileNames()
    {
        // The sync below replaces the library, so its rows are held in memory until the end of the
        // case.
        const QList<TQLocalMusicModelPtr> kept = TQLocalHiresDB::GetAllLocalHires();
        QTemporaryDir dir;
        // Written in a mixed order, so that neither the order of creation nor one the file system
        // derives from it gives the expected result by accident.
        const QStringList made{"03 part c.flac", "01 part a.flac", "06 part f.flac",
                               "02 part b.flac", "05 part e.flac", "04 part d.flac"};
        QVERIFY(QDir().mkpath(dir.filePath("Work")));
        // The title is the file name without its extension and its first three characters: "03
        // part c.flac" gives "part c". No track number is written, so the file name is what has to
        // set the order.
        for (const QString &name : made)
            QVERIFY(libfixtures::writeFlac(dir.filePath("Work/" + name),
                                           {{"TITLE", name.section('.', 0, 0).mid(3)}, {"ALBUM", "Work"}}));
        QVERIFY(syncNow({dir.path()}));
        auto page = loadedPage();
        QVERIFY(page);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTest::mouseClick(page->optionalView()->optionButtons().at(2)->button(), Qt::LeftButton);
        QTest::mouseClick(page->playAllBtn(), Qt::LeftButton);
        QStringList played;
        for (const TQLocalMusicModelPtr &m : TQPlayListInstance::sharedInstance()->songsArr())
            played << m->title;
        QCOMPARE(played, (QStringList{"part a", "part b", "part c", "part d", "part e", "part f"}));
        TQPlayListInstance::sharedInstance()->removeAllSongs();
        // The library the other cases read is put back.
        TQLocalHiresDB::DeleteAllLocalHires();
        // Saved in the order they were read.
        for (const TQLocalMusicModelPtr &m : kept)
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(m));
        // Ends the run of saves before the next case reads the library.
        TQDBHelper::shared()->queue()->flush();
    }

    // "全部播放" on a large library, stored and read by the page as the program does: the window
    // answers at once while the queue of every track is stored (on the database's own thread),
    // and the stored queue is the whole library.
    void playAllOnALargeLibrary_data()
    {
        // The limits checked below are the same for both sizes, so work on the main thread that
        // grows with the library shows up in the larger one.
        QTest::addColumn<int>("tracks");
        QTest::newRow("10,000 tracks") << 10000;
        QTest::newRow("50,000 tracks") << 50000;
    }
    void playAllOnALargeLibrary()
    {
        QFETCH(int, tracks);
        const QList<TQLocalMusicModelPtr> kept = TQLocalHiresDB::GetAllLocalHires();
        TQLocalHiresDB::DeleteAllLocalHires();
        for (int i = 0; i < tracks; ++i) {
            // Twelve tracks to an album and ten albums to an artist. For i = 125 that is "Album
            // 10", "Artist 1" and track 6, as 125 / 12 is 10, 125 / 120 is 1 and 125 % 12 + 1 is
            // 6. 10,000 tracks make 834 albums by 84 artists.
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(
                track(QStringLiteral("Album %1").arg(i / 12), QStringLiteral("Artist %1").arg(i / 120), i % 12 + 1)));
        }
        TQDBHelper::shared()->queue()->flush();
        // Read back from the database and kept as the measure for the order of the stored queue
        // further down.
        const QList<TQLocalMusicModelPtr> rows = TQLocalHiresDB::GetAllLocalHires();
        QCOMPARE(rows.size(), qsizetype(tracks));
        auto page = loadedPage();
        QVERIFY(page);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The page lays out and draws what it shows before the press.
        QVERIFY(cwtest::waitPainted(page.get()));

        // Started after the page has painted, so the cost of the first layout does not count
        // towards the limits.
        cwtest::MainThreadWatch watch;
        QTest::mouseClick(page->playAllBtn(), Qt::LeftButton);
        std::atomic<bool> stored{false};
        // waitForBackground blocks its caller. It runs on a thread of its own so that the main
        // thread stays in its event loop, where the watch measures how long it is held. The flag
        // is atomic because one thread writes it while the other reads it.
        std::thread waiter([&] {
            TQDBHelper::shared()->queue()->waitForBackground();
            stored = true;
        });
        const bool done = QTest::qWaitFor([&] { return stored.load(); }, 60000);
        // Joined before the result is checked: a failed QVERIFY returns from the function, and
        // destroying a std::thread that is still joinable ends the program.
        waiter.join();
        QVERIFY(done);
        // The main thread takes the stored queue: the watch counts that too.
        QTRY_COMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), qsizetype(tracks));
        qInfo("%d tracks: main thread held at most %lld ms, peak memory +%lld MB", tracks, watch.longestHoldMs(),
              watch.peakGrowthMb());
        // The figure goes into the failure message as well, since a plain QVERIFY would say just
        // that the condition was false.
        QVERIFY2(watch.longestHoldMs() < 100, qPrintable(QStringLiteral("held %1 ms").arg(watch.longestHoldMs())));
        QVERIFY2(watch.peakGrowthMb() < 100, qPrintable(QStringLiteral("%1 MB").arg(watch.peakGrowthMb())));
        QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), qsizetype(tracks));
        // Read from the queue's own table, not from the player, so this checks what was stored.
        // The size and both ends are compared with the library's rows.
        const QList<TQLocalMusicModelPtr> queue = TQPlayListDB::GetAllPlayLists();
        QCOMPARE(queue.size(), qsizetype(tracks));
        QCOMPARE(queue.constFirst()->url, rows.constFirst()->url);
        QCOMPARE(queue.constLast()->url, rows.constLast()->url);
        TQPlayListInstance::sharedInstance()->removeAllSongs();
        // The library the other cases read is put back.
        TQLocalHiresDB::DeleteAllLocalHires();
        for (const TQLocalMusicModelPtr &m : kept)
            QVERIFY(TQLocalHiresDB::SaveLocalHiresModel(m));
        TQDBHelper::shared()->queue()->flush();
    }

    void songRowPlaysThatTrackAlone()
    {
        // No sync is made here: the page shows the library that the earlier cases left or put
        // back, which must hold at least one album.
        auto page = loadedPage();
        QVERIFY(page);
        TQLocalSongsModel *songs = page->localSingleView()->songsModel();
        // With the first album open, row 0 is the album and row 1 its first track.
        songs->setExpanded(0, true);
        const QModelIndex track = songs->index(1, 0);
        page->localSingleView()->playTrack(track);
        const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
        QCOMPARE(queue.size(), 1);
        // Comparing shared pointers compares addresses, so the queue must hold the very record the
        // songs tab holds, not an equal copy.
        QCOMPARE(queue.constFirst(), songs->trackAt(track));
        TQPlayListInstance::sharedInstance()->removeAllSongs();
        // An album row plays nothing.
        page->localSingleView()->playTrack(songs->albumIndex(0));
        QVERIFY(TQPlayListInstance::sharedInstance()->songsArr().isEmpty());
        // The albums open when the page is shown.
        page->localSingleView()->viewDidAppear();
        for (int a = 0; a < songs->albumCount(); ++a)
            QVERIFY(songs->isExpanded(a));
    }

    // Hundreds of reports of a sync are folded into a few reads of the library.
    void reloadsAreCoalesced()
    {
        auto page = loadedPage();
        QVERIFY(page);
        // The counter already includes the page's first read, so the difference is what gets
        // compared.
        const int before = page->readCount();
        QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
        // The loop does not go back to the event loop, so no timer can fire between the calls and
        // all 500 fall within one delay.
        for (int i = 0; i < 500; ++i)
            page->reloadHires();
        QVERIFY(applied.wait(10000));
        // The reads are put off by a timer: with the one read applied, none runs and none is
        // asked for, so no second read comes.
        QVERIFY(!page->readPending());
        QCOMPARE(page->readCount() - before, 1);
    }

    void removeHiresEmptiesTheTabsKeepsTheFolders()
    {
        QVERIFY(syncNow({library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        // Taken before the removal, to compare the panel's list with afterwards.
        const QStringList folders = page->pathView()->files();
        page->removeHires();
        // Checked without running the event loop in between: the tabs must be empty by the time
        // removeHires returns, not after a later read.
        QVERIFY(!page->localAlbumView()->unDataView()->isHidden());
        QVERIFY(page->localArtistView()->artistGroups().isEmpty());
        QVERIFY(page->localSingleView()->list().isEmpty());
        QCOMPARE(page->pathView()->files(), folders);
        QVERIFY(TQLocalHiresDB::GetAllLocalHires().isEmpty());
    }

    // The folder list is kept: adding and removing survive a new panel; a sync from the panel
    // never empties the library first and ends with the listed folders' tracks only.
    void folderPanel()
    {
        // With no list kept, the panel takes its folders from the stored rows, which after this
        // sync come from two folders.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
        QVERIFY(syncNow({library().root, library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        TQFilePathView *panel = page->pathView();
        const QString extra = QDir::tempPath();
        // The finder stands in for the folder dialog. It hands out the paths in this list and then
        // an empty url, which is what a cancelled dialog gives.
        QStringList chosen{extra};
        TQLocalHiresManager::setFinder(
            [&] { return chosen.isEmpty() ? QUrl() : QUrl::fromLocalFile(chosen.takeFirst()); });
        panel->addFile();
        panel->addFile(); // cancelled
        // Taken out again at once, because the lambda refers to variables of this function.
        TQLocalHiresManager::setFinder({});
        // Two folders from the stored rows and the one added; the cancelled choice adds nothing.
        // The list widget has one item more, its add row.
        QCOMPARE(panel->files().size(), 3);
        QCOMPARE(panel->files().last(), TQLocalHiresManager::urlText(extra));
        QCOMPARE(panel->filePathView()->count(), 4); // the add row first

        // Removing the first and then the last leaves the middle one, in a new panel too.
        const QString middle = panel->files().at(1);
        // The two ways of removing count differently: item 1 of the widget is the first folder,
        // because item 0 is the add row, while deleteFilePath takes an index into files(), where
        // the first folder is 0.
        qobject_cast<TQFileCell *>(panel->filePathView()->itemWidget(panel->filePathView()->item(1)))->remove();
        panel->deleteFilePath(panel->files().size() - 1);
        QCOMPARE(panel->files(), QStringList{middle});
        TQFilePathView again;
        QCOMPARE(again.files(), QStringList{middle});
        // Folders offered from outside do not replace a list that has been kept, even if they
        // differ from it.
        again.setParentUrls({TQLocalHiresManager::urlText(library().root)});
        QCOMPARE(again.files(), QStringList{middle});

        // Sync what is listed; the tabs never go empty on the way.
        QCOMPARE(middle, TQLocalHiresManager::urlText(library().other));
        // Counts the applied reads after which the albums tab shows its empty hint. A sync that
        // cleared the library before filling it could leave such a read.
        int emptyReads = 0;
        connect(page.get(), &TQLocalHiresView::dataApplied, this,
                [&] { emptyReads += page->localAlbumView()->unDataView()->isHidden() ? 0 : 1; });
        QSignalSpy finished(panel, &TQFilePathView::syncFinished);
        panel->sycn();
        QVERIFY(finished.wait(60000));
        // Made after the sync has finished, so the read waited for is one applied after that
        // report and not one from the middle of the sync.
        QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
        QVERIFY(applied.wait(10000));
        QCOMPARE(emptyReads, 0);
        QCOMPARE(albumNames(page->localAlbumView()->localMusics()), QStringList{"Elsewhere"});
        // A list left here would decide which folders the panels of later cases show.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
    }

    // The plain track row is reused by the table and shows the title and artist it was given last.
    void plainTrackRowsAreReused()
    {
        // Declared before the table and so destroyed after it: the table holds a pointer to its
        // data source.
        TrackRows rows;
        for (const char *t : {"One", "Two"}) {
            auto m = std::make_shared<TQLocalMusicModel>();
            m->title = QString::fromLatin1(t);
            m->artist = QStringLiteral("Artist ") + m->title;
            rows.tracks << m;
        }
        TQTableView table;
        table.resize(600, 300);
        table.setDataSource(&rows);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.reloadData();
        QWidget *first = table.viewAtRow(0);
        // The list changes but the number of rows does not, so the second reload can fill the
        // cells that are already there.
        std::swap(rows.tracks[0], rows.tracks[1]);
        table.reloadData();
        // The table may hand a reused cell to either row, so the old one is looked for in both.
        const QList<QWidget *> now{table.viewAtRow(0), table.viewAtRow(1)};
        QVERIFY(now.contains(first));
        auto *cell = qobject_cast<TQSingleMusicViewCell *>(table.viewAtRow(0));
        QVERIFY(cell);
        QCOMPARE(cell->title()->stringValue(), QStringLiteral("Two"));
        QCOMPARE(cell->artist()->stringValue(), QStringLiteral("Artist Two"));
        QVERIFY(cell->tagView()->stringValue().isEmpty());
        // QRect::right() is the last pixel inside, x + width - 1, so one is added to reach the
        // edge and then a gap of 20. A title at x 60 with width 30 has right() 89 and puts the
        // artist at 110. Tried repeatedly, as the layout may settle later.
        QTRY_COMPARE(cell->artist()->x(), cell->title()->geometry().right() + 1 + 20);
    }

    // The format goes by the file's extension, whatever its case, and not by a folder named in the
    // path. In these rows the mark goes with the 24-bit FLAC file alone, and a file that is
    // neither FLAC nor DSF gets an empty line.
    void formatLine_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("samplerate");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("mark");
        QTest::newRow("flac 24") << "file:///m/a.flac"
                                 << "96.0"
                                 << "24"
                                 << "FLAC|96.0khz/24bit" << true;
        QTest::newRow("flac 16") << "file:///m/a.flac"
                                 << "44.1"
                                 << "16"
                                 << "FLAC|44.1khz/16bit" << false;
        // The rates shown for DSD fit eight times the stored one: 352.8 kHz x 8 is 2822.4 kHz,
        // shown as 2.8Mhz, and 705.6 kHz x 8 is 5644.8 kHz, shown as 5.6Mhz. The depth reads 1bit
        // whether 0 or 1 is stored.
        QTest::newRow("dsf 64") << "file:///m/a.dsf"
                                << "352.8"
                                << "0"
                                << "DSD|2.8Mhz/1bit" << false;
        QTest::newRow("dsf 128") << "file:///m/a.dsf"
                                 << "705.6"
                                 << "0"
                                 << "DSD|5.6Mhz/1bit" << false;
        QTest::newRow("upper-case FLAC") << "file:///M/A.FLAC"
                                         << "44.1"
                                         << "16"
                                         << "FLAC|44.1khz/16bit" << false;
        QTest::newRow("mp3 in a flac folder") << "file:///flac/a.mp3"
                                              << "44.1"
                                              << "0"
                                              << "" << false;
        QTest::newRow("flac folder, dsf file") << "file:///flac/a.DSF"
                                               << "352.8"
                                               << "1"
                                               << "DSD|2.8Mhz/1bit" << false;
    }
    void formatLine()
    {
        QFETCH(QString, url);
        QFETCH(QString, samplerate);
        QFETCH(QString, bitrate);
        QFETCH(QString, line);
        QFETCH(bool, mark);
        // The header is not shown on screen, so the mark is tested with isHidden. Both positions
        // are read right after the model is set, so they have to be up to date by then.
        TQLocalAlbumDetailTopView top;
        top.setLocalMusicModel(record(url, samplerate, bitrate));
        QCOMPARE(top.albumRate()->stringValue(), line);
        QCOMPARE(!top.albumMark()->isHidden(), mark);
        // Without the mark the format line stands where the mark was.
        QCOMPARE(top.albumRate()->x() == top.albumMark()->x(), !mark);
    }

    void albumPagePlaysFromTheRow()
    {
        QVERIFY(syncNow({library().root}));
        auto page = loadedPage();
        QVERIFY(page);
        int alphaRow = albumNames(page->localAlbumView()->localMusics()).indexOf("Alpha");
        QVERIFY(alphaRow >= 0);
        // Opening an album puts a page on the shared stack, where the newest is last. The cast
        // gives null when another kind of page is on top.
        page->localAlbumView()->openAlbumAt(alphaRow);
        auto detail = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(detail);
        // Header and rows taller than the page scroll without a scroller.
        QWidget *root = detail->view();
        // The height of 300 is chosen small so that the header and three rows do not fit and the
        // page has something to scroll.
        root->resize(1000, 300);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root));
        QScrollBar *bar = root->findChild<QScrollArea *>()->verticalScrollBar();
        // The rows may arrive after the page is opened, so their number is waited for before
        // anything is read from them.
        QTRY_COMPARE(detail->albumDetailView()->itemCount(), 3);
        QTRY_VERIFY(bar->maximum() > 0);
        QCoreApplication::processEvents(); // a scroller is shown or hidden by a posted call
        QVERIFY(!bar->isVisible());
        QCOMPARE(detail->detailTop()->albumName()->stringValue(), QStringLiteral("Alpha"));
        QCOMPARE(detail->detailTop()->albumRate()->stringValue(), QStringLiteral("FLAC|96.0khz/24bit"));
        QVERIFY(!detail->detailTop()->albumImage()->pixmap().isNull());
        // The rows show track numbers, in track order; a click on the third plays from it.
        auto *third = static_cast<TQSingleSongItem *>(detail->albumDetailView()->itemAt(2));
        QCOMPARE(third->num()->stringValue(), QStringLiteral("10"));
        QVERIFY(third->isNo());
        // Stands for a click on the third row. The selection must be gone right afterwards, while
        // the queue holds the whole album with its third track playing.
        detail->albumDetailView()->selectItem(2);
        QVERIFY(detail->albumDetailView()->selectionIndexes().isEmpty());
        const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
        QCOMPARE(queue.size(), 3);
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), 2);
        QCOMPARE(queue.at(2)->title, QStringLiteral("Alpha 10"));
        // Play all starts the same three tracks from the first, so the playing index goes from 2
        // back to 0.
        detail->TQLocalAlbumDetailTopViewPlayAll();
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), 0);
        TQPlayListInstance::sharedInstance()->removeAllSongs();
        // Pages left on the stack would stay there for later cases, which take its last entry for
        // the page they have just opened.
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }

    // The artist page holds one tile per album, not one per track.
    void artistPageOneTilePerAlbum()
    {
        // Two albums of three tracks by one artist: one tile per track would give six tiles where
        // two are expected. The second fixture folder adds music by others, which must stay off
        // this artist's page.
        QTemporaryDir dir;
        for (int a = 0; a < 2; ++a)
            for (int t = 1; t <= 3; ++t)
                QVERIFY(libfixtures::writeFlac(dir.path() + QStringLiteral("/%1-%2.flac").arg(a).arg(t),
                                               {{"TITLE", QStringLiteral("T%1").arg(t)},
                                                {"ARTIST", "Solo"},
                                                {"ALBUM", QStringLiteral("Album %1").arg(a)},
                                                {"TRACKNUMBER", QString::number(t)}}));
        QVERIFY(syncNow({dir.path(), library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        // Header rows have no record, so recordAt is tested before the artist is read.
        TQLocalArtistsModel *am = page->localArtistView()->artistModel();
        int solo = -1;
        for (int r = 0; r < am->rowCount(); ++r)
            if (am->recordAt(r) && am->recordAt(r)->artist == "Solo")
                solo = r;
        QVERIFY(solo >= 0);
        page->localArtistView()->openArtistAt(solo);
        auto artist = std::dynamic_pointer_cast<TQArtistDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(artist);
        TQArtistDetailView *view = artist->artistDetailView();
        QTRY_COMPARE(albumNames(view->albums()), (QStringList{"Album 0", "Album 1"}));
        QCOMPARE(view->artistDetail()->model()->rowCount(), 2);
        // The page still holds all six tracks behind its two tiles, and play all queues each of
        // them.
        QCOMPARE(view->localMusics().size(), 6);
        QCOMPARE(view->detailTop()->albumArtist()->stringValue(), QStringLiteral("Solo"));
        // The header on this page names the artist and leaves the album field empty.
        QCOMPARE(view->detailTop()->albumName()->stringValue(), QString());
        view->TQArtistDetailTopViewPlayAll();
        QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 6);
        // An album opened from the artist's page goes on the same stack, so the last entry is now
        // the album page, with that album's three tracks and not the artist's six.
        view->openAlbumAt(1);
        auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(album);
        QCOMPARE(album->album(), QStringLiteral("Album 1"));
        QTRY_COMPARE(album->localMusics().size(), 3);
        TQPlayListInstance::sharedInstance()->removeAllSongs();
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }
    // Where the tiles of the album and artist grids stand, relative to their tab (page 1200
    // wide: eight album tiles of 128 + 10 to a line, six artist tiles of 180).
    void gridCells_data()
    {
        // The rows are model rows on the big library: 30 albums on tab 0, and on tab 1 three
        // sections, each with a header and ten artists.
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("album: first tile, under the count bar") << 0 << 0 << QPoint(32, 34);
        QTest::newRow("album: second tile, 10 apart") << 0 << 1 << QPoint(32 + 138, 34);
        // Row 8 is the ninth album. It would end at 32 + 8 x 138 + 128 = 1264, past the page's
        // 1200, so it begins the second line. The step of 224 is a tile 200 high and the gap of
        // 24.
        QTest::newRow("album: second line, 24 apart") << 0 << 8 << QPoint(32, 34 + 224);
        QTest::newRow("artist: first header") << 1 << 0 << QPoint(20, 0);
        QTest::newRow("artist: first tile") << 1 << 1 << QPoint(20, 40);
        QTest::newRow("artist: second tile, no gap") << 1 << 2 << QPoint(200, 40);
        QTest::newRow("artist: second line, no gap") << 1 << 7 << QPoint(20, 240);
        // Row 0 is the header A, rows 1 to 10 its artists and row 11 the header B. Ten artists at
        // six to a line take two lines of 200 below a header of 40, hence 440; the half-empty
        // second line is not filled up by the next section.
        QTest::newRow("artist: next section on a line of its own") << 1 << 11 << QPoint(20, 440);
    }
    void gridCells()
    {
        QFETCH(int, tab);
        QFETCH(int, row);
        QFETCH(QPoint, origin);
        auto loaded = shownWithBigLibrary();
        QVERIFY(loaded);
        TQLocalHiresView &page = *loaded;
        QTest::mouseClick(page.optionalView()->optionButtons().at(tab)->button(), Qt::LeftButton);
        // The expected origins are relative to the tab in front, which is asked for after the
        // click has changed it.
        TQLocalGridView *grid = tab == 0 ? page.localAlbumView()->album() : page.localArtistView()->artistView();
        QWidget *tabView = page.frontView();
        // Tried repeatedly, because the grid may lay out its tiles after the tab has come to the
        // front.
        QTRY_COMPARE(cellOrigin(grid, row, tabView), origin);
    }

    // Each tab scrolls a library taller than the page without showing a scroller.
    void tabsScrollWithoutScroller()
    {
        auto loaded = shownWithBigLibrary();
        QVERIFY(loaded);
        TQLocalHiresView &page = *loaded;
        // Opens the albums of the songs tab, so that their track rows add to the height of the
        // list.
        page.localSingleView()->viewDidAppear();
        const QList<QWidget *> tabs{page.localAlbumView(), page.localArtistView(), page.localSingleView()};
        const QList<QAbstractScrollArea *> views{page.localAlbumView()->album(), page.localArtistView()->artistView(),
                                                 page.localSingleView()->outlineV()};
        for (int tab = 0; tab < 3; ++tab) {
            QTest::mouseClick(page.optionalView()->optionButtons().at(tab)->button(), Qt::LeftButton);
            QAbstractScrollArea *view = views.at(tab);
            QCOMPARE(page.frontView(), tabs.at(tab));
            // The view must have something to scroll before a hidden scroller means anything. The
            // tab number is the failure message, as one loop covers all three.
            QTRY_VERIFY2(view->verticalScrollBar()->maximum() > 0, qPrintable(QString::number(tab)));
            QCoreApplication::processEvents(); // a scroller is shown or hidden by a posted call
            QVERIFY2(!view->verticalScrollBar()->isVisible(), qPrintable(QString::number(tab)));
            // The page's right edge is the view's: nothing stands beside it.
            QCOMPARE(view->viewport()->mapTo(&page, QPoint(view->viewport()->width(), 0)).x(), page.width());
            wheelDown(view->viewport(), view->viewport()->rect().center());
            QVERIFY2(view->verticalScrollBar()->value() > 0, qPrintable(QString::number(tab)));
        }
        // The album grid's inset, left of its first column, scrolls it too.
        TQLocalGridView *albums = page.localAlbumView()->album();
        // The loop above has scrolled this grid, so it goes back to the top for the next check to
        // mean something.
        albums->verticalScrollBar()->setValue(0);
        // Sent to the grid itself and not to its viewport: x 10 lies left of the first column,
        // which starts at 32.
        wheelDown(albums, QPoint(10, 100));
        QVERIFY(albums->verticalScrollBar()->value() > 0);
    }

    // The artist page, opened by a click on the artist's tile: its header is the grid's section
    // header and scrolls away with the album tiles.
    void artistPageHeaderScrollsWithTheTiles()
    {
        // The rows are stored directly and point to no files; the page is opened by clicks, and it
        // reads its albums from the database.
        TQLocalHiresDB::DeleteAllLocalHires();
        // The number is padded to two digits, "Album 00" to "Album 15", so that sorting by name
        // and by number agree and row 6 is "Album 06".
        for (int a = 0; a < 16; ++a)
            QVERIFY(TQLocalHiresDB::StoreLocalHiresModel(
                track(QStringLiteral("Album %1").arg(a, 2, 10, QLatin1Char('0')), QStringLiteral("Solo"), a + 1)));
        auto page = loadedPage();
        QVERIFY(page);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTest::mouseClick(page->optionalView()->optionButtons().at(1)->button(), Qt::LeftButton);
        TQLocalGridView *artists = page->localArtistView()->artistView();
        // Row 0 is the section header, so the single artist's tile is row 1.
        QTest::mouseClick(artists->viewport(), Qt::LeftButton, {}, artists->cellRect(1).center());
        auto artist = std::dynamic_pointer_cast<TQArtistDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(artist);
        QWidget *root = artist->view();
        root->resize(1000, 600);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root));
        TQArtistDetailView *view = artist->artistDetailView();
        TQLocalGridView *grid = view->artistDetail();
        QTRY_COMPARE(grid->model()->rowCount(), 16);

        // 32 in from the page's left and 17 from its right; tiles 140 x 200, 10 apart each way.
        QScrollArea *scroll = view->scrollView();
        QCOMPARE(scroll->viewport()->mapTo(root, QPoint(0, 0)), QPoint(32, 0));
        // Width left for the tiles: 1000 - 32 - 17 = 951. Six tiles with five gaps need 890 and a
        // seventh would need 1040, so row 6 begins the second line.
        QCOMPARE(scroll->viewport()->mapTo(root, QPoint(scroll->viewport()->width(), 0)).x(), 1000 - 17);
        QWidget *top = view->detailTop();
        QCOMPARE(top->mapTo(root, QPoint(0, 0)), QPoint(32, 0));
        QCOMPARE(top->width(), scroll->viewport()->width());
        // The tiles start 250 down, below the header, which stands at the top of the same scrolled
        // area.
        QTRY_COMPARE(cellOrigin(grid, 0, root), QPoint(32, 250));
        QCOMPARE(grid->cellRect(0).size(), QSize(140, 200));
        QCOMPARE(cellOrigin(grid, 1, root), QPoint(32 + 150, 250));
        QCOMPARE(cellOrigin(grid, 6, root), QPoint(32, 250 + 210)); // six to a line in 951

        // The wheel over the tiles moves header and tiles together; no scroller shows.
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        // The grid has no scrolling of its own, so the wheel over it goes on to the page.
        QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
        wheelDown(grid->viewport(), grid->cellRect(0).center());
        // The header stood at 0, so its position after the wheel, with the sign turned, is the
        // distance scrolled. The tiles must have moved by exactly the same amount.
        const int moved = -top->mapTo(root, QPoint(0, 0)).y();
        QVERIFY(moved > 0);
        QCOMPARE(cellOrigin(grid, 0, root), QPoint(32, 250 - moved));

        // A tile still opens its album.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(6).center());
        auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(album);
        QCOMPARE(album->album(), QStringLiteral("Album 06"));
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
        TQLocalHiresDB::DeleteAllLocalHires();
    }

    // The panel's sync button and add row carry their grey borders.
    void panelBorders_data()
    {
        // The width is both the value set on the widget and the number of pixels that must be grey
        // at each side.
        QTest::addColumn<bool>("syncButton");
        QTest::addColumn<int>("width");
        QTest::newRow("sync button") << true << 2;
        QTest::newRow("add row") << false << 1;
    }
    void panelBorders()
    {
        QFETCH(bool, syncButton);
        QFETCH(int, width);
        TQFilePathView panel;
        panel.resize(486, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The cast gives both branches the same type, QWidget, which the conditional operator
        // needs. The add button sits inside the widget of item 0.
        QWidget *button = syncButton ? static_cast<QWidget *>(panel.sycnBtn())
                                     : qobject_cast<TQAddFileCell *>(
                                           panel.filePathView()->itemWidget(panel.filePathView()->item(0)))
                                           ->addBtn();
        QCOMPARE(ViewLayer::borderWidth(button), width);
        // Drawn to an image, so that the border is checked as painted and not just as a stored
        // value.
        const QImage shown = button->grab().toImage();
        const int mid = shown.height() / 2;
        const QColor grey(100, 100, 100);
        for (int x = 0; x < width; ++x) {
            QCOMPARE(shown.pixelColor(x, mid).rgb(), grey.rgb());
            QCOMPARE(shown.pixelColor(shown.width() - 1 - x, mid).rgb(), grey.rgb());
        }
        // The top edge is tested at its innermost line: y 1 for a border of 2, y 0 for a border of
        // 1.
        QCOMPARE(shown.pixelColor(shown.width() / 2, width - 1).rgb(), grey.rgb());
        // Past the border the grey must end: with a width of 2 the border covers x 0 and 1, and x
        // 4 is tested. Without this a button filled with grey would pass.
        QVERIFY(shown.pixelColor(width + 2, mid).rgb() != grey.rgb());
    }

    // Folder names are kept as "file://" and the path as given: characters a URL would escape
    // reach the list, the scan and the stored rows unchanged. Added and synced by their buttons.
    void oddFolderNamesSyncAsGiven_data()
    {
        QTest::addColumn<QString>("name");
        // Each name breaks differently if it is treated as URL text: "a%20b" would turn into "a
        // b", "#" would start a fragment and "?" a query, cutting the path short.
        QTest::newRow("percent") << "100% Jazz";
        QTest::newRow("escape-like percent") << "a%20b";
        QTest::newRow("hash") << "#1 Hits";
        QTest::newRow("question mark") << "Why? Not";
        QTest::newRow("all together") << "50% #2 ?x";
    }
    void oddFolderNamesSyncAsGiven()
    {
        QFETCH(QString, name);
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QLatin1Char('/') + name;
        // The subfolder and the file have special characters as well, so paths found by the scan
        // are tested along with the one that was chosen.
        QVERIFY(QDir().mkpath(folder + "/Sub #3"));
        QVERIFY(libfixtures::writeFlac(folder + "/Sub #3/t 1%.flac", {{"TITLE", "Odd"}, {"ALBUM", name}}));
        // An empty list is kept here, not removed: with no list at all the panel would fill itself
        // from the stored rows, and the counts below expect it to start empty.
        NSUserDefaults::standardUserDefaults()->setObject(QStringList(), TQFilePathView::kFoldersKey);
        auto page = loadedPage();
        QVERIFY(page);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTest::mouseClick(page->findChild<TQButton *>(QStringLiteral("syncFolderButton")), Qt::LeftButton);
        TQFilePathView *panel = page->pathView();
        QVERIFY(panel->isVisible());

        TQLocalHiresManager::setFinder([&] { return QUrl::fromLocalFile(folder); });
        auto *addRow = qobject_cast<TQAddFileCell *>(panel->filePathView()->itemWidget(panel->filePathView()->item(0)));
        QTest::mouseClick(addRow->addBtn(), Qt::LeftButton);
        TQLocalHiresManager::setFinder({});
        // Built by joining text and not through QUrl, which could escape the characters this is
        // about.
        const QString given = QStringLiteral("file://") + folder;
        QCOMPARE(panel->files(), QStringList{given});
        auto *row = qobject_cast<TQFileCell *>(panel->filePathView()->itemWidget(panel->filePathView()->item(1)));
        QVERIFY(row);
        QCOMPARE(row->filePath()->stringValue(), given);

        QSignalSpy finished(panel, &TQFilePathView::syncFinished);
        QTest::mouseClick(panel->sycnBtn(), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        const QList<TQLocalMusicModelPtr> rows = TQLocalHiresDB::GetAllLocalHires();
        // One row in all: the sync has also dropped whatever the library held before.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.constFirst()->parentUrl, given);
        QCOMPARE(rows.constFirst()->url, given + "/Sub #3/t 1%.flac");
        // The way back: the stored url, unescaped, must still lead to the file on disk.
        QVERIFY(QFileInfo::exists(rows.constFirst()->localPath()));
        // Made after the sync has ended, so the tab is compared after a read applied since then.
        QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
        QVERIFY(applied.wait(10000));
        QCOMPARE(albumNames(page->localAlbumView()->localMusics()), QStringList{name});
        // A new panel lists the folder as given.
        TQFilePathView again;
        QCOMPARE(again.files(), QStringList{given});
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
        TQLocalHiresDB::DeleteAllLocalHires();
    }

    // Emptying the library from the panel (every folder removed, then 同步) leaves the hint
    // alone, with no count line above it.
    void emptiedLibraryHasNoCountLine()
    {
        // Lets the panel take its list from the rows of the sync that follows, so there is a
        // folder to remove.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
        QVERIFY(syncNow({library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        TQBaseTextField *count = page->localAlbumView()->numText();
        QVERIFY(count->isVisible());
        QVERIFY(count->stringValue().startsWith(QStringLiteral("共")));
        QTest::mouseClick(page->findChild<TQButton *>(QStringLiteral("syncFolderButton")), Qt::LeftButton);
        TQFilePathView *panel = page->pathView();
        QVERIFY(panel->isVisible());
        // Item 0 is the add row, so the folders are gone when one item is left. Each removal moves
        // the next folder up to item 1, which is why that index is asked for again.
        while (panel->filePathView()->count() > 1) {
            auto *row = qobject_cast<TQFileCell *>(panel->filePathView()->itemWidget(panel->filePathView()->item(1)));
            QVERIFY(row);
            QTest::mouseClick(row->deleteBtn(), Qt::LeftButton);
        }
        // Both spies are set up before the click, since a sync of no folders may be over quickly.
        QSignalSpy finished(panel, &TQFilePathView::syncFinished);
        QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
        QTest::mouseClick(panel->sycnBtn(), Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        QVERIFY(applied.wait(10000));
        QVERIFY(TQLocalHiresDB::GetAllLocalHires().isEmpty());
        QVERIFY(page->localAlbumView()->unDataView()->isVisible());
        // Either a hidden line or an empty one passes; what must not be seen is a count. The text
        // is shown on failure.
        QVERIFY2(!count->isVisible() || count->stringValue().isEmpty(), qPrintable(count->stringValue()));
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
    }

    // A folder already listed is refused, however the chooser names it; another one is added.
    void sameFolderIsListedOnce_data()
    {
        // The variants differ as text but lead to the same folder, so comparing the strings alone
        // would let them in. The last row shows that refusing is not the answer to everything.
        QTest::addColumn<QString>("chosen"); // relative to the listed folder's parent
        QTest::addColumn<bool>("added");
        QTest::newRow("the same path") << "music" << false;
        QTest::newRow("with a trailing slash") << "music/" << false;
        QTest::newRow("through a dot segment") << "./music/../music" << false;
        QTest::newRow("through a link to it") << "link" << false;
        QTest::newRow("another folder") << "other" << true;
    }
    void sameFolderIsListedOnce()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, added);
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.filePath("music")) && QDir().mkpath(tmp.filePath("other")));
        QVERIFY(QFile::link(tmp.filePath("music"), tmp.filePath("link")));
        // Starts from an empty kept list, so the expected counts do not depend on the stored
        // library.
        NSUserDefaults::standardUserDefaults()->setObject(QStringList(), TQFilePathView::kFoldersKey);
        TQFilePathView panel;
        panel.resize(486, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The first choice is the plain folder and the second the variant under test. It is joined
        // by hand, which leaves the trailing slash and dot segments as they are.
        QStringList picks{tmp.filePath("music"), tmp.path() + QLatin1Char('/') + chosen};
        TQLocalHiresManager::setFinder([&] { return QUrl::fromLocalFile(picks.takeFirst()); });
        for (int i = 0; i < 2; ++i) {
            // The add row is looked up again for each click, so it does not matter if the panel
            // has rebuilt its items after the first one.
            auto *addRow = qobject_cast<TQAddFileCell *>(
                panel.filePathView()->itemWidget(panel.filePathView()->item(0)));
            QTest::mouseClick(addRow->addBtn(), Qt::LeftButton);
        }
        TQLocalHiresManager::setFinder({});
        QCOMPARE(panel.files().size(), added ? 2 : 1);
        QCOMPARE(panel.filePathView()->count(), added ? 3 : 2);
        // The entry keeps the form in which it was first chosen; a refused variant does not
        // rewrite it.
        QCOMPARE(panel.files().first(), TQLocalHiresManager::urlText(tmp.filePath("music")));
        // What is kept is what a new panel lists.
        TQFilePathView again;
        QCOMPARE(again.files(), panel.files());
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
    }

private:
    // Thirty one-track albums; ten artists under each of the initials A, B and C.
    // A shown page whose own first read is in, then given a library taller than the page.
    static std::unique_ptr<TQLocalHiresView> shownWithBigLibrary()
    {
        // Null when the page does not load or is not exposed in time. QVERIFY is not used here, as
        // it returns without a value and this function has to return a page.
        auto page = loadedPage();
        if (!page)
            return nullptr;
        page->resize(1200, 700);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        // The snapshot goes to the page directly and the database is not touched. A first read
        // still on its way could put the stored library in its place, so this comes last.
        page->apply(bigLibrary());
        return page;
    }

    // The artist's first letter is 'A' + i / 10: i = 14 gives "Brtist 14" with "Album 14". The
    // numbers in the album names are padded so that they sort as text in the order of i.
    static TQLocalLibrarySnapshot bigLibrary()
    {
        QList<TQLocalMusicModelPtr> rows;
        for (int i = 0; i < 30; ++i)
            rows << track(QStringLiteral("Album %1").arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("%1rtist %2").arg(QChar(u'A' + i / 10)).arg(i), 1);
        return TQLocalLibrarySnapshot::of(rows);
    }
};

// Supplies the program's entry point for the class. Its moc output is included at the end because
// a Q_OBJECT class declared in a .cpp file needs it in the same unit, after the full definition.
CW_TEST_MAIN(TestLocalHiresPage)
#include "tst_localhirespage.moc"
