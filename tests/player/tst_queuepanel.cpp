#include "Painted.h"
#include "TestHome.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "player/TQPlayListInstance.h"
#include "player/bar/TQPlayListItem.h"
#include "player/bar/TQPlayListView.h"

#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace {
// One entry per letter; streamed entries get music id 1, 2, ...; local ones only a file url.
QList<TQLocalMusicModelPtr> makeQueue(const QString &names, bool local)
{
    QList<TQLocalMusicModelPtr> out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto m = std::make_shared<TQLocalMusicModel>();
        m->title = names.at(i);
        if (local)
            m->url = QStringLiteral("file:///music/%1.flac").arg(names.at(i));
        else
            m->musicId = i + 1;
        out << m;
    }
    return out;
}

QString titles(const QList<TQLocalMusicModelPtr> &list)
{
    QString s;
    for (const auto &m : list)
        s += m->title;
    return s;
}

// What the list shows now.
QImage drawn(const TQPlayListView &panel)
{
    return panel.musicList()->viewport()->grab().toImage();
}

// Whether the title of row `row` is drawn in the accent colour (its text, blended with the
// background, stays warmer than the white or grey of every other text and background).
bool titleInAccent(const TQPlayListView &panel, const QImage &image, int row)
{
    const QRect title = TQPlayListItem::titleRect(panel.rowRect(row));
    const qreal ratio = image.devicePixelRatio();
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x) {
            const QColor c = image.pixelColor(QPoint(int(x * ratio), int(y * ratio)));
            if (c.red() - c.blue() > 40)
                return true;
        }
    return false;
}

// The one row drawn in the selected look; -1 for none, -2 for more than one.
int highlighted(const TQPlayListView &panel)
{
    const QImage image = drawn(panel);
    int found = -1;
    for (int i = 0; i < panel.rowCount(); ++i)
        if (titleInAccent(panel, image, i)) {
            if (found >= 0)
                return -2;
            found = i;
        }
    return found;
}

QColor pixelAt(const QImage &image, QPoint p)
{
    return image.pixelColor(p * image.devicePixelRatio());
}

// A panel of its own window, as the main window shows it.
struct ShownPanel
{
    QWidget host;
    TQPlayListView *panel;
    ShownPanel() : panel(new TQPlayListView(nullptr, &host))
    {
        host.resize(1000, 600);
        panel->setGeometry(host.rect());
        host.show();
    }
    bool exposed()
    {
        return QTest::qWaitForWindowExposed(&host) && cwtest::waitPainted(panel->musicList()->viewport());
    }
    // Runs `change` and waits until the list has repainted each of `rows` by itself (nothing
    // here asks it to); whether it did.
    bool repaints(const std::function<void()> &change, const QList<int> &rows)
    {
        struct Seen : QObject
        {
            QRegion region;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent *>(event)->region();
                return false;
            }
        } seen;
        viewport()->installEventFilter(&seen);
        change();
        const bool painted = QTest::qWaitFor([&] {
            for (int row : rows)
                if (!seen.region.contains(panel->rowRect(row)))
                    return false;
            return true;
        });
        viewport()->removeEventFilter(&seen);
        return painted;
    }
    QWidget *viewport() const { return panel->musicList()->viewport(); }
    QPoint partOf(int row, TQPlayListItem::Part part) const
    {
        return TQPlayListItem::partRect(panel->rowRect(row), part).center();
    }
    // The pointer moved over a part of a row, through the window.
    void move(int row, TQPlayListItem::Part part)
    {
        QTest::mouseMove(host.windowHandle(), viewport()->mapTo(&host, partOf(row, part)));
    }
    // The pointer moved over the row, then a click at the part.
    void click(int row, TQPlayListItem::Part part)
    {
        move(row, part);
        QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, viewport()->mapTo(&host, partOf(row, part)));
    }
};
} // namespace

class TestQueuePanel : public QObject
{
    Q_OBJECT
private slots:
    // The database lives in the stream cache folder, which the app makes at start.
    void initTestCase() { QVERIFY(QDir().mkpath(TQAppConfig::streamCachePath())); }

    void deleteOne_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("deleteAt"); // -1: an entry not in the queue
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("stops");
        QTest::newRow("before current") << "abcde" << false << 2 << 1 << "acde" << 1 << false;
        QTest::newRow("current") << "abcde" << false << 2 << 2 << "abde" << 1 << true;
        QTest::newRow("after current") << "abcde" << false << 2 << 3 << "abce" << 2 << false;
        QTest::newRow("current at 0") << "abc" << false << 0 << 0 << "bc" << 0 << true;
        QTest::newRow("only entry") << "a" << false << 0 << 0 << "" << 0 << true;
        QTest::newRow("not queued") << "abc" << false << 1 << -1 << "abc" << 1 << false;
        QTest::newRow("local file before current") << "abcd" << true << 3 << 0 << "bcd" << 2 << false;
        QTest::newRow("local file current") << "abc" << true << 1 << 1 << "ac" << 0 << true;
    }
    void deleteOne()
    {
        QFETCH(QString, queue);
        QFETCH(bool, local);
        QFETCH(int, current);
        QFETCH(int, deleteAt);
        QFETCH(QString, left);
        QFETCH(int, index);
        QFETCH(bool, stops);

        TQPlayListInstance *ins = TQPlayListInstance::sharedInstance();
        ins->addSongs(makeQueue(queue, local), current, false);
        QCOMPARE(TQPlayListDB::GetAllPlayLists().size(), queue.size());
        ShownPanel shown;
        QVERIFY(shown.exposed());
        TQPlayListView &panel = *shown.panel;
        QSignalSpy stopped(&panel, &TQPlayListView::playbackStopped);

        if (deleteAt >= 0) {
            shown.move(deleteAt, TQPlayListItem::Part::Delete);
            QVERIFY(cwtest::waitPainted(shown.viewport()));
            // The rows from the deleted one down move up; the highlight may move too.
            QList<int> moved;
            for (int row = std::min(deleteAt, index); row < left.size(); ++row)
                moved << row;
            QVERIFY(shown.repaints([&] { shown.click(deleteAt, TQPlayListItem::Part::Delete); }, moved));
        } else {
            panel.deletePlayListMusicId(makeQueue(QStringLiteral("z"), local).first());
        }

        QCOMPARE(titles(ins->songsArr()), left);
        QCOMPARE(ins->currentPlayingIndex(), qint64(index));
        QCOMPARE(stopped.size(), stops ? 1 : 0);
        QCOMPARE(panel.rowCount(), int(left.size()));
        QCOMPARE(panel.title()->stringValue(), QStringLiteral("播放列表（共%1首）").arg(left.size()));
        if (!left.isEmpty())
            QCOMPARE(highlighted(panel), index);
        // The saved queue follows the panel, local files included.
        QCOMPARE(titles(TQPlayListDB::GetAllPlayLists()).size(), left.size());
    }

    void clearEmptiesEverything()
    {
        TQPlayListInstance *ins = TQPlayListInstance::sharedInstance();
        ins->addSongs(makeQueue(QStringLiteral("abc"), false), 2, false);
        ShownPanel shown;
        QVERIFY(shown.exposed());
        TQPlayListView &panel = *shown.panel;
        QSignalSpy stopped(&panel, &TQPlayListView::playbackStopped);
        auto *clear = panel.findChild<QWidget *>(QStringLiteral("clearButton"));
        QVERIFY(clear);
        QTest::mouseClick(shown.host.windowHandle(), Qt::LeftButton, {},
                          clear->mapTo(&shown.host, clear->rect().center()));
        QVERIFY(ins->songsArr().isEmpty());
        QCOMPARE(ins->currentPlayingIndex(), qint64(0));
        QCOMPARE(panel.rowCount(), 0);
        QCOMPARE(panel.title()->stringValue(), QStringLiteral("播放列表（共0首）"));
        QVERIFY(TQPlayListDB::GetAllPlayLists().isEmpty());
        QCOMPARE(stopped.size(), 1);
    }

    // A click on a row, or on its play button, makes the entry current; the highlight follows,
    // also a change of the queue's index from elsewhere.
    void clickMovesIndexAndHighlight_data()
    {
        QTest::addColumn<TQPlayListItem::Part>("part");
        QTest::newRow("the row") << TQPlayListItem::Part::Row;
        QTest::newRow("its play button") << TQPlayListItem::Part::Play;
    }
    void clickMovesIndexAndHighlight()
    {
        QFETCH(TQPlayListItem::Part, part);
        TQPlayListInstance *ins = TQPlayListInstance::sharedInstance();
        ins->addSongs(makeQueue(QStringLiteral("abcd"), false), 0, false);
        ShownPanel shown;
        QVERIFY(shown.exposed());
        QCOMPARE(highlighted(*shown.panel), 0);
        shown.move(2, part);
        QVERIFY(cwtest::waitPainted(shown.viewport()));
        // The row that loses the highlight and the one that gets it are drawn again.
        QVERIFY(shown.repaints([&] { shown.click(2, part); }, {0, 2}));
        QCOMPARE(ins->currentPlayingIndex(), qint64(2));
        QCOMPARE(highlighted(*shown.panel), 2);
        QVERIFY(shown.repaints([&] { ins->setCurrentPlayingIndex(3); }, {2, 3}));
        QCOMPARE(highlighted(*shown.panel), 3);
        // The like button does nothing.
        shown.click(1, TQPlayListItem::Part::Like);
        QCOMPARE(ins->currentPlayingIndex(), qint64(3));
        QCOMPARE(titles(ins->songsArr()), QStringLiteral("abcd"));
    }

    // The row under the pointer turns lighter and shows its buttons; the others stay as they are.
    void hoverShowsRowButtons()
    {
        TQPlayListInstance::sharedInstance()->addSongs(makeQueue(QStringLiteral("abc"), false), 0, false);
        ShownPanel shown;
        QVERIFY(shown.exposed());
        const auto background = [&](int row) {
            return pixelAt(drawn(*shown.panel), shown.panel->rowRect(row).topLeft() + QPoint(680, 5));
        };
        const auto deleteDrawn = [&](int row) {
            const QImage image = drawn(*shown.panel);
            const QRect r = TQPlayListItem::partRect(shown.panel->rowRect(row), TQPlayListItem::Part::Delete);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (pixelAt(image, QPoint(x, y)) != background(row))
                        return true;
            return false;
        };
        QCOMPARE(background(1), QColor(40, 40, 40));
        QVERIFY(!deleteDrawn(1));
        QVERIFY(shown.repaints([&] { shown.move(1, TQPlayListItem::Part::Row); }, {1}));
        QCOMPARE(background(1), QColor(100, 100, 100));
        QVERIFY(deleteDrawn(1));
        QCOMPARE(background(0), QColor(40, 40, 40));
        QVERIFY(!deleteDrawn(0));
        // On to the next row: the first goes back.
        QVERIFY(shown.repaints([&] { shown.move(2, TQPlayListItem::Part::Row); }, {1, 2}));
        QCOMPARE(background(1), QColor(40, 40, 40));
        QVERIFY(!deleteDrawn(1));
        QCOMPARE(background(2), QColor(100, 100, 100));
    }

    // The rows follow the queue: a queue replaced while the panel is out of view shows at once.
    void showsReplacedQueue()
    {
        TQPlayListInstance *ins = TQPlayListInstance::sharedInstance();
        ins->addSongs(makeQueue(QStringLiteral("ab"), false), 0, false);
        TQPlayListView panel(nullptr);
        ins->addSongs(makeQueue(QStringLiteral("wxyz"), false), 0, false);
        QCOMPARE(panel.rowCount(), 4);
        QCOMPARE(panel.title()->stringValue(), QStringLiteral("播放列表（共4首）"));
        panel.refreshUI();
        QCOMPARE(panel.rowCount(), 4);
    }

    // The box casts its shadow on the page left of it, and only close to its edge.
    void boxCastsShadow()
    {
        ShownPanel shown;
        QVERIFY(shown.exposed());
        const QImage image = shown.host.grab().toImage();
        const int edge = shown.host.width() - TQPlayListView::kBoxWidth;
        const QColor page = pixelAt(image, QPoint(edge - 40, 300));
        QVERIFY2(pixelAt(image, QPoint(edge - 1, 300)).lightness() < page.lightness() - 20,
                 qPrintable(pixelAt(image, QPoint(edge - 1, 300)).name()));
        QCOMPARE(pixelAt(image, QPoint(edge - 10, 300)), page);
    }

    void clickOutsideBoxCloses()
    {
        TQPlayListInstance::sharedInstance()->addSongs(makeQueue(QStringLiteral("ab"), false), 0, false);
        QWidget host;
        host.resize(1000, 600);
        auto *panel = new TQPlayListView(nullptr, &host);
        panel->setGeometry(host.rect());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(100, 300));
        QVERIFY(panel->parentWidget() == nullptr);
        delete panel;
    }
};

CW_TEST_MAIN(TestQueuePanel)
#include "tst_queuepanel.moc"
