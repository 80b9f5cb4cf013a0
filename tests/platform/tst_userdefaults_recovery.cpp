// A preferences file that cannot be read is kept beside the new one, and the file is private.
#include "TestHome.h"

#include "platform/NSUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace {
// Well-formed JSON. The cases below derive their damaged contents from it by inserting or cutting
// bytes.
const QByteArray kStored = R"({"user":{"coraWaveId":"cw-kept","userName":"kept"},"Membership":{"grade":200}})";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The checks return only from this helper, so a caller carries on after a failed write, though the
// test is already marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Permission bits alone, or -1 if the file cannot be examined, which can never equal an expected
// mode such as 0600.
int mode(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Lists the names, without their folder, of the copies the store has set aside next to its file.
QStringList asideCopies()
{
    const QFileInfo main(NSUserDefaults::defaultFilePath());
    return QDir(main.absolutePath()).entryList({main.fileName() + ".corrupt-*"}, QDir::Files, QDir::Name);
}
} // namespace

class UserDefaultsRecoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // What an earlier run left, before the store is first opened: a stray comma after the
        // user record, in a file anyone could read.
        const QString path = NSUserDefaults::defaultFilePath();
        // Stops before anything is written if the path lies outside the test's own home.
        QVERIFY(path.startsWith(cwtest::testHome()));
        QByteArray broken = kStored;
        // The comma lands just before the final closing brace, so the text ends in "},}" and no
        // longer parses.
        broken.insert(broken.size() - 1, ",");
        writeFile(path, broken);
        // Starting from 0644 makes the later 0600 checks meaningful, since the store must have
        // narrowed the mode itself.
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        m_firstBroken = broken;
    }

    void unreadableAtStartIsKeptAndTheFileMadePrivate()
    {
        auto *d = NSUserDefaults::standardUserDefaults();
        QCOMPARE(d->filePath(), NSUserDefaults::defaultFilePath());
        // Nothing is salvaged from the broken text: the user record reads as absent, and its bytes
        // survive only in the copy.
        QVERIFY(!d->objectForKey("user").isValid());
        d->setObject(0.5f, "PlayerVolumn");
        QVERIFY(d->synchronize());
        const QStringList copies = asideCopies();
        QCOMPARE(copies.size(), 1);
        const QString copy = QFileInfo(d->filePath()).absolutePath() + "/" + copies.first();
        QCOMPARE(readAll(copy), m_firstBroken);
        QCOMPARE(mode(copy), 0600);
        QCOMPARE(mode(d->filePath()), 0600);
        QVERIFY(QJsonDocument::fromJson(readAll(d->filePath())).object().contains("PlayerVolumn"));
    }

    void unreadableLaterIsKeptBeforeTheNextWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("keptAside");
        QByteArray comma = kStored;
        // Goes in right after the brace that closes the user record, giving three commas in a row
        // before "Membership".
        comma.insert(comma.indexOf("}") + 1, ",,");
        QTest::newRow("stray commas") << comma << true;
        // Nine bytes fewer leaves the text ending in the middle of the key, at {"gra.
        QTest::newRow("cut short") << kStored.left(kStored.size() - 9) << true;
        QTest::newRow("a list, not an object") << QByteArray(R"([{"user":{"coraWaveId":"x"}}])") << true;
        // The length is given because the data starts with a zero byte; without it the array would
        // be empty and would test the last row's case instead.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\"user\"", 10) << true;
        QTest::newRow("readable: nothing kept aside") << kStored << false;
        QTest::newRow("empty: nothing kept aside") << QByteArray() << false;
    }
    void unreadableLaterIsKeptBeforeTheNextWrite()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, keptAside);
        auto *d = NSUserDefaults::standardUserDefaults();
        const QStringList before = asideCopies();
        // Replaces the file behind the back of a store that is already open, so the store can
        // notice only when it next goes to the disk.
        writeFile(d->filePath(), bytes);
        d->setObject(QString::fromLatin1(QTest::currentDataTag()), "PlayerVolumnNote");
        QVERIFY(d->synchronize());

        // Copies from earlier rows stay in the folder, so only names that were not there before
        // this write are counted.
        QStringList added = asideCopies();
        for (const QString &b : before)
            added.removeOne(b);
        QCOMPARE(added.size(), keptAside ? 1 : 0);
        if (keptAside)
            QCOMPARE(readAll(QFileInfo(d->filePath()).absolutePath() + "/" + added.first()), bytes);
        const QJsonObject now = QJsonDocument::fromJson(readAll(d->filePath())).object();
        QCOMPARE(now.value("PlayerVolumnNote").toString(), QString::fromLatin1(QTest::currentDataTag()));
        // A readable file's entries survive the write.
        if (bytes == kStored)
            QCOMPARE(now.value("user").toObject().value("coraWaveId").toString(), QString("cw-kept"));
        QCOMPARE(mode(d->filePath()), 0600);
    }

private:
    QByteArray m_firstBroken;
};

CW_TEST_MAIN(UserDefaultsRecoveryTest)
#include "tst_userdefaults_recovery.moc"
