/*
 * Checks the settings store from two sides: what its getters return, and what the JSON file on
 * disk holds after synchronize(). Every case works on the one store that standardUserDefaults()
 * hands out, so values written by one case are still there for the next, and the cases keep apart
 * by using keys of their own. The usual path is setObject(), then synchronize(), then
 * fileContents(), which parses the file afresh.
 */
#include "TestHome.h"

#include "platform/NSUserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {
// Reads the disk and not the store's memory. A file that is missing or does not parse gives an
// empty object, so a check that a key is absent means little unless the key was seen in the file
// before.
QJsonObject fileContents()
{
    QFile f(NSUserDefaults::standardUserDefaults()->filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

class UserDefaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void fileLivesInTheTemporaryHome()
    {
        const QString path = NSUserDefaults::standardUserDefaults()->filePath();
        QVERIFY2(path.startsWith(cwtest::testHome()), qPrintable(path));
    }

    void absentKeysReadAsEmpty()
    {
        auto *d = NSUserDefaults::standardUserDefaults();
        QVERIFY(!d->objectForKey("nothing").isValid());
        QCOMPARE(d->boolForKey("nothing"), false);
        QCOMPARE(d->floatForKey("nothing"), 0.0f);
        QVERIFY(d->stringForKey("nothing").isNull());
        QVERIFY(d->dictionaryForKey("nothing").isEmpty());
    }

    void valuesKeepTheirTypesInTheFile()
    {
        auto *d = NSUserDefaults::standardUserDefaults();
        d->setObject(true, "Mute");
        d->setObject(0.3f, "PlayerVolumn");
        d->setObject(QVariantMap{{"coraWaveId", "abc"}, {"id", 12345}, {"nested", QVariantMap{{"year", 2026}}}},
                     "user");
        QVERIFY(d->synchronize());

        const QJsonObject file = fileContents();
        QVERIFY(file.value("Mute").isBool());
        QCOMPARE(file.value("Mute").toBool(), true);
        // 0.3f widened to double is about 0.300000012, so an exact comparison with 0.3 would fail;
        // the tolerance leaves room for that.
        QVERIFY(qAbs(file.value("PlayerVolumn").toDouble() - 0.3) < 1e-6);
        QCOMPARE(file.value("user").toObject().value("id").toInt(), 12345);
        QCOMPARE(file.value("user").toObject().value("nested").toObject().value("year").toInt(), 2026);

        QCOMPARE(d->boolForKey("Mute"), true);
        QVERIFY(qAbs(d->floatForKey("PlayerVolumn") - 0.3f) < 1e-6f);
        QCOMPARE(d->dictionaryForKey("user").value("coraWaveId").toString(), QString("abc"));
    }

    void heldWritesGoOutWhenTheLastHoldEnds()
    {
        auto *d = NSUserDefaults::standardUserDefaults();
        d->setObject(1, "held");
        QVERIFY(d->synchronize());
        {
            const NSUserDefaults::HeldWrites outer;
            d->setObject(2, "held");
            {
                const NSUserDefaults::HeldWrites inner;
                d->setObject(3, "held");
                // Inside a hold synchronize() still returns true, although the next check finds
                // the old 1 in the file.
                QVERIFY(d->synchronize());
            }
            // The inner hold has ended but the outer one has not: the file still says 1 while the
            // getter already gives 3. The end of the outer scope then writes 3 with no further
            // synchronize().
            QCOMPARE(fileContents().value("held").toInt(), 1);
            QCOMPARE(d->integerForKey("held"), 3);
        }
        QCOMPARE(fileContents().value("held").toInt(), 3);
    }

    void nullsOfAReplyAreDroppedNotStored()
    {
        auto *d = NSUserDefaults::standardUserDefaults();
        // One null sits at the top level and one inside a nested map, so the dropping has to reach
        // every depth this reply has.
        const QJsonObject reply =
            QJsonDocument::fromJson(R"({"name":"x","icon":null,"inner":{"a":null,"b":1}})").object();
        d->setObject(reply.toVariantMap(), "withNulls");
        QVERIFY(d->synchronize());
        const QVariantMap back = d->dictionaryForKey("withNulls");
        QCOMPARE(back.value("name").toString(), QString("x"));
        QVERIFY(!back.contains("icon"));
        QCOMPARE(back.value("inner").toMap().keys(), QStringList{"b"});
    }

    void removeTakesTheKeyOutOfTheFile()
    {
        auto *d = NSUserDefaults::standardUserDefaults();
        d->setObject("v", "toRemove");
        QVERIFY(d->synchronize());
        // Without this check the later one could pass just because the key never reached the file.
        QVERIFY(fileContents().contains("toRemove"));
        d->removeObjectForKey("toRemove");
        QVERIFY(d->synchronize());
        QVERIFY(!fileContents().contains("toRemove"));
        QVERIFY(!d->objectForKey("toRemove").isValid());
    }

    // Each thread writes its own key, t0 to t3, and reads its neighbour's, with thread 3 reading
    // t0, so reads and writes overlap. The last value of each loop is 49, which the file must hold
    // for all four.
    void writersOnSeveralThreadsAllLand()
    {
        auto *d = NSUserDefaults::standardUserDefaults();
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            threads.append(QThread::create([d, t] {
                for (int i = 0; i < 50; ++i) {
                    d->setObject(i, QString("t%1").arg(t));
                    (void)d->objectForKey(QString("t%1").arg((t + 1) % 4));
                }
                d->synchronize();
            }));
            threads.last()->start();
        }
        for (QThread *th : threads) {
            // A QThread must have finished before it is deleted; the limit of ten seconds turns a
            // deadlock in the store into a failed test.
            QVERIFY(th->wait(10000));
            delete th;
        }
        QVERIFY(d->synchronize());
        const QJsonObject file = fileContents();
        for (int t = 0; t < 4; ++t)
            QCOMPARE(file.value(QString("t%1").arg(t)).toInt(), 49);
    }
};

CW_TEST_MAIN(UserDefaultsTest)
#include "tst_userdefaults.moc"
