// The add-to-song-list popover: rows, picks, and rows past its height.
#include "TestHome.h"
#include "helper_Pointer.h"

#include "controls/TQSongMenusVC.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQBubbleCell.h"
#include "foundation/TQPopoverManager.h"
#include "models/TQSongMenuModel.h"

#include <QApplication>
#include <QScrollBar>

namespace {
// Checks the song list popover from the outside: fills it with made-up lists, shows it over an
// anchor widget, clicks rows and looks at what the callback hands back. lists() names row i "list
// i" and gives it the id 100 + i, so a pick can be traced to its row. open() is the shared start
// of the cases and needs the anchor that init() makes. The popover manager is shared between
// cases, so cleanup() hides whatever a case left open.
QList<TQSongMenusVC::ModelPtr> lists(int n)
{
    QList<TQSongMenusVC::ModelPtr> out;
    for (int i = 0; i < n; ++i) {
        auto m = std::make_shared<TQSongMenuModel>();
        m->songMenuName = QStringLiteral("list %1").arg(i);
        m->playlistId = QString::number(100 + i);
        out.append(m);
    }
    return out;
}
} // namespace

class TestTQSongMenusVC : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_anchor;

    // The callback keeps picked as a bare pointer, so the list must outlive the clicks of the
    // case.
    std::shared_ptr<TQSongMenusVC> open(int n, QList<TQSongMenusVC::ModelPtr> *picked)
    {
        auto vc = std::make_shared<TQSongMenusVC>();
        vc->setList(lists(n)); // before the view loads
        vc->setCallBack([picked](const TQSongMenusVC::ModelPtr &m) { picked->append(m); });
        TQPopoverManager::shared()->showPopoverVC(vc, m_anchor->rect(), m_anchor.get(), 1, QSize(200, 300), {}, {});
        return vc;
    }

private slots:
    void init()
    {
        // A new anchor replaces the last one, whose popover cleanup() has already hidden.
        m_anchor = std::make_unique<QWidget>();
        m_anchor->resize(120, 37);
        QVERIFY(cwtest::showWindowOf(m_anchor.get()));
    }
    void cleanup() { TQPopoverManager::shared()->hidePopover(); }

    void rowsAndPick()
    {
        QList<TQSongMenusVC::ModelPtr> picked;
        auto vc = open(3, &picked);
        TQTableView *table = vc->bubbleView();
        QTRY_COMPARE(table->numberOfRows(), 3);
        auto *cell = qobject_cast<TQBubbleCell *>(table->viewAtRow(1));
        QVERIFY(cell);
        QCOMPARE(cell->height(), 33);
        QCOMPARE(cell->title()->stringValue(), QString("list 1"));
        QCOMPARE(cell->title()->textColor(), QColor(171, 171, 171));
        QCOMPARE(table->width(), 200);
        // Rows count from zero, so row 1 is the second list, id 100 + 1 = 101. The same click must
        // also close the popover.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!TQPopoverManager::shared()->popover()->isShown());
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first()->playlistId.toString(), QString("101"));
    }

    void closingPassesNothing()
    {
        QList<TQSongMenusVC::ModelPtr> picked;
        auto vc = open(3, &picked);
        TQPopoverManager::shared()->hidePopover();
        QVERIFY(picked.isEmpty());
    }

    void rowsPastTheHeightCanBeReached()
    {
        QList<TQSongMenusVC::ModelPtr> picked;
        auto vc = open(15, &picked);
        TQTableView *table = vc->bubbleView();
        QTRY_COMPARE(table->numberOfRows(), 15);
        // At the 33 pixels a row checked in rowsAndPick(), 15 rows need 495 and the popover has
        // 300, so there must be something to scroll.
        QTRY_VERIFY(table->verticalScrollBar()->maximum() > 0);
        table->scrollRowToVisible(14);
        QWidget *last = table->viewAtRow(14);
        QTRY_VERIFY(last->visibleRegion().boundingRect().height() > 0);
        QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first()->songMenuName, QString("list 14"));
    }
};

CW_TEST_MAIN(TestTQSongMenusVC)
#include "tst_TQSongMenusVC.moc"
