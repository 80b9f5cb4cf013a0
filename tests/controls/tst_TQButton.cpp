// The push button's selected, hover and traditional behaviour, through real pointer events.
#include "TestHome.h"
#include "helper_Pointer.h"

#include "controls/TQButton.h"
#include "controls/idle/TQTextButton.h"
#include "foundation/TQTool.h"

#include <QApplication>

namespace {
// Exercises one button class in its image, title and traditional forms, and ends with the text
// button and its delegate. Tests that need pointer events put the button into a Host window and
// show it first; the others hold it in a unique_ptr and call its setters directly. The three
// colours name the states checked throughout: grey for normal, accent for selected and white for
// hover, unless a factory was given another colour. Hover results are awaited, while results of
// setters are compared at once.
const QColor kGrey(171, 171, 171);
const QColor kAccent(215, 171, 114);
const QColor kWhite(Qt::white);

// Takes over the button by making it a child of the window, which deletes it when the Host goes
// out of scope. The button must therefore come from the heap and have no other owner.
struct Host
{
    QWidget window;
    TQButton *button = nullptr;
    explicit Host(TQButton *b) : button(b)
    {
        window.resize(300, 200);
        b->setParent(&window);
        b->setGeometry(20, 20, 100, 30);
    }
};

// The names are given in the order normal, hover, selected, and the tests below rely on those
// three being different. The caller owns the returned button.
TQButton *imageButton()
{
    return TQButton::buttonWithNormalImage("icn_button_dropdown_down_normal", "icn_button_dropdown_up_normal",
                                           "icn_player_dropdown_down_highlight", nullptr, {});
}
} // namespace

class TestTQButton : public QObject
{
    Q_OBJECT
private slots:
    void factories_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QColor>("titleColor");
        QTest::addColumn<bool>("traditional");
        // An invalid QColor marks a row without a title, and factories() then skips the colour and
        // title checks.
        QTest::newRow("image factory") << 0 << "icn_button_dropdown_down_normal" << QColor() << false;
        QTest::newRow("title factory: white, centred") << 1 << "" << kWhite << false;
        QTest::newRow("full factory: given colour") << 2 << "" << kAccent << false;
        QTest::newRow("traditional factory") << 3 << "" << kGrey << true;
    }
    void factories()
    {
        QFETCH(int, kind);
        QFETCH(QString, image);
        QFETCH(QColor, titleColor);
        QFETCH(bool, traditional);
        TQButton *b = nullptr;
        switch (kind) {
        case 0:
            b = imageButton();
            break;
        case 1:
            b = TQButton::buttonWithTitle("更多", nullptr, {}, false);
            break;
        case 2:
            b = TQButton::buttonWithTitle("更多", nullptr, {}, false, Qt::AlignLeft, kAccent, TQTool::FontSize(14));
            break;
        // Kind 3. The last argument switches on traditional mode; the rest matches kind 2 apart
        // from the colour.
        default:
            b = TQButton::buttonWithTitle("更多", nullptr, {}, false, Qt::AlignLeft, kGrey, TQTool::FontSize(14), true);
        }
        // Taken over before the first check, because a failing QCOMPARE returns from the function
        // at once and would leak the button.
        std::unique_ptr<TQButton> owner(b);
        QCOMPARE(b->buttonType(), TQButton::kMomentaryChange);
        QVERIFY(!b->isBordered());
        QCOMPARE(b->shownImageName(), image);
        QCOMPARE(b->isTraditionMode(), traditional);
        if (titleColor.isValid()) {
            QCOMPARE(b->titleColor(), titleColor);
            QCOMPARE(b->normalTitle(), QString("更多"));
        }
        // This factory call names no alignment, colour or font, so these are its defaults.
        if (kind == 1) {
            QCOMPARE(b->align(), Qt::Alignment(Qt::AlignCenter));
            QVERIFY(b->titleFont().has_value());
        }
    }

    void selection_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QColor>("color");
        QTest::newRow("selected") << true << "icn_player_dropdown_down_highlight" << kAccent;
        QTest::newRow("deselected") << false << "icn_button_dropdown_down_normal" << kGrey;
    }
    void selection()
    {
        QFETCH(bool, selected);
        QFETCH(QString, image);
        QFETCH(QColor, color);
        std::unique_ptr<TQButton> b(imageButton());
        b->setNormalTitle("全部播放");
        b->setSelected(selected);
        QCOMPARE(b->selected(), selected);
        QCOMPARE(b->shownImageName(), image);
        // No selected title was set, so the normal one has to stay in both states.
        QCOMPARE(b->text(), QString("全部播放"));
        QCOMPARE(b->titleColor(), color);
    }

    void selectedTitleOnlyWithoutNormalTitle()
    {
        std::unique_ptr<TQButton> b(new TQButton);
        b->setSelectedTitle("已选");
        b->setSelected(true);
        QCOMPARE(b->text(), QString("已选"));
        b->setSelected(false);
        // Deselecting falls back to the normal title, which was not set, so the text becomes empty
        // instead of keeping the selected title.
        QCOMPARE(b->text(), QString());
    }

    void hoverChangesImageAndTitle()
    {
        Host h(imageButton());
        h.button->setNormalTitle("同步");
        QVERIFY(cwtest::showWindowOf(h.button));
        cwtest::pointerEnter(h.button);
        // Waits for the image; the title colour must have changed along with it, so the next line
        // compares without waiting.
        QTRY_COMPARE(h.button->shownImageName(), QString("icn_button_dropdown_up_normal"));
        QCOMPARE(h.button->titleColor(), kWhite);
        cwtest::pointerLeave(h.button);
        QTRY_COMPARE(h.button->shownImageName(), QString("icn_button_dropdown_down_normal"));
        QCOMPARE(h.button->titleColor(), kGrey);
    }

    void selectedIgnoresHover()
    {
        Host h(imageButton());
        h.button->setNormalTitle("同步");
        h.button->setSelected(true);
        QVERIFY(cwtest::showWindowOf(h.button));
        cwtest::pointerEnter(h.button);
        cwtest::pointerLeave(h.button);
        // Entering a second time leaves the pointer inside, which the deselection below depends
        // on.
        cwtest::pointerEnter(h.button);
        QCOMPARE(h.button->shownImageName(), QString("icn_player_dropdown_down_highlight"));
        QCOMPARE(h.button->titleColor(), kAccent);
        // Deselecting under the pointer restores the normal look at once.
        h.button->setSelected(false);
        // The pointer is still inside, yet the normal image is expected here and not the hover
        // one.
        QCOMPARE(h.button->shownImageName(), QString("icn_button_dropdown_down_normal"));
        QCOMPARE(h.button->titleColor(), kGrey);
    }

    void traditionalModeHasNoHover()
    {
        Host h(
            TQButton::buttonWithTitle("确定", nullptr, {}, false, Qt::AlignCenter, kWhite, TQTool::FontSize(14), true));
        QVERIFY(cwtest::showWindowOf(h.button));
        cwtest::pointerEnter(h.button);
        cwtest::pointerLeave(h.button);
        // White is the colour given to the factory. Had leaving the button reset the title as in
        // normal mode, it would be grey by now.
        QCOMPARE(h.button->titleColor(), kWhite);
        h.button->setSelected(false);
        // An explicit deselection does recolour the title, even in traditional mode, and replaces
        // the white from the factory.
        QCOMPARE(h.button->titleColor(), kGrey);
    }

    void noImageNamesKeepImage()
    {
        Host h(TQButton::buttonWithImage("icn_button_titlebar_close_normal", nullptr, {}, false));
        QVERIFY(cwtest::showWindowOf(h.button));
        cwtest::pointerEnter(h.button);
        cwtest::pointerLeave(h.button);
        // The button has no hover or normal names to switch to, so entering and leaving must not
        // clear the picture it was created with.
        QCOMPARE(h.button->shownImageName(), QString("icn_button_titlebar_close_normal"));
        h.button->setSelected(true);
        QCOMPARE(h.button->shownImageName(), QString()); // unset names show no image
    }

    void refreshImageNowShowsNormal()
    {
        std::unique_ptr<TQButton> b(imageButton());
        b->setSelected(true);
        // Changing the name while the button is selected; refreshImageNow() then shows the normal
        // image although the highlight would be the one for this state.
        b->setNormalImageName("pause");
        b->refreshImageNow();
        QCOMPARE(b->shownImageName(), QString("pause"));
        // Only the picture changes: the button still counts as selected.
        QVERIFY(b->selected());
    }

    void clickAndKeyboardRunAction()
    {
        // Counter and target are declared before the host, so they outlive the button whose action
        // refers to them.
        int clicks = 0;
        QObject target;
        Host h(TQButton::buttonWithTitle(
            "更多", &target, [&](TQButton *) { ++clicks; }, false));
        QVERIFY(cwtest::showWindowOf(h.button));
        QTest::mouseClick(h.button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        h.button->setFocus();
        // One press and release of the space bar must run the action once, just like a click,
        // taking the count from 1 to 2.
        QTest::keyClick(h.button, Qt::Key_Space);
        QCOMPARE(clicks, 2);
    }

    void textButtonClickTellsDelegate()
    {
        // The delegate is declared before the window and so outlives the button that points to it.
        struct D : TQTextButtonDelegate
        {
            int n = 0;
            void textButtonClick() override { ++n; }
        } d;
        QWidget window;
        TQTextButton *b = TQTextButton::Button(nullptr, Qt::red, Qt::green, Qt::blue, &d);
        b->setParent(&window);
        b->setGeometry(0, 0, 120, 30);
        // No text is passed in or set here, so this title has to come from the button itself.
        QCOMPARE(b->stringValue(), QString("发现音乐"));
        QCOMPARE(b->font().family(), QString("Source Han Serif SC"));
        QVERIFY(cwtest::showWindowOf(b));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(d.n, 1);
    }
};

CW_TEST_MAIN(TestTQButton)
#include "tst_TQButton.moc"
