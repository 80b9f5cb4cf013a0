/*
 * Instantiates the shared page table and lookup for track hits; paging itself is described in
 * TQSearchPageModel.
 */
#include "models/TQSingleSearchModel.h"

const ModelMapping::FieldTable<TQSingleSearchModel> &TQSingleSearchModel::fieldTable()
{
    static const auto table = pageTable<TQSingleSearchModel>();
    return table;
}

TQSingleSearchModelPtr TQSingleSearchModel::modelWithSearchContent(const QJsonObject &content)
{
    return pageWithSearchContent<TQSingleSearchModel>(content);
}
