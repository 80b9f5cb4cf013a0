#pragma once
// A top-level album category; the album tile can show one (cover and name only).
#include "foundation/ModelMapping.h"

#include <QString>
#include <memory>

class TQCategoryModel;
using TQCategoryModelPtr = std::shared_ptr<TQCategoryModel>;

class TQCategoryModel
{
public:
    qint64 categoryId = 0;
    QString icon;
    QString categoryName;

    static const ModelMapping::FieldTable<TQCategoryModel> &fieldTable();
};
