/*
 * Plain data for one track hit, with no derived values: what the table writes is what the fields
 * hold.
 */
#pragma once
// A track search hit.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQSingleModel;
using TQSingleModelPtr = std::shared_ptr<TQSingleModel>;

class TQSingleModel
{
public:
    qint64 applePriceLevelId = 0;
    QString artist;
    QString artistlight;
    QString auditionUrl;
    QString bbitrate;
    QString bitRate;
    QString bitRates;
    QString brand;
    QString categoryname;
    qint64 corporationId = 0;
    qint64 createTime = 0;
    bool deleted = false;
    QString downloadUrl;
    // Kept as text, so arithmetic on it needs a conversion first.
    QString duration;
    QString format;
    QString formats;
    qint64 grade = 0;
    QString grades;
    QString icon;
    qint64 indexId = 0; // the hit's id
    bool isHiRes = false;
    bool isPlus = false;
    QString name;
    QString name_suggest;
    QString namelight;
    // 0.0 is also the value when no price was read.
    double price = 0.0;
    QString promotion;
    QString sbitRate;
    bool segmented = false;
    double size = 0.0;
    QString smallIcon;
    qint64 typeId = 0;
    qint64 albumId = 0;
    // An integer, not a bool like isHiRes; 0 until a value is read.
    qint64 isfollow = 0;

    static const ModelMapping::FieldTable<TQSingleModel> &fieldTable();
};
