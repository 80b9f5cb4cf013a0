#pragma once
// One comment as the service sends it (album, chart and song-list comments alike).
#include "foundation/NSBaseModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

class TQAlbumCommentModel;
using TQAlbumCommentModelPtr = std::shared_ptr<TQAlbumCommentModel>;

class TQAlbumCommentModel : public NSKeyValueModel<TQAlbumCommentModel>
{
public:
    QString content;
    QString icon;
    QString createTime;
    QString nickName;
    qint64 thumbUpCount = 0;
    qint64 commentId = 0;
    bool isThumbUp = false;

    static const ModelMapping::FieldTable<TQAlbumCommentModel> &fieldTable();

    // One record per element, in order; elements that are not objects are skipped.
    static QList<TQAlbumCommentModelPtr> albumCommentModelsWithDict(const QJsonArray &array);
    static TQAlbumCommentModelPtr albumCommentModelWithDict(const QJsonObject &dict);
    // The comments of a reply: "content"."item" (every host's comments request answers so);
    // empty when either is missing.
    static QList<TQAlbumCommentModelPtr> commentsOfReply(const QJsonObject &reply);
};
