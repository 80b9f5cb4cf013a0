/*
 * Drives the now-playing overlay, its two tabs and the separate detail window as real widgets,
 * checking text, geometry, sliding and window state. Text and layout cases build a bare
 * TQSingleDetailView; the others lay one over a Window with singleDetailAgain() and, where the
 * slide matters, wait for slideFinished before going on. initTestCase() starts the local service,
 * stores its address in the defaults and installs a handler that notes resize flag writes in the
 * test object; init() clears those notes before each case. Overlays are held by QPointer because
 * collapsing one destroys it.
 */
#include "LocalService.h"
#include "Painted.h"
#include "TestHome.h"
#include "controls/TQButton.h"
#include "controls/TQOptionalButton.h"
#include "foundation/ModelMapping.h"
#include "foundation/NSWindow.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBaseView.h"
#include "foundation/TQWindowMetrics.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"
#include "platform/NSUserDefaults.h"
#include "player/idle/TQSingleDetailController.h"
#include "player/nowplaying/TQAlbumDetailIntroView.h"
#include "player/nowplaying/TQSingleDetailItem.h"
#include "player/nowplaying/TQSingleDetailView.h"
#include "player/nowplaying/TQSingleOtherView.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Gives a widget's rectangle in the overlay's coordinates, however deeply it is nested. mapTo()
// needs the overlay to be an ancestor of the widget.
QRect inOverlay(const QWidget *w, const QWidget *overlay)
{
    return QRect(w->mapTo(overlay, QPoint(0, 0)), w->size());
}

// Reads the right-hand texts in row order, so that one comparison covers both the values and their
// places.
QStringList values(const TQSingleOtherView *other)
{
    QStringList out;
    for (int i = 0; i < other->numberOfItems(); ++i)
        out << other->itemAtIndex(i)->rightName()->stringValue();
    return out;
}

// Fills only these five fields. The release date and the company keep their defaults, which is why
// the cases expect those two rows to be empty.
TQStreamingMusicModelPtr record(const QString &album, const QString &composer, const QString &singer,
                                const QString &conductor, const QString &des)
{
    auto m = std::make_shared<TQStreamingMusicModel>();
    m->albumName = album;
    m->composer = composer;
    m->singer = singer;
    m->conductor = conductor;
    m->des = des;
    return m;
}

// The tab view lying in front of the right column at a point inside both.
QWidget *frontTab(TQSingleDetailView *v)
{
    // childAt() gives the innermost visible widget at the point, which may be a child of the tab,
    // so the loop also accepts a tab that is an ancestor of the hit.
    QWidget *hit = v->rightView()->childAt(QPoint(300, 200));
    for (QWidget *tab : v->views())
        if (hit == tab || tab->isAncestorOf(hit))
            return tab;
    // Neither tab is at the point. The null result makes the caller's comparison fail.
    return nullptr;
}

// Encodes a small picture of one colour in memory. As it is all one colour, a single pixel is
// enough to recognise it later.
QByteArray png(const QColor &color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A main window as the window controller makes it: own title bar, content under it.
struct Window
{
    // The window gets its title bar settings and size before it is shown, and is then registered
    // as the main window. Each case that builds a Window registers its own.
    Window(int w, int h)
    {
        window.setTitlebarAppearsTransparent(true);
        window.setTitleVisible(false);
        window.setFullSizeContentView(true);
        window.resize(w, h);
        window.show();
        TQWindowMetrics::setMainWindow(&window);
    }
    // True only when all three buttons are hidden, so the negated check in slideInAndCollapse()
    // proves that at least one is back. isHidden() reads each button's own state, whether or not
    // the window is on screen.
    bool buttonsHidden() const
    {
        return window.standardWindowButton(NSWindow::CloseButton)->isHidden()
               && window.standardWindowButton(NSWindow::MiniaturizeButton)->isHidden()
               && window.standardWindowButton(NSWindow::ZoomButton)->isHidden();
    }
    // Destroyed at the end of the case with its child widgets, so an overlay that still covers it
    // goes too.
    NSWindow window;
};

} // namespace

class TestNowPlaying : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void startLook();
    void fillsFromRecord_data();
    void fillsFromRecord();
    void refillClearsOldValues();
    void showsTrackFromService();
    void tabSwitching();
    void geometry_data();
    void geometry();
    void slideInAndCollapse();
    void collapseDuringSlideInRepeatsIt();
    void fullScreenTwiceRestoresSnapping();
    void decorativeButtonsDoNothing();
    void minimiseButton();
    void progressTicks_data();
    void progressTicks();
    void clickOnEmptyPartStopsAtOverlay();
    void otherRows_data();
    void otherRows();
    void introText();
    void detailWindow();

private:
    LocalService service;
    // The last value written, while resizeWrites keeps every write in order. Cases use the first
    // for the present state and the second to see whether and how it changed.
    bool resizeFlag = false;
    QList<bool> resizeWrites;
};

void TestNowPlaying::initTestCase()
{
    QVERIFY(service.start(0));
    // Every path under redimg/ answers with the same red picture, so a case can use any file name
    // there.
    service.addPrefixRoute("GET", "redimg/",
                           [](const ServiceRequest &) { return ServiceReply::raw(200, "image/png", png(Qt::red)); });
    // Written after start(), so that the setting holds the address of the running service.
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    // The handler is static and so not tied to one overlay. It captures this test object, which
    // outlives the overlays made in the cases.
    TQSingleDetailView::setResizeFlagHandler([this](bool on) {
        resizeFlag = on;
        resizeWrites << on;
    });
}

// Without this, the first write read in the full screen case and the count of zero in the
// decorative buttons case would include writes from earlier cases.
void TestNowPlaying::init()
{
    resizeFlag = false;
    resizeWrites.clear();
}

void TestNowPlaying::startLook()
{
    // Opened before any streamed track was loaded: no record at all.
    Window w(1192, 720);
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, nullptr);
    QVERIFY(v);
    QCOMPARE(v->albumName()->stringValue(), QString(""));
    QCOMPARE(v->albumArtist()->stringValue(), QString(""));
    QCOMPARE(v->introView()->introduction(), QString(""));
    // The format text does not depend on a record: fillsFromRecord() expects the same words with
    // one.
    QCOMPARE(v->songTypeLabel()->stringValue(), QStringLiteral("FLAC|48kHz/24bit"));
    QCOMPARE(v->leftTime()->stringValue(), QStringLiteral("00:00"));
    QCOMPARE(v->rightTime()->stringValue(), QStringLiteral("00:00"));
    // With no record there is still a picture in the cover's place, so the pixmap is not null.
    QVERIFY(!v->albumImage()->pixmap().isNull());
    QCOMPARE(v->otherView()->numberOfItems(), 6);
    QCOMPARE(values(v->otherView()), QStringList(6, QString("")));
    // The order of the titles sets the tab indexes: 0 is the introduction, 1 the other details.
    QCOMPARE(v->optionView()->menuTitles(), (QStringList{QStringLiteral("简介"), QStringLiteral("其他")}));
    QCOMPARE(frontTab(v), static_cast<QWidget *>(v->introView()));
    QVERIFY(!v->isLarge());
    // Read before the slide has ended. isHiddenState() turns true once the overlay covers the
    // window, as slideInAndCollapse() shows.
    QVERIFY(!v->isHiddenState());
}

// The rows leave out more and more credits. A null QString stands for a field the record does not
// have.
void TestNowPlaying::fillsFromRecord_data()
{
    QTest::addColumn<QString>("composer");
    QTest::addColumn<QString>("singer");
    QTest::addColumn<QString>("conductor");
    QTest::addColumn<QString>("des");
    QTest::newRow("every credit") << "Vivaldi"
                                  << "Giuliano Carmignola"
                                  << "Andrea Marcon"
                                  << "Four concertos.";
    QTest::newRow("no conductor") << "Vivaldi"
                                  << "Giuliano Carmignola" << QString() << "Four concertos.";
    QTest::newRow("no description") << "Vivaldi" << QString() << QString() << QString();
}

void TestNowPlaying::fillsFromRecord()
{
    QFETCH(QString, composer);
    QFETCH(QString, singer);
    QFETCH(QString, conductor);
    QFETCH(QString, des);
    TQSingleDetailView v;
    v.setSingleMusicModel(record(QStringLiteral("Le quattro stagioni"), composer, singer, conductor, des));
    QCOMPARE(v.albumName()->stringValue(), QStringLiteral("Le quattro stagioni"));
    // The artist line under the album name shows the composer, not the performer.
    QCOMPARE(v.albumArtist()->stringValue(), composer);
    QCOMPARE(v.introView()->introduction(), des.isNull() ? QString("") : des);
    // Album, release date (none), composer, performer, conductor, company (none).
    const QStringList expected{QStringLiteral("Le quattro stagioni"), "", composer, singer.isNull() ? "" : singer,
                               conductor.isNull() ? "" : conductor,   ""};
    QCOMPARE(values(v.otherView()), expected);
    // A row keeps its label when its value is empty, as in the rows without a conductor. The
    // trailing space is part of the label and is compared too.
    QCOMPARE(v.otherView()->itemAtIndex(4)->leftName()->stringValue(), QStringLiteral("指挥者 "));
    QCOMPARE(v.otherView()->itemAtIndex(5)->leftName()->stringValue(), QStringLiteral("公司"));
    QCOMPARE(v.songTypeLabel()->stringValue(), QStringLiteral("FLAC|48kHz/24bit"));
}

void TestNowPlaying::refillClearsOldValues()
{
    // Text fields keep their text when given a missing one; a missing credit must still clear.
    TQSingleDetailView v;
    v.setSingleMusicModel(record("A", "Composer", "Singer", "Conductor", "About"));
    // A record whose fields are all null, which is a different input from the null record in
    // startLook().
    v.setSingleMusicModel(record(QString(), QString(), QString(), QString(), QString()));
    QCOMPARE(v.albumName()->stringValue(), QString(""));
    QCOMPARE(v.albumArtist()->stringValue(), QString(""));
    QCOMPARE(v.introView()->introduction(), QString(""));
    QCOMPARE(values(v.otherView()), QStringList(6, QString("")));
}

void TestNowPlaying::showsTrackFromService()
{
    // The track's details as the service gives them, the cover through the image loader.
    TQStreamingMusicModelPtr details;
    QJsonObject content;
    bool done = false;
    TQHttpTool::request_SongDetail(
        3000000011,
        [&](const QJsonObject &reply) {
            content = reply.value(QStringLiteral("content")).toObject();
            details = ModelMapping::modelWithJSON<TQStreamingMusicModel>(content);
            done = true;
        },
        [&](const HTTPError &) { done = true; });
    // Both callbacks set done, so a failed request ends the wait at once and the case then stops
    // at the missing details.
    QTRY_VERIFY(done);
    QVERIFY(details);
    // Replaces the cover address from the reply with the red picture's route. It is set before the
    // overlay is made, because the overlay is filled from the record then.
    details->icon = service.baseUrl() + QStringLiteral("redimg/cover.png");

    Window w(1192, 720);
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, details);
    QCOMPARE(v->albumName()->stringValue(), content.value("albumName").toString());
    QCOMPARE(v->albumArtist()->stringValue(), content.value("composer").toString());
    QCOMPARE(values(v->otherView()).at(3), content.value("singer").toString());
    // A key missing from the reply would read as an empty string and match an empty label, so the
    // comparisons above count only if the texts are not empty.
    QVERIFY(!v->albumName()->stringValue().isEmpty());
    QVERIFY(!values(v->otherView()).at(3).isEmpty());
    // The cover is loaded after the overlay is made, so the pixel is polled until the red picture
    // has arrived.
    QTRY_COMPARE(v->albumImage()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
}

void TestNowPlaying::tabSwitching()
{
    Window w(1192, 720);
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, record("A", "B", "C", "D", "E"));
    // Taken before the first click, so that both tabs can be compared with the untouched layout.
    const QRect introFrame = v->introView()->geometry();
    // The click goes to the TQButton inside the option's widget, so it takes the same path as a
    // user's click and not a direct call to switchOptionalIndex().
    QTest::mouseClick(v->optionView()->optionButtons().at(1)->findChild<TQButton *>(), Qt::LeftButton);
    QCOMPARE(frontTab(v), static_cast<QWidget *>(v->otherView()));
    QTest::mouseClick(v->optionView()->optionButtons().at(0)->findChild<TQButton *>(), Qt::LeftButton);
    QCOMPARE(frontTab(v), static_cast<QWidget *>(v->introView()));
    // Both stay where they are, with what they were given.
    QCOMPARE(v->introView()->geometry(), introFrame);
    // Both tabs fill the same rectangle, so position cannot tell which one is shown; frontTab()
    // has to ask what is hit.
    QCOMPARE(v->otherView()->geometry(), introFrame);
    QCOMPARE(v->introView()->introduction(), QStringLiteral("E"));
    // An index the bar does not have changes nothing.
    v->switchOptionalIndex(2);
    QCOMPARE(frontTab(v), static_cast<QWidget *>(v->introView()));
}

// blockX is the left edge of a block 1128 wide, centred in the window: (1192 - 1128) / 2 = 32 and
// (1800 - 1128) / 2 = 336.
void TestNowPlaying::geometry_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("blockX");
    QTest::newRow("1192 x 720") << QSize(1192, 720) << 32;
    QTest::newRow("1800 x 1000") << QSize(1800, 1000) << 336;
}

void TestNowPlaying::geometry()
{
    QFETCH(QSize, window);
    QFETCH(int, blockX);
    TQSingleDetailView v;
    v.resize(window);
    v.show();
    // The rectangles are read only after the overlay is on screen, when its layout for the new
    // size has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const int h = window.height();
    QCOMPARE(inOverlay(v.titleStrip(), &v), QRect(0, 0, window.width(), 48));
    // The buttons are 32 wide with gaps of 8, so they start at x = 8, 48 and 88. The same 8 above
    // and below fills the strip's height of 48.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(inOverlay(v.windowButtons().at(i), &v), QRect(8 + 40 * i, 8, 32, 32));
    // The block starts under the title strip and runs 80 past the overlay's bottom edge: at a
    // height of 720 it is 752 high and ends at y = 800.
    QCOMPARE(inOverlay(v.contentBlock(), &v), QRect(blockX, 48, 1128, h + 80 - 48));
    QCOMPARE(inOverlay(v.leftView(), &v).left(), blockX);
    QCOMPARE(inOverlay(v.leftView(), &v).width(), 400);
    // The left column's 400 and a gap of 48 put this column at 448, and its 680 reach the block's
    // right edge at 1128.
    QCOMPARE(inOverlay(v.rightView(), &v), QRect(blockX + 448, 48, 680, h + 80 - 48));
    // The tab bar starts 10 to the left of the column it belongs to, at 438 and not 448.
    QCOMPARE(inOverlay(v.optionView(), &v), QRect(blockX + 438, 48, 180, 40));
    QCOMPARE(inOverlay(v.albumName(), &v), QRect(blockX, 48, 400, 20));
    QCOMPARE(inOverlay(v.albumArtist(), &v), QRect(blockX, 74, 400, 20));
    QCOMPARE(inOverlay(v.albumImage(), &v), QRect(blockX, 118, 400, 400));
    // The mark and the format box keep 128 from the overlay's left edge in both sizes.
    QCOMPARE(inOverlay(v.albumMark(), &v), QRect(128, 532, 24, 24));
    // The box starts 12 after the mark, which ends at 128 + 24 = 152. Its button, checked next,
    // ends at 325, 5 short of the box's right edge at 330.
    QCOMPARE(inOverlay(v.formatBox(), &v), QRect(164, 530, 166, 32));
    QCOMPARE(inOverlay(v.songTypeBtn(), &v), QRect(164 + 143, 537, 18, 18));
    // Only the top and the size of the tool strip are fixed here; its horizontal place is left
    // open.
    QCOMPARE(inOverlay(v.toolStrip(), &v).top(), 574);
    QCOMPARE(inOverlay(v.toolStrip(), &v).size(), QSize(165, 30));
    QCOMPARE(inOverlay(v.timeBar(), &v), QRect(blockX, 614, 400, 20));
    QCOMPARE(inOverlay(v.leftTime(), &v), QRect(blockX, 614, 50, 20));
    QCOMPARE(inOverlay(v.rightTime(), &v), QRect(blockX + 350, 614, 50, 20));
    QCOMPARE(inOverlay(v.introView(), &v).top(), 118);
    // The bar is centred on the window and keeps to its bottom edge: x = 486, y = 640 in the small
    // size and x = 790, y = 920 in the large one.
    QCOMPARE(inOverlay(v.controlBar(), &v), QRect((window.width() - 220) / 2, h - 80, 220, 80));
    for (TQButton *b : v.controlButtons()) {
        const QRect r = inOverlay(b, &v);
        QCOMPARE(r.size(), QSize(32, 32));
        // geometry() is in the coordinates of the bar's parent and r in the overlay's, so the
        // check relies on the two having the same origin.
        QVERIFY(v.controlBar()->geometry().contains(r));
    }
}

void TestNowPlaying::slideInAndCollapse()
{
    Window w(1192, 720);
    QWidget *content = w.window.contentView();
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, nullptr);
    // It starts just below the content view, as large as the window.
    QCOMPARE(v->geometry(), QRect(0, content->height(), 1192, 720));
    QCOMPARE(v->parentWidget(), content);
    QSignalSpy slid(v.data(), &TQSingleDetailView::slideFinished);
    QVERIFY(slid.wait(2000));
    // The argument is true after sliding in and false after sliding out. takeFirst() removes the
    // entry, so the later check reads the signal of the collapse.
    QCOMPARE(slid.takeFirst().at(0).toBool(), true);
    // Despite its name, this state is true while the overlay covers the window.
    QVERIFY(v->isHiddenState());
    QCOMPARE(v->geometry(), content->rect());
    QCOMPARE(v->mainWindow(), &w.window);
    // The overlay brings its own window buttons, so the window's are hidden while it covers and
    // come back on collapse.
    QVERIFY(w.buttonsHidden());
    // Covering, it follows the window.
    w.window.resize(1800, 1000);
    QTRY_COMPARE(v->geometry(), content->rect());

    // The overlay's window buttons are, by index, 0 to collapse, 1 for full screen and 2 to
    // minimise.
    v->windowButtons().at(0)->click();
    QVERIFY(slid.wait(2000));
    QCOMPARE(slid.takeFirst().at(0).toBool(), false);
    QVERIFY(!w.buttonsHidden());
    // Gone from the window once it has slid out.
    QTRY_VERIFY(!v);
    // Looks at the content view itself, so an overlay other than the one v pointed to would be
    // found as well.
    QVERIFY(content->findChildren<TQSingleDetailView *>().isEmpty());
}

void TestNowPlaying::collapseDuringSlideInRepeatsIt()
{
    Window w(1192, 720);
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, nullptr);
    QSignalSpy slid(v.data(), &TQSingleDetailView::slideFinished);
    // The slide is already under way when singleDetailAgain() returns. The case depends on it,
    // since the click has to land during the slide.
    QVERIFY(v->isSliding());
    v->windowButtons().at(0)->click();
    QVERIFY(slid.wait(2000));
    // The second click slid it in again: it covers the window.
    QCOMPARE(slid.count(), 1);
    // The interrupted slide reports nothing of its own: one signal comes, and it says the overlay
    // slid in.
    QCOMPARE(slid.takeFirst().at(0).toBool(), true);
    QVERIFY(v);
    QVERIFY(v->isHiddenState());
    QCOMPARE(v->geometry(), w.window.contentView()->rect());
    // With no slide running, the same button collapses the overlay.
    v->windowButtons().at(0)->click();
    QTRY_VERIFY(!v);
}

void TestNowPlaying::fullScreenTwiceRestoresSnapping()
{
    Window w(1192, 720);
    // The two limits differ from each other, so a window left fixed at a single size would fail
    // the checks at the end.
    w.window.setMinimumSize(1192, 720);
    w.window.setMaximumSize(1800, 1000);
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, nullptr);
    QSignalSpy slid(v.data(), &TQSingleDetailView::slideFinished);
    QVERIFY(slid.wait(2000));

    v->windowButtons().at(1)->click();
    QVERIFY(v->isLarge());
    QVERIFY(w.window.isFullScreen());
    // Snapping stays off while the window fills the screen.
    QCOMPARE(resizeFlag, true);

    // The same button leads back, choosing the direction by the present state.
    v->windowButtons().at(1)->click();
    QVERIFY(!v->isLarge());
    QVERIFY(!w.window.isFullScreen());
    // Back out: the window's own limits and snapping, not a fixed 1192 x 720 with snapping off.
    QCOMPARE(w.window.minimumSize(), QSize(1192, 720));
    QCOMPARE(w.window.maximumSize(), QSize(1800, 1000));
    QCOMPARE(resizeFlag, false);
    // The flag has to have been switched on first. With the final value false, this shows it went
    // on and then off again.
    QCOMPARE(resizeWrites.first(), true);
}

void TestNowPlaying::decorativeButtonsDoNothing()
{
    Window w(1192, 720);
    // A record with known text, so that the check of the album name below can notice a change.
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, record("A", "B", "C", "D", "E"));
    QSignalSpy slid(v.data(), &TQSingleDetailView::slideFinished);
    QVERIFY(slid.wait(2000));
    QList<TQButton *> buttons = v->controlButtons() + v->toolButtons();
    buttons << v->songTypeBtn();
    // Makes sure the loop has buttons to click: with empty lists it would pass without testing
    // anything.
    QCOMPARE(buttons.size(), 9);
    for (TQButton *b : buttons)
        b->click();
    QVERIFY(cwtest::waitPainted(&w.window)); // what the clicks set going has begun by then
    QVERIFY(v);
    QVERIFY(v->isHiddenState());
    QVERIFY(!v->isLarge());
    QVERIFY(!v->isSliding());
    QVERIFY(!w.window.isMinimized());
    QCOMPARE(v->albumName()->stringValue(), QStringLiteral("A"));
    // Not even a write that leaves the flag as it was is allowed, which the flag alone could not
    // show.
    QCOMPARE(resizeWrites.size(), 0);
}

void TestNowPlaying::minimiseButton()
{
    Window w(1192, 720);
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, nullptr);
    // Clicked without waiting for the slide, so minimising has to work while the overlay is still
    // moving. The state is polled because the window system may report it later.
    v->windowButtons().at(2)->click();
    QTRY_VERIFY(w.window.isMinimized());
}

void TestNowPlaying::progressTicks_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<double>("slider");
    // Parts of a second are dropped: 75.4 gives 75 s, or 01:15. The slider is position over
    // duration, 75.4 / 200 = 0.377.
    QTest::newRow("mid track") << 75.4 << 200.0 << "01:15"
                               << "03:20" << 0.377;
    QTest::newRow("start") << 0.0 << 61.0 << "00:00"
                           << "01:01" << 0.0;
    // With a duration of 0 there is nothing to divide by: the slider stays at 0 while the elapsed
    // time is still shown.
    QTest::newRow("duration unknown") << 12.0 << 0.0 << "00:12"
                                      << "00:00" << 0.0;
    // A position that is not a number counts as 0 for both the text and the slider, and the
    // duration is still shown.
    QTest::newRow("position NaN") << qQNaN() << 90.0 << "00:00"
                                  << "01:30" << 0.0;
    // Minutes run on past 59 with no hours field: 3725 s is 62 * 60 + 5, so 62:05. The slider's
    // 3725 / 7200 = 0.5174 is within the tolerance of 0.001.
    QTest::newRow("over an hour") << 3725.0 << 7200.0 << "62:05"
                                  << "120:00" << 0.517;
}

void TestNowPlaying::progressTicks()
{
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(double, slider);
    TQSingleDetailView v;
    v.setProgress(position, duration);
    QCOMPARE(v.leftTime()->stringValue(), left);
    QCOMPARE(v.rightTime()->stringValue(), right);
    QVERIFY(qAbs(v.sliderValue() - slider) < 0.001);
}

void TestNowPlaying::clickOnEmptyPartStopsAtOverlay()
{
    // A button of the window beneath, at a place where the overlay shows nothing of its own.
    Window w(1192, 720);
    auto *beneath = new QPushButton(w.window.contentView());
    // Covers x from 760 to 859 and y from 660 to 699, so (800, 680) is inside it. At this window
    // size the overlay's control bar ends at x = 706, to the left of it.
    beneath->setGeometry(760, 660, 100, 40);
    beneath->show();
    QSignalSpy pressed(beneath, &QPushButton::pressed);
    QPointer<TQSingleDetailView> v = TQSingleDetailView::singleDetailAgain(&w.window, nullptr);
    QSignalSpy slid(v.data(), &TQSingleDetailView::slideFinished);
    QVERIFY(slid.wait(2000));
    QWidget *hit = w.window.contentView()->childAt(QPoint(800, 680));
    // The topmost widget at the point has to be the overlay or something inside it, not the button
    // beneath.
    QVERIFY(hit == v || v->isAncestorOf(hit));
    // The point is converted because mouseClick() expects the coordinates of the widget it clicks.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w.window.contentView(), QPoint(800, 680)));
    QCOMPARE(pressed.count(), 0);
}

// There are six rows whatever the length of the list: a short list leaves the rest empty, and a
// seventh value is dropped.
void TestNowPlaying::otherRows_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("six") << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("fewer") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c", "", "", ""};
    QTest::newRow("more") << QStringList{"a", "b", "c", "d", "e", "f", "g"}
                          << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("none") << QStringList{} << QStringList(6, QString(""));
}

void TestNowPlaying::otherRows()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, shown);
    TQSingleOtherView other;
    // Sample values until the first hand-over.
    QVERIFY(values(&other).at(1).startsWith(QStringLiteral(": ")));
    // Replaces all six values, so no sample text is left in a row the list does not reach.
    other.setRightNames(given);
    QCOMPARE(other.numberOfItems(), 6);
    QCOMPARE(values(&other), shown);
    const QStringList labels{"专辑", "发行时间", "作曲者 ", "演奏者 ", "指挥者 ", "公司"};
    for (int i = 0; i < 6; ++i) {
        // The labels belong to the view and stay the same however many values are given.
        QCOMPARE(other.itemAtIndex(i)->leftName()->stringValue(), labels.at(i));
        QCOMPARE(other.itemAtIndex(i)->size(), QSize(650, 40));
    }
    // A click on a row selects nothing and changes nothing.
    other.show();
    // The view is shown first so that the row can receive the click.
    QTest::mouseClick(other.itemAtIndex(0), Qt::LeftButton);
    QCOMPARE(values(&other), shown);
}

void TestNowPlaying::introText()
{
    TQAlbumDetailIntroView intro;
    // Placeholder text, there until the first call of setIntroduction().
    QCOMPARE(intro.introduction(), QStringLiteral("介绍。。。"));
    // The line break gives the loop below more than one paragraph to check.
    intro.setIntroduction(QStringLiteral("第一段\n第二段"));
    QCOMPARE(intro.introduction(), QStringLiteral("第一段\n第二段"));
    // The spacing covers every paragraph.
    for (QTextBlock b = intro.textView()->document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().lineHeight(), TQAlbumDetailIntroView::kLineSpacing);
    // A null text clears the field and does not leave the earlier paragraphs in it.
    intro.setIntroduction(QString());
    QCOMPARE(intro.introduction(), QString(""));
    QVERIFY(intro.textView()->isReadOnly());
}

void TestNowPlaying::detailWindow()
{
    // One instance, however many threads ask first.
    const QList<TQSingleDetailController *> got = QtConcurrent::blockingMapped(QList<int>{0, 1, 2, 3}, [](int) {
        // Run on pool threads, so the first call, which creates the instance, may come from
        // outside the main thread.
        return TQSingleDetailController::shared();
    });
    for (TQSingleDetailController *c : got)
        QCOMPARE(c, TQSingleDetailController::shared());
    TQSingleDetailController *c = TQSingleDetailController::shared();
    // Whichever thread asked first, the controller has to belong to the application's thread,
    // because it deals with widgets.
    QCOMPARE(c->thread(), QCoreApplication::instance()->thread());

    NSWindow *window = c->window();
    QVERIFY(window->titlebarAppearsTransparent());
    QVERIFY(window->isFullSizeContentView());
    QVERIFY(!window->isTitleVisible());
    // Made without a parent. setDeta() puts it into the window's content view, which then owns it,
    // so the case does not delete it.
    auto *deta = new TQSingleDetailView;
    c->setDeta(deta);
    QCOMPARE(deta->parentWidget(), window->contentView());
    window->resize(1500, 900);
    // The view has to follow the window's new size. It is polled because the resize may reach it
    // only through the event loop.
    QTRY_COMPARE(deta->geometry(), window->contentView()->rect());
}

CW_TEST_MAIN(TestNowPlaying)
#include "tst_nowplaying.moc"
