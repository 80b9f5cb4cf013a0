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
