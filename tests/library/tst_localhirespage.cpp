#include "TestHome.h"
#include "helper_LibraryFixtures.h"

#include "controls/TQButton.h"
#include "controls/TQOutlineView.h"
#include "db/TQLocalHiresDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "home/TQCollectionGrid.h"
#include "home/TQSingleSongItem.h"
#include "library/TQArtistDetailVC.h"
#include "library/TQArtistDetailView.h"
#include "library/TQFilePathView.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumView.h"
#include "library/TQLocalArtistView.h"
#include "library/TQLocalArtistsModel.h"
#include "library/TQLocalGridView.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresView.h"
#include "library/TQLocalRecordListModel.h"
#include "library/TQLocalSingleView.h"
#include "library/TQLocalSongsModel.h"
#include "library/TQSingleMusicViewCell.h"
#include "foundation/TQTableView.h"
#include "platform/NSUserDefaults.h"
#include "player/TQPlayListInstance.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using libfixtures::library;

namespace {

bool syncNow(const QStringList &folders)
{
    QList<QUrl> urls;
    for (const QString &f : folders)
        urls << QUrl::fromLocalFile(f);
    bool done = false;
    TQLocalHiresManager::Sycn(urls, {}, [&] { done = true; });
    return QTest::qWaitFor([&] { return done; }, 60000);
}

std::unique_ptr<TQLocalHiresView> loadedPage()
{
    auto page = std::make_unique<TQLocalHiresView>();
    QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
    page->resize(1200, 800);
    if (!applied.wait(20000))
        return nullptr;
    return page;
}

QStringList albumNames(const QList<TQLocalMusicModelPtr> &records)
{
    QStringList out;
    for (const auto &m : records)
        out << m->album;
    return out;
}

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
    QList<TQLocalMusicModelPtr> tracks;
    int numberOfRows(TQTableView *) override { return int(tracks.size()); }
    int heightOfRow(TQTableView *, int) override { return 60; }
    QWidget *viewForRow(TQTableView *table, int row) override
    {
        auto *cell = TQSingleMusicViewCell::cellWithTableView(table);
        cell->setMusicModel(tracks.at(row));
        return cell;
    }
};

} // namespace

class TestLocalHiresPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::containerPath()));
        QVERIFY(!library().root.isEmpty());
        TQLocalHiresDB::DeleteAllLocalHires();
    }

    void emptyLibraryShowsTheHint()
    {
        TQLocalHiresDB::DeleteAllLocalHires();
        auto page = loadedPage();
        QVERIFY(page);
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
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 (QSet<QString>{"Alpha", "Sigma", "Mpeg", "未知", "Elsewhere"}));
        QCOMPARE(albums->album()->model()->rowCount(), 5);
        QCOMPARE(albums->numText()->stringValue(),
                 QStringLiteral("共”%1首“单曲").arg(library().tagged.size() + 1));

        // Artists: one section per initial, digits first, one tile per artist.
        QStringList initials;
        QStringList artists;
        for (const auto &group : page->localArtistView()->artistGroups()) {
            initials << group.constFirst()->initials;
            for (const auto &m : group)
                artists << m->artist;
        }
        QCOMPARE(initials, (QStringList{"1", "B", "E", "W", "Z"}));
        QCOMPARE(artists, (QStringList{"1987", "beatles", "Émile", "未知", "周杰伦"}));
        TQLocalArtistsModel *am = page->localArtistView()->artistModel();
        QCOMPARE(am->rowCount(), 10);   // five headers, five artists
        QVERIFY(am->isHeader(0));
        QCOMPARE(am->data(am->index(0), Qt::DisplayRole).toString(), QStringLiteral("1"));

        // Songs: every album with its tracks in track order; closed until the page is shown.
        TQLocalSongsModel *songs = page->localSingleView()->songsModel();
        QCOMPARE(songs->albumCount(), 5);
        QCOMPARE(songs->rowCount(), 5);
        int alpha = -1;
        for (int a = 0; a < songs->albumCount(); ++a)
            if (songs->albumIndex(a).data(Qt::DisplayRole) == QStringLiteral("Alpha"))
                alpha = a;
        QVERIFY(alpha >= 0);
        songs->setExpanded(alpha, true);
        QStringList tracks;
        for (int r = songs->albumIndex(alpha).row() + 1; r < songs->rowCount() && songs->trackAt(songs->index(r)); ++r)
            tracks << songs->index(r).data(TQLocalRecordListModel::TrackRole).toString();
        QCOMPARE(tracks, (QStringList{"1", "2", "10"}));
        QCOMPARE(songs->albumIndex(alpha).data(TQLocalRecordListModel::ArtistRole).toString(), QStringLiteral("周杰伦"));

        // The page's folder list comes from the stored rows while no list was ever kept.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
    }

    void switchingTabs()
    {
        auto page = loadedPage();
        QVERIFY(page);
        page->show();
        page->sycn();
        QCOMPARE(page->frontView(), page->localAlbumView());
        const struct { qint64 tab; QWidget *front; bool playAll; } cases[] = {
            {1, page->localArtistView(), false}, {2, page->localSingleView(), true},
            {0, page->localAlbumView(), true}, {1, page->localArtistView(), false}};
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
        QCOMPARE(queue.size(), TQLocalHiresDB::GetAllLocalHires().size());
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), 0);
        QCOMPARE(queue.constFirst()->url, TQLocalHiresDB::GetAllLocalHires().constFirst()->url);
        TQPlayListInstance::sharedInstance()->removeAllSongs();
    }

    void songRowPlaysThatTrackAlone()
    {
        auto page = loadedPage();
        QVERIFY(page);
        TQLocalSongsModel *songs = page->localSingleView()->songsModel();
        songs->setExpanded(0, true);
        const QModelIndex track = songs->index(1, 0);
        page->localSingleView()->playTrack(track);
        const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
        QCOMPARE(queue.size(), 1);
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
        const int before = page->readCount();
        QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
        for (int i = 0; i < 500; ++i)
            page->reloadHires();
        QVERIFY(applied.wait(10000));
        QTest::qWait(3 * TQLocalHiresView::kReloadDelayMs);
        QCOMPARE(page->readCount() - before, 1);
    }

    void removeHiresEmptiesTheTabsKeepsTheFolders()
    {
        QVERIFY(syncNow({library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        const QStringList folders = page->pathView()->files();
        page->removeHires();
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
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
        QVERIFY(syncNow({library().root, library().other}));
        auto page = loadedPage();
        QVERIFY(page);
        TQFilePathView *panel = page->pathView();
        const QString extra = QDir::tempPath();
        QStringList chosen{extra};
        TQLocalHiresManager::setFinder([&] { return chosen.isEmpty() ? QUrl() : QUrl::fromLocalFile(chosen.takeFirst()); });
        panel->addFile();
        panel->addFile();   // cancelled
        TQLocalHiresManager::setFinder({});
        QCOMPARE(panel->files().size(), 3);
        QCOMPARE(panel->files().last(), TQLocalHiresManager::urlText(extra));
        QCOMPARE(panel->filePathView()->count(), 4);   // the add row first

        // Removing the first and then the last leaves the middle one, in a new panel too.
        const QString middle = panel->files().at(1);
        qobject_cast<TQFileCell *>(panel->filePathView()->itemWidget(panel->filePathView()->item(1)))->remove();
        panel->deleteFilePath(panel->files().size() - 1);
        QCOMPARE(panel->files(), QStringList{middle});
        TQFilePathView again;
        QCOMPARE(again.files(), QStringList{middle});
        again.setParentUrls({TQLocalHiresManager::urlText(library().root)});
        QCOMPARE(again.files(), QStringList{middle});

        // Sync what is listed; the tabs never go empty on the way.
        QCOMPARE(middle, TQLocalHiresManager::urlText(library().other));
        int emptyReads = 0;
        connect(page.get(), &TQLocalHiresView::dataApplied, this, [&] {
            emptyReads += page->localAlbumView()->unDataView()->isHidden() ? 0 : 1;
        });
        QSignalSpy finished(panel, &TQFilePathView::syncFinished);
        panel->sycn();
        QVERIFY(finished.wait(60000));
        QSignalSpy applied(page.get(), &TQLocalHiresView::dataApplied);
        QVERIFY(applied.wait(10000));
        QCOMPARE(emptyReads, 0);
        QCOMPARE(albumNames(page->localAlbumView()->localMusics()), QStringList{"Elsewhere"});
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(TQFilePathView::kFoldersKey);
    }

    // The plain track row is reused by the table and shows the title and artist it was given last.
    void plainTrackRowsAreReused()
    {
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
        std::swap(rows.tracks[0], rows.tracks[1]);
        table.reloadData();
        const QList<QWidget *> now{table.viewAtRow(0), table.viewAtRow(1)};
        QVERIFY(now.contains(first));
        auto *cell = qobject_cast<TQSingleMusicViewCell *>(table.viewAtRow(0));
        QVERIFY(cell);
        QCOMPARE(cell->title()->stringValue(), QStringLiteral("Two"));
        QCOMPARE(cell->artist()->stringValue(), QStringLiteral("Artist Two"));
        QVERIFY(cell->tagView()->stringValue().isEmpty());
        QTRY_COMPARE(cell->artist()->x(), cell->title()->geometry().right() + 1 + 20);
    }

    void formatLine_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("samplerate");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("mark");
        QTest::newRow("flac 24") << "file:///m/a.flac" << "96.0" << "24" << "FLAC|96.0khz/24bit" << true;
        QTest::newRow("flac 16") << "file:///m/a.flac" << "44.1" << "16" << "FLAC|44.1khz/16bit" << false;
        QTest::newRow("dsf 64") << "file:///m/a.dsf" << "352.8" << "0" << "DSD|2.8Mhz/1bit" << false;
        QTest::newRow("dsf 128") << "file:///m/a.dsf" << "705.6" << "0" << "DSD|5.6Mhz/1bit" << false;
        QTest::newRow("upper-case FLAC") << "file:///M/A.FLAC" << "44.1" << "16" << "FLAC|44.1khz/16bit" << false;
        QTest::newRow("mp3 in a flac folder") << "file:///flac/a.mp3" << "44.1" << "0" << "" << false;
        QTest::newRow("flac folder, dsf file") << "file:///flac/a.DSF" << "352.8" << "1" << "DSD|2.8Mhz/1bit" << false;
    }
    void formatLine()
    {
        QFETCH(QString, url);
        QFETCH(QString, samplerate);
        QFETCH(QString, bitrate);
        QFETCH(QString, line);
        QFETCH(bool, mark);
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
        page->localAlbumView()->openAlbumAt(alphaRow);
        auto detail = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(detail);
        detail->view();
        QCOMPARE(detail->albumDetailView()->itemCount(), 3);
        QCOMPARE(detail->detailTop()->albumName()->stringValue(), QStringLiteral("Alpha"));
        QCOMPARE(detail->detailTop()->albumRate()->stringValue(), QStringLiteral("FLAC|96.0khz/24bit"));
        QVERIFY(!detail->detailTop()->albumImage()->pixmap().isNull());
        // The rows show track numbers, in track order; a click on the third plays from it.
        auto *third = static_cast<TQSingleSongItem *>(detail->albumDetailView()->itemAt(2));
        QCOMPARE(third->num()->stringValue(), QStringLiteral("10"));
        QVERIFY(third->isNo());
        detail->albumDetailView()->selectItem(2);
        QVERIFY(detail->albumDetailView()->selectionIndexes().isEmpty());
        const auto &queue = TQPlayListInstance::sharedInstance()->songsArr();
        QCOMPARE(queue.size(), 3);
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), 2);
        QCOMPARE(queue.at(2)->title, QStringLiteral("Alpha 10"));
        detail->TQLocalAlbumDetailTopViewPlayAll();
        QCOMPARE(TQPlayListInstance::sharedInstance()->currentPlayingIndex(), 0);
        TQPlayListInstance::sharedInstance()->removeAllSongs();
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }

    // The artist page holds one tile per album, not one per track.
    void artistPageOneTilePerAlbum()
    {
        QTemporaryDir dir;
        for (int a = 0; a < 2; ++a)
            for (int t = 1; t <= 3; ++t)
                QVERIFY(libfixtures::writeFlac(dir.path() + QStringLiteral("/%1-%2.flac").arg(a).arg(t),
                                               {{"TITLE", QStringLiteral("T%1").arg(t)}, {"ARTIST", "Solo"},
                                                {"ALBUM", QStringLiteral("Album %1").arg(a)},
                                                {"TRACKNUMBER", QString::number(t)}}));
        QVERIFY(syncNow({dir.path(), library().other}));
        auto page = loadedPage();
        QVERIFY(page);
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
        QCOMPARE(albumNames(view->albums()), (QStringList{"Album 0", "Album 1"}));
        QCOMPARE(view->artistDetail()->model()->rowCount(), 2);
        QCOMPARE(view->localMusics().size(), 6);
        QCOMPARE(view->detailTop()->albumName()->stringValue(), QStringLiteral("Solo"));
        view->TQArtistDetailTopViewPlayAll();
        QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 6);
        view->openAlbumAt(1);
        auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(TQInterfaceSkipManager::shared()->upVcs().last());
        QVERIFY(album);
        QCOMPARE(album->album(), QStringLiteral("Album 1"));
        QCOMPARE(album->localMusics().size(), 3);
        TQPlayListInstance::sharedInstance()->removeAllSongs();
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }
};

CW_TEST_MAIN(TestLocalHiresPage)
#include "tst_localhirespage.moc"
