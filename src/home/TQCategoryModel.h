#pragma once
// A top-level album category with its groups and the height of its row in the categories tab;
// the album tile can show one (cover and name only).
#include "foundation/NSBaseModel.h"
#include "home/TQCategorySubListModel.h"
#include "models/TQSongCateModel.h"

#include <QString>
#include <memory>

class TQCategoryModel;
using TQCategoryModelPtr = std::shared_ptr<TQCategoryModel>;

class TQCategoryModel : public NSKeyValueModel<TQCategoryModel>
{
public:
    qint64 categoryId = 0;
    QString icon;
    QString categoryName;                      // "name" (or "categoryName")
    QList<TQSongCateModelPtr> songMenuCates;   // "sub": kept, shown nowhere
    double categoryCellH = 0;                  // set by the array operation only
    QList<TQCategorySubListModelPtr> subLists; // "sublist"

    // A row is this plus the heights of all the category's groups.
    static constexpr double kTitleHeight = 70;
    // The group rows start this far below the row's top, and end this far above its bottom
    // (the separator).
    static constexpr double kGroupsTop = 76;
    static constexpr double kBelowGroups = 2;

    static const ModelMapping::FieldTable<TQCategoryModel> &fieldTable();
    void setValueForUndefinedKey(const QVariant &value, const QString &key) override;

    static TQCategoryModelPtr categoryModelWithDict(const QVariantMap &dict);
    static QList<TQCategoryModelPtr> categoryModelsWithDict(const QJsonValue &array);
    // Lines and heights of every group again for this limit, then the row's height.
    void layoutGroups(double limit);
    void computeCellHeight();
};
