// The window as a user drives it: the categories tab to a tag's albums and on to the album page,
// and the charts tab to a chart's detail page and on to sound. With CW_SHOT_DIR set it saves
// what the window shows on the way (categories tab, chart detail page).
#include "TestHome.h"
#include "WindowPointer.h"
#include "helper_CatalogueFixture.h"
#include "platform/ImageLoader.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "ServiceContext.h"
#include "catalogue/TQCateTopView.h"
#include "catalogue/TQCategoryController.h"
#include "catalogue/TQCategoryGridVC.h"
#include "catalogue/TQFilterAndSortVC.h"
#include "catalogue/TQFilterSectionView.h"
#include "catalogue/TQFilterView.h"
#include "catalogue/TQMoreBrandView.h"
#include "catalogue/TQRankController.h"
#include "catalogue/TQRankDetailVC.h"
#include "catalogue/TQRankSubCell.h"
#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQUserManager.h"
#include "foundation/TQViewsInSight.h"
#include "home/TQAlbumItem.h"
#include "home/TQCollectionGrid.h"
#include "platform/NSUserDefaults.h"
#include "platform/TQAlertPresenter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/engine/QXAudioEngine.h"
#include "slices/SliceServer.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainWindowController.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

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
    void categoryRowsCountTheFirstGroup_data();
    void categoryRowsCountTheFirstGroup();
    void moreLabelGoesWithItsOwnRequest_data();
    void moreLabelGoesWithItsOwnRequest();
    void chosenOptionShownWhole_data();
    void chosenOptionShownWhole();
    void chartToSound();

private:
    void shot(const QString &name);
    // The categories tab in front, its rows shown.
    TQCategoryGridVC *categoriesTab();
    // The result page of "古典与爵士", opened by a pointer click on the category's title.
    TQCategoryController *openClassicalByPointer();
    // That page's filter panel, opened by a pointer click on its 筛选 button; null when it did
    // not open.
    TQFilterAndSortVC *openClassicalFilterByPointer();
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
    // A third category, whose first group has no tags.
    service.withContext([](ServiceContext &ctx) {
        const QJsonObject tag{{"categoryId", 131}, {"name", "古筝"}, {"icon", ""}};
        const QJsonArray groups{QJsonObject{{"groupId", 1301}, {"groupName", "风格"}},
                                QJsonObject{{"groupId", 1302}, {"groupName", "乐器"}, {"items", QJsonArray{tag}}}};
        ctx.catalogue.addAlbumCategories(
            QJsonArray{QJsonObject{{"categoryId", 13}, {"name", "民乐"}, {"icon", ""}, {"sublist", groups}}});
    });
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
    // The covers asked for have come from the image loader and are shown.
    QVERIFY(QTest::qWaitFor([] { return ImageLoader::shared()->fetchesUnderWay() == 0; }, 10000));
    QVERIFY(w->grab().save(dir + QLatin1Char('/') + name));
}

void TestCatalogueE2E::categoryToAlbum()
{
    auto first = TQFirstMenuController::shared();
    first->optionView()->clickOptionalIndex(2);
    TQCategoryGridVC *tab = first->categoryGridController();
    QCOMPARE(first->frontView(), tab->view());
    QTRY_COMPARE_WITH_TIMEOUT(tab->rows().size(), 3, 5000);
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

TQCategoryGridVC *TestCatalogueE2E::categoriesTab()
{
    auto first = TQFirstMenuController::shared();
    first->optionView()->clickOptionalIndex(2);
    TQCategoryGridVC *tab = first->categoryGridController();
    if (!QTest::qWaitFor([tab] { return tab->rows().size() == 3; }, 5000))
        return nullptr;
    return tab;
}

TQCategoryController *TestCatalogueE2E::openClassicalByPointer()
{
    TQCategoryGridVC *tab = categoriesTab();
    if (!tab)
        return nullptr;
    cwtest::pointerClick(cwtest::inWindow(tab->rows().first()->title(), QPoint(20, 10)));
    if (topPage() != QLatin1String("TQCategoryController"))
        return nullptr;
    auto *page = qobject_cast<TQCategoryController *>(TQInterfaceSkipManager::shared()->upVcs().last().get());
    QSignalSpy conditions(page->filVC(), &TQFilterAndSortVC::conditionsLoaded);
    if (!page->filVC()->filterView()->filterModel() && !conditions.wait(5000))
        return nullptr;
    return page;
}

TQFilterAndSortVC *TestCatalogueE2E::openClassicalFilterByPointer()
{
    if (!cwtest::showMainWindow())
        return nullptr;
    TQCategoryController *page = openClassicalByPointer();
    if (!page)
        return nullptr;
    TQFilterAndSortVC *bar = page->filVC();
    cwtest::pointerClick(bar->filterBtn());
    return QTest::qWaitFor([bar] { return bar->isOpen(); }) ? bar : nullptr;
}

// A row is 70 plus the heights of all its groups; it shows them from the second on, so the first
// one's height is blank space under them. The titles stand where those heights put them.
void TestCatalogueE2E::categoryRowsCountTheFirstGroup_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top"); // of the row, below the first row's top
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("title");
    // 古典与爵士: 风格 (left out) and 编制, one line each; 流行: only 风格, left out; 民乐: 风格
    // (left out) without tags, then 乐器 on one line.
    QTest::newRow("古典与爵士") << 0 << 0 << 70 + 40 + 40 << "古典与爵士全部";
    QTest::newRow("流行") << 1 << 150 << 70 + 40 << "流行全部";
    QTest::newRow("民乐, first group without tags") << 2 << 150 + 110 << 70 + 0 + 40 << "民乐全部";
}

void TestCatalogueE2E::categoryRowsCountTheFirstGroup()
{
    QFETCH(int, row);
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(QString, title);
    QVERIFY(cwtest::showMainWindow());
    TQCategoryGridVC *tab = categoriesTab();
    QVERIFY(tab);
    QCOMPARE(tab->rows().at(row)->height(), height);
    // The title is 32 below the row's top and 20 high, from the row's left edge.
    const QPoint origin = cwtest::inWindow(tab->rows().first(), QPoint(0, 0));
    cwtest::pointerClick(origin + QPoint(20, top + 32 + 10));
    QCOMPARE(topPage(), QString("TQCategoryController"));
    auto *page = qobject_cast<TQCategoryController *>(TQInterfaceSkipManager::shared()->upVcs().last().get());
    QTRY_COMPARE(cataloguefixture::titleOf(page->topView()->choosedBtn()), title);
    TQInterfaceSkipManager::shared()->removeAboverVC();
    QVERIFY(topPage().isEmpty());
}

// A label picked on the more-labels page goes out with that one search; the 厂牌 section keeps
// its header and its own choice, which the next choice in the panel sends.
void TestCatalogueE2E::moreLabelGoesWithItsOwnRequest_data()
{
    QTest::addColumn<int>("sectionLabel");     // the 厂牌 tile clicked first, -1 none
    QTest::addColumn<QString>("header");       // what the 厂牌 header shows after the more-labels page
    QTest::addColumn<QJsonValue>("nextBrand"); // brandId sent with the FLAC choice after it
    QTest::newRow("no label chosen in the section") << -1 << "" << QJsonValue("");
    QTest::newRow("Harbour Records chosen in the section") << 0 << "Harbour Records" << QJsonValue(301);
}

void TestCatalogueE2E::moreLabelGoesWithItsOwnRequest()
{
    QFETCH(int, sectionLabel);
    QFETCH(QString, header);
    QFETCH(QJsonValue, nextBrand);
    TQFilterAndSortVC *bar = openClassicalFilterByPointer();
    QVERIFY(bar);
    TQFilterView *panel = bar->filterView();
    // The search that a click sends, as the service received it.
    const auto searchAfter = [this](const std::function<void()> &click) {
        const qsizetype before = service.requests("streaming/category/search").size();
        click();
        return QTest::qWaitFor([&] { return service.requests("streaming/category/search").size() > before; }, 5000)
                   ? service.requests("streaming/category/search").last().content()
                   : QJsonObject{};
    };
    const auto tile = [panel](int section, int i) { return panel->sectionGrid(section)->itemAt(i); };
    if (sectionLabel >= 0)
        searchAfter([&] { cwtest::pointerClick(tile(TQFilterView::Brands, sectionLabel)); });

    cwtest::pointerClick(tile(TQFilterView::MoreBrands, 0));
    TQMoreBrandView *more = panel->moreBrandView();
    QVERIFY(more);
    QTRY_COMPARE(more->moreBrandView()->itemCount(), 2);
    const QJsonObject picked = searchAfter([&] { cwtest::pointerClick(more->moreBrandView()->itemAt(1)); });
    QCOMPARE(picked.value("brandId"), QJsonValue(302)); // 摩登天空, as the labels list gives its id
    cwtest::pointerClick(more->findChild<QWidget *>("backBtn"));
    QTRY_VERIFY(!panel->moreBrandView());

    TQFilterSectionView *labels = panel->sectionView(TQFilterView::Brands);
    QCOMPARE(labels->selectedBtn()->isVisible(), !header.isEmpty());
    if (!header.isEmpty())
        QCOMPARE(cataloguefixture::titleOf(labels->selectedBtn()), header);
    const QJsonObject next = searchAfter([&] { cwtest::pointerClick(tile(TQFilterView::Formats, 0)); });
    QCOMPARE(next.value("format"), QJsonValue("FLAC"));
    QCOMPARE(next.value("brandId"), nextBrand);
    TQInterfaceSkipManager::shared()->removeAboverVC();
    QVERIFY(topPage().isEmpty());
}

// The option clicked in the filter panel shows whole in its section's header, beside the close
// image, whatever its length ("Harbour Records" is longer than the header's 120-point chip).
void TestCatalogueE2E::chosenOptionShownWhole_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("name");
    QTest::newRow("会员类型") << int(TQFilterView::Grades) << 1 << "PLUS会员";
    QTest::newRow("采样率&比特深度") << int(TQFilterView::BitRates) << 0 << "24bit/96kHz";
    QTest::newRow("厂牌") << int(TQFilterView::Brands) << 0 << "Harbour Records";
}

void TestCatalogueE2E::chosenOptionShownWhole()
{
    QFETCH(int, section);
    QFETCH(int, option);
    QFETCH(QString, name);
    TQFilterAndSortVC *bar = openClassicalFilterByPointer();
    QVERIFY(bar);
    TQFilterView *panel = bar->filterView();
    cwtest::pointerClick(panel->sectionGrid(section)->itemAt(option));
    TQFilterSectionView *header = panel->sectionView(section);
    TQButton *chip = header->selectedBtn();
    QTRY_VERIFY(chip->isVisible());
    QCOMPARE(cataloguefixture::titleOf(chip), name);
    // Room for the whole name and the image, clear of the section's title, all of it in sight.
    QVERIFY2(chip->width() >= chip->sizeHint().width(),
             qPrintable(QStringLiteral("%1 wide for %2").arg(chip->width()).arg(chip->sizeHint().width())));
    QVERIFY(chip->x() > header->title()->geometry().right());
    QCOMPARE(TQViewsInSight::rectInSight(chip), chip->rect());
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
    QXAudioEngine *engine = player->player();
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
