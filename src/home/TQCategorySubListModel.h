#pragma once
// One group of a category: its name and tags, and how the tags fall into lines of the group's
// row (so the row and its height always agree).
#include "home/TQCategorySubModel.h"

class TQCategorySubListModel;
using TQCategorySubListModelPtr = std::shared_ptr<TQCategorySubListModel>;

class TQCategorySubListModel : public NSKeyValueModel<TQCategorySubListModel>
{
public:
    QString groupName;
    qint64 groupId = 0;
    QList<TQCategorySubModelPtr> categorySubs; // from "items"
    bool hasItems = false;
    double cateAllH = 0; // 0 without "items"
    QList<int> tagLines; // the line of each tag, from 0

    static constexpr double kLineHeight = 40;
    static constexpr double kLineGap = 5;

    static const ModelMapping::FieldTable<TQCategorySubListModel> &fieldTable();
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;

    static TQCategorySubListModelPtr categorySubListModelWithDict(const QVariantMap &dict);
    static QList<TQCategorySubListModelPtr> categorySubListModelsWithDict(const QVariant &array);

    // Tags fill a line while the sum of (width + 24) over the line stays within `limit`; the
    // next tag starts a new line. A tag wider than the limit has a line of its own.
    static QList<int> linesOfTags(const QList<double> &widths, double limit);
    // 40 for one line (also for none), 40 more per further line and 5 below the last.
    static double heightOfLines(int lines);
    // The room the tags of a row have in a window this wide.
    static double tagLimit(int windowWidth);
    // Lines and height again for this limit.
    void layoutTags(double limit);
};
