/*
 * Checks the play strip and the menu cell by clicking them, sending mouse events and calling their
 * setters. The test object acts as the play strip's delegate, so its callbacks land in two lists
 * that the checks read back. Qt Test runs all the functions on this one object, so init() empties
 * the lists before each of them.
 */
#include "TestHome.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "window/idle/PlayerDelegate.h"
#include "window/idle/TQMenuCell.h"
#include "window/idle/TQPlayView.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// The play strip reports presses and slider moves; only a user action on the slider moves.
class MinorViewsTest : public QObject, public PlayerDelegate
{
    Q_OBJECT
    QList<bool> presses;
    QList<float> moves;

public:
    void pressed(bool selected) override { presses << selected; }
    void sliderMoved(float value) override { moves << value; }

private slots:
    void init()
    {
        presses.clear();
        moves.clear();
    }

    void playButtonToggles()
    {
        TQPlayView view(QRect(0, 0, 400, 40));
        view.setDelegate(this);
        view.playButton()->click();
        view.playButton()->click();
        QCOMPARE(presses, (QList<bool>{true, false}));
        QCOMPARE(view.playButton()->geometry().left(), 20);
        // QRect::right() is left + width - 1, hence the + 1: the slider starts 5 pixels after the
        // button and ends at 350 of the strip's 400.
        QCOMPARE(view.slider()->geometry().left(), view.playButton()->geometry().right() + 1 + 5);
        QCOMPARE(view.slider()->geometry().right() + 1, 400 - 50);
    }

    void onlyTheUserMovesTheSlider()
    {
        TQPlayView view(QRect(0, 0, 400, 40));
        view.setDelegate(this);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.progressMove(0.25f);
        QVERIFY(moves.isEmpty());
        // The fraction is held in thousandths, so 0.25 stands at 250.
        QCOMPARE(view.slider()->value(), 250);

        // A press on the knob sends the value at once.
        QStyleOptionSlider opt;
        opt.initFrom(view.slider());
        opt.orientation = Qt::Horizontal;
        opt.minimum = view.slider()->minimum();
        opt.maximum = view.slider()->maximum();
        opt.sliderPosition = opt.sliderValue = view.slider()->value();
        // The style decides where the knob lies for value 250; pressing its centre keeps the
        // value, so 0.25 is reported.
        const QRect knob = view.slider()->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle,
                                                                  view.slider());
        QTest::mousePress(view.slider(), Qt::LeftButton, {}, knob.center());
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first(), 0.25f);
        QTest::mouseRelease(view.slider(), Qt::LeftButton, {}, knob.center());
        // Letting go on the same spot must add no second report.
        QCOMPARE(moves.size(), 1);
    }

    void menuCellShowsItsText()
    {
        TQMenuCell cell(QRect(0, 0, 200, 30));
        cell.setContent(QStringLiteral("歌单"));
        QCOMPARE(cell.name()->stringValue(), QStringLiteral("歌单"));
        QCOMPARE(cell.name()->geometry(), cell.rect());
    }
};

CW_TEST_MAIN(MinorViewsTest)
#include "tst_minorviews.moc"
