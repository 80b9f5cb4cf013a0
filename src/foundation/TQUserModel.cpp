/*
 * Builds a user from a dictionary and lists the keys that its fields are mapped by. The key "id"
 * is not in that table and is taken up by setValueForUndefinedKey() instead.
 */
#include "foundation/TQUserModel.h"

std::shared_ptr<TQUserModel> TQUserModel::UserModelWithDict(const QVariantMap &dict)
{
    return NSBaseModel::modelWithDict<TQUserModel>(dict);
}

const ModelMapping::FieldTable<TQUserModel> &TQUserModel::fieldTable()
{
    static const ModelMapping::FieldTable<TQUserModel> table = [] {
        ModelMapping::FieldTable<TQUserModel> t;
        t.text("email", &TQUserModel::email)
            .text("emailtoken", &TQUserModel::emailtoken)
            .text("emailtokenexpires", &TQUserModel::emailtokenexpires)
            .int64("emailverified", &TQUserModel::emailverified)
            .int64("userId", &TQUserModel::userId)
            .text("modified", &TQUserModel::modified)
            .text("password", &TQUserModel::password)
            .text("phoneNo", &TQUserModel::phoneNo)
            .text("platformId", &TQUserModel::platformId)
            .text("coraWaveId", &TQUserModel::coraWaveId)
            .text("userIcon", &TQUserModel::userIcon)
            .text("userName", &TQUserModel::userName)
            .boolean("valid", &TQUserModel::valid);
        return t;
    }();
    return table;
}

void TQUserModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    // The table's own key for this field is "userId", so both spellings end in the same place. Any
    // other key that arrives here is ignored.
    if (key == QLatin1String("id")) {
        // A value that can't be read as an integer leaves userId unchanged, which is 0 in a new
        // model.
        if (auto id = ModelMapping::readInt64(value))
            userId = *id;
    }
}
