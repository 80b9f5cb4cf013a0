#include "TestHome.h"

#include "platform/TQSingleInstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>

namespace {
QString uniqueName()
{
    return QStringLiteral("cw-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}
} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void secondLaunchAsksTheFirstToReopen()
    {
        const QString name = uniqueName();
        TQSingleInstanceChannel first(name);
        QVERIFY(first.becomePrimary());
        QSignalSpy reopen(&first, &TQSingleInstanceChannel::reopenRequested);

        TQSingleInstanceChannel second(name);
        QVERIFY(!second.becomePrimary());
        QVERIFY(!second.isPrimary());
        QVERIFY(reopen.wait(5000));
        QCOMPARE(reopen.size(), 1);

        TQSingleInstanceChannel third(name);
        QVERIFY(!third.becomePrimary());
        QTRY_COMPARE(reopen.size(), 2);
    }

    void aStaleSocketFileIsTakenOver()
    {
        const QString name = uniqueName();
        {
            // A server that went away without cleaning up leaves nobody to answer.
            QLocalServer dead;
            QVERIFY(dead.listen(name));
        }
        TQSingleInstanceChannel channel(name);
        QVERIFY(channel.becomePrimary());
        QVERIFY(channel.isPrimary());
    }

    void otherTrafficDoesNotReopen()
    {
        const QString name = uniqueName();
        TQSingleInstanceChannel first(name);
        QVERIFY(first.becomePrimary());
        QSignalSpy reopen(&first, &TQSingleInstanceChannel::reopenRequested);
        QLocalSocket stranger;
        stranger.connectToServer(name);
        QVERIFY(stranger.waitForConnected(2000));
        stranger.write("open /etc/passwd\n");
        QVERIFY(stranger.waitForBytesWritten(2000));
        QVERIFY(!reopen.wait(300));
    }

    void namesDifferPerHome()
    {
        QVERIFY(TQSingleInstanceChannel::defaultName().startsWith(QStringLiteral(CW_BUNDLE_IDENTIFIER)));
        const QString here = TQSingleInstanceChannel::defaultName();
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", "/somewhere/else");
        const QString there = TQSingleInstanceChannel::defaultName();
        qputenv("HOME", oldHome);
        QVERIFY(here != there);
    }
};

CW_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
