// Labels and the search field: missing texts, Return / Enter, hover underline, sticky focus.
#include "TestHome.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "foundation/idle/TQKeyDownTextField.h"
#include <QLineEdit>

namespace {
// Stands in for the search page and counts the calls it gets.
class EnterCounter : public SearchEnterDelegate
{
public:
    int count = 0;
    void enterPressed() override { ++count; }
};
} // namespace

class TestTextFields : public QObject
{
    Q_OBJECT
private slots:
    void startsAsLabel();
    void missingText_data();
    void missingText();
    void enterKeys_data();
    void enterKeys();
    void noDelegate();
    void hoverUnderline();
    void keyDownFieldKeepsFocus();
};

void TestTextFields::startsAsLabel()
{
    TQBaseTextField f;
    QVERIFY(!f.isEditable());
    QVERIFY(!f.isBordered());
    QCOMPARE(f.focusPolicy(), Qt::NoFocus);
    f.setEditable(true);
    // The inner line edit is there once the field is editable. Text then has to pass both ways:
    // setStringValue() reaches the editor, and typing in the editor reaches stringValue().
    QVERIFY(f.editor());
    f.setStringValue(QStringLiteral("abc"));
    QCOMPARE(f.editor()->text(), QStringLiteral("abc"));
    QTest::keyClicks(f.editor(), QStringLiteral("de"));
    QCOMPARE(f.stringValue(), QStringLiteral("abcde"));
}

void TestTextFields::missingText_data()
{
    QTest::addColumn<bool>("lineField");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("shown");
    // QString() is null and leaves the earlier text standing, while an empty but non-null string
    // clears it. The two compare equal in Qt, so the field has to tell them apart by isNull() or
    // the like.
    QTest::newRow("base, nil") << false << QString() << QStringLiteral("before");
    QTest::newRow("base, empty") << false << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("base, text") << false << QStringLiteral("after") << QStringLiteral("after");
    QTest::newRow("line, nil") << true << QString() << QStringLiteral("before");
    QTest::newRow("line, empty") << true << QStringLiteral("") << QStringLiteral("");
}

void TestTextFields::missingText()
{
    QFETCH(bool, lineField);
    QFETCH(QString, next);
    QFETCH(QString, shown);
    std::unique_ptr<TQBaseTextField> f(lineField ? new TQLineTextField : new TQBaseTextField);
    f->setStringValue(QStringLiteral("before"));
    f->setStringValue(next);
    QCOMPARE(f->stringValue(), shown);
    // The qualified call reads what the underlying label holds, so the reported value and the
    // displayed one can't drift apart unnoticed.
    QCOMPARE(f->QLabel::text(), shown);
}

void TestTextFields::enterKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("editable");
    // Expected calls for one press and release, the same number for the delegate and for the
    // signal.
    QTest::addColumn<int>("calls");
    QTest::newRow("Return") << int(Qt::Key_Return) << false << false << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << false << 1;
    QTest::newRow("Return while typing") << int(Qt::Key_Return) << false << true << 1;
    QTest::newRow("keypad Enter while typing") << int(Qt::Key_Enter) << true << true << 1;
    QTest::newRow("other key") << int(Qt::Key_A) << false << true << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << false << 0;
}

void TestTextFields::enterKeys()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, editable);
    QFETCH(int, calls);
    TQBaseTextField f;
    f.setEditable(editable);
    EnterCounter delegate;
    f.setSearchDelegate(&delegate);
    int signalled = 0;
    connect(&f, &TQBaseTextField::enterPressed, this, [&] { ++signalled; });
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // While editable, the inner editor receives the keys; otherwise the field itself does. The
    // cast gives both branches one pointer type.
    QWidget *target = editable ? static_cast<QWidget *>(f.editor()) : &f;
    const Qt::KeyboardModifiers mods = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    // Press and release are sent apart so that the count can be checked between them; keyClick()
    // would send both at once.
    QTest::keyPress(target, Qt::Key(key), mods);
    QCOMPARE(delegate.count, 0); // on key up only
    QTest::keyRelease(target, Qt::Key(key), mods);
    // Exactly one call also rules out the editor and the field each reporting the same key.
    QCOMPARE(delegate.count, calls);
    QCOMPARE(signalled, calls);
}

void TestTextFields::noDelegate()
{
    TQBaseTextField f;
    f.setEditable(true);
    // With no delegate set, Return has to pass without a call through a null pointer.
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QVERIFY(!f.searchDelegate());
}

void TestTextFields::hoverUnderline()
{
    QWidget host;
    host.resize(300, 100);
    auto *f = new TQLineTextField(&host);
    f->setGeometry(10, 10, 200, 20);
    f->setStringValue(QStringLiteral("A long album name"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QWindow *win = host.windowHandle();

    // The field spans x 10 to 209 and y 10 to 29 of the host, so (50, 20) and (30, 20) are over it
    // and (250, 80) is off it.
    QTest::mouseMove(win, QPoint(50, 20));
    QTRY_VERIFY(f->hasAttributedText());
    QCOMPARE(f->attributedStringValue().string(), QStringLiteral("A long album name"));
    QCOMPARE(f->attributedStringValue().underlineAt(0), 1);
    // The text has 17 characters, so index 16 is the last and the underline runs to the end.
    QCOMPARE(f->attributedStringValue().underlineAt(16), 1);
    QCOMPARE(f->toolTip(), QStringLiteral("A long album name"));

    // New text while the pointer is over it: shown plain; the tooltip keeps the old text.
    f->setStringValue(QStringLiteral("Next"));
    QVERIFY(!f->hasAttributedText());
    QCOMPARE(f->stringValue(), QStringLiteral("Next"));
    QCOMPARE(f->toolTip(), QStringLiteral("A long album name"));

    QTest::mouseMove(win, QPoint(250, 80));
    QTRY_COMPARE(f->toolTip(), QStringLiteral(""));
    // QTRY_COMPARE takes a null string and an empty one as equal, so this separate check is what
    // requires the tooltip to be empty but not null.
    QVERIFY(!f->toolTip().isNull());
    QCOMPARE(f->attributedStringValue().underlineAt(0), 0);
    QCOMPARE(f->stringValue(), QStringLiteral("Next"));

    QTest::mouseMove(win, QPoint(30, 20));
    // The tooltip is taken from the text when the pointer enters, so the second hover picks up the
    // new one.
    QTRY_COMPARE(f->toolTip(), QStringLiteral("Next"));
}

void TestTextFields::keyDownFieldKeepsFocus()
{
    QWidget host;
    host.resize(300, 100);
    auto *sticky = new TQKeyDownTextField(&host);
    sticky->setGeometry(10, 10, 100, 20);
    auto *other = new QLineEdit(&host);
    other->setGeometry(150, 10, 100, 20);
    host.show();
    // Active and not merely exposed: a widget reports hasFocus() only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    sticky->setFocus();
    QTRY_VERIFY(sticky->hasFocus());
    // The point (200, 20) lies in the other line edit, which would normally take the focus on a
    // click.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(200, 20));
    QCoreApplication::processEvents(); // whatever the click posted
    QTRY_VERIFY(sticky->hasFocus());
    QVERIFY(!other->hasFocus());
    // Its key-ups still reach the delegate.
    EnterCounter delegate;
    sticky->setSearchDelegate(&delegate);
    // Sent to the window, the key goes on to whichever widget has the focus, so the count also
    // confirms where the focus is.
    QTest::keyClick(host.windowHandle(), Qt::Key_Return);
    QCOMPARE(delegate.count, 1);
}

CW_TEST_MAIN(TestTextFields)
#include "tst_textfields.moc"
