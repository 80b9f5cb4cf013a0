#pragma once
// One tag of a category group, with the width its name takes on one line in the tab's font.
#include "foundation/NSBaseModel.h"

class TQCategorySubModel;
using TQCategorySubModelPtr = std::shared_ptr<TQCategorySubModel>;

class TQCategorySubModel : public NSKeyValueModel<TQCategorySubModel>
{
public:
    QString name;
    QString icon;
    qint64 categoryId = 0;
    double cateWidth = 0; // set by the array operation only

    static const ModelMapping::FieldTable<TQCategorySubModel> &fieldTable();
    static TQCategorySubModelPtr categorySubModelWithDict(const QVariantMap &dict);
    // Measures each name in the application font at 18.
    static QList<TQCategorySubModelPtr> categorySubModelsWithDict(const QVariant &array);
};
