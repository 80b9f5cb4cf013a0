#include "TestHome.h"

#include "platform/NSImage.h"

class NSImageTest : public QObject
{
    Q_OBJECT
private slots:
    void ourIconsRenderAtTheirSize()
    {
        QVERIFY(NSImage::exists("icn_player_indicator_hires"));
        const QPixmap pm = NSImage::imageNamed("icn_player_indicator_hires");
        QVERIFY(!pm.isNull());
        QVERIFY(pm.deviceIndependentSize().width() > 0);
        const QPixmap sized = NSImage::imageNamed("icn_player_indicator_hires", QSize(40, 20));
        QCOMPARE(sized.deviceIndependentSize().toSize(), QSize(40, 20));
    }

    void missingNameGivesPlaceholderAndOneLogLine()
    {
        QTest::ignoreMessage(QtWarningMsg, "NSImage: no image named \"no_such_icon\"");
        const QPixmap pm = NSImage::imageNamed("no_such_icon");
        QVERIFY(!pm.isNull());
        QCOMPARE(pm.deviceIndependentSize().toSize(), QSize(16, 16));
        // The second look-up stays quiet.
        QTest::failOnWarning(QRegularExpression("no_such_icon"));
        QVERIFY(!NSImage::imageNamed("no_such_icon", QSize(30, 30)).isNull());
        QCOMPARE(NSImage::imageNamed("no_such_icon", QSize(30, 30)).deviceIndependentSize().toSize(), QSize(30, 30));
    }

    void namesCannotReachOutsideTheIconFolder()
    {
        QVERIFY(!NSImage::exists("../icons/icn_player_indicator_hires"));
        QVERIFY(!NSImage::exists(""));
    }
};

CW_TEST_MAIN(NSImageTest)
#include "tst_nsimage.moc"
