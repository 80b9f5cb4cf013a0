#pragma once
// An entry of a column row of the home page.
#include "foundation/ModelMapping.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class TQCommerColumnModel;
using TQCommerColumnModelPtr = std::shared_ptr<TQCommerColumnModel>;

class TQCommerColumnModel
{
public:
    QString content;
    qint64 contentId = 0;
    QString name;
    QString icon;
    QString type;
    QString title; // set by the page, not from JSON; the group's title

    static const ModelMapping::FieldTable<TQCommerColumnModel> &fieldTable();
};
