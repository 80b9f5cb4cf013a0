#pragma once
// An entry of a middle banner row of the home page.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQMidBannerModel;
using TQMidBannerModelPtr = std::shared_ptr<TQMidBannerModel>;

class TQMidBannerModel
{
public:
    QString content;
    qint64 contentId = 0;
    QUrl icon;
    QString type;

    static const ModelMapping::FieldTable<TQMidBannerModel> &fieldTable();
};
