/*
 * Checks the helpers of TQTool one by one, from the login test and text measuring to button titles
 * and clearing the stream cache. Most tests need nothing from each other. The cache tests share
 * one folder on disk under the test home: one fills it and has it emptied, the other puts
 * something else in its place and removes that again at the end.
 */
#include "TestHome.h"

#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/TQUserManager.h"
#include "platform/NSAttributedTitle.h"
#include "platform/NSUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Makes the missing parent folders, then a file of one byte. A failing QVERIFY returns from this
// helper alone, and the calling test runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

class TQToolTest : public QObject
{
    Q_OBJECT
private slots:
    void loginTest_data()
    {
        QTest::addColumn<QVariant>("coraWaveId");
        QTest::addColumn<bool>("logined");
        // An invalid QVariant stands for the key being left out of the user info altogether.
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("empty") << QVariant(QString("")) << false;
        // Any non-empty text counts as logged in, so "0" must not be read as a number or as false.
        QTest::newRow("zero text") << QVariant(QString("0")) << true;
        QTest::newRow("id") << QVariant(QString("cw-9")) << true;
    }
    void loginTest()
    {
        QFETCH(QVariant, coraWaveId);
        QFETCH(bool, logined);
        QVariantMap user{{"userName", "n"}};
        if (coraWaveId.isValid())
            user.insert("coraWaveId", coraWaveId);
        TQUserManager::shared()->saveUserInfo(user);
        QCOMPARE(TQTool::isLoginedByUserId(), logined);
    }

    void currentTimeIsWholeSeconds()
    {
        const QString now = TQTool::GetCurrentTime();
        // Seconds since the epoch currently take ten digits; milliseconds would take thirteen.
        QCOMPARE(now.size(), 10);
        QVERIFY(!now.contains('.'));
        bool ok = false;
        const qint64 secs = now.toLongLong(&ok);
        QVERIFY(ok);
        // The clock may tick over between the two readings, hence the tolerance of one.
        QVERIFY(qAbs(secs - QDateTime::currentSecsSinceEpoch()) <= 1);
    }

    void hardwareUUIDIsStableAndPlatformShaped()
    {
        const QString id = TQTool::getHardwareUUID();
        QVERIFY(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(id).hasMatch());
        QCOMPARE(TQTool::getHardwareUUID(), id);
    }

    void applicationFontIsTheNotoFace()
    {
        if (!TQTool::applicationFontAvailable())
            QSKIP("fonts-noto-cjk is not installed");
        const QFont f = TQTool::FontSize(14);
        // QFontInfo reports the font really used after matching, whereas QFont would repeat the
        // family that was asked for.
        QVERIFY2(QFontInfo(f).family().startsWith("Noto Sans CJK"), qPrintable(QFontInfo(f).family()));
        QCOMPARE(f.pixelSize(), 14);
        // The name the layouts use resolves to the same face.
        QCOMPARE(QFontInfo(QFont("NotoSansCJK-Regular")).family(), QFontInfo(f).family());
    }

    void measuringText()
    {
        const QFont font = TQTool::FontSize(14);
        // No text measures nothing at all, not the height of an empty line.
        QCOMPARE(TQTool::sizeOfStr(QString(), font, QSizeF(200, 1000)), QSizeF(0, 0));
        const QSizeF one = TQTool::sizeOfStr("短", font, QSizeF(200, 1000));
        QVERIFY(one.width() > 0 && one.height() > 0);
        const QString longText = QString("这是一段很长的中文文本，用来测试换行。").repeated(6);
        const QSizeF wrapped = TQTool::sizeOfStr(longText, font, QSizeF(200, 1000));
        QVERIFY(wrapped.width() <= 200);
        // 19 characters six times make 114, about 1596 pixels at 14 each, or some nine lines at
        // 200 wide. Three line heights is a loose floor that still proves the text was wrapped.
        QVERIFY2(wrapped.height() >= 3 * one.height(), qPrintable(QString::number(wrapped.height())));
        // A word with no break opportunity still keeps within the width.
        const QSizeF unbroken = TQTool::sizeOfStr(QString("x").repeated(300), font, QSizeF(100, 1000));
        QVERIFY(unbroken.width() <= 100);
    }

    void buttonTitleWithoutTextLeavesButtonAlone()
    {
        QPushButton button("keep");
        // A null text makes the call do nothing: neither the text nor an attributed title is set,
        // although a colour and a font are given.
        TQTool::ButtonTitleColor(&button, QString(), Qt::red, Qt::AlignLeft, TQTool::FontSize(20));
        QCOMPARE(button.text(), QString("keep"));
        QVERIFY(!NSAttributedTitleSupport::attributedTitle(&button));
    }

    void buttonTitleWithoutFontKeepsTheButtonsFont()
    {
        QPushButton button;
        QFont own = button.font();
        // An explicit 11 pixels, so that a font put in by the helper would be noticed.
        own.setPixelSize(11);
        button.setFont(own);
        TQTool::ButtonTitleColor(&button, "播放全部", QColor(215, 171, 114), Qt::AlignLeft);
        QCOMPARE(button.text(), QString("播放全部"));
        QCOMPARE(button.font().pixelSize(), 11);
        const auto title = NSAttributedTitleSupport::attributedTitle(&button);
        QVERIFY(title);
        QCOMPARE(title->color, QColor(215, 171, 114));
        QCOMPARE(title->alignment, Qt::Alignment(Qt::AlignLeft));
        // The title records no font of its own when none was given; with one given, as below, the
        // button takes it over.
        QVERIFY(!title->font);
        QCOMPARE(button.palette().color(QPalette::ButtonText), QColor(215, 171, 114));

        TQTool::ButtonTitleColor(&button, "收藏", Qt::white, Qt::AlignCenter, TQTool::FontSize(16));
        QCOMPARE(button.font().pixelSize(), 16);
        QCOMPARE(button.text(), QString("收藏"));
    }

    void removeFileEmptiesTheCacheButKeepsIt()
    {
        const QString cache = TQAppConfig::streamCachePath();
        // Stops the test before it touches or deletes anything if the cache path is not inside the
        // test home.
        QVERIFY(cache.startsWith(cwtest::testHome() + "/.cache/" CW_BUNDLE_IDENTIFIER "/"));
        touch(cache + "/101/0000.flac");
        touch(cache + "/101/0001.flac");
        touch(cache + "/202/0000.flac");
        // Loose and hidden files at the top level have to go as well as the folders.
        touch(cache + "/stray.tmp");
        touch(cache + "/.hidden");
        QStringList failed;
        QVERIFY(TQTool::removeFile(&failed));
        QVERIFY(failed.isEmpty());
        QVERIFY(QFileInfo(cache).isDir());
        // QDir::Hidden is needed here, or a leftover .hidden would not be listed and the check
        // would pass.
        QVERIFY(QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    // No cache folder where there should be one: nothing is removed or made, and the caller
    // learns it (the settings page then shows no toast).
    void removeFileWithoutAFolderIsAPathError_data()
    {
        QTest::addColumn<QString>("inPlace");
        QTest::newRow("missing") << "";
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a folder") << "link";
    }
    void removeFileWithoutAFolderIsAPathError()
    {
        QFETCH(QString, inPlace);
        const QString cache = TQAppConfig::streamCachePath();
        // Clears away what an earlier test or row left, so that the "missing" row really finds
        // nothing.
        QDir(cache).removeRecursively();
        QTemporaryDir elsewhere;
        // Must survive every row; in the link row it shows that clearing doesn't follow the link
        // into the folder behind it.
        touch(elsewhere.filePath("101/0000.flac"));
        if (inPlace == "file")
            touch(cache);
        else if (inPlace == "link")
            QVERIFY(QFile::link(elsewhere.path(), cache));
        QStringList failed;
        // Has to be set up before the call. The test also fails if the warning doesn't come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PathError: 需要传入的是文件夹路径，并且路径要存在！"));
        QVERIFY(!TQTool::removeFile(&failed));
        // The list stays empty on a path error, so the false result is the caller's sign of it.
        QVERIFY(failed.isEmpty());
        // Nothing may be created in the "missing" row, and the file or link must still stand in
        // the other two.
        QCOMPARE(QFileInfo::exists(cache), !inPlace.isEmpty());
        QVERIFY(QFile::exists(elsewhere.filePath("101/0000.flac")));
        // Takes away the file or the link itself, not the folder the link points to.
        QFile::remove(cache);
    }

    void factoriesMakeClearUneditableLabels()
    {
        // Made without a parent, so the caller owns the widget and has to delete it.
        std::unique_ptr<TQBaseTextField> label(TQTool::unBorderEditTextField());
        QVERIFY(!label->isEditable());
        QVERIFY(!label->isBordered());
        std::unique_ptr<QWidget> line(TQTool::splitLine());
        // A plain child widget paints its palette background only with this on; without it the
        // line would not show.
        QVERIFY(line->autoFillBackground());
    }
};

CW_TEST_MAIN(TQToolTest)
#include "tst_tqtool.moc"
