/*
 * Saves users, memberships and sound settings through the shared TQUserManager, then checks both
 * the JSON file behind NSUserDefaults and the models read back. The cases use one store and one
 * file, with no reset between them, so what one case saves is still there for the next. Qt Test
 * runs the slots in declaration order, which is why the case that expects an empty store has to
 * stay first.
 */
#include "TestHome.h"

#include "foundation/ModelMapping.h"
#include "foundation/TQUserManager.h"
#include "platform/NSUserDefaults.h"

#include <QFile>
#include <QJsonDocument>

namespace {
// Reads the file from disk instead of asking the store, so a check sees what was really written. A
// missing file or one that holds no JSON object gives an empty object.
QJsonObject storedFile()
{
    QFile f(NSUserDefaults::standardUserDefaults()->filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

class UserManagerTest : public QObject
{
    Q_OBJECT
private slots:
    // With nothing stored the user is still a model, filled with defaults, while the membership is
    // null: the first can be dereferenced at once, the second has to be tested.
    void nothingStoredReadsAsLoggedOut()
    {
        auto *store = TQUserManager::shared();
        QCOMPARE(TQUserManager::shared(), store);
        const auto user = store->getUserInfo();
        QVERIFY(user);
        QVERIFY(user->coraWaveId.isEmpty());
        QVERIFY(user->userName.isEmpty());
        QCOMPARE(user->userId, 0);
        QCOMPARE(user->valid, false);
        QVERIFY(!store->getUserMembership());
        QCOMPARE(store->getMuted(), false);
        // QCOMPARE on floats allows a relative error, which shrinks to nothing at zero, so just
        // zero passes here.
        QCOMPARE(store->getVolumn(), 0.0f);
    }

    void storedUserNeverHoldsSecrets()
    {
        // The reply mixes ordinary fields with two secrets, a key the checks do not expect back
        // (nickName) and a null. Its "id" is what comes back as userId.
        const QJsonObject reply = QJsonDocument::fromJson(
                                      "{ \"id\": 12345, \"coraWaveId\": \"cw-1\", \"userName\": \"张三\", "
                                      "\"userIcon\": \"http://127.0.0.1/a.png\", \"password\": \"hunter2\", "
                                      "\"emailtoken\": \"tok\", \"email\": \"a@b.c\", \"nickName\": \"extra\", "
                                      "\"valid\": true, \"emailverified\": 1, \"phoneNo\": null }")
                                      .object();
        TQUserManager::shared()->saveUserInfo(reply);

        const QJsonObject user = storedFile().value("user").toObject();
        // Guards the checks below: an unreadable file would give an empty object, which contains
        // no password either.
        QVERIFY(!user.isEmpty());
        QVERIFY(!user.contains("password"));
        QVERIFY(!user.contains("emailtoken"));
        // Searches the text of the whole file, so the password cannot have slipped in under
        // another key or outside "user".
        QVERIFY(!QJsonDocument(storedFile()).toJson().contains("hunter2"));

        const auto back = TQUserManager::shared()->getUserInfo();
        QCOMPARE(back->userId, 12345);
        QCOMPARE(back->coraWaveId, QString("cw-1"));
        QCOMPARE(back->userName, QString("张三"));
        QCOMPARE(back->email, QString("a@b.c"));
        QCOMPARE(back->valid, true);
        QCOMPARE(back->emailverified, 1);
        QVERIFY(back->password.isEmpty());
        QVERIFY(back->emailtoken.isEmpty());
        // A JSON null reads back as an empty string.
        QVERIFY(back->phoneNo.isEmpty());
    }

    // A save replaces the stored user instead of merging into it: the email and the id 12345 of
    // the case before are gone afterwards.
    void hiddenFieldLoginKeepsExactlyThreeEntries()
    {
        TQUserManager::shared()->saveUserInfo(
            QVariantMap{{"coraWaveId", "cw-2"}, {"userName", "李四"}, {"userIcon", "http://127.0.0.1/b.png"}});
        const QJsonObject user = storedFile().value("user").toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
        // order of the map above.
        QCOMPARE(user.keys(), (QStringList{"coraWaveId", "userIcon", "userName"}));
        const auto back = TQUserManager::shared()->getUserInfo();
        QCOMPARE(back->coraWaveId, QString("cw-2"));
        QCOMPARE(back->userIcon, QString("http://127.0.0.1/b.png"));
        QVERIFY(back->email.isEmpty());
        QCOMPARE(back->userId, 0);
    }

    // Logging out is saving a default model. Its empty texts leave no keys in the file, but its
    // numbers and the flag do, so "user" itself remains.
    void logoutStoresOnlyTheZeroNumbers()
    {
        TQUserModel empty;
        TQUserManager::shared()->saveUserInfo(empty.dictionaryWithValues());
        const QJsonObject user = storedFile().value("user").toObject();
        QCOMPARE(user.keys(), (QStringList{"emailverified", "userId", "valid"}));
        QVERIFY(TQUserManager::shared()->getUserInfo()->coraWaveId.isEmpty());
    }

    void everyReadIsFresh()
    {
        auto *store = TQUserManager::shared();
        store->saveUserInfo(QVariantMap{{"coraWaveId", "a"}});
        const auto first = store->getUserInfo();
        store->saveUserInfo(QVariantMap{{"coraWaveId", "b"}});
        QCOMPARE(first->coraWaveId, QString("a"));
        QCOMPARE(store->getUserInfo()->coraWaveId, QString("b"));
        // Compares pointers: `first` is still held, so a second read has to be another object.
        QVERIFY(first != store->getUserInfo());
    }

    void membershipWithNestedEndDate()
    {
        const QJsonObject content = QJsonDocument::fromJson(
                                        "{ \"grade\": 200, \"gradeName\": \"PLUS会员\", \"remainingDays\": 12, "
                                        "\"isOverdue\": false, \"isWarningRemainingDays\": true, \"endDate\": "
                                        "{\"year\": 2027, \"month\": 3, \"day\": 9}, \"other\": 1 }")
                                        .object();
        TQUserManager::shared()->saveUserMembership(content);
        const auto m = TQUserManager::shared()->getUserMembership();
        QVERIFY(m);
        QCOMPARE(m->grade, 200);
        QCOMPARE(m->gradeName, QString("PLUS会员"));
        QCOMPARE(m->remainingDays, 12);
        QCOMPARE(m->isWarningRemainingDays, true);
        // QVERIFY leaves the test when it fails, so the nested date is not dereferenced while
        // null.
        QVERIFY(m->endDate);
        QCOMPARE(m->endDate->year, 2027);
        QCOMPARE(m->endDate->month, 3);
        QCOMPARE(m->endDate->day, 9);
    }

    // Saving an empty membership is not the same as having none: the model read back exists, with
    // grade 0 and without the end date saved by the case before.
    void membershipClearedAtLogout()
    {
        TQUserMembershipModel empty;
        TQUserManager::shared()->saveUserMembership(ModelMapping::dictionaryWithModel(empty));
        const auto m = TQUserManager::shared()->getUserMembership();
        QVERIFY(m);
        QCOMPARE(m->grade, 0);
        QVERIFY(m->gradeName.isEmpty());
        QVERIFY(!m->endDate);
    }

    // The file is read straight after the two saves with no call to synchronise, so a setter that
    // merely kept its value in memory would fail here.
    void muteAndVolumeAreWrittenThrough()
    {
        auto *store = TQUserManager::shared();
        store->saveMute(true);
        store->saveVolumn(0.3f);
        const QJsonObject file = storedFile();
        QCOMPARE(file.value("Mute").toBool(), true);
        // 0.3f widened to double is about 0.300000012, so an exact comparison with 0.3 would fail;
        // the tolerance covers the difference.
        QVERIFY(qAbs(file.value("PlayerVolumn").toDouble() - 0.3) < 1e-6);
        QCOMPARE(store->getMuted(), true);
        QVERIFY(qAbs(store->getVolumn() - 0.3f) < 1e-6f);
    }
};

CW_TEST_MAIN(UserManagerTest)
#include "tst_usermanager.moc"
