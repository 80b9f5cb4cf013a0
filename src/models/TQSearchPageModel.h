#pragma once
// One page of search hits, as the reply's "content" holds it under the kind's own key.
#include "foundation/ModelMapping.h"

#include <QJsonObject>
#include <QList>
#include <memory>

template <class Hit> class TQSearchPageModel
{
public:
    qint64 number = 0;
    qint64 totalPages = 0;
    qint64 totalElements = 0;
    QList<std::shared_ptr<Hit>> content;

protected:
    template <class Page> static ModelMapping::FieldTable<Page> pageTable()
    {
        return ModelMapping::FieldTable<Page>()
            .int64("number", &Page::number)
            .int64("totalPages", &Page::totalPages)
            .int64("totalElements", &Page::totalElements)
            .template models<Hit>("content", &Page::content);
    }

    // The page under the kind's key of a search reply's "content"; null when the key is missing.
    template <class Page> static std::shared_ptr<Page> pageWithSearchContent(const QJsonObject &content)
    {
        return ModelMapping::modelWithJSON<Page>(content.value(QLatin1String(Page::replyKey)));
    }
};
