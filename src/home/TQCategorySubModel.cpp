/*
 * Reads group tags from service data and, for lists, measures each name so that the group can
 * break its tags into lines.
 */
#include "home/TQCategorySubModel.h"

#include "foundation/TQTool.h"

#include <cfloat>

const ModelMapping::FieldTable<TQCategorySubModel> &TQCategorySubModel::fieldTable()
{
    using M = TQCategorySubModel;
    static const ModelMapping::FieldTable<M> table =
        ModelMapping::FieldTable<M>().text("name", &M::name).text("icon", &M::icon).int64("categoryId", &M::categoryId);
    return table;
}

TQCategorySubModelPtr TQCategorySubModel::categorySubModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQCategorySubModel>(dict);
}

QList<TQCategorySubModelPtr> TQCategorySubModel::categorySubModelsWithDict(const QVariant &array)
{
    auto tags = ModelMapping::modelsWithArray<TQCategorySubModel>(array).value_or(QList<TQCategorySubModelPtr>{});
    const QFont font = TQTool::FontSize(18);
    // The practically unlimited width keeps a name from wrapping, so the result is its full length
    // on one line. A tag read singly keeps cateWidth at 0.
    for (const auto &tag : tags)
        tag->cateWidth =
            TQTool::sizeOfStr(tag->name, font, QSizeF(FLT_MAX, 12), NSLineBreakMode::ByCharWrapping).width();
    return tags;
}
