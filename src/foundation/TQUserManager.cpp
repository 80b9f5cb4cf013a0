/*
 * Keeps the session and the player preferences as four entries of the standard user defaults, with
 * no copy held in the object itself. Setters store a value and synchronize at once; the user and
 * membership getters build a new model from the stored dictionary. The JSON overloads convert to a
 * variant map and go through the map overloads, so the filtering of a user happens in one place.
 * Logging out overwrites the two records with empty ones rather than removing them.
 */
#include "foundation/TQUserManager.h"
#include "platform/TQLongLived.h"

#include "foundation/ModelMapping.h"
#include "platform/NSUserDefaults.h"

namespace {
// Stored data is found by these exact strings, so changing one, even the spelling of
// "PlayerVolumn", would leave earlier values unread.
const QString kUser = QStringLiteral("user");
const QString kMembership = QStringLiteral("Membership");
const QString kMute = QStringLiteral("Mute");
const QString kVolume = QStringLiteral("PlayerVolumn");

NSUserDefaults *defaults()
{
    return NSUserDefaults::standardUserDefaults();
}

// A stored record's flags are numbers (0 / 1), as the records' own readers take them.
QVariantMap flagsAsNumbers(QVariantMap dict)
{
    // Only top-level values are visited: true becomes 1 and false 0, while a bool inside a nested
    // dictionary stays as it is.
    for (auto it = dict.begin(); it != dict.end(); ++it)
        if (it.value().typeId() == QMetaType::Bool)
            it.value() = QVariant(qint64(it.value().toBool() ? 1 : 0));
    return dict;
}
} // namespace

TQUserManager *TQUserManager::make()
{
    return TQLongLived<TQUserManager>::make([] { return new TQUserManager; });
}

TQUserManager *TQUserManager::shared()
{
    return TQLongLived<TQUserManager>::get("TQUserManager", [] { return new TQUserManager; });
}

bool TQUserManager::isLoggedIn() const
{
    // Reads and maps the whole stored record on every call, so the answer follows a log-in or
    // log-out immediately.
    return !getUserInfo()->coraWaveId.isEmpty();
}

void TQUserManager::saveUserInfo(const QVariantMap &user)
{
    QVariantMap stored = user;
    stored.remove(QStringLiteral("password"));
    stored.remove(QStringLiteral("emailtoken"));
    defaults()->setObject(stored, kUser);
    defaults()->synchronize();
}

void TQUserManager::saveUserInfo(const QJsonObject &user)
{
    saveUserInfo(user.toVariantMap());
}

TQUserModelPtr TQUserManager::getUserInfo() const
{
    return TQUserModel::UserModelWithDict(defaults()->dictionaryForKey(kUser));
}

void TQUserManager::logOut()
{
    // The field dictionaries of an all-empty user and membership, as a later read expects them.
    const TQUserModel noUser;
    const TQUserMembershipModel noMembership;
    // The empty user has an empty coraWaveId, so isLoggedIn() turns false although a record is
    // still present.
    defaults()->setObject(flagsAsNumbers(noUser.dictionaryWithValues()), kUser);
    defaults()->setObject(flagsAsNumbers(ModelMapping::dictionaryWithModel(noMembership)), kMembership);
    defaults()->synchronize();
}

void TQUserManager::saveMute(bool mute)
{
    defaults()->setObject(mute, kMute);
    defaults()->synchronize();
}

bool TQUserManager::getMuted() const
{
    return defaults()->boolForKey(kMute);
}

void TQUserManager::saveVolumn(float volume)
{
    defaults()->setObject(volume, kVolume);
    defaults()->synchronize();
}

float TQUserManager::getVolumn() const
{
    return defaults()->floatForKey(kVolume);
}

void TQUserManager::saveUserMembership(const QVariantMap &membership)
{
    defaults()->setObject(membership, kMembership);
    defaults()->synchronize();
}

void TQUserManager::saveUserMembership(const QJsonObject &membership)
{
    saveUserMembership(membership.toVariantMap());
}

TQUserMembershipModelPtr TQUserManager::getUserMembership() const
{
    const QVariant stored = defaults()->objectForKey(kMembership);
    // Keeps "never stored" apart from the grade 0 record that logOut() writes.
    if (!stored.isValid())
        return nullptr;
    return ModelMapping::objectWithKeyValues<TQUserMembershipModel>(stored.toMap());
}
