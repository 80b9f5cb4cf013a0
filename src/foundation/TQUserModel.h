#pragma once
#include "foundation/NSBaseModel.h"

#include <memory>

// The logged-in user as the service describes it. Nobody is logged in when coraWaveId is empty.
class TQUserModel : public NSKeyValueModel<TQUserModel>
{
public:
    QString email;
    QString emailtoken; // never stored
    QString emailtokenexpires;
    qint64 emailverified = 0;
    qint64 userId = 0; // JSON key "id"
    QString modified;
    QString password; // never stored
    QString phoneNo;
    QString platformId;
    QString coraWaveId;
    QString userIcon;
    QString userName;
    bool valid = false;

    static std::shared_ptr<TQUserModel> UserModelWithDict(const QVariantMap &dict);
    static const ModelMapping::FieldTable<TQUserModel> &fieldTable();

    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;
};

using TQUserModelPtr = std::shared_ptr<TQUserModel>;
