// The settings page against the local service: the cache row keeps the playing track's slices
// and tells only a clearing that ran, the update check offers only a higher version, the page
// links open only web addresses.
#include "TestHome.h"
#include "Toasts.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "ServiceContext.h"
#include "account/TQSetCell.h"
#include "account/TQSetVC.h"
#include "account/TQSetView.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "controls/web/TQWebLink.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQCacheCleaner.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQUserManager.h"
#include "models/TQLocalMusicModel.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/TQProgressHUD.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "slices/SliceServer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

// Stands in for the default browser.
class BrowserRecorder : public QObject
{
    Q_OBJECT
public:
    // Filled through the URL handlers and emptied by init(), so each data row counts from zero.
    QList<QUrl> opened;
public slots:
    // Reached by the name "open" given to setUrlHandler, so the name and the single QUrl parameter
    // have to stay as they are.
    void open(const QUrl &url) { opened << url; }
};

// One service, one slice server and one browser recorder serve the whole run. init() clears only
// what was recorded; the stream cache, the kept folders, the service's faults and the shared
// player live on, so a test that changes them puts them back itself. Alerts are answered by a hook
// that presses a button chosen beforehand.
class TestSettings : public QObject
{
    Q_OBJECT
    LocalService service;
    SliceServer slices{nullptr};
    BrowserRecorder browser;
    // Texts of the alerts in the order they came up, added by the hook set in initTestCase.
    QStringList alerts;
    int pressButton = 0; // which alert button the hook presses: 0 "确定", 1 "取消"

    // Sends only the press, directly to the widget, and returns after it was handled. The tiles
    // have to act on the press for this to work.
    static void tap(QWidget *w)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    // Makes the missing parent folders first. A failed QVERIFY leaves just this helper: the
    // failure is recorded, but the calling test goes on.
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("slice");
    }
    // Names ending in ".part" are left out, because clearingWhileATrackPlays demands that each
    // name returned here still exists after the cache was cleared.
    static QStringList files(const QString &folder)
    {
        QStringList out;
        for (const QString &f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (!f.endsWith(QLatin1String(".part")))
                out << f;
        return out;
    }
    // Gives null when the row holds another kind of cell. fiveRowsAndAFreshChoice uses that to
    // check the order of the rows; the others use the result at once.
    template <class Cell> static Cell *row(TQSetVC &page, int index)
    {
        return qobject_cast<Cell *>(page.setView()->setTableView()->viewAtRow(index));
    }

private slots:
    void initTestCase()
    {
        // The null output has to be in place before the first track plays. Its clock runs in real
        // time, which lets clearingWhileATrackPlays compare the seconds heard with the length of a
        // slice.
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, true);
        // A fixed rate makes the run independent of the sound device of the machine.
        cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
        QVERIFY(LocalServiceStack::start(service, slices));
        // The address is read after the service has started and stored before the first page is
        // built.
        NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
        QDesktopServices::setUrlHandler("http", &browser, "open");
        QDesktopServices::setUrlHandler("https", &browser, "open");
        // pressButton is read when an alert comes up, not when the hook is set, so a test chooses
        // the button just before its action. The text is recorded before the click.
        TQAlertPresenter::setTestHook([this](TQAlertPresenter *a) {
            alerts << a->messageText();
            a->buttons().at(pressButton)->click();
        });
    }
    void cleanupTestCase()
    {
        // Both handlers point at the browser member and must be gone before it is.
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    void init()
    {
        browser.opened.clear();
        alerts.clear();
        pressButton = 0;
        // Tests compare the whole list of toasts, so one left from an earlier test would break
        // them.
        cwtest::clearToasts();
    }

    void fiveRowsAndAFreshChoice()
    {
        TQSetVC page;
        page.view()->resize(1000, 600);
        TQTableView *table = page.setView()->setTableView();
        QCOMPARE(table->numberOfRows(), 5);
        QCOMPARE(table->rectOfRow(4).height(), 60);
        // The casts fix the order of the rows; the other tests reach their cells by these numbers.
        QVERIFY(row<TQSetOneCell>(page, 0) && row<TQSetTwoCell>(page, 1) && row<TQSetThreeCell>(page, 2)
                && row<TQSetFourCell>(page, 3) && row<TQSetFiveCell>(page, 4));
        TQSetOneCell *cache = row<TQSetOneCell>(page, 0);
        // Reads all squares afresh on each call, so a second selected square would show up as well
        // as a missing one.
        const auto selected = [cache] {
            QList<bool> s;
            for (TQButton *b : cache->squares())
                s << b->selected();
            return s;
        };
        QCOMPARE(selected(), (QList<bool>{true, false, false}));
        cache->squares().at(1)->click();
        QCOMPARE(selected(), (QList<bool>{false, true, false}));
        // Clicking the selected square again leaves it selected: the squares act as a choice of
        // one and not as switches.
        cache->squares().at(1)->click();
        QCOMPARE(selected(), (QList<bool>{false, true, false}));
        // A second page starts with the first square, although the page still open has the second
        // one selected. The choice belongs to the page and is not carried over.
        TQSetVC next;
        next.view()->resize(1000, 600);
        QCOMPARE(row<TQSetOneCell>(next, 0)->squares().first()->selected(), true);
        QCOMPARE(row<TQSetTwoCell>(page, 1)->versionLabel()->stringValue(),
                 QStringLiteral("当前版本:") + TQSetTwoCell::bundleVersion());
    }

    // The playing and the prefetched track keep their slices; everything else goes.
    void clearingKeepsTheTracksInUse()
    {
        // Slices lie two folders deep, and keeping works on the inner folder: 101/1 and 102/1 are
        // kept, 103/1 is not.
        const QString cache = TQAppConfig::streamCachePath();
        const QString playing = cache + "/101/1", next = cache + "/102/1", old = cache + "/103/1";
        for (const QString &folder : {playing, next, old})
            touch(folder + "/0.slice");
        // A file directly in the cache folder belongs to no track, so it has to go too.
        touch(cache + "/stray.bin");
        // Set by hand here, so no player is needed; clearingWhileATrackPlays covers the case with
        // a track really playing.
        TQCacheCleaner::shared()->setKeptFolders({playing, next});
        TQSetVC page;
        page.view()->resize(1000, 600);
        // The files are checked right after the tap, so clearing has to be finished when the press
        // returns.
        tap(row<TQSetOneCell>(page, 0)->cleanTile());
        QVERIFY(QFile::exists(playing + "/0.slice"));
        QVERIFY(QFile::exists(next + "/0.slice"));
        QVERIFY(!QFile::exists(old + "/0.slice"));
        QVERIFY(!QFile::exists(cache + "/stray.bin"));
        // The contents go, but the cache folder itself has to remain.
        QVERIFY(QDir(cache).exists());
        // The cleaner is shared by all tests, so folders still kept here would survive the
        // clearing in later ones.
        TQCacheCleaner::shared()->setKeptFolders({});
        // An empty cache clears again without complaint.
        tap(row<TQSetOneCell>(page, 0)->cleanTile());
        // With nothing kept any more, the slice that survived the first clearing is gone after the
        // second.
        QVERIFY(!QFile::exists(playing + "/0.slice"));
    }

    // "缓存清除完成" only when the cache folder was there to clear, empty or not.
    void clearingTellsItsOutcome_data()
    {
        // The first column names the state the cache path is put in, the second the toasts
        // expected. An empty list also means that a warning has to be logged.
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QStringList>("told");
        const QStringList done{QStringLiteral("缓存清除完成")};
        QTest::newRow("slices and a stray") << "slices" << done;
        QTest::newRow("empty folder") << "empty" << done;
        QTest::newRow("no folder") << "missing" << QStringList{};
        QTest::newRow("a file in its place") << "file" << QStringList{};
    }
    void clearingTellsItsOutcome()
    {
        QFETCH(QString, cache);
        QFETCH(QStringList, told);
        const QString root = TQAppConfig::streamCachePath();
        // The path may hold a folder or a plain file from before. removeRecursively deals with the
        // folder and QFile::remove with the file; the one that does not apply does nothing.
        QDir(root).removeRecursively();
        QFile::remove(root);
        if (cache == "slices") {
            touch(root + "/101/1/0.slice");
            touch(root + "/stray.bin");
        } else if (cache == "empty") {
            QVERIFY(QDir().mkpath(root));
        } else if (cache == "file") {
            // Puts a plain file at the very path where the cache folder belongs.
            touch(root);
        }
        // This does more than silence the warning: Qt Test fails the test when an announced
        // message does not come. The two rows without a toast thus have to log a PathError.
        if (told.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PathError"));
        TQSetVC page;
        page.view()->resize(1000, 600);
        QTest::mouseClick(row<TQSetOneCell>(page, 0)->cleanTile(), Qt::LeftButton);
        QCOMPARE(cwtest::toastTexts(), told);
        // Hidden entries are listed as well, so a leftover file starting with a dot would be
        // noticed.
        if (cache == "slices")
            QVERIFY(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        // A file in the folder's place is left alone, and in the other rows none appears there.
        QCOMPARE(QFileInfo(root).isFile(), cache == "file");
        // Leaves an empty cache folder behind, whatever state the row had set up.
        QFile::remove(root);
        QVERIFY(QDir().mkpath(root));
    }

    // A streamed track plays from the service while the cache is cleared: its slices stay and
    // it plays on; the folder of a track played earlier goes.
    void clearingWhileATrackPlays()
    {
        const QString cache = TQAppConfig::streamCachePath();
        QFile::remove(cache);
        QDir(cache).removeRecursively();
        // Laid out like the folder of a streamed track, but no track in the queue uses it, so
        // clearing should remove it.
        const QString earlier = cache + "/3000000002/1";
        touch(earlier + "/0.slice");
        TQUserManager::shared()->saveUserInfo(QVariantMap{{"coraWaveId", "cw-settings"}, {"userName", "设置"}});
        TQPlayerVC::shared(); // the queue's play requests reach the one player
        auto track = std::make_shared<TQLocalMusicModel>();
        track->musicId = 3000000001;
        track->title = QStringLiteral("Aria");
        TQPlayListInstance::sharedInstance()->addSongs({track}, 0, true);
        // Seconds heard at the (null) output, in real time.
        const auto heard = [] {
            // Bytes recorded divided by bytes per second: at 96000 frames a second and 8 bytes a
            // frame, 768000 bytes are one second. Before there is a queue with a known format the
            // result is 0, which avoids a null pointer and a division by zero while the test is
            // still waiting.
            cwaudio::NullAudioQueue *q = cwaudio::NullAudioQueue::last();
            return q && q->format().sampleRate > 0
                       ? double(q->recorded().size()) / (q->format().sampleRate * q->format().bytesPerFrame())
                       : 0.0;
        };
        // A quarter of a second heard proves that the first slice has arrived and is playing. The
        // long limit is for starting the stream, not for the sound itself.
        QTRY_VERIFY_WITH_TIMEOUT(heard() > 0.25, 30000);
        // The name of the quality folder is read from the disk instead of being assumed. There
        // must be exactly one, or it would be unclear which folder is playing.
        const QStringList qualities = QDir(cache + "/3000000001").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(qualities.size(), 1);
        const QString playing = cache + "/3000000001/" + qualities.first();
        // Noted before clearing. It must not be empty, because the loop over these names below
        // would then check nothing.
        const QStringList before = files(playing);
        QVERIFY(!before.isEmpty());

        TQSetVC page;
        page.view()->resize(1000, 600);
        QTest::mouseClick(row<TQSetOneCell>(page, 0)->cleanTile(), Qt::LeftButton);
        QCOMPARE(cwtest::toastTexts(), QStringList{QStringLiteral("缓存清除完成")});
        QVERIFY(!QDir(cache + "/3000000002").exists());
        for (const QString &f : before)
            QVERIFY2(QFile::exists(playing + "/" + f), qPrintable(f));
        // Past the first three-second slice: the next one is read from the kept folder.
        QVERIFY(heard() < 2.5);
        QTRY_VERIFY_WITH_TIMEOUT(heard() > 4.0, 15000);
        // A playback error reported in an alert would be caught here, with its text in the failure
        // message.
        QVERIFY2(alerts.isEmpty(), qPrintable(alerts.join('|')));
        // The player and the queue are shared, so the track would otherwise play on during the
        // tests that follow.
        TQPlayerVC::shared()->stopPlayNow();
        TQPlayListInstance::sharedInstance()->removeAllSongs();
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order"); // 2: not comparable
        QTest::newRow("equal") << "1.2"
                               << "1.2" << 0;
        QTest::newRow("missing part is 0") << "1.2"
                                           << "1.2.0" << 0;
        // As text "1.10" sorts before "1.2"; as numbers 10 is above 2, so 1.2 is the older one.
        QTest::newRow("numeric, not text") << "1.2"
                                           << "1.10" << -1;
        QTest::newRow("older") << "1.2"
                               << "1.1" << 1;
        // The first part that differs decides: 2 against 1, whatever follows.
        QTest::newRow("major wins") << "2.0"
                                    << "1.99.99" << 1;
        QTest::newRow("empty") << "1.2"
                               << "" << 2;
        QTest::newRow("words") << "1.2"
                               << "new" << 2;
        // "-3" would pass a plain conversion to a number, so this row makes sure that a sign is
        // refused.
        QTest::newRow("sign") << "1.2"
                              << "1.-3" << 2;
        // A part left out at the end counts as 0, but an empty one between two dots makes the
        // version unreadable.
        QTest::newRow("empty part") << "1.2"
                                    << "1..2" << 2;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const std::optional<int> got = TQSetTwoCell::compareVersions(a, b);
        // An order is -1, 0 or 1, so 2 is free to stand for an empty optional.
        QCOMPARE(got.has_value() ? *got : 2, order);
    }

    // A higher version offers its download; an equal or older one says so; a reply without a
    // readable version offers nothing.
    void updateOffer_data()
    {
        const QString v = TQSetTwoCell::bundleVersion();
        // Appending ".1" gives a higher version whatever this build has: 1.2 becomes 1.2.1, which
        // is compared with 1.2.0.
        const QString newer = v + ".1";
        const QString all = TQAppConfig::webSiteURL() + "downloadAllPlatform.html";
        // Wraps the fields the way the service nests them, as content.version.
        const auto reply = [](const QJsonObject &version) {
            return QJsonObject{{"content", QJsonObject{{"version", version}}}};
        };
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("url");
        QTest::newRow("newer") << reply({{"versionName", newer}, {"downloadUrl", "https://dl.example/app"}})
                               << int(TQSetTwoCell::Offer::NewVersion) << "已检测到最新版本，是否更新"
                               << "https://dl.example/app";
        // A versionName sent as the number 99.5 is read like the text "99.5".
        QTest::newRow("newer as a number") << reply({{"versionName", 99.5}, {"downloadUrl", "http://dl.example/a"}})
                                           << int(TQSetTwoCell::Offer::NewVersion) << "已检测到最新版本，是否更新"
                                           << "http://dl.example/a";
        // The update is still offered, but without an address: the file address is dropped and the
        // offer's url stays empty.
        QTest::newRow("newer, download no web address")
            << reply({{"versionName", newer}, {"downloadUrl", "file:///etc/passwd"}})
            << int(TQSetTwoCell::Offer::NewVersion) << "已检测到最新版本，是否更新"
            << "";
        QTest::newRow("newer, no download")
            << reply({{"versionName", newer}}) << int(TQSetTwoCell::Offer::NewVersion) << "已检测到最新版本，是否更新"
            << "";
        // With nothing newer the offer carries the general download page instead of an empty
        // address.
        QTest::newRow("same") << reply({{"versionName", v}}) << int(TQSetTwoCell::Offer::UpToDate) << "已是最新版本"
                              << all;
        QTest::newRow("older is no update")
            << reply({{"versionName", "0.0.1"}}) << int(TQSetTwoCell::Offer::UpToDate) << "已是最新版本" << all;
        // Here the version object is there but empty; in the last row even the content is missing.
        // Both give no message and no address.
        QTest::newRow("no versionName") << reply({}) << int(TQSetTwoCell::Offer::Nothing) << ""
                                        << "";
        QTest::newRow("unreadable versionName")
            << reply({{"versionName", "latest"}}) << int(TQSetTwoCell::Offer::Nothing) << ""
            << "";
        QTest::newRow("no content") << QJsonObject{} << int(TQSetTwoCell::Offer::Nothing) << ""
                                    << "";
    }
    void updateOffer()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, kind);
        QFETCH(QString, alert);
        QFETCH(QString, url);
        const TQSetTwoCell::Offer offer = TQSetTwoCell::offerFor(TQSetTwoCell::bundleVersion(), reply);
        QCOMPARE(int(offer.kind), kind);
        QCOMPARE(offer.message, alert);
        QCOMPARE(offer.url, url.isEmpty() ? QUrl() : QUrl(url));
    }

    // "检测更新" against the service (its version is newer than any build of ours).
    void updateCheckThroughTheService_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<int>("opened");
        QTest::newRow("确定 opens the download") << false << 0 << QStringList{"已检测到最新版本，是否更新"} << 1;
        QTest::newRow("取消 opens nothing") << false << 1 << QStringList{"已检测到最新版本，是否更新"} << 0;
        QTest::newRow("failed request shows nothing") << true << 0 << QStringList{} << 0;
    }
    void updateCheckThroughTheService()
    {
        QFETCH(bool, fails);
        QFETCH(int, button);
        QFETCH(QStringList, alerts);
        QFETCH(int, opened);
        if (fails)
            service.setFault("version/getLatestVersion", ServiceFault::status(500));
        // Has to be set before the tap, because the hook reads it as soon as the alert appears.
        pressButton = button;
        TQSetVC page;
        page.view()->resize(1000, 600);
        TQSetTwoCell *cell = row<TQSetTwoCell>(page, 1);
        QSignalSpy checked(cell, &TQSetTwoCell::versionChecked);
        tap(cell->checkTile());
        // The signal is awaited in the failing row too, so a check has to report its end even when
        // the request failed.
        QVERIFY(checked.wait(15000));
        // init() does not clear faults, so the 500 would otherwise stay for whatever checks the
        // version next.
        service.clearFault("version/getLatestVersion");
        // The local column value hides the member of the same name, hence this->alerts for the
        // texts the hook recorded.
        QCOMPARE(this->alerts, alerts);
        QCOMPARE(browser.opened.size(), opened);
        if (opened)
            QCOMPARE(browser.opened.first().path(), QString("/download/Music-1.0.0.dmg"));
        // Requests from earlier rows are still recorded, so the last one is the one this row sent.
        QCOMPARE(service.requests("version/getLatestVersion").last().content().value("prodName").toString(),
                 QString("Ri-Vuv"));
    }

    void pagesOpenUnderTheApiBase_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("page");
        QTest::newRow("about") << 2 << "settings/aboutUs.html";
        QTest::newRow("help") << 3 << "settings/help.html";
        QTest::newRow("legal") << 4 << "settings/law.html";
    }
    void pagesOpenUnderTheApiBase()
    {
        QFETCH(int, row);
        QFETCH(QString, page);
        TQSetVC setPage;
        setPage.view()->resize(1000, 600);
        // The local variable row hides the helper of that name, so the lookup is written out. The
        // cast is to the common type of the three link rows.
        auto *cell = qobject_cast<TQSetLinkCell *>(setPage.setView()->setTableView()->viewAtRow(row));
        QVERIFY(cell);
        cell->detailButton()->click();
        // These pages lie under the service's own address, not under webSiteURL(). Nothing is put
        // between the two parts, so the base address has to end in a slash.
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(service.baseUrl() + page)});
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << "http://127.0.0.1:1/page/album.html?id=1" << true;
        // Spaces around the address are tolerated and do not keep it from opening.
        QTest::newRow("https, spaces around") << "  https://example.com/x  " << true;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // Three slashes leave the host empty, although the scheme and the path look right.
        QTest::newRow("no host") << "http:///x" << false;
        QTest::newRow("custom scheme") << "corawave://open" << false;
        // This space is inside the host, so trimming the ends does not help and the address stays
        // invalid.
        QTest::newRow("not an address") << "http://exa mple.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebAddressesOpen()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        // The result and the browser are checked separately: a refused link must return false and
        // must also leave the recorder empty.
        QCOMPARE(TQWebLink::open(link), opens);
        QCOMPARE(browser.opened.size(), opens ? 1 : 0);
    }
};

// The classes with Q_OBJECT are defined in this source and not in a header, so the moc output has
// to be included after them.
CW_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
