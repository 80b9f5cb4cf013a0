// Qt's own dialogs speak Chinese like the rest of the program: the application object loads
// Qt's translations. The folder chooser of the local library is Qt's file dialog.
#include "TestHome.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void standardButtons_data();
    void standardButtons();
    void folderChooserButtons();
};

void TestQtTranslations::standardButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
    QTest::newRow("open") << int(QDialogButtonBox::Open) << QStringLiteral("打开");
}

void TestQtTranslations::standardButtons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box{which};
    // Without its mnemonic: "取消(&C)" and "&Cancel" alike.
    QString shown = box.button(which)->text();
    shown.remove(QStringLiteral("&"));
    QVERIFY2(shown.startsWith(text), qPrintable(shown));
}

void TestQtTranslations::folderChooserButtons()
{
    // Set up as the library's folder chooser is, in Qt's own widgets.
    QFileDialog panel(nullptr);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, false);
    auto *box = panel.findChild<QDialogButtonBox *>();
    QVERIFY(box);
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts << b->text().remove(QLatin1Char('&'));
    // Every button of the chooser reads in Chinese (no Latin letter but a mnemonic's).
    QVERIFY2(texts.size() == 2, qPrintable(texts.join(QLatin1Char('|'))));
    for (const QString &t : std::as_const(texts)) {
        QString letters = t;
        letters.remove(QRegularExpression(QStringLiteral("\\([A-Za-z]\\)")));
        QVERIFY2(!letters.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(t));
    }
    QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral("取消")), qPrintable(texts.join(QLatin1Char('|'))));
}

CW_TEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
