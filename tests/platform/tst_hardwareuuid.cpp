/*
 * Checks how a platform UUID is obtained: derived from the text of a machine id, taken from the
 * first usable file in a list, or, when no file serves, made once and kept in the user settings.
 * The derivation is a repeatable function of its input, which lets the file test compare against a
 * direct call. An empty string is the answer for an unusable machine id.
 */
#include "TestHome.h"

#include "platform/NSUserDefaults.h"
#include "platform/TQHardwareUUID.h"

#include <QFile>
#include <QTemporaryDir>

class HardwareUUIDTest : public QObject
{
    Q_OBJECT
private slots:
    void derivedFromMachineId_data()
    {
        QTest::addColumn<QByteArray>("machineId");
        QTest::addColumn<bool>("usable");
        QTest::newRow("systemd") << QByteArray("4c4c4544004d3510804cb2c04f563232\n") << true;
        // Upper-case digits and a missing final newline are both accepted.
        QTest::newRow("upper case") << QByteArray("4C4C4544004D3510804CB2C04F563232") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("uninitialized") << QByteArray("uninitialized\n") << false;
        // 16 hex digits, half of the 32 in the usable rows.
        QTest::newRow("too short") << QByteArray("4c4c4544004d3510") << false;
    }
    void derivedFromMachineId()
    {
        QFETCH(QByteArray, machineId);
        QFETCH(bool, usable);
        const QString uuid = TQHardwareUUID::uuidForMachineId(machineId);
        QCOMPARE(!uuid.isEmpty(), usable);
        if (!usable)
            return;
        QVERIFY2(TQHardwareUUID::isPlatformUUID(uuid), qPrintable(uuid));
        // Stable, and not the machine id itself.
        QCOMPARE(TQHardwareUUID::uuidForMachineId(machineId), uuid);
        // The hyphens are taken out first, since a machine id merely regrouped as 8-4-4-4-12 would
        // otherwise not be found; ignoring case catches an upper-cased copy too.
        QVERIFY(
            !QString(uuid).remove(QChar(0x2d)).contains(QString::fromLatin1(machineId.trimmed()), Qt::CaseInsensitive));
    }

    void differentMachinesGetDifferentIds()
    {
        // The two ids differ only in their last digit, so a derivation that ignored the tail would
        // fail here.
        QVERIFY(TQHardwareUUID::uuidForMachineId("00000000000000000000000000000001")
                != TQHardwareUUID::uuidForMachineId("00000000000000000000000000000002"));
    }

    void readsTheFirstUsableFile()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath("bad");
        const QString good = dir.filePath("good");
        QFile b(bad);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("not an id\n");
        b.close();
        QFile g(good);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write("0123456789abcdef0123456789abcdef\n");
        g.close();
        // The absent file and the malformed one must both be passed over to reach the third. The
        // expected value is derived without the newline that the file holds, so the line ending
        // must not affect the result.
        QCOMPARE(TQHardwareUUID::platformUUID({dir.filePath("missing"), bad, good}),
                 TQHardwareUUID::uuidForMachineId("0123456789abcdef0123456789abcdef"));
    }

    void withoutMachineIdARandomIdIsKeptInTheSettings()
    {
        const QStringList none{QStringLiteral("/nonexistent/machine-id")};
        const QString first = TQHardwareUUID::platformUUID(none);
        QVERIFY2(TQHardwareUUID::isPlatformUUID(first), qPrintable(first));
        // A new random id on each call would differ here, so the second call has to find the
        // stored one.
        QCOMPARE(TQHardwareUUID::platformUUID(none), first);
        // Written through to the real settings file.
        QFile f(NSUserDefaults::standardUserDefaults()->filePath());
        // The file itself is read because a value held only in memory would satisfy the comparison
        // above and still be lost at exit.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(first.toUtf8()));
    }

    void thisMachineHasAnId()
    {
        QVERIFY(TQHardwareUUID::isPlatformUUID(TQHardwareUUID::platformUUID()));
        QCOMPARE(TQHardwareUUID::platformUUID(), TQHardwareUUID::platformUUID());
    }
};

CW_TEST_MAIN(HardwareUUIDTest)
#include "tst_hardwareuuid.moc"
