#include "TestHome.h"

#include <QApplication>
#include <QDir>

// The test harness itself: each process runs in its own temporary HOME.
class SmokeTest : public QObject
{
    Q_OBJECT
private slots:
    void homeIsTemporary()
    {
        QVERIFY(QDir::homePath().startsWith(QDir::tempPath()));
        QCOMPARE(QDir::homePath(), cwtest::testHome());
    }
};

CW_TEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
