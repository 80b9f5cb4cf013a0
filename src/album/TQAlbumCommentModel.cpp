/*
 * Turns the JSON of a comments reply into comment records: the array is dug out of the reply,
 * walked element by element, and each object is mapped through the field table.
 */
#include "album/TQAlbumCommentModel.h"

using ModelMapping::FieldTable;

const FieldTable<TQAlbumCommentModel> &TQAlbumCommentModel::fieldTable()
{
    using M = TQAlbumCommentModel;
    // A function static is built once, on the first call, and C++ makes that thread-safe, which
    // counts when replies are read on the thread pool.
    static const FieldTable<M> table = FieldTable<M>()
                                           .text("content", &M::content)
                                           .text("icon", &M::icon)
                                           .text("createTime", &M::createTime)
                                           .text("nickName", &M::nickName)
                                           .int64("thumbUpCount", &M::thumbUpCount)
                                           .int64("commentId", &M::commentId)
                                           .boolean("isThumbUp", &M::isThumbUp);
    return table;
}

QList<TQAlbumCommentModelPtr> TQAlbumCommentModel::albumCommentModelsWithDict(const QJsonArray &array)
{
    QList<TQAlbumCommentModelPtr> out;
    out.reserve(array.size());
    for (const QJsonValue &v : array)
        if (v.isObject())
            out.append(albumCommentModelWithDict(v.toObject()));
    return out;
}

TQAlbumCommentModelPtr TQAlbumCommentModel::albumCommentModelWithDict(const QJsonObject &dict)
{
    return NSBaseModel::modelWithDict<TQAlbumCommentModel>(dict);
}

QList<TQAlbumCommentModelPtr> TQAlbumCommentModel::commentsOfReply(const QJsonObject &reply)
{
    // In Qt, toObject and toArray give an empty result for a missing or wrongly typed value, so
    // {"content": null} ends as an empty list with no check per level.
    const QJsonValue items = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("item"));
    return albumCommentModelsWithDict(items.toArray());
}
