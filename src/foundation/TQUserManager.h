#pragma once
#include "foundation/TQUserMembershipModel.h"
#include "foundation/TQUserModel.h"

#include <QJsonObject>
#include <QVariantMap>

// The session (user and membership) and the two player preferences, written through to the
// user defaults at once. Every read builds a fresh record, so a write is seen everywhere at the
// next read. Safe from any thread.
class TQUserManager
{
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQUserManager *make();
    static TQUserManager *shared();

    // Stores the user dictionary without its "password" and "emailtoken" entries.
    void saveUserInfo(const QVariantMap &user);
    void saveUserInfo(const QJsonObject &user);
    TQUserModelPtr getUserInfo() const; // never null; all empty when nothing is stored
    // True when the stored user has a non-empty coraWaveId.
    bool isLoggedIn() const;

    // Log-out: stores the empty user and the empty membership record (both as their field
    // dictionaries, all zero numbers). Every log-out goes through here.
    void logOut();

    void saveMute(bool mute);
    bool getMuted() const;

    void saveVolumn(float volume);
    float getVolumn() const; // 0 when never stored

    void saveUserMembership(const QVariantMap &membership);
    void saveUserMembership(const QJsonObject &membership);
    TQUserMembershipModelPtr getUserMembership() const; // null when never stored

private:
    TQUserManager() = default;
};
