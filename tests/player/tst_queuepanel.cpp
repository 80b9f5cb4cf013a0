#include "TestHome.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "player/TQPlayListInstance.h"
#include "player/bar/TQPlayListView.h"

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

int highlighted(const TQPlayListView &panel)
{
    int found = -1;
    for (int i = 0; i < panel.rowCount(); ++i)
        if (panel.itemAt(i)->isSelected()) {
            if (found >= 0)
                return -2;
            found = i;
        }
    return found;
}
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
        TQPlayListView panel(nullptr);
        panel.resize(1000, 600);
        QSignalSpy stopped(&panel, &TQPlayListView::playbackStopped);

        const TQLocalMusicModelPtr victim =
            deleteAt >= 0 ? ins->songsArr().at(deleteAt) : makeQueue(QStringLiteral("z"), local).first();
        panel.deletePlayListMusicId(victim);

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
        TQPlayListView panel(nullptr);
        QSignalSpy stopped(&panel, &TQPlayListView::playbackStopped);
        panel.deleteAllMusics();
        QVERIFY(ins->songsArr().isEmpty());
        QCOMPARE(ins->currentPlayingIndex(), qint64(0));
        QCOMPARE(panel.rowCount(), 0);
        QCOMPARE(panel.title()->stringValue(), QStringLiteral("播放列表（共0首）"));
        QVERIFY(TQPlayListDB::GetAllPlayLists().isEmpty());
        QCOMPARE(stopped.size(), 1);
    }

    void rowClickMovesIndexAndHighlight()
    {
        TQPlayListInstance *ins = TQPlayListInstance::sharedInstance();
        ins->addSongs(makeQueue(QStringLiteral("abcd"), false), 0, false);
        TQPlayListView panel(nullptr);
        QCOMPARE(highlighted(panel), 0);
        panel.selectRow(2);
        QCOMPARE(ins->currentPlayingIndex(), qint64(2));
        QCOMPARE(highlighted(panel), 2);
        // A change of the queue's index from elsewhere moves the highlight too.
        ins->setCurrentPlayingIndex(3);
        QCOMPARE(highlighted(panel), 3);
    }

    void refreshShowsReplacedQueue()
    {
        TQPlayListInstance *ins = TQPlayListInstance::sharedInstance();
        ins->addSongs(makeQueue(QStringLiteral("ab"), false), 0, false);
        TQPlayListView panel(nullptr);
        ins->addSongs(makeQueue(QStringLiteral("wxyz"), false), 0, false);
        panel.refreshUI();
        QCOMPARE(panel.rowCount(), 4);
        QCOMPARE(panel.title()->stringValue(), QStringLiteral("播放列表（共4首）"));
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
