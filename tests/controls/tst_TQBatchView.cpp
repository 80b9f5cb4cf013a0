// The multi-select bar, its host controller and the shared manager.
#include "TestHome.h"
#include "helper_Pointer.h"

#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "controls/batch/TQBatchView.h"
#include "controls/idle/TQBatchManager.h"
#include "controls/idle/TQBatchVC.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQMainViewController.h"
#include "foundation/ViewLayer.h"

#include <QApplication>

namespace {
// Checks how clicks on the bar reach its delegate, and how the shared manager passes the same
// calls on to its callbacks. Recorder acts as the delegate and logs each call under a short name,
// together with any widget it was given, so a test can compare the whole sequence at once. init()
// supplies a fresh window, bar and empty log, after which the tests send real mouse events and
// read the log. The manager test leaves that fixture aside and works on shared objects through the
// delegate interface.
struct Recorder : TQBatchViewDelegate
{
    QStringList calls;
    QList<QWidget *> views;
    void hideBatchView() override { calls << "hide"; }
    void addBatchPlayList() override { calls << "playlist"; }
    void addBatchSongMenu(QWidget *v) override
    {
        calls << "songmenu";
        views << v;
    }
    void nextBatchSongMenu(QWidget *v) override
    {
        calls << "next";
        views << v;
    }
    void wholeSelect() override { calls << "whole"; }
    void deleteSelect() override { calls << "delete"; }
    void exitBatchView() override { calls << "exit"; }
};
} // namespace

class TestTQBatchView : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so replacing the window in init() also deletes the previous
    // bar.
    TQBatchView *m_bar = nullptr;
    Recorder m_rec;

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 120);
        m_bar = new TQBatchView(m_window.get());
        m_bar->setGeometry(0, 0, 1000, 100);
        // Qt Test runs every test and data row on the same object, so without this reset the calls
        // of an earlier row would still be in the log.
        m_rec = {};
        m_bar->setDelegate(&m_rec);
        QVERIFY(cwtest::showWindowOf(m_bar));
    }

    void layout()
    {
        QCOMPARE(ViewLayer::backgroundColor(m_bar), QColor(59, 59, 59));
        QCOMPARE(m_bar->selectAllBtn()->geometry(), QRect(32, 31, 72, 37));
        // Centred in the 100-high bar: (100 - 20) / 2 = 40.
        QCOMPARE(m_bar->sumSelect()->geometry(), QRect(116, 40, 120, 20));
        QCOMPARE(m_bar->nextplay()->geometry(), QRect(281, 31, 120, 37));
        QCOMPARE(m_bar->addSongMenu()->x(), 416);
        QCOMPARE(m_bar->addPlaylist()->x(), 546);
        QCOMPARE(m_bar->exit()->geometry(), QRect(766, 31, 120, 37));
        // QRect::right() is x + width - 1, here 885, so 1 is added to get the real edge: 766 + 120
        // = 886.
        QCOMPARE(m_bar->exit()->geometry().right() + 1, 886);
        QCOMPARE(m_bar->nextplay()->tapText()->stringValue(), QString("下一首播放"));
        QCOMPARE(m_bar->addSongMenu()->tapText()->stringValue(), QString("添加到播放列表"));
        QCOMPARE(m_bar->addPlaylist()->tapText()->stringValue(), QString("添加到歌单"));
        QCOMPARE(m_bar->exit()->text(), QString("退出全选"));
        QCOMPARE(ViewLayer::backgroundColor(m_bar->nextplay()), QColor(100, 100, 100));
    }

    void clicks_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("call");
        QTest::newRow("下一首播放") << 0 << "next";
        QTest::newRow("添加到播放列表") << 1 << "playlist";
        QTest::newRow("添加到歌单") << 2 << "songmenu";
        QTest::newRow("退出全选") << 3 << "exit";
    }
    void clicks()
    {
        QFETCH(int, control);
        QFETCH(QString, call);
        // The order must match the control column of clicks_data(). Note the pairing:
        // addSongMenu() is expected to call addBatchPlayList(), and addPlaylist() to call
        // addBatchSongMenu().
        QWidget *w[] = {m_bar->nextplay(), m_bar->addSongMenu(), m_bar->addPlaylist(), m_bar->exit()};
        QTest::mouseClick(w[control], Qt::LeftButton, {}, QPoint(20, 18));
        QCOMPARE(m_rec.calls, QStringList{call});
        // Just the "next" and "songmenu" calls carry a widget, which must be the clicked control
        // itself; for the other two rows the list stays unchecked.
        if (control == 0 || control == 2)
            QCOMPARE(m_rec.views, QList<QWidget *>{w[control]});
        QCOMPARE(ViewLayer::backgroundColor(m_bar->nextplay()), QColor(100, 100, 100)); // actions keep their look
    }

    void selectAllToggles()
    {
        TQTapTextFeild *all = m_bar->selectAllBtn();
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(all->tapText()->stringValue(), QString("取消全选"));
        QCOMPARE(ViewLayer::backgroundColor(all), QColor(171, 171, 171));
        QCOMPARE(all->tapText()->textColor(), QColor(Qt::white));
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(all->tapText()->stringValue(), QString("全选"));
        // Selecting and deselecting send the same call, so a delegate cannot tell from the call
        // alone which way the toggle went.
        QCOMPARE(m_rec.calls, (QStringList{"whole", "whole"}));
        // The third click turns the selection on again (on, off, on), which shows that the toggle
        // does not depend on a delegate being set.
        m_bar->setDelegate(nullptr);
        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY(all->isSelected());
    }

    void exitHover()
    {
        TQButton *exit = m_bar->exit();
        QCOMPARE(exit->titleColor(), QColor(171, 171, 171));
        cwtest::pointerEnter(exit);
        QTRY_COMPARE(exit->titleColor(), QColor(Qt::white));
        cwtest::pointerLeave(exit);
        QTRY_COMPARE(exit->titleColor(), QColor(171, 171, 171));
        QCOMPARE(exit->shownImageName(), QString("icn_button_titlebar_close_normal"));
    }

    void managerOverContentArea()
    {
        QWidget *area = TQMainViewController::shared()->view();
        // The bar is expected to span the content area, so this width of 900 is the one its
        // geometry is compared with below.
        area->resize(900, 600);
        TQBatchManager *m = TQBatchManager::shared();
        QWidget *bar = m->batchVC()->view();
        QCOMPARE(bar->parentWidget(), area);
        QVERIFY(bar->isHidden());
        QCOMPARE(bar->geometry(), QRect(0, 0, 900, 96));
        QStringList got;
        m->wholeSel = [&] { got << "whole"; };
        m->addPlayList = [&] { got << "playlist"; };
        m->hideSel = [&] { got << "hide"; };
        m->showBatch();
        QVERIFY(!bar->isHidden());
        TQBatchView *view = m->batchVC()->batchView();
        view->delegate()->wholeSelect();
        view->delegate()->addBatchPlayList();
        view->delegate()->deleteSelect(); // no callback set: skipped
        m->hideBatch();
        QVERIFY(bar->isHidden());
        // "hide" comes from hideBatch() itself, as no delegate call asks for it here, and
        // deleteSelect() leaves no entry.
        QCOMPARE(got, (QStringList{"whole", "playlist", "hide"}));
    }
};

CW_TEST_MAIN(TestTQBatchView)
#include "tst_TQBatchView.moc"
