#pragma once
// One hot search word with the size it takes on screen as a tag.
#include "foundation/NSBaseModel.h"

#include <QJsonArray>
#include <QList>
#include <QSizeF>

class TQTagsModel;
using TQTagsModelPtr = std::shared_ptr<TQTagsModel>;

class TQTagsModel : public NSKeyValueModel<TQTagsModel>
{
public:
    qint64 id = 0; // read as a whole number; the service's ids fit in 63 bits
    qint64 searchCount = 0;
    QString createTime;
    qint64 sort = 0;
    QString keyword;
    QSizeF tagSize; // measured by tagsModelsWithDict only

    static const ModelMapping::FieldTable<TQTagsModel> &fieldTable();

    static TQTagsModelPtr tagsModelWithDict(const QVariantMap &dict);
    // One record per dictionary, in the array's order, each with its keyword measured.
    static QList<TQTagsModelPtr> tagsModelsWithDict(const QVariantList &array);
    static QList<TQTagsModelPtr> tagsModelsWithDict(const QJsonArray &array);
};
