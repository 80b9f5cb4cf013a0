/*
 * Sorts the service's filter conditions into lists by their JSON key and can join those lists
 * again for a reset.
 */
#include "catalogue/TQFilterModel.h"

#include <QJsonArray>

TQFilterModelPtr TQFilterModel::FilterModelWithDict(const QJsonObject &content)
{
    auto m = std::make_shared<TQFilterModel>();
    bool haveGrades = false;
    // QJsonObject iterates in key order, so of several unknown keys holding arrays the
    // alphabetically first one supplies the grades.
    for (auto it = content.begin(); it != content.end(); ++it) {
        const QString key = it.key();
        auto list = TQFilterSubModel::FilterSubModelsWithDict(it.value());
        if (key == QLatin1String("bitRate"))
            m->bitRates = list;
        else if (key == QLatin1String("brand"))
            m->brands = list;
        else if (key == QLatin1String("category"))
            m->categorys = list;
        else if (key == QLatin1String("format"))
            m->formats = list;
        else if (!haveGrades && it.value().isArray()) {
            // The membership types come under a key of their own; a second such key does not
            // replace the first.
            m->grades = list;
            // Set even when the array gave no options, so an empty one also ends the search.
            haveGrades = true;
        }
    }
    return m;
}

QList<TQFilterSubModelPtr> TQFilterModel::allOptions() const
{
    return bitRates + brands + categorys + formats + grades;
}
