// The local library far larger than the fixtures', stored as a sync leaves it: what the shown
// library costs by the track, and each of its views opened and scrolled to its end as a user
// does it, the main thread's longest hold measured meanwhile (its own, less the time it waited
// for a processor), reported against its aim and held to a bound a loaded machine keeps to, with
// the peak growth of the resident memory.
#include "MainThreadHold.h"
#include "Painted.h"
#include "TestHome.h"
#include "helper_LibraryFixtures.h"

#include "controls/TQOutlineView.h"
#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "home/TQCollectionGrid.h"
#include "library/TQArtistDetailVC.h"
#include "library/TQArtistDetailView.h"
#include "library/TQFilePathView.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumView.h"
#include "library/TQLocalArtistView.h"
#include "library/TQLocalArtistsModel.h"
#include "library/TQLocalCoverLoader.h"
#include "library/TQLocalGridView.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresView.h"
#include "library/TQLocalRecordListModel.h"
#include "library/TQLocalSingleView.h"
#include "library/TQLocalSongsModel.h"
#include "platform/NSUserDefaults.h"

#include <QAbstractItemView>
#include <QListView>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

using namespace cwtest;

namespace {

// What a step may cost in memory, and what a library may cost by the track once shown.
constexpr double kGrowthAimMB = 100;
constexpr double kBytesPerTrackAim = 1024;
// What a sync may cost by the track at its peak, the page showing the library as it grows.
constexpr double kSyncPeakBytesPerTrackAim = 1536;
// Row views a list of widgets may hold at once: a screenful and its margins, whatever its length.
constexpr int kMostLive = 120;

// A track as the scan stores it, under a music folder of the user's.
TQLocalMusicModelPtr track(int n, const QString &album, const QString &artist, const QByteArray &cover)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    m->album = album;
    m->artist = artist;
    m->title = QStringLiteral("Song %1").arg(n);
    m->track = QString::number(n % 12 + 1);
    m->initials = TQLocalHiresManager::firstCharactor(artist);
    m->parentUrl = QStringLiteral("file:///home/user/Music");
    m->url = QStringLiteral("%1/%2/%3/%4 %5.flac").arg(m->parentUrl, artist, album).arg(n % 12 + 1).arg(m->title);
    m->image = cover;
    m->bitrate = QStringLiteral("16");
    m->samplerate = QStringLiteral("44.1");
    return m;
}

bool storeAll(const QList<TQLocalMusicModelPtr> &tracks)
{
    TQLocalHiresDB::DeleteAllLocalHires();
    for (const TQLocalMusicModelPtr &m : tracks)
        if (!TQLocalHiresDB::StoreLocalHiresModel(m))
            return false;
    TQDBHelper::shared()->queue()->flush();
    return TQLocalHiresDB::GetAllLocalHiresWithoutCovers().size() == tracks.size();
}

// Bytes the allocator has handed out and not had back.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Whether the allocator in use tells what it has handed out (a sanitizer's stands in for it).
bool heapIsCounted()
{
    const qint64 before = heapInUse();
    void *volatile probe = malloc(64 << 20);
    const qint64 with = heapInUse();
    free(probe);
    return with - before >= (32 << 20);
}

void report(const char *what, const HoldFigures &f)
{
    qInfo("%s: main thread held at most %.1f ms, %.1f ms of it its own (aim %.0f), peak memory growth %.1f MB "
          "(aim %.0f)",
          what, f.longestHoldMs, f.longestOwnHoldMs, kHoldAimMs, f.peakGrowthMB, kGrowthAimMB);
}

// The scroll bar that moves what a view shows: the page's own or the view's.
QScrollBar *barOf(QWidget *view)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(view))
        return area->verticalScrollBar();
    return nullptr;
}

} // namespace

class TestLocalLibraryScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
    }
    void cleanup() { TQInterfaceSkipManager::shared()->removeAllAboverVC(); }

    // 20,000 tracks in albums of twelve, each album with a cover of its own: once every tab has
    // shown the library, it holds about a kilobyte a track at most, counted from the same page
    // showing an empty library. The covers stay in the table until a view draws them.
    void shownLibraryCostsAKilobyteATrack()
    {
        constexpr int kTracks = 20000;
        QVERIFY(storeAll({}));
        TQLocalHiresView page;
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.readCount() > 0);
        // Every tab shown, the songs tab with its albums open.
        const auto showAll = [&page] {
            page.localSingleView()->viewDidAppear();
            bool painted = true;
            for (int tab : {1, 2, 0}) {
                page.optionalView()->clickOptionalIndex(tab);
                painted = cwtest::waitPainted(&page) && painted;
            }
            return painted;
        };
        if (!heapIsCounted())
            QSKIP("the allocator in use does not tell what it has handed out");
        QVERIFY(showAll());
        QTRY_COMPARE(TQLocalCoverLoader::shared()->pendingCount(), 0);
        const qint64 empty = heapInUse();

        {
            QList<TQLocalMusicModelPtr> tracks;
            QByteArray cover;
            for (int n = 0; n < kTracks; ++n) {
                const QString album = QStringLiteral("Album %1").arg(n / 12);
                if (n % 12 == 0)
                    cover = (album + ' ').toUtf8().repeated(800);
                tracks << track(n, album, QStringLiteral("Artist %1").arg(n / 120), cover);
            }
            QVERIFY(storeAll(tracks));
        }
        QSignalSpy applied(&page, &TQLocalHiresView::dataApplied);
        page.reloadHires();
        QVERIFY(applied.wait(60000));
        QVERIFY(showAll());
        QTRY_COMPARE(TQLocalCoverLoader::shared()->pendingCount(), 0);
        QCOMPARE(page.localSingleView()->songsModel()->rowCount(), kTracks + (kTracks + 11) / 12);
        const double perTrack = double(heapInUse() - empty) / kTracks;
        qInfo("%d tracks shown: %.0f bytes a track (aim %.0f)", kTracks, perTrack, kBytesPerTrackAim);
        QVERIFY2(perTrack <= kBytesPerTrackAim, qPrintable(QString::number(perTrack)));
    }

    // A sync of small tagged files through the folder panel, as a user starts it, the page
    // showing the library as it grows: the resident memory rises at its peak by about one and a
    // half kilobytes a track at most, and the window keeps answering.
    void syncPeakCostsLittleByTheTrack()
    {
        constexpr int kFiles = 20000;
        QTemporaryDir dir;
        QString error;
        QVERIFY2(libfixtures::writePlainLibrary(dir.path(), kFiles, &error), qPrintable(error));
        QVERIFY(storeAll({}));
        NSUserDefaults::standardUserDefaults()->setObject(QStringList{TQLocalHiresManager::urlText(dir.path())},
                                                          TQFilePathView::kFoldersKey);
        TQLocalHiresView page;
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.readCount() > 0);
        QSignalSpy finished(page.pathView(), &TQFilePathView::syncFinished);
        const int albums = (kFiles + 11) / 12; // twelve tracks to an album
        const HoldFigures f = measureHold([&page] { page.pathView()->sycn(); }, settled([&] {
                                              return !finished.isEmpty()
                                                     && page.localAlbumView()->album()->model()->rowCount() == albums;
                                          }),
                                          240000);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
        report("sync", f);
        QVERIFY(f.done);
        const double perTrack = f.peakGrowthMB * 1024 * 1024 / kFiles;
        qInfo("%d files synced: peak %.0f bytes a track (aim %.0f)", kFiles, perTrack, kSyncPeakBytesPerTrackAim);
        QVERIFY2(perTrack <= kSyncPeakBytesPerTrackAim, qPrintable(QString::number(perTrack)));
        QVERIFY2(f.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));
    }

    // 50,000 tracks: 25,000 of one artist, each on an album of its own, and 25,000 on one album,
    // each by an artist of its own; and a folder panel of 5,000 folders. Each view opens and
    // scrolls to its end without holding the window, and holds views only for what is in sight.
    void viewsOpenAndScroll_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("albums tab, 25,001 tiles") << "albums";
        QTest::newRow("artists tab, 25,001 tiles under their initials") << "artists";
        QTest::newRow("songs tab, 75,001 rows") << "songs";
        QTest::newRow("album page, 25,000 tracks") << "album";
        QTest::newRow("artist page, 25,000 albums") << "artist";
        QTest::newRow("folder panel, 5,000 folders") << "folders";
    }
    void viewsOpenAndScroll()
    {
        QFETCH(QString, view);
        constexpr int kHalf = 25000;
        static const bool stored = [] {
            QList<TQLocalMusicModelPtr> tracks;
            for (int n = 0; n < kHalf; ++n)
                tracks << track(n, QStringLiteral("Single %1").arg(n), QStringLiteral("Solo"), QByteArray(""));
            for (int n = 0; n < kHalf; ++n)
                tracks << track(n, QStringLiteral("Bulk"), QStringLiteral("Artist %1").arg(n), QByteArray(""));
            return storeAll(tracks);
        }();
        QVERIFY(stored);

        std::unique_ptr<TQLocalHiresView> page;
        std::unique_ptr<TQFilePathView> panel;
        QWidget *scrolled = nullptr; // what the wheel moves, with its scroll bar
        std::function<void()> open;
        std::function<int()> count;                   // the view's rows, tiles or folders
        std::function<int()> live = [] { return 0; }; // row widgets that exist (none: painted rows)
        int expected = 0;
        const auto pageReady = [&] {
            page = std::make_unique<TQLocalHiresView>();
            page->resize(1200, 800);
            page->show();
            QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
            return QTest::qWaitForWindowExposed(page.get()) && (page->readCount() > 0 || applied.wait(60000));
        };
        if (view == "albums") {
            // The page as it is first shown: its read of the library and the grid's first layout.
            open = [&] {
                page = std::make_unique<TQLocalHiresView>();
                page->resize(1200, 800);
                page->show();
            };
            count = [&] { return page ? page->localAlbumView()->album()->model()->rowCount() : -1; };
            expected = kHalf + 1;
        } else if (view == "artists") {
            QVERIFY(pageReady());
            open = [&] { page->optionalView()->clickOptionalIndex(1); };
            count = [&] { return int(page->localArtistView()->artistModel()->rowCount()); };
            expected = page->localArtistView()->artistGroups().size() + kHalf + 1;
        } else if (view == "songs") {
            QVERIFY(pageReady());
            open = [&] {
                page->optionalView()->clickOptionalIndex(2);
                page->localSingleView()->viewDidAppear();
            };
            count = [&] { return page->localSingleView()->songsModel()->rowCount(); };
            expected = 3 * kHalf + 1;
        } else if (view == "album" || view == "artist") {
            QVERIFY(pageReady());
            std::shared_ptr<NSViewController> pushed;
            open = [&, view] {
                if (view == "album") {
                    const QList<TQLocalMusicModelPtr> &albums = page->localAlbumView()->localMusics();
                    for (int r = 0; r < albums.size(); ++r)
                        if (albums.at(r)->album == QLatin1String("Bulk"))
                            page->localAlbumView()->openAlbumAt(r);
                } else {
                    TQLocalArtistsModel *artists = page->localArtistView()->artistModel();
                    for (int r = 0; r < artists->rowCount(); ++r)
                        if (artists->recordAt(r) && artists->recordAt(r)->artist == QLatin1String("Solo"))
                            page->localArtistView()->openArtistAt(r);
                }
                QWidget *root = TQInterfaceSkipManager::shared()->upVcs().last()->view();
                root->resize(1200, 800);
                root->show();
            };
            live = [] {
                auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(
                    TQInterfaceSkipManager::shared()->upVcs().last());
                return album ? album->albumDetailView()->liveItemCount() : 0;
            };
            count = [view] {
                if (TQInterfaceSkipManager::shared()->upVcs().isEmpty())
                    return -1;
                const NSViewControllerPtr top = TQInterfaceSkipManager::shared()->upVcs().last();
                if (auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(top))
                    return album->albumDetailView()->itemCount();
                auto artist = std::dynamic_pointer_cast<TQArtistDetailVC>(top);
                return artist ? artist->artistDetailView()->artistDetail()->model()->rowCount() : -1;
            };
            expected = kHalf;
        } else {
            QStringList folders;
            for (int f = 0; f < 5000; ++f)
                folders << QStringLiteral("file:///media/disk%1/Music").arg(f);
            NSUserDefaults::standardUserDefaults()->setObject(folders, TQFilePathView::kFoldersKey);
            open = [&] {
                panel = std::make_unique<TQFilePathView>();
                panel->resize(486, 800);
                panel->show();
            };
            count = [&] { return panel ? panel->filePathView()->model()->rowCount() - 1 : -1; };
            live = [&] { return int(panel->findChildren<TQFileCell *>().size()); };
            expected = int(folders.size());
        }

        // Open once every row or tile is there, and whatever follows has been drawn.
        const HoldFigures f = measureHold(open, settled([&] { return count() == expected; }), 120000);
        report(qPrintable(QTest::currentDataTag() + QStringLiteral(", opening")), f);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
        QVERIFY(f.done);
        QVERIFY2(f.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(f.longestOwnHoldMs)));
        QVERIFY2(f.peakGrowthMB < kGrowthAimMB, qPrintable(QString::number(f.peakGrowthMB)));
        QCOMPARE(count(), expected);
        QVERIFY2(live() <= kMostLive, qPrintable(QString::number(live())));

        // To the end, as the wheel takes it there, and back to the top.
        if (view == "albums")
            scrolled = page->localAlbumView()->album();
        else if (view == "artists")
            scrolled = page->localArtistView()->artistView();
        else if (view == "songs")
            scrolled = page->localSingleView()->outlineV();
        else if (view == "folders")
            scrolled = panel->filePathView();
        else
            scrolled = TQInterfaceSkipManager::shared()->upVcs().last()->view()->findChild<QScrollArea *>();
        QScrollBar *bar = barOf(scrolled);
        QVERIFY(bar);
        QTRY_VERIFY(bar->maximum() > 0);
        for (const bool toEnd : {true, false}) {
            const HoldFigures s = measureHold([bar, toEnd] { bar->setValue(toEnd ? bar->maximum() : 0); },
                                              settled([] { return true; }, 100));
            report(toEnd ? "scrolled to the end" : "scrolled back", s);
            QVERIFY2(s.longestOwnHoldMs < kHoldBoundMs, qPrintable(QString::number(s.longestOwnHoldMs)));
            QVERIFY2(s.peakGrowthMB < kGrowthAimMB, qPrintable(QString::number(s.peakGrowthMB)));
            QVERIFY2(live() <= kMostLive, qPrintable(QString::number(live())));
        }
    }
};

CW_TEST_MAIN(TestLocalLibraryScale)
#include "tst_locallibraryscale.moc"
