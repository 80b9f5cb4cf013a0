/*
 * Holds a recommended list as plain public values, with both numbers starting at 0, and declares
 * the static table that names its members for ModelMapping.
 */
#pragma once
// A recommended song list of the home page.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQStreamingRecommendListModel;
using TQStreamingRecommendListModelPtr = std::shared_ptr<TQStreamingRecommendListModel>;

class TQStreamingRecommendListModel
{
public:
    QString icon;
    qint64 musiclistId = 0;
    QString title;
    QString name;
    qint64 count = 0;

    static const ModelMapping::FieldTable<TQStreamingRecommendListModel> &fieldTable();
};
