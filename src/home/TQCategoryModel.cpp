/*
 * Fills album categories from service data and works out the height of each one's row. Plain
 * fields are mapped by fieldTable, while the nested lists and the name under its other key are
 * taken in setValueForUndefinedKey. Row heights rest on the groups' heights, so they are summed
 * after the groups are laid out.
 */
#include "home/TQCategoryModel.h"

const ModelMapping::FieldTable<TQCategoryModel> &TQCategoryModel::fieldTable()
{
    using M = TQCategoryModel;
    static const ModelMapping::FieldTable<M> table = ModelMapping::FieldTable<M>()
                                                         .int64("categoryId", &M::categoryId)
                                                         .text("icon", &M::icon)
                                                         .text("categoryName", &M::categoryName);
    return table;
}

void TQCategoryModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("sublist"))
        subLists = TQCategorySubListModel::categorySubListModelsWithDict(value);
    else if (key == QLatin1String("sub"))
        songMenuCates = TQSongCateModel::SongCateModelsWithDict(value.toList());
    else if (key == QLatin1String("name")) {
        // A value that cannot be read as text leaves the name as it was.
        if (auto text = ModelMapping::readText(value))
            categoryName = *text;
    }
}

TQCategoryModelPtr TQCategoryModel::categoryModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQCategoryModel>(dict);
}

QList<TQCategoryModelPtr> TQCategoryModel::categoryModelsWithDict(const QJsonValue &array)
{
    auto categories = ModelMapping::modelsWithJSON<TQCategoryModel>(array);
    for (const auto &c : categories)
        c->computeCellHeight();
    return categories;
}

// Starts from the title height each time, so it can be called again. Groups of 40 and 85 give 70 +
// 40 + 85 = 195.
void TQCategoryModel::computeCellHeight()
{
    // Every group counts, the first one too: the row leaves it out and keeps its height as blank
    // space under the groups it shows.
    categoryCellH = kTitleHeight;
    for (const auto &group : std::as_const(subLists))
        if (group)
            categoryCellH += group->cateAllH;
}

void TQCategoryModel::layoutGroups(double limit)
{
    for (const auto &group : std::as_const(subLists))
        if (group)
            group->layoutTags(limit);
    // Has to follow the loop, since it adds up the heights that layoutTags has just set.
    computeCellHeight();
}
