/*
 * Reads a category's group and breaks its tags into lines, from which the group's height follows.
 * Reading "items" lays the tags out for the main window's present width; layoutTags does it again
 * for another limit.
 */
#include "home/TQCategorySubListModel.h"

#include "foundation/TQWindowMetrics.h"

const ModelMapping::FieldTable<TQCategorySubListModel> &TQCategorySubListModel::fieldTable()
{
    using M = TQCategorySubListModel;
    static const ModelMapping::FieldTable<M> table =
        ModelMapping::FieldTable<M>().text("groupName", &M::groupName).int64("groupId", &M::groupId);
    return table;
}

void TQCategorySubListModel::setValueForUndefinedKey(const QVariant &value, const QString &key)
{
    if (key != QLatin1String("items"))
        return;
    // The tags come back already measured, as layoutTags needs their widths.
    categorySubs = TQCategorySubModel::categorySubModelsWithDict(value);
    hasItems = true;
    layoutTags(tagLimit(TQWindowMetrics::mainWindowWidth()));
}

TQCategorySubListModelPtr TQCategorySubListModel::categorySubListModelWithDict(const QVariantMap &dict)
{
    return modelWithDict<TQCategorySubListModel>(dict);
}

QList<TQCategorySubListModelPtr> TQCategorySubListModel::categorySubListModelsWithDict(const QVariant &array)
{
    return ModelMapping::modelsWithArray<TQCategorySubListModel>(array).value_or(QList<TQCategorySubListModelPtr>{});
}

QList<int> TQCategorySubListModel::linesOfTags(const QList<double> &widths, double limit)
{
    QList<int> lines;
    int line = 0;
    double sum = 0;
    for (double w : widths) {
        const double need = w + 24;
        if (sum > 0 && sum + need > limit) {
            ++line;
            sum = 0;
        }
        sum += need;
        lines << line;
    }
    return lines;
}

double TQCategorySubListModel::heightOfLines(int lines)
{
    if (lines <= 1)
        return kLineHeight;
    return lines * kLineHeight + kLineGap;
}

double TQCategorySubListModel::tagLimit(int windowWidth)
{
    return windowWidth - 240 - 64 - 45;
}

void TQCategorySubListModel::layoutTags(double limit)
{
    // A group without "items" takes no height, while one with an empty list keeps the height of
    // one line.
    if (!hasItems) {
        tagLines.clear();
        cateAllH = 0;
        return;
    }
    QList<double> widths;
    // A null tag counts as width 0, so tagLines keeps one entry per tag, at the same index.
    for (const auto &tag : std::as_const(categorySubs))
        widths << (tag ? tag->cateWidth : 0);
    tagLines = linesOfTags(widths, limit);
    cateAllH = heightOfLines(tagLines.isEmpty() ? 1 : tagLines.last() + 1);
}
