/*
 * Checks the player bar as a widget: the geometry of its parts, what it shows before any song, how
 * title and seek tooltip react to the pointer, and how often and where it redraws. Geometry tests
 * use a bare TQPlayerBarView; others let a TQPlayerVC supply the bar or drive one built for it.
 * Playback goes into the device-less queue that initTestCase() installs for the whole class, at
 * real pace, so the redraw tests last real seconds. Tests that need painting or the pointer first
 * wait for their window to be exposed.
 */
#include "EventLoopWait.h"
#include "ScreenPointer.h"
#include "TestHome.h"
#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQPopoverManager.h"
#include "helper_AudioTestFiles.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayerBarView.h"
#include "player/bar/TQSongSlider.h"
#include "player/bar/TQTimeVC.h"
#include "player/bar/TQVolumnVC.h"

#include "foundation/TQAppConfig.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <climits>
#include <future>
#include <thread>

namespace {
// The buttons may sit inside one of the bar's areas, so their corner is mapped up to the bar; that
// lets the tests state one x for the whole bar.
QRect inBar(QWidget *w, QWidget *bar)
{
    return QRect(w->mapTo(bar, QPoint(0, 0)), w->size());
}

// Where a drawn label has ink (it draws on a clear ground).
struct Ink
{
    int top = -1, bottom = -1, left = INT_MAX;
};
Ink ink(const QImage &image)
{
    Ink out;
    // Scans each row only as far as its first inked pixel, which is enough for top, bottom and
    // left. Alpha must exceed 128, so the faint edge of smoothed glyphs does not count. An image
    // without ink keeps top at -1, which the title test checks before comparing.
    for (int y = 0; y < image.height(); ++y) {
        int first = -1;
        for (int x = 0; x < image.width() && first < 0; ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                first = x;
        if (first < 0)
            continue;
        if (out.top < 0)
            out.top = y;
        out.bottom = y;
        out.left = qMin(out.left, first);
    }
    return out;
}

using cwtest::drainEvents;

// One fixed pixel format, so ink() can read the alpha and two grabs can be compared as whole
// images.
QImage drawn(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Where the widgets of a window are drawn, in the window's coordinates.
class PaintRecorder : public QObject
{
public:
    // Installed on the application, the filter sees the events of all widgets; eventFilter() picks
    // out those of this window. The window has to outlive the recorder, which keeps a bare pointer
    // to it.
    explicit PaintRecorder(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        // A paint region is in the painted widget's own coordinates, so it is moved to the
        // window's before being added.
        if (e->type() == QEvent::Paint && w && (w == m_window || m_window->isAncestorOf(w)))
            region += static_cast<QPaintEvent *>(e)->region().translated(w->mapTo(m_window, QPoint(0, 0)));
        // False lets the event go on to its widget; true would keep it from being painted.
        return false;
    }

private:
    QWidget *m_window;
};
} // namespace

class TestBar : public QObject
{
    Q_OBJECT
private slots:
    // Output without a device, at the real pace, so the progress timer runs as in the app.
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath()));
        cwaudio::NullAudioQueue::install(cwaudio::NullAudioQueue::Clock::RealTime, false);
        cwaudio::AudioDevice::setNominalSampleRateOverride(48000);
    }

    void mainFrames()
    {
        TQPlayerBarView bar(nullptr, 1192);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.leftBG()->geometry(), QRect(0, 0, 240, 96));
        QCOMPARE(bar.rightBG()->geometry(), QRect(1192 - 375, 0, 375, 96));
        // The middle area takes what the sides leave: 1192 - 240 - 375 = 577.
        QCOMPARE(bar.midBG()->geometry(), QRect(240, 0, 577, 96));
        int x = 16;
        // Buttons 32 wide with gaps of 12 start at 16, 60, 104, 148 and 192; the last ends at 224,
        // inside the left area of 240.
        for (TQButton *b : {bar.playModeBtn(), bar.preBtn(), bar.playBtn(), bar.nextBtn(), bar.favouriteBtn()}) {
            QCOMPARE(inBar(b, &bar), QRect(x, 32, 32, 32));
            x += 44;
        }
        const int r = 1192 - 375;
        QCOMPARE(inBar(bar.songTypeImg(), &bar), QRect(r + 12, 36, 24, 24));
        QCOMPARE(inBar(bar.songTypeView(), &bar), QRect(r + 48, 32, 190, 32));
        QCOMPARE(inBar(bar.volumBtn(), &bar), QRect(r + 250, 32, 32, 32));
        QCOMPARE(inBar(bar.playListBtn(), &bar), QRect(r + 294, 32, 32, 32));
        QCOMPARE(inBar(bar.infoBtn(), &bar), QRect(r + 338, 32, 32, 32));
        // Middle area, from its own top: cover 12..84, title 16..34, artist 42..56, times 64..78.
        QCOMPARE(bar.albumIconBtn()->geometry(), QRect(12, 12, 72, 72));
        // The title's width follows the bar (1192 - 708 = 484), while the artist's follows the
        // middle area (577 - 96 = 481).
        QCOMPARE(bar.songNameTF()->geometry(), QRect(96, 16, 1192 - 708, 18));
        QCOMPARE(bar.songArtistTF()->geometry(), QRect(96, 42, 577 - 96, 14));
        QCOMPARE(bar.songCurrentTimeTF()->geometry(), QRect(96, 64, 40, 14));
        QCOMPARE(bar.songDurationTF()->geometry(), QRect(577 - 40, 64, 40, 14));
        // The seek bar runs from 148 to 52 short of the area's right edge.
        QCOMPARE(bar.songSlider()->geometry(), QRect(148, 66, 577 - 52 - 148, 20));
    }

    void startLook()
    {
        TQPlayerBarView bar(nullptr, 1192);
        // No controller and no song have been given to the bar, so these texts and images are its
        // own starting values.
        QCOMPARE(bar.songTypeLabel()->stringValue(), QStringLiteral("FLAC|48kHz/24bit"));
        QCOMPARE(bar.songCurrentTimeTF()->stringValue(), QStringLiteral("00:00"));
        QCOMPARE(bar.songDurationTF()->stringValue(), QStringLiteral("00:00"));
        QCOMPARE(bar.playBtn()->shownImageName(), QStringLiteral("icn_player_play_normal"));
        QCOMPARE(bar.favouriteBtn()->shownImageName(), QStringLiteral("icn_player_heart_off_normal"));
        QCOMPARE(bar.volumBtn()->shownImageName(), QStringLiteral("icn_player_volume_on_normal"));
    }

    void titleWidthOnInfoNotification_data()
    {
        QTest::addColumn<int>("lastWindow");
        QTest::addColumn<int>("width");
        // The expected widths are 1800 - 687 and 1192 - 687. A window of 1799 still gets 505, so
        // the title does not grow step by step with the window below 1800.
        QTest::newRow("1800 wide") << 1800 << 1113;
        QTest::newRow("other") << 1192 << 505;
        QTest::newRow("1799") << 1799 << 505;
    }
    void titleWidthOnInfoNotification()
    {
        QFETCH(int, lastWindow);
        QFETCH(int, width);
        TQPlayerBarView bar(nullptr, 1500);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The bar starts with the width its constructor derived, 792. The notification then
        // replaces it by a width that depends on its argument and not on the bar's own 1500.
        QCOMPARE(bar.songNameTF()->width(), 1500 - 708);
        bar.InfoNotificationAction(lastWindow);
        QCOMPARE(bar.songNameTF()->width(), width);
    }

    void titleStaysInPlaceUnderThePointer_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        QTest::newRow("latin") << QStringLiteral("Aria") << false;
        QTest::newRow("chinese") << QStringLiteral("夜空中最亮的星") << false;
        QTest::newRow("mixed, with descenders") << QStringLiteral("Bach: 哥德堡变奏曲 Aria (gypsy)") << false;
        QTest::newRow("longer than the field")
            << QStringLiteral("Symphony No. 9 in D minor, Op. 125 \"Choral\": IV. Presto – Allegro assai – 欢乐颂 – "
                              "Allegro energico, sempre ben marcato")
            << true;
    }
    // Under the pointer the title is underlined and stays where it is.
    void titleStaysInPlaceUnderThePointer()
    {
        QFETCH(QString, title);
        QFETCH(bool, cut);
        TQPlayerVC vc;
        TQPlayerBarView *bar = vc.view(1192);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        auto e = std::make_shared<TQLocalMusicModel>();
        e->title = title;
        vc.changeUIByLocalMusicModel(e);
        TQLineTextField *field = bar->songNameTF();
        QCOMPARE(field->stringValue(), title);
        // The pointer is parked on the cover first, so the field is known to be in its plain state
        // when the reference image is taken. Attributed text is the sign of the underlined state.
        QTest::mouseMove(bar, inBar(bar->albumIconBtn(), bar).center());
        QTRY_VERIFY(!field->hasAttributedText());
        const QImage away = drawn(field);
        QTest::mouseMove(bar, inBar(field, bar).center());
        QTRY_VERIFY(field->hasAttributedText());
        const QImage over = drawn(field);

        const Ink a = ink(away), b = ink(over);
        QVERIFY(a.top >= 0);
        // The same top and left edge mean that the glyphs did not move. The bottom may only go
        // down, since the underline can lie below the lowest glyph.
        QCOMPARE(b.top, a.top);
        QCOMPARE(b.left, a.left);
        QVERIFY(b.bottom >= a.bottom);
        // Nothing but the underline's rows (where the field has room for them) may differ.
        int differing = 0;
        // Compares the two images row by row; each unequal row adds 1. Up to three rows are
        // allowed for the underline, whereas text shifted by a single point would change far more.
        for (int y = 0; y < away.height(); ++y)
            differing += away.copy(0, y, away.width(), 1) != over.copy(0, y, over.width(), 1);
        QVERIFY2(differing <= 3, qPrintable(QStringLiteral("%1 rows differ").arg(differing)));

        // Left again, it is drawn as before.
        QTest::mouseMove(bar, inBar(bar->albumIconBtn(), bar).center());
        // Waits until the tooltip is gone, which shows that the field has handled the pointer's
        // leaving; the image must then match the first one exactly.
        QTRY_VERIFY(field->toolTip().isEmpty());
        QCOMPARE(drawn(field), away);

        // A title longer than the field is cut at its tail: drawn as its start with an ellipsis.
        if (cut) {
            // Qt works out where the title has to end for this width. The check below makes sure
            // that it really was shortened (0x2026 is the ellipsis), as otherwise the comparison
            // would prove nothing.
            const QString start = field->fontMetrics().elidedText(title, Qt::ElideRight, field->width());
            QVERIFY(start != title && start.endsWith(QChar(0x2026)));
            field->setStringValue(start);
            QCOMPARE(drawn(field), away);
        }
    }

    void volumeButtonOpensPopover()
    {
        TQPlayerVC vc;
        TQPlayerBarView *bar = vc.view(1192);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        QTest::mouseClick(bar->volumBtn(), Qt::LeftButton);
        // The popover comes from the shared manager and not from this bar, so the test closes it
        // at the end rather than leave it open for the next one.
        const NSPopoverPtr p = TQPopoverManager::shared()->popover();
        QVERIFY(p && p->isShown());
        QVERIFY(dynamic_cast<TQVolumnVC *>(p->contentViewController().get()));
        QCOMPARE(p->contentViewController()->view()->size(), QSize(32, 184));
        p->close();
    }

    void tooltipFollowsAlongTheLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("line's top row") << 0;
        QTest::newRow("line's middle row") << 1;
        QTest::newRow("line's bottom row") << 2;
    }
    // The pointer travels along the drawn seek line: the tooltip keeps above the pointer and
    // shows the time under it all the way, never taking the pointer from the bar.
    void tooltipFollowsAlongTheLine()
    {
        QFETCH(int, row);
        TQPlayerVC vc;
        TQPlayerBarView *bar = vc.view(1192);
        // Moved down the screen so that the tooltip has room above the bar.
        bar->move(0, 400);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        TQSongSlider *slider = bar->songSlider();
        // With the duration equal to the width, a point's x within the slider is also its time in
        // seconds.
        slider->setDuration(slider->width()); // a second a point
        QLabel *drawnLine = slider->backgroundImageView();
        QCOMPARE(drawnLine->height(), 3);
        const QPoint lineStart = drawnLine->mapToGlobal(QPoint(0, row));
        // Starts on the bar but off the line, so the first step of the loop is a real entry onto
        // the line.
        QVERIFY(cwtest::pointerOnScreen(bar->mapToGlobal(QPoint(2, 2))));
        // 340 points along the line, the tooltip on the screen all the way.
        QVERIFY(lineStart.x() + 360 + 30 <= bar->screen()->geometry().right());
        // Eleven stops, from 20 to 360 in steps of 34.
        for (int x = 20; x <= 360; x += 34) {
            const QPoint at = lineStart + QPoint(x, 0);
            QVERIFY(cwtest::pointerOnScreen(at));
            // The time counts from the slider's edge, not the line's, so the point is mapped to
            // the slider in case the line starts further in.
            const int seconds = drawnLine->mapTo(slider, QPoint(x, 0)).x();
            QTRY_COMPARE(slider->timeVC()->timeString(), TQSongSlider::timeStrFromDuration(seconds));
            QVERIFY(slider->popover()->isShown());
            const QRect tip = slider->popover()->frameView()->frameGeometry();
            // One point of tolerance, because QRect::center() rounds when the width is even.
            QVERIFY2(qAbs(tip.center().x() - at.x()) <= 1,
                     qPrintable(QStringLiteral("%1 for %2").arg(tip.center().x()).arg(at.x())));
            // The tooltip must end strictly above the pointer; if it lay under it, the bar would
            // lose the pointer and the tooltip with it.
            QVERIFY2(tip.bottom() < at.y(), qPrintable(QString::number(tip.bottom())));
        }
        QVERIFY(cwtest::pointerOnScreen(bar->mapToGlobal(QPoint(2, 2))));
        QTRY_VERIFY(!slider->popover()->isShown());
    }

    // The progress timer of a stopped controller ticks, but nothing of the bar is redrawn.
    void noRefreshWhileStopped()
    {
        TQPlayerVC vc;
        TQPlayerBarView bar(&vc, 1192);
        vc.startTimer();
        QTimer *progress = nullptr;
        // The progress timer has no accessor used here, so it is recognised among the session's
        // direct children as the active one with an interval of 1000 ms.
        for (QTimer *t : vc.session()->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
            if (t->isActive() && t->interval() == 1000)
                progress = t;
        QVERIFY(progress);
        QSignalSpy ticks(progress, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 10000);
        // At least two ticks have passed by now, so zero shows that a tick in the stopped state
        // leaves the bar alone, and also that building the bar does not count as a refresh.
        QCOMPARE(bar.refreshCount(), 0);
        vc.stopTimer();
    }

    void refreshOncePerSecondWhilePlaying()
    {
        const fixtures::Files &f = fixtures::files();
        QVERIFY(!f.dir.isEmpty());
        TQPlayerVC vc;
        TQPlayerBarView bar(&vc, 1192);
        auto e = std::make_shared<TQLocalMusicModel>();
        e->title = QStringLiteral("long");
        e->url = QUrl::fromLocalFile(f.flacLong).toString();
        vc.playLocalMusic(e);
        QTRY_VERIFY_WITH_TIMEOUT(vc.hasTimer(), 5000);
        // The time label turns with the seconds heard: one redraw for each turn (the bar is
        // drawn from the state the controller gives it), the early half-second look aside.
        QTRY_COMPARE_WITH_TIMEOUT(vc.bar().currentTime, QStringLiteral("00:01"), 5000);
        // Counting starts at 00:01, which leaves the redraws of starting up out of it. From 00:01
        // to 00:04 the label turns three times, so three redraws are expected and a fourth is
        // tolerated.
        const int before = bar.refreshCount();
        QTRY_COMPARE_WITH_TIMEOUT(vc.bar().currentTime, QStringLiteral("00:04"), 8000);
        const int ticks = bar.refreshCount() - before;
        QVERIFY2(ticks >= 3 && ticks <= 4, qPrintable(QStringLiteral("%1 redraws over three seconds").arg(ticks)));
        vc.player()->pause();
        QTRY_VERIFY(!vc.hasTimer());
        // With the clock gone nothing is left to redraw the bar: once what was on its way has
        // come, none comes.
        drainEvents();
        const int paused = bar.refreshCount();
        drainEvents();
        QCOMPARE(bar.refreshCount(), paused);
        vc.stopPlayNow();
    }

    // Playing, each second draws again only what moved, the time and the seek bar's line: not the
    // whole bar, nor the shadow it casts on the window.
    void aSecondDrawsOnlyWhatMoved()
    {
        const fixtures::Files &f = fixtures::files();
        QVERIFY(!f.dir.isEmpty());
        TQPlayerVC vc;
        QWidget window;
        // The bar fills the lowest 96 points and leaves 200 of plain window above it, where a
        // repainted shadow would show up in the recorded region.
        window.resize(1192, 96 + 200);
        // The window owns the bar. It is declared after the controller, so window and bar are
        // destroyed first and the bar does not outlive the controller it points to.
        auto *bar = new TQPlayerBarView(&vc, 1192, &window);
        bar->move(0, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintRecorder painted(&window);
        auto e = std::make_shared<TQLocalMusicModel>();
        e->title = QStringLiteral("long");
        e->url = QUrl::fromLocalFile(f.flacLong).toString();
        vc.playLocalMusic(e);
        QTRY_COMPARE_WITH_TIMEOUT(vc.bar().currentTime, QStringLiteral("00:01"), 5000);
        // Drops everything painted while the song was starting; what is collected from here on
        // belongs to the turns to 00:02 and 00:03.
        painted.region = QRegion();
        QTRY_COMPARE_WITH_TIMEOUT(vc.bar().currentTime, QStringLiteral("00:03"), 5000);
        const QRegion moved =
            QRegion(QRect(bar->songCurrentTimeTF()->mapTo(&window, QPoint(0, 0)), bar->songCurrentTimeTF()->size()))
            + QRegion(QRect(bar->songSlider()->mapTo(&window, QPoint(0, 0)), bar->songSlider()->size()));
        // Without this check a recorder that saw no painting at all would pass, since nothing
        // minus the allowed parts is also empty.
        QVERIFY(!painted.region.isEmpty());
        // Subtracts the two rectangles that may change. Their whole area is allowed, and any point
        // painted outside them gives a non-empty rest, whose bounds go into the message.
        const QRect beyond = (painted.region - moved).boundingRect();
        QVERIFY2(beyond.isEmpty(), qPrintable(QStringLiteral("drawn beyond the time and the line: %1,%2 %3x%4")
                                                  .arg(beyond.x())
                                                  .arg(beyond.y())
                                                  .arg(beyond.width())
                                                  .arg(beyond.height())));
        vc.stopPlayNow();
    }

    // One controller for the app, whoever asks first; its view is built once.
    void sharedInstance()
    {
        // Each thread writes a slot of its own, and both are read only after the joins, so the
        // array needs no lock.
        TQPlayerVC *got[2] = {nullptr, nullptr};
        std::promise<void> go;
        // Both threads wait on the same future, so set_value() releases them together and their
        // first calls of shared() are likely to overlap.
        std::shared_future<void> start = go.get_future().share();
        std::thread a([&] {
            start.wait();
            got[0] = TQPlayerVC::shared();
        });
        std::thread b([&] {
            start.wait();
            got[1] = TQPlayerVC::shared();
        });
        go.set_value();
        // The main thread is blocked here until both calls return, so shared() has to finish
        // without help from the main event loop.
        a.join();
        b.join();
        QVERIFY(got[0]);
        QCOMPARE(got[0], got[1]);
        QCOMPARE(got[0], TQPlayerVC::shared());
        // Whichever thread asked first, the controller must belong to the main thread, because its
        // timers and its view work there.
        QCOMPARE(got[0]->thread(), QCoreApplication::instance()->thread());
        QVERIFY(got[0]->player());
        // Creating the controller does not build the view. The first view(1192) does, without a
        // parent, and a later view() returns that same widget.
        QVERIFY(!got[0]->isViewLoaded());
        TQPlayerBarView *view = got[0]->view(1192);
        QVERIFY(view && !view->parent());
        QCOMPARE(got[0]->view(), view);
    }
};

CW_TEST_MAIN(TestBar)
#include "tst_bar.moc"
