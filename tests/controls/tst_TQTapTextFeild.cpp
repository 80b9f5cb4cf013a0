// Tap tiles and the tile row: looks, clicks and the row's single selection.
#include "TestHome.h"
#include "helper_Pointer.h"

#include "controls/TQTapTextFeild.h"
#include "controls/idle/TQTapView.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/ViewLayer.h"

#include <QApplication>

namespace {
// Drives single tiles, then a row of them, and reads back text, colours, geometry and reported
// taps. tile() builds a tile from the four colours here, and the cases compare what it shows
// against the same constants. A tile only reports a tap through its callback, while the row moves
// the selection itself and tells its delegate the index of the tapped tile. PressProbe and
// Recorder stand at the receiving ends, as the parent widget and the delegate.
const QColor kNormalBg(100, 100, 100), kSelectBg(171, 171, 171), kNormalText(171, 171, 171), kSelectText(Qt::white);

// The tile comes back without a parent, so the caller must own it, by a unique_ptr or by giving it
// a parent.
TQTapTextFeild *tile()
{
    return TQTapTextFeild::TapTextFeildNormalColor(kNormalBg, kSelectBg, kNormalText, kSelectText);
}

// Records whether a press reached it.
class PressProbe : public QWidget
{
public:
    int presses = 0;

protected:
    // Qt passes a mouse press on to the parent when the child ignores it, so a count above zero
    // means the tile let the press through.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

struct Recorder : TQTapSwitchDelegate
{
    QList<qint64> tags;
    void tapSwitch(qint64 tag) override { tags.append(tag); }
};
} // namespace

class TestTQTapTextFeild : public QObject
{
    Q_OBJECT
private slots:
    void looks_data()
    {
        QTest::addColumn<QString>("selectText");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QColor>("bg");
        QTest::addColumn<QColor>("fg");
        QTest::newRow("normal") << "取消全选" << false << "全选" << kNormalBg << kNormalText;
        QTest::newRow("selected with text") << "取消全选" << true << "取消全选" << kSelectBg << kSelectText;
        // With no select text the tile keeps its normal text but still takes the selected colours.
        QTest::newRow("selected without text") << QString() << true << "全选" << kSelectBg << kSelectText;
    }
    void looks()
    {
        QFETCH(QString, selectText);
        QFETCH(bool, selected);
        QFETCH(QString, shown);
        QFETCH(QColor, bg);
        QFETCH(QColor, fg);
        std::unique_ptr<TQTapTextFeild> t(tile());
        t->setStringValue("全选");
        t->setSelectStringValue(selectText);
        t->setIsSelected(selected);
        QCOMPARE(t->tapText()->stringValue(), shown);
        QCOMPARE(ViewLayer::backgroundColor(t.get()), bg);
        QCOMPARE(t->tapText()->textColor(), fg);
        // Selecting must not overwrite the normal text, or it could not come back here.
        t->setIsSelected(false);
        QCOMPARE(t->tapText()->stringValue(), QString("全选"));
    }

    void newTextShowsAtOnceEvenSelected()
    {
        std::unique_ptr<TQTapTextFeild> t(tile());
        t->setSelectStringValue("sel");
        t->setIsSelected(true);
        t->setStringValue("new");
        QCOMPARE(t->tapText()->stringValue(), QString("new"));
    }

    void colourChangesWaitForSelection()
    {
        std::unique_ptr<TQTapTextFeild> t(tile());
        t->setNormalBackgroundColor(Qt::blue);
        QCOMPARE(ViewLayer::backgroundColor(t.get()), kNormalBg);
        // The tile was never selected, so this sets the value it already has. The colours must be
        // applied even then; returning early on an unchanged value would leave the old background.
        t->setIsSelected(false);
        QCOMPARE(ViewLayer::backgroundColor(t.get()), QColor(Qt::blue));
    }

    void clickRunsCallbackAndStops()
    {
        PressProbe parent;
        parent.resize(200, 100);
        TQTapTextFeild *t = tile();
        // The probe on the stack owns the tile from here and deletes it.
        t->setParent(&parent);
        t->setGeometry(10, 10, 100, 37);
        QVERIFY(cwtest::showWindowOf(t));
        QTest::mouseClick(t, Qt::LeftButton);
        QCOMPARE(parent.presses, 0); // no callback: nothing, and the press goes no further
        int taps = 0;
        t->setTapDown([&](TQTapTextFeild *sender) {
            QCOMPARE(sender, t);
            ++taps;
        });
        QTest::mouseClick(t, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QCOMPARE(parent.presses, 0);
        QVERIFY(!t->isSelected()); // the owner selects, not the tile
    }

    void hoverChangesNothing()
    {
        QWidget w;
        w.resize(200, 100);
        TQTapTextFeild *t = tile();
        t->setParent(&w);
        t->setGeometry(10, 10, 100, 37);
        t->setStringValue("x");
        QVERIFY(cwtest::showWindowOf(t));
        cwtest::pointerEnter(t);
        QCOMPARE(ViewLayer::backgroundColor(t), kNormalBg);
        QCOMPARE(t->tapText()->textColor(), kNormalText);
        cwtest::pointerLeave(t);
        QCOMPARE(ViewLayer::backgroundColor(t), kNormalBg);
    }

    void tapFontSetsLabelHeight()
    {
        std::unique_ptr<TQTapTextFeild> t(tile());
        t->resize(120, 37);
        QFont f;
        f.setPixelSize(14);
        t->setTapFont(f);
        QCOMPARE(t->tapText()->height(), 14);
        QCOMPARE(t->tapText()->width(), 120);
        // The label is centred with whole-number division: (37 - 14) / 2 gives 11.
        QCOMPARE(t->tapText()->y(), (37 - 14) / 2);
    }

    void rowSelectsOneAndReports()
    {
        QWidget w;
        w.resize(500, 100);
        TQTapView *row = TQTapView::TapView({"A", "B", "C"});
        row->setParent(&w);
        // The two gaps take 30 of the 330, leaving 300 for three tiles of 100, so they start at 0,
        // 115 and 230. Downwards, (60 - 35) / 2 gives 12.
        row->setGeometry(0, 0, 330, 60);
        Recorder rec;
        row->setDelegate(&rec);
        QCOMPARE(row->tiles().size(), 3);
        QVERIFY(cwtest::showWindowOf(row));
        QVERIFY(row->tiles().at(0)->isSelected());
        QCOMPARE(ViewLayer::backgroundColor(row->tiles().at(1)), QColor(59, 59, 59));
        // Equal widths, 15 apart, 35 high.
        QCOMPARE(row->tiles().at(0)->geometry(), QRect(0, 12, 100, 35));
        QCOMPARE(row->tiles().at(1)->x(), 115);
        QCOMPARE(row->tiles().at(2)->x(), 230);
        QTest::mouseClick(row->tiles().at(2), Qt::LeftButton);
        QTest::mouseClick(row->tiles().at(2), Qt::LeftButton); // re-click reports again
        // Two entries, both from the clicks: the first tile starts out selected without being
        // reported.
        QCOMPARE(rec.tags, (QList<qint64>{2, 2}));
        QVERIFY(!row->tiles().at(0)->isSelected());
        QVERIFY(row->tiles().at(2)->isSelected());
        QCOMPARE(ViewLayer::backgroundColor(row->tiles().at(2)), QColor(100, 100, 100));
        QCOMPARE(row->tiles().at(2)->tapText()->textColor(), QColor(Qt::white));
    }

    void emptyRowHasNoTiles()
    {
        std::unique_ptr<TQTapView> row(TQTapView::TapView({}));
        QVERIFY(row->tiles().isEmpty());
    }
};

CW_TEST_MAIN(TestTQTapTextFeild)
#include "tst_TQTapTextFeild.moc"
