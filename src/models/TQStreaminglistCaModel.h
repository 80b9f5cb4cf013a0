/*
 * Holds one category as plain public values, the id starting at 0, together with the static table
 * that names its members.
 */
#pragma once
// One category of a catalogue track.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQStreaminglistCaModel;
using TQStreaminglistCaModelPtr = std::shared_ptr<TQStreaminglistCaModel>;

class TQStreaminglistCaModel
{
public:
    qint64 categoryId = 0;
    QString categoryName;
    QString categoryType;

    static const ModelMapping::FieldTable<TQStreaminglistCaModel> &fieldTable();
};
