// The quality selector over the real list popover.
#include "TestHome.h"
#include "helper_Pointer.h"

#include "controls/TQBitRateView.h"
#include "controls/TQButton.h"
#include "controls/TQCornerView.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQBubbleVC.h"
#include "foundation/TQBubbleView.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTableView.h"

#include <QApplication>
#include <QLabel>

// Drives the quality box from the mouse click through the list to the chosen text. A click on the
// arrow or on the text opens a TQBubbleVC inside the popover held by TQPopoverManager; a click on
// a row closes it and puts that row's string into the label, with currentFilterIndex() following.
// The popover belongs to a shared manager rather than to the view, so init() rebuilds the view
// while cleanup() has to close the popover.
class TestTQBitRateView : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;
    TQBitRateView *m_view = nullptr;

    // Gives null both when no popover exists and when its content is some other controller, so
    // callers verify the result before using it.
    TQBubbleVC *openList()
    {
        QTest::mouseClick(m_view->songTypeBtn(), Qt::LeftButton);
        NSPopoverPtr pop = TQPopoverManager::shared()->popover();
        return pop ? dynamic_cast<TQBubbleVC *>(pop->contentViewController().get()) : nullptr;
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 200);
        m_view = new TQBitRateView(m_window.get());
        m_view->setGeometry(10, 10, 300, 40);
        m_view->setBitrates({"24bit/192kHz", "24bit/96kHz", "16bit/44.1kHz"});
        QVERIFY(cwtest::showWindowOf(m_view));
    }
    // Runs after a failed test too, so a list left open by an early return does not reach the next
    // test.
    void cleanup() { TQPopoverManager::shared()->hidePopover(); }

    void layout()
    {
        QCOMPARE(m_view->songTypeLabel()->tapText()->stringValue(), QString("24bit/192kHz"));
        QCOMPARE(m_view->songTypeLabel()->tapText()->textColor(), QColor(215, 171, 114));
        // The parts are centred vertically: (40 - 24) / 2 = 8 for the icon and (40 - 32) / 2 = 4
        // for the box.
        QCOMPARE(m_view->songTypeImg()->geometry(), QRect(0, 8, 24, 24));
        QCOMPARE(m_view->songTypeView()->geometry(), QRect(36, 4, 190, 32));
        QCOMPARE(m_view->songTypeView()->backgroundColor(), QColor(59, 59, 59));
        QCOMPARE(m_view->songTypeView()->cornerRadius(), 3.0);
        QCOMPARE(m_view->songTypeLabel()->geometry(), QRect(0, 9, 160, 14));
        // 12 in from the right edge of the 190-wide box: x = 190 - 12 - 18 = 160, exactly where
        // the 160-wide label ends.
        QCOMPARE(m_view->songTypeBtn()->geometry(), QRect(190 - 12 - 18, 7, 18, 18));
        m_view->setIsHires(false);
        // With the icon hidden the box moves from x 36 to 0 and keeps its width.
        QCOMPARE(m_view->songTypeView()->geometry(), QRect(0, 4, 190, 32));
        QVERIFY(m_view->songTypeImg()->isHidden());
    }

    void pickGoesIntoTheBox_data()
    {
        QTest::addColumn<bool>("viaText");
        QTest::newRow("arrow") << false;
        QTest::newRow("text") << true;
    }
    void pickGoesIntoTheBox()
    {
        QFETCH(bool, viaText);
        if (viaText)
            QTest::mouseClick(m_view->songTypeLabel(), Qt::LeftButton);
        else
            QTest::mouseClick(m_view->songTypeBtn(), Qt::LeftButton);
        // Kept in a local so that the same popover can still be asked, after the pick, whether it
        // has closed.
        NSPopoverPtr pop = TQPopoverManager::shared()->popover();
        QVERIFY(pop && pop->isShown());
        auto *list = dynamic_cast<TQBubbleVC *>(pop->contentViewController().get());
        QVERIFY(list);
        // As wide as the box, and 96 high for three entries, which is 32 for each.
        QCOMPARE(list->view()->size(), QSize(190, 96));
        QCOMPARE(list->selectedIndex(), 0);
        QVERIFY(list->isHighLight());
        TQTableView *table = list->bubbleView()->bubbleView();
        // Waits for the rows to be there, since viewAtRow(2) below needs the third one.
        QTRY_COMPARE(table->numberOfRows(), 3);
        QWidget *row2 = table->viewAtRow(2);
        QTest::mouseClick(row2, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!pop->isShown());
        QCOMPARE(m_view->songTypeLabel()->tapText()->stringValue(), QString("16bit/44.1kHz"));
        QCOMPARE(m_view->currentFilterIndex(), 2);
        TQBubbleVC *again = openList();
        QVERIFY(again);
        // Opening the list again must mark the last pick, not the first entry.
        QCOMPARE(again->selectedIndex(), 2);
    }

    void closingWithoutPickKeepsText()
    {
        QVERIFY(openList());
        TQPopoverManager::shared()->hidePopover();
        QCOMPARE(m_view->songTypeLabel()->tapText()->stringValue(), QString("24bit/192kHz"));
        QCOMPARE(m_view->currentFilterIndex(), 0);
    }
};

CW_TEST_MAIN(TestTQBitRateView)
#include "tst_TQBitRateView.moc"
