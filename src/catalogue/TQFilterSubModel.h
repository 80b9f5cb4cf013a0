#pragma once
// One option of a filter condition, or one label: its id exactly as the service gave it (text or
// number), its name, and whether it is the chosen one of its section.
#include "foundation/NSBaseModel.h"

#include <QJsonValue>

class TQFilterSubModel;
using TQFilterSubModelPtr = std::shared_ptr<TQFilterSubModel>;

class TQFilterSubModel : public NSKeyValueModel<TQFilterSubModel>
{
public:
    QVariant filterId; // from "id"; invalid when absent
    QString name;
    bool isSelected = false;

    static const ModelMapping::FieldTable<TQFilterSubModel> &fieldTable();
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;

    // The id as it goes out: the service's value, or "" when there is none.
    QVariant sentId() const;

    static TQFilterSubModelPtr FilterSubModelWithDict(const QJsonObject &dict);
    static QList<TQFilterSubModelPtr> FilterSubModelsWithDict(const QJsonValue &array);
};
