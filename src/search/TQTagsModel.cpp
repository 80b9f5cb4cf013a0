/*
 * Turns the service's hot word records into models through a field table and measures each keyword
 * for its tag. The JSON overload converts its array and goes through the same path as the variant
 * one.
 */
#include "search/TQTagsModel.h"

#include "foundation/TQTool.h"

#include <limits>

using ModelMapping::FieldTable;

const FieldTable<TQTagsModel> &TQTagsModel::fieldTable()
{
    using M = TQTagsModel;
    static const FieldTable<M> table = FieldTable<M>()
                                           .int64("id", &M::id)
                                           .int64("searchCount", &M::searchCount)
                                           .text("createTime", &M::createTime)
                                           .int64("sort", &M::sort)
                                           .text("keyword", &M::keyword);
    return table;
}

TQTagsModelPtr TQTagsModel::tagsModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQTagsModel>(dict);
}

QList<TQTagsModelPtr> TQTagsModel::tagsModelsWithDict(const QVariantList &array)
{
    QList<TQTagsModelPtr> models;
    // The width is practically unbounded, so a long keyword is measured on one line of height 18
    // instead of being wrapped.
    const QSizeF maxSize(double(std::numeric_limits<float>::max()), 18);
    for (const QVariant &v : array) {
        TQTagsModelPtr m = tagsModelWithDict(v.toMap());
        // An empty keyword is not measured: its size stays QSizeF(), which is -1 by -1 and
        // invalid, not 0 by 0.
        m->tagSize = m->keyword.isEmpty() ? QSizeF()
                                          : TQTool::sizeOfStr(m->keyword, TQTool::FontSize(18), maxSize,
                                                              NSLineBreakMode::ByCharWrapping);
        models.append(m);
    }
    return models;
}

QList<TQTagsModelPtr> TQTagsModel::tagsModelsWithDict(const QJsonArray &array)
{
    return tagsModelsWithDict(array.toVariantList());
}
