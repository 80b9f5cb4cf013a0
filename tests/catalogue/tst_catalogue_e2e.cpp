// The window as a user drives it: the categories tab to a tag's albums and on to the album page,
// and the charts tab to a chart's detail page and on to sound. With CW_SHOT_DIR set it saves
// what the window shows on the way (categories tab, chart detail page).
#include "TestHome.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "catalogue/TQCategoryController.h"
#include "catalogue/TQCategoryGridVC.h"
#include "catalogue/TQRankController.h"
#include "catalogue/TQRankDetailVC.h"
#include "catalogue/TQRankSubCell.h"
#include "controls/TQButton.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "home/TQAlbumItem.h"
#include "home/TQCollectionGrid.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/QXStreamedAudioEngine.h"
#include "slices/SliceServer.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainWindowController.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>

namespace {
bool realSink()
{
    return !qEnvironmentVariableIsEmpty("CW_PULSE_NULL_SINK") && !qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

QString topPage()
{
    const auto &up = TQInterfaceSkipManager::shared()->upVcs();
    return up.isEmpty() ? QString() : QString::fromLatin1(up.last()->metaObject()->className());
}
} // namespace

class TestCatalogueE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void categoryToAlbum();
    void chartToSound();

private:
    void shot(const QString &name);
    LocalService service;
    SliceServer slices{nullptr};
};

void TestCatalogueE2E::initTestCase()
{
    // Into the PulseAudio null sink when the test runs with one, else the recording null queue.
    if (!realSink()) {
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::Virtual, true);
        cwaudio::AudioDevice::setNominalSampleRateOverride(96000);
    }
    QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
    QVERIFY(LocalServiceStack::start(service, slices));
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    TQUserManager::shared()->saveUserInfo(QJsonObject{{"coraWaveId", "u-catalogue"}, {"userName", "听众"}});
    TQAlertPresenter::setTestHook([](TQAlertPresenter *a) { a->buttons().first()->click(); });
    TQMainWindowController::shared()->window()->show();
}

void TestCatalogueE2E::cleanupTestCase()
{
    TQPlayerVC::shared()->stopPlayNow();
}

void TestCatalogueE2E::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("CW_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QWidget *w = TQMainWindowController::shared()->window();
    QTest::qWait(300); // covers arrive from the image loader
    QVERIFY(w->grab().save(dir + QLatin1Char('/') + name));
}

void TestCatalogueE2E::categoryToAlbum()
{
    auto first = TQFirstMenuController::shared();
    first->optionView()->clickOptionalIndex(2);
    TQCategoryGridVC *tab = first->categoryGridController();
    QCOMPARE(first->frontView(), tab->view());
    QTRY_COMPARE_WITH_TIMEOUT(tab->rows().size(), 2, 5000);
    shot(QStringLiteral("categories-tab.png"));
    // The tag "室内乐" of "古典与爵士" (the row shows its groups from the second on), as the
    // pointer clicks it.
    TQButton *chamber = tab->rows().first()->groupRows().first()->btns().at(1);
    QTest::mouseClick(chamber, Qt::LeftButton);
    QTRY_COMPARE(topPage(), QString("TQCategoryController"));
    auto *page = qobject_cast<TQCategoryController *>(TQInterfaceSkipManager::shared()->upVcs().last().get());
    QTRY_COMPARE_WITH_TIMEOUT(page->cateCollectionView()->itemCount(), 1, 5000);
    shot(QStringLiteral("category-result.png"));
    QTest::mouseClick(page->cateCollectionView()->itemAt(0), Qt::LeftButton, {}, QPoint(60, 180));
    QCOMPARE(topPage(), QString("TQAlbumDetailVC"));
    QTRY_VERIFY_WITH_TIMEOUT(!service.requests("streaming/album/get_detail").isEmpty(), 5000);
    QCOMPARE(service.requests("streaming/album/get_detail").last().content().value("albumId").toVariant().toLongLong(),
             5000000003LL);
    TQInterfaceSkipManager::shared()->removeAboverVC();
    TQInterfaceSkipManager::shared()->removeAboverVC();
    QVERIFY(topPage().isEmpty());
}

void TestCatalogueE2E::chartToSound()
{
    auto first = TQFirstMenuController::shared();
    first->optionView()->clickOptionalIndex(3);
    TQRankController *tab = first->rankController();
    QTRY_VERIFY_WITH_TIMEOUT(tab->musicSheet()->itemCount() > 0, 5000);
    auto *card = qobject_cast<TQRankItem *>(tab->musicSheet()->itemAt(0));
    QTest::mouseClick(card->rows().first(), Qt::LeftButton);
    QCOMPARE(topPage(), QString("TQRankDetailVC"));
    auto *detail = qobject_cast<TQRankDetailVC *>(TQInterfaceSkipManager::shared()->upVcs().last().get());
    QTRY_COMPARE_WITH_TIMEOUT(detail->rankDetailView()->itemCount(), 3, 5000);
    shot(QStringLiteral("chart-detail.png"));
    auto *row = qobject_cast<TQRankDetailSingleItem *>(detail->rankDetailView()->itemAt(0));
    // What the player shows, in order: on the virtual clock the short tracks may be over, and the
    // next one playing, before the waits below return.
    QStringList shown;
    bool played = false;
    auto *player = TQPlayerVC::shared();
    QXStreamedAudioEngine *engine = player->player();
    QObject recording;
    connect(player, &TQPlayerVC::barChanged, &recording, [&shown, &played, player, engine] {
        played = played || engine->status() == quint64(TQPlayerStatusPlaying);
        const auto m = player->musicModel();
        if (m && (shown.isEmpty() || shown.last() != m->musicName))
            shown << m->musicName;
    });
    row->playBtn()->click();
    QCOMPARE(TQPlayListInstance::sharedInstance()->songsArr().size(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(played, 15000);
    if (realSink()) {
        QTRY_VERIFY_WITH_TIMEOUT(engine->progress() > 0.2, 15000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(cwaudio::NullAudioQueue::last()
                                     && cwaudio::NullAudioQueue::last()->recorded().size() > 4096,
                                 15000);
    }
    QCOMPARE(shown.value(0), QString("Aria"));
}

CW_TEST_MAIN(TestCatalogueE2E)
#include "tst_catalogue_e2e.moc"
