// The option tab bar: measured widths, silent first selection, clicks, code selection, hover.
#include "TestHome.h"
#include "helper_Pointer.h"

#include "controls/TQButton.h"
#include "controls/TQOptionalView.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QApplication>

namespace {
// Tests a row of tabs in which one is selected at a time and each new choice is reported to a
// TQSwitchDelegate. initMenus() builds the tabs and selects the first one; init() attaches the
// Host afterwards, so the list of reported indexes starts empty. Clicks and clickOptionalIndex()
// are expected to have the same effect, and looksSelected() judges the outcome by what is visible
// as well as by the flag.
const QColor kAccent(215, 171, 114), kGrey(171, 171, 171), kDark(40, 40, 40);

struct Host : TQSwitchDelegate
{
    QList<qint64> got;
    void switchOptionalIndex(qint64 index) override { got.append(index); }
};

// The flag, the title colour and the colour of the line under the title must all agree; a tab with
// just some of them counts as not selected.
bool looksSelected(TQOptionalButton *tab)
{
    return tab->button()->selected() && tab->button()->titleColor() == kAccent
           && ViewLayer::backgroundColor(tab->view()) == kAccent;
}
} // namespace

class TestTQOptionalView : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;
    TQOptionalView *m_bar = nullptr;
    Host m_host;

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 100);
        m_bar = TQOptionalView::initMenus({"首页", "歌单", "分类", "排行榜单"});
        // The window becomes the owner here and deletes the bar when init() replaces it.
        m_bar->setParent(m_window.get());
        m_bar->setGeometry(0, 0, 700, 40);
        // The host lives as long as the test object, so indexes from an earlier test have to be
        // dropped.
        m_host.got.clear();
        m_bar->setTqdelegate(&m_host);
    }

    void firstTabSelectedSilently()
    {
        QVERIFY(looksSelected(m_bar->optionButtons().at(0)));
        for (int i = 1; i < 4; ++i) {
            QVERIFY(!m_bar->optionButtons().at(i)->button()->selected());
            QCOMPARE(ViewLayer::backgroundColor(m_bar->optionButtons().at(i)->view()), kDark);
        }
        QVERIFY(m_host.got.isEmpty());
        QCOMPARE(ViewLayer::backgroundColor(m_bar), kDark);
    }

    void widthsFromMeasuredText()
    {
        QVERIFY(cwtest::showWindowOf(m_bar));
        int x = 0;
        for (TQOptionalButton *tab : m_bar->optionButtons()) {
            // Measured with the same font size as the tabs and rounded up, so that a fractional
            // width does not cut off the title. The box is far wider than any of these titles.
            const int w = qCeil(TQTool::sizeOfStr(tab->title(), TQTool::FontSize(18), QSizeF(999, 50)).width());
            QCOMPARE(tab->geometry(), QRect(x, 0, w + 6, 40));
            QCOMPARE(tab->view()->width(), w);
            QCOMPARE(tab->view()->height(), 3);
            QCOMPARE(tab->view()->geometry().bottom(), tab->height() - 1);
            QCOMPARE(tab->button()->height(), 18);
            // Each tab is 6 wider than its text and is followed by a gap of 72. A text 36 wide
            // makes a tab of 42, and the next one starts at 114.
            x += w + 6 + 72;
        }
        // The longer title gets the wider tab.
        QVERIFY(m_bar->optionButtons().at(3)->width() > m_bar->optionButtons().at(0)->width());
    }

    void selection_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("in code") << false;
    }
    void selection()
    {
        QFETCH(bool, byClick);
        QVERIFY(cwtest::showWindowOf(m_bar));
        const auto choose = [&](int i) {
            if (byClick)
                QTest::mouseClick(m_bar->optionButtons().at(i)->button(), Qt::LeftButton);
            else
                m_bar->clickOptionalIndex(i);
        };
        choose(2);
        choose(2);
        // Choosing the tab that is already selected is reported again, so a delegate must cope
        // with repeated indexes.
        QCOMPARE(m_host.got, (QList<qint64>{2, 2}));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(looksSelected(m_bar->optionButtons().at(i)), i == 2);
        QCOMPARE(m_bar->optionButtons().at(0)->button()->titleColor(), kGrey);
    }

    void withoutDelegateStillMoves()
    {
        m_bar->setTqdelegate(nullptr);
        m_bar->clickOptionalIndex(1);
        QVERIFY(looksSelected(m_bar->optionButtons().at(1)));
    }

    void outsideIndexIgnored()
    {
        // Must be registered before the call that logs the warning. The test also fails if no such
        // warning arrives, so ignoring the index silently is not enough.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tab"));
        m_bar->clickOptionalIndex(9);
        QVERIFY(looksSelected(m_bar->optionButtons().at(0)));
        QVERIFY(m_host.got.isEmpty());
    }

    void hover()
    {
        QVERIFY(cwtest::showWindowOf(m_bar));
        TQButton *unselected = m_bar->optionButtons().at(1)->button();
        cwtest::pointerEnter(unselected);
        QTRY_COMPARE(unselected->titleColor(), QColor(Qt::white));
        cwtest::pointerLeave(unselected);
        QTRY_COMPARE(unselected->titleColor(), kGrey);
        TQButton *selected = m_bar->optionButtons().at(0)->button();
        cwtest::pointerEnter(selected);
        cwtest::pointerLeave(selected);
        // Compared without waiting, because the colour must not change at all: a selected tab
        // takes no part in hover.
        QCOMPARE(selected->titleColor(), kAccent);
    }

    void emptyBar()
    {
        // This bar has no parent, so the test has to delete it itself.
        std::unique_ptr<TQOptionalView> bar(TQOptionalView::initMenus({}));
        QVERIFY(bar->optionButtons().isEmpty());
    }
};

CW_TEST_MAIN(TestTQOptionalView)
#include "tst_TQOptionalView.moc"
