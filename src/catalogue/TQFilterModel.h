#pragma once
// The filter conditions the service offers: membership types, formats, sample rates and bit
// depths, labels and categories.
#include "catalogue/TQFilterSubModel.h"

class TQFilterModel;
using TQFilterModelPtr = std::shared_ptr<TQFilterModel>;

class TQFilterModel
{
public:
    QList<TQFilterSubModelPtr> bitRates;  // "bitRate"
    QList<TQFilterSubModelPtr> brands;    // "brand"
    QList<TQFilterSubModelPtr> categorys; // "category"
    QList<TQFilterSubModelPtr> formats;   // "format"
    QList<TQFilterSubModelPtr> grades;    // any other key (the first array of options among them)

    static TQFilterModelPtr FilterModelWithDict(const QJsonObject &content);
    // Every option of every list, for a reset.
    QList<TQFilterSubModelPtr> allOptions() const;
};
