// The one-column table in each of its ways of making row views: every row at once, only the rows
// in sight (reused as they leave it), and the rows in sight kept once made. Whatever the way, the
// rows stand at the same frames, a click on a drawn row selects that row, and the wheel scrolls.
#include "TestHome.h"
#include "foundation/TQTableView.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

enum class Making { Every, InSight, InSightKept };

constexpr int kRows = 3000;

int heightOf(int row)
{
    return 40 + (row % 3) * 20;
}

// Rows "row <n>", pooled by identifier, counting the views it makes.
class Rows : public TQTableViewDataSource
{
public:
    int numberOfRows(TQTableView *) override { return kRows; }
    int heightOfRow(TQTableView *, int row) override { return heightOf(row); }
    QWidget *viewForRow(TQTableView *table, int row) override
    {
        auto *label = qobject_cast<QLabel *>(table->makeViewWithIdentifier(QStringLiteral("row")));
        if (!label) {
            label = new QLabel;
            TQTableView::setIdentifier(label, QStringLiteral("row"));
            ++made;
        }
        label->setText(QStringLiteral("row %1").arg(row));
        return label;
    }
    int made = 0;
};

// The row views the table shows now.
QList<QLabel *> shownRows(const TQTableView &table)
{
    QList<QLabel *> shown;
    for (QLabel *l : table.documentView()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (l->isVisibleTo(table.documentView()))
            shown << l;
    return shown;
}

void wheelDown(QWidget *viewport, int notches)
{
    const QPoint at = viewport->rect().center();
    QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(viewport, &e);
}

} // namespace

Q_DECLARE_METATYPE(Making)

class TestTableRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsStandAtTheirFrames_data();
    void rowsStandAtTheirFrames();
    void clickOnDrawnRowSelectsIt_data() { rowsStandAtTheirFrames_data(); }
    void clickOnDrawnRowSelectsIt();
    void rowsInSightOnlyHaveViews_data();
    void rowsInSightOnlyHaveViews();
    void keptRowKeepsItsState_data();
    void keptRowKeepsItsState();

private:
    void show(Making making);

    std::unique_ptr<QWidget> window;
    TQTableView *table = nullptr;
    Rows rows;
};

void TestTableRows::init()
{
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    table = new TQTableView(window.get());
    layout->addWidget(table);
    rows = Rows();
}

void TestTableRows::cleanup()
{
    window.reset();
    table = nullptr;
}

void TestTableRows::show(Making making)
{
    if (making != Making::Every)
        table->setMakesRowsInSight(true, making == Making::InSightKept);
    table->setDataSource(&rows);
    table->reloadData();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestTableRows::rowsStandAtTheirFrames_data()
{
    QTest::addColumn<Making>("making");
    QTest::newRow("every row") << Making::Every;
    QTest::newRow("rows in sight") << Making::InSight;
    QTest::newRow("rows in sight, kept") << Making::InSightKept;
}

void TestTableRows::rowsStandAtTheirFrames()
{
    QFETCH(Making, making);
    show(making);
    QCOMPARE(table->numberOfRows(), kRows);
    int top = 0;
    for (int r = 0; r < kRows; ++r) {
        const QRect frame = table->rectOfRow(r);
        QCOMPARE(frame, QRect(0, top, table->viewport()->width(), heightOf(r)));
        QCOMPARE(table->rowAt(QPoint(5, top)), r);
        QCOMPARE(table->rowAt(QPoint(5, frame.bottom())), r);
        top += heightOf(r);
    }
    QCOMPARE(table->documentView()->height(), top);
    QCOMPARE(table->rowAt(QPoint(5, top)), -1);
    // A row asked for by number is there, at its frame, showing that row.
    for (int r : {0, kRows / 2, kRows - 1}) {
        auto *view = qobject_cast<QLabel *>(table->viewAtRow(r));
        QVERIFY(view);
        QCOMPARE(view->geometry(), table->rectOfRow(r));
        QCOMPARE(view->text(), QStringLiteral("row %1").arg(r));
    }
}

void TestTableRows::clickOnDrawnRowSelectsIt()
{
    QFETCH(Making, making);
    show(making);
    wheelDown(table->viewport(), 30);
    const int scrolled = table->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    // What the window draws 10 points under the middle of the viewport's top.
    const QPoint inViewport(table->viewport()->width() / 2, 10);
    const int row = table->rowAt(inViewport + QPoint(0, scrolled));
    QVERIFY(row > 0);
    QWidget *drawn = window->childAt(table->viewport()->mapTo(window.get(), inViewport));
    auto *label = qobject_cast<QLabel *>(drawn);
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("row %1").arg(row));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, table->viewport()->mapTo(window.get(), inViewport));
    QCOMPARE(table->selectedRow(), row);
}

void TestTableRows::rowsInSightOnlyHaveViews_data()
{
    QTest::addColumn<Making>("making");
    QTest::addColumn<bool>("fewViews");
    QTest::newRow("every row") << Making::Every << false;
    QTest::newRow("rows in sight") << Making::InSight << true;
}

void TestTableRows::rowsInSightOnlyHaveViews()
{
    QFETCH(Making, making);
    QFETCH(bool, fewViews);
    show(making);
    // A screenful and a margin either side, at the shortest row height.
    const int screenful = (table->viewport()->height() + 2 * 200) / 40 + 2;
    for (int step = 0; step < 4; ++step) {
        const QList<QLabel *> shown = shownRows(*table);
        QCOMPARE(shown.size() <= screenful, fewViews);
        // Every row drawn in the viewport has its view, at its frame.
        const int top = table->verticalScrollBar()->value();
        for (int r = table->rowAt(QPoint(0, top));
             r >= 0 && table->rectOfRow(r).top() < top + table->viewport()->height(); ++r) {
            QWidget *drawn = table->documentView()->childAt(table->rectOfRow(r).center());
            QVERIFY2(drawn, qPrintable(QStringLiteral("row %1 has no view").arg(r)));
            QCOMPARE(qobject_cast<QLabel *>(drawn)->text(), QStringLiteral("row %1").arg(r));
        }
        wheelDown(table->viewport(), 200);
    }
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QVERIFY(table->documentView()->childAt(table->rectOfRow(kRows - 1).center()));
    if (fewViews)
        QVERIFY2(rows.made <= screenful, qPrintable(QStringLiteral("%1 views made").arg(rows.made)));
}

void TestTableRows::keptRowKeepsItsState_data()
{
    QTest::addColumn<Making>("making");
    QTest::addColumn<bool>("kept");
    QTest::newRow("rows in sight") << Making::InSight << false;
    QTest::newRow("rows in sight, kept") << Making::InSightKept << true;
}

void TestTableRows::keptRowKeepsItsState()
{
    QFETCH(Making, making);
    QFETCH(bool, kept);
    show(making);
    auto *first = qobject_cast<QLabel *>(table->viewAtRow(0));
    QVERIFY(first);
    first->setProperty("touched", true);
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    // Out of sight, a kept row still shows its row; a reused one went back or shows another.
    const bool stillFirst = first->isVisibleTo(table->documentView()) && first->text() == QStringLiteral("row 0");
    QCOMPARE(stillFirst, kept);
    table->verticalScrollBar()->setValue(0);
    auto *again = qobject_cast<QLabel *>(table->viewAtRow(0));
    QVERIFY(again);
    QCOMPARE(again->text(), QStringLiteral("row 0"));
    if (kept) {
        QCOMPARE(again, first);
        QVERIFY(again->property("touched").toBool());
    }
    // A reload gives every view back and makes the rows in sight anew.
    table->reloadData();
    QCOMPARE(qobject_cast<QLabel *>(table->viewAtRow(0))->text(), QStringLiteral("row 0"));
    QVERIFY(shownRows(*table).size() <= (table->viewport()->height() + 2 * 200) / 40 + 2);
}

CW_TEST_MAIN(TestTableRows)
#include "tst_tablerows.moc"
