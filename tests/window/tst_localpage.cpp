#include "TestHome.h"
#include "platform/ImageLoader.h"

#include "LocalService.h"
#include "controls/TQButton.h"
#include "controls/TQOptionalView.h"
#include "controls/TQTapTextFeild.h"
#include "db/TQLocalHiresDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "home/TQCollectionGrid.h"
#include "library/TQArtistDetailTopView.h"
#include "library/TQArtistDetailVC.h"
#include "library/TQArtistDetailView.h"
#include "library/TQFilePathView.h"
#include "library/TQLocalAlbumDetailTopView.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumView.h"
#include "library/TQLocalArtistView.h"
#include "library/TQLocalGridView.h"
#include "library/TQLocalHiresManager.h"
#include "library/TQLocalHiresVC.h"
#include "library/TQLocalHiresView.h"
#include "library/TQLocalSingleView.h"
#include "library/TQLocalSongsModel.h"
#include "platform/NSUserDefaults.h"
#include "window/TQLeftCell.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainWindowController.h"

#include <QBuffer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTest>

namespace {

QByteArray coverPng(const QColor &a, const QColor &b)
{
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 200, 200);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(img.rect(), g);
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A small stored library as a scan leaves it: four albums of three artists, covers on three.
void storeLibrary()
{
    struct Album
    {
        const char *album, *artist;
        int tracks;
        QByteArray cover;
    };
    const Album albums[] = {
        {"Blue Hours", "Anna Berg", 4, coverPng(QColor(40, 70, 140), QColor(120, 170, 230))},
        {"晴天", "周杰伦", 3, coverPng(QColor(215, 171, 114), QColor(120, 60, 30))},
        {"Night Lines", "Anna Berg", 2, {}},
        {"Kammermusik", "Emil Roth", 5, coverPng(QColor(30, 110, 80), QColor(200, 220, 160))},
    };
    for (const Album &a : albums)
        for (int t = 1; t <= a.tracks; ++t) {
            auto m = std::make_shared<TQLocalMusicModel>();
            m->album = QString::fromUtf8(a.album);
            m->artist = QString::fromUtf8(a.artist);
            m->title = QStringLiteral("%1 %2").arg(m->album).arg(t);
            m->track = QString::number(t);
            m->image = a.cover;
            m->parentUrl = QStringLiteral("file:///home/user/Music");
            m->url = QStringLiteral("%1/%2/%3.flac").arg(m->parentUrl, m->album).arg(t);
            m->initials = TQLocalHiresManager::firstCharactor(m->artist);
            m->bitrate = QStringLiteral("24");
            m->samplerate = QStringLiteral("96.0");
            QVERIFY(TQLocalHiresDB::StoreLocalHiresModel(m));
        }
}

// Saves the window when CW_SHOT_DIR names a folder (screenshots of the running window).
void shot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("CW_SHOT_DIR");
    if (dir.isEmpty())
        return;
    // For the picture: the covers asked for have come and are shown.
    QVERIFY(QTest::qWaitFor([] { return ImageLoader::shared()->fetchesUnderWay() == 0; }, 10000));
    window->grab().save(dir + QLatin1Char('/') + name);
}

// The local music page by the sidebar's row, as a user opens it.
TQLocalHiresView *openedLocalPage()
{
    TQLeftCell *local = TQMainMenuView::shared()->fixedRow(2);
    QTest::mouseClick(local, Qt::LeftButton);
    TQLocalHiresView *page = TQLocalHiresVC::shared()->localHiresView();
    if (!QTest::qWaitFor([page] { return page->isVisible() && page->localAlbumView()->localMusics().size() == 4; }))
        return nullptr;
    return page;
}

// A field's line: the field may be higher than its text's line, centred on it.
int lineCentre(int top, int height)
{
    return QRect(0, top, 1, height).center().y();
}

QString mainPageName()
{
    const auto &main = TQInterfaceSkipManager::shared()->mainVcs();
    return main.isEmpty() ? QString() : QString::fromLatin1(main.first()->metaObject()->className());
}

} // namespace

// The local music page as a user reaches it: the sidebar's "本地Hi-Res音乐" in the running window.
class LocalPageTest : public QObject
{
    Q_OBJECT
    LocalService svc;

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::dataPath()));
        storeLibrary();
        QVERIFY(svc.start(0));
        NSUserDefaults::standardUserDefaults()->setObject(svc.baseUrl(), QStringLiteral("APIBaseURL"));
        TQMainWindowController::shared()->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(TQMainWindowController::shared()->window()));
    }

    void sidebarOpensTheLibrary()
    {
        QWidget *window = TQMainWindowController::shared()->window();
        TQLeftCell *local = TQMainMenuView::shared()->fixedRow(2);
        QVERIFY(local);
        QCOMPARE(local->menuName()->text(), QStringLiteral("本地Hi-Res音乐"));
        QTest::mouseClick(local, Qt::LeftButton);
        QCOMPARE(mainPageName(), QStringLiteral("TQLocalHiresVC"));
        TQLocalHiresView *page = TQLocalHiresVC::shared()->localHiresView();
        QTRY_VERIFY(page->isVisible());
        // In the window's main area, filling it.
        QWidget *main = TQMainWindowController::shared()->mainVC()->view();
        QTRY_COMPARE(page->size(), main->size());
        QVERIFY(main->isAncestorOf(page));
        QTRY_COMPARE(page->localAlbumView()->localMusics().size(), 4);
        QCOMPARE(page->frontView(), page->localAlbumView());
        shot(window, QStringLiteral("local-albums.png"));

        // The folder panel by its button in the tool strip; its own × closes it.
        auto *syncFolders = page->findChild<TQButton *>(QStringLiteral("syncFolderButton"));
        QVERIFY(syncFolders);
        QTest::mouseClick(syncFolders, Qt::LeftButton);
        TQFilePathView *panel = page->pathView();
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), QRect(page->width() - 486, 0, 486, page->height()));
        QCOMPARE(panel->files(), QStringList{QStringLiteral("file:///home/user/Music")});
        shot(window, QStringLiteral("local-sync-panel.png"));
        QTest::mouseClick(panel->exitBtn(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());

        // A tile opens its album's page over the local page; back closes it.
        QListView *grid = page->localAlbumView()->album();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
        auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(
            TQInterfaceSkipManager::shared()->upVcs().value(0));
        QVERIFY(album);
        QTRY_VERIFY(album->view()->isVisible());
        QCOMPARE(album->album(), QStringLiteral("Blue Hours"));
        QTRY_COMPARE(album->albumDetailView()->itemCount(), 4);
        shot(window, QStringLiteral("local-album-page.png"));
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
        QTRY_VERIFY(page->isVisible());

        // The tabs by their buttons.
        const auto tabs = page->optionalView()->optionButtons();
        QCOMPARE(tabs.size(), 3);
        QTest::mouseClick(tabs.at(1)->button(), Qt::LeftButton);
        QCOMPARE(page->frontView(), page->localArtistView());
        QCOMPARE(page->localArtistView()->artistGroups().size(), 3); // A, E, Z
        shot(window, QStringLiteral("local-artists.png"));

        // An artist's tile opens the artist's page over the local page.
        TQLocalGridView *artists = page->localArtistView()->artistView();
        QTest::mouseClick(artists->viewport(), Qt::LeftButton, {}, artists->cellRect(1).center());
        auto artist = std::dynamic_pointer_cast<TQArtistDetailVC>(TQInterfaceSkipManager::shared()->upVcs().value(0));
        QVERIFY(artist);
        QTRY_VERIFY(artist->view()->isVisible());
        QTRY_COMPARE(artist->artistDetailView()->detailTop()->albumArtist()->stringValue(),
                     QStringLiteral("Anna Berg"));
        QTRY_COMPARE(artist->artistDetailView()->artistDetail()->model()->rowCount(), 2); // Blue Hours, Night Lines
        shot(window, QStringLiteral("local-artist-page.png"));
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
        QTRY_VERIFY(page->isVisible());
        QTest::mouseClick(tabs.at(2)->button(), Qt::LeftButton);
        QCOMPARE(page->frontView(), page->localSingleView());
        // The albums were opened when the page was shown: four albums and their 14 tracks.
        QCOMPARE(page->localSingleView()->songsModel()->rowCount(), 18);
        shot(window, QStringLiteral("local-songs.png"));

        // Away and back: the same page, its tab kept.
        TQMainMenuView::shared()->findMusic();
        QCOMPARE(mainPageName(), QStringLiteral("TQFirstMenuController"));
        QTest::mouseClick(local, Qt::LeftButton);
        QCOMPARE(TQLocalHiresVC::shared()->localHiresView(), page);
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(page->frontView(), page->localSingleView());
    }

    // The album page's header keeps its fixed distances: the mark and the format line 10 under
    // the 24-high name, play all 30 under the 18-high format line. The artist takes no line.
    void albumHeaderLinesAtTheirDistances()
    {
        TQLocalHiresView *page = openedLocalPage();
        QVERIFY(page);
        QTest::mouseClick(page->optionalView()->optionButtons().at(0)->button(), Qt::LeftButton);
        QListView *grid = page->localAlbumView()->album();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
        auto album = std::dynamic_pointer_cast<TQLocalAlbumDetailVC>(
            TQInterfaceSkipManager::shared()->upVcs().value(0));
        QVERIFY(album);
        TQLocalAlbumDetailTopView *top = album->detailTop();
        QVERIFY(top);
        QTRY_VERIFY(top->isVisible());
        QTRY_COMPARE(top->albumName()->stringValue(), QStringLiteral("Blue Hours")); // read on the database's thread
        const int left = 32 + 160 + 32;
        QCOMPARE(top->albumName()->x(), left);
        QCOMPARE(top->albumName()->geometry().center().y(), lineCentre(24, 24));
        QVERIFY(top->albumMark()->isVisible()); // 24-bit
        QCOMPARE(top->albumMark()->geometry(), QRect(left, 24 + 24 + 10, 25, 25));
        QCOMPARE(top->albumRate()->x(), left + 25 + 10);
        QCOMPARE(top->albumRate()->geometry().center().y(), lineCentre(58, 18));
        QCOMPARE(top->playAllButton()->geometry(), QRect(left, 58 + 18 + 30, 100, 35));
        QCOMPARE(top->albumArtist()->stringValue(), QStringLiteral("Anna Berg"));
        QVERIFY(!top->albumArtist()->isVisible());
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }

    // On the artist page the name is the smaller grey line, under the large line left empty.
    void artistNameInItsGreyLine()
    {
        TQLocalHiresView *page = openedLocalPage();
        QVERIFY(page);
        QTest::mouseClick(page->optionalView()->optionButtons().at(1)->button(), Qt::LeftButton);
        TQLocalGridView *artists = page->localArtistView()->artistView();
        QTest::mouseClick(artists->viewport(), Qt::LeftButton, {}, artists->cellRect(1).center());
        auto artist = std::dynamic_pointer_cast<TQArtistDetailVC>(TQInterfaceSkipManager::shared()->upVcs().value(0));
        QVERIFY(artist);
        TQArtistDetailTopView *top = artist->artistDetailView()->detailTop();
        QVERIFY(top);
        QTRY_VERIFY(top->isVisible());
        TQBaseTextField *name = top->albumArtist();
        QTRY_COMPARE(name->stringValue(), QStringLiteral("Anna Berg")); // read on the database's thread
        QCOMPARE(top->albumName()->stringValue(), QString());
        QVERIFY(name->isVisible());
        QCOMPARE(name->textColor(), QColor(171, 171, 171));
        QCOMPARE(name->font(), TQTool::FontSize(18));
        QCOMPARE(name->x(), 160 + 32);
        QCOMPARE(name->geometry().center().y(), lineCentre(60 + 24 + 8, 18));
        QCOMPARE(name->geometry().right(), top->width() - 1);
        QVERIFY(name->fontMetrics().horizontalAdvance(name->stringValue()) <= name->contentsRect().width());
        TQInterfaceSkipManager::shared()->removeAllAboverVC();
    }
};

CW_TEST_MAIN(LocalPageTest)
#include "tst_localpage.moc"
