// The bubble menu, the alert window and the outline view's arrows.
#include "TestHome.h"
#include "helper_Pointer.h"

#include "controls/TQOutlineView.h"
#include "controls/bubble/TQPopViewDelegate.h"
#include "controls/idle/TQAlert.h"
#include "controls/idle/TQBubble.h"
#include "foundation/TQBaseTextField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>

namespace {
// Tests the bubble menu, the alert and the outline view without a shared fixture: each test builds
// its own objects. Picks serves as the bubble's delegate and stores index and title together, so a
// pick is checked as one pair. upY() converts Qt positions to bottom-up ones, in which the
// bubble's rows, separators and position are expected. Clicks are sent to widgets whose window has
// been shown first.
struct Picks : TQPopViewDelegate
{
    QList<QPair<qint64, QString>> got;
    void popView(QWidget *, qint64 index, const QString &s) override { got.append({index, s}); }
};
// Bottom-up y of a view inside its parent.
int upY(const QWidget *w)
{
    // Qt measures y downwards from the top, so the widget's lower edge is taken from the parent's
    // height: in a parent 105 high, a child at y 75 with height 30 gives 105 - 105 = 0. The widget
    // must have a parent.
    return w->parentWidget()->height() - (w->y() + w->height());
}
} // namespace

class TestTQBubble : public QObject
{
    Q_OBJECT
private slots:
    void rows()
    {
        TQBubble b({"A", "B", "C"}, false, 120);
        // Three rows of 30 plus 15 extra: 3 * 30 + 15 = 105. An empty list keeps just the 15.
        QCOMPARE(b.popView()->height(), 105);
        QCOMPARE(b.buttonArray().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(upY(b.buttonArray().at(i)), 30 * i);
            QCOMPARE(TQBubble::tagOf(b.buttonArray().at(i)), i);
        }
        // Separators stand between rows, so three rows have two, each 1 below the start of the
        // next row: 30 - 1 = 29 and 60 - 1 = 59.
        QCOMPARE(b.separators().size(), 2);
        QCOMPARE(upY(b.separators().at(0)), 29);
        QCOMPARE(upY(b.separators().at(1)), 59);
        QCOMPARE(b.separators().at(0)->palette().color(QPalette::Window), QColor(Qt::red));
    }

    void emptyList()
    {
        TQBubble b({}, false, 0);
        QVERIFY(b.buttonArray().isEmpty());
        QCOMPARE(b.popView()->height(), 15);
    }

    void position()
    {
        TQBubble b({"A"}, false, 0);
        const QSize s = b.popView()->size();
        b.setPosition(QPointF(40, 50));
        QCOMPARE(b.popView()->x(), 40);
        QCOMPARE(upY(b.popView()), 50);
        // Moving the bubble must not resize it.
        QCOMPARE(b.popView()->size(), s);
    }

    void pickAndMask()
    {
        TQBubble b({"A", "B", "C"}, false, 0);
        Picks d;
        b.setDelegate(&d);
        QVERIFY(cwtest::showWindowOf(&b));
        QTest::mouseClick(b.buttonArray().at(1), Qt::LeftButton);
        QCOMPARE(d.got, (QList<QPair<qint64, QString>>{{1, "B"}}));
        // A pick reports to the delegate but leaves the bubble open; the click on the mask closes
        // it.
        QVERIFY(b.isVisible());
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5)); // on the mask
        QVERIFY(!b.isVisible());
        // Closing through the mask must not count as a pick.
        QCOMPARE(d.got.size(), 1);
    }

    void alert()
    {
        TQAlert alert("标题", "内容", {"确定"});
        NSWindow *w = alert.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(alert.titleField()->stringValue(), QString("标题"));
        QCOMPARE(alert.titleField()->height(), TQAlert::kStripHeight);
        QCOMPARE(alert.titleField()->width(), w->contentView()->width());
        QCOMPARE(alert.messageField()->stringValue(), QString("内容"));
        QCOMPARE(alert.closeButton()->size(), QSize(18, 18));
        QTest::mouseClick(alert.closeButton(), Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    void outlineDisclosure()
    {
        TQOutlineView view;
        // Identifiers other than the disclosure key get no view from here.
        QVERIFY(!view.makeViewWithIdentifier("cell", nullptr));
        auto *b = qobject_cast<QPushButton *>(view.makeViewWithIdentifier(NSOutlineViewDisclosureButtonKey, nullptr));
        QVERIFY(b);
        QVERIFY(b->isFlat());
        QCOMPARE(b->text(), QString());
        // Spoils the text on purpose, so that the next request shows whether the reused button is
        // styled again.
        b->setText("x");
        auto *again = qobject_cast<QPushButton *>(
            view.makeViewWithIdentifier(NSOutlineViewDisclosureButtonKey, nullptr));
        QCOMPARE(again, b); // reused, restyled again
        QCOMPARE(again->text(), QString());
        // The On state holds the arrow for an expanded row, so it needs a picture of its own.
        QVERIFY(!again->icon().pixmap(12, QIcon::Normal, QIcon::On).isNull());

        QStandardItemModel model;
        // The model takes ownership through appendRow(), so these items are not deleted here.
        auto *parent = new QStandardItem("folder");
        parent->appendRow(new QStandardItem("song"));
        model.appendRow(parent);
        view.setModel(&model);
        view.resize(200, 100);
        QVERIFY(cwtest::showWindowOf(&view));
        // grab() paints the view synchronously, so the arrow's state can be read straight
        // afterwards without waiting for the event loop.
        view.grab();
        QVERIFY(!again->isChecked()); // collapsed: down arrow
        view.expand(model.index(0, 0));
        view.grab();
        QVERIFY(again->isChecked()); // expanded: up arrow
    }
};

CW_TEST_MAIN(TestTQBubble)
#include "tst_TQBubble.moc"
