#include "net/TQHttpTool.h"

#include "foundation/ModelMapping.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQUserManager.h"
#include "net/HTTPWorker.h"
#include "net/NetLog.h"

#include <QJsonArray>
#include <QMetaType>
#include <QRegularExpression>
#include <QUrl>

namespace {

using O = TQHttpOp;

QJsonValue numberValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return QJsonValue(v.toLongLong());
    }
}

// The decimal integer a text starts with (after blanks, with its sign), 0 when it starts with
// none: an id the service gave as text goes back as the number it names.
qint64 leadingInteger(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*[+-]?\\d+"));
    return lead.match(text).captured().trimmed().toLongLong();
}

QJsonValue wireValue(const TQHttpKey &key, const QVariant &v)
{
    switch (key.wire) {
    case TQWire::Number:
        return numberValue(v);
    case TQWire::Text:
        return v.toString();
    case TQWire::DecimalText:
        return QString::number(v.toLongLong());
    case TQWire::Boolean:
        return v.toBool();
    case TQWire::List:
        return QJsonValue::fromVariant(v).isArray() ? QJsonValue::fromVariant(v)
                                                    : QJsonValue(QJsonArray::fromStringList(v.toStringList()));
    case TQWire::AsPassed:
        return QJsonValue::fromVariant(v);
    case TQWire::IdNumber:
        return v.typeId() == QMetaType::QString ? QJsonValue(leadingInteger(v.toString())) : numberValue(v);
    case TQWire::QueryEncoded:
        // The characters a URL query may hold stay as they are; everything else is escaped.
        return QString::fromLatin1(QUrl::toPercentEncoding(v.toString(), "!$&'()*+,-./:;=?@_~"));
    case TQWire::FixedNumber:
        return QJsonValue(key.number);
    case TQWire::FixedText:
        return QString::fromUtf8(key.text);
    }
    return {};
}

bool present(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    return v.typeId() != QMetaType::QString || !v.toString().isNull();
}

} // namespace

QString TQHttpTool::httpToolUrl(const QString &path)
{
    return QStringLiteral("%1%2/v1/mac").arg(TQAppConfig::apiBaseURL(), path);
}

std::optional<QJsonObject> TQHttpTool::contentFor(const TQHttpEndpoint &e, const QVariantList &args)
{
    switch (e.content) {
    case TQContent::None:
        return std::nullopt;
    case TQContent::EmptyObject:
        return QJsonObject{};
    case TQContent::Keys:
        break;
    }
    QJsonObject content;
    int next = 0;
    for (const TQHttpKey &key : e.keys) {
        const bool fixed = key.wire == TQWire::FixedNumber || key.wire == TQWire::FixedText;
        const QVariant arg = fixed ? QVariant() : args.value(next++);
        content.insert(QString::fromLatin1(key.name), wireValue(key, arg));
    }
    return content;
}

void TQHttpTool::send(TQHttpOp op, const QVariantList &args, Success success, Failure failure, QObject *context)
{
    const TQHttpEndpoint &e = tqHttpEndpoint(op);
    Q_ASSERT(args.size() == e.argumentCount());
    switch (e.precondition) {
    case TQPrecondition::None:
        break;
    case TQPrecondition::LoggedIn:
        if (!TQUserManager::shared()->isLoggedIn()) {
            emit HTTPWorker::shared()->loginRequired();
            return;
        }
        break;
    case TQPrecondition::FirstArgumentPresent:
        if (args.isEmpty() || !present(args.first()))
            return;
        break;
    }
    const QString url = httpToolUrl(QString::fromLatin1(e.path));
    if (e.logUrl)
        qCDebug(cwNet).noquote() << QStringLiteral("update%1").arg(url);
    if (e.method == TQMethod::Get)
        HTTPTool::GET(url, std::nullopt, e.spinner, std::move(success), std::move(failure), context);
    else
        HTTPTool::POST(url, contentFor(e, args), e.spinner, std::move(success), std::move(failure), context);
}

// --- Catalogue and home ---
void TQHttpTool::request_HomeDataSuccess(Success s, Failure f, QObject *c) { send(O::HomeData, {}, s, f, c); }
void TQHttpTool::request_RecommendedDetailListId(const QVariant &albumId, Success s, Failure f, QObject *c)
{
    send(O::RecommendedDetailListId, {albumId}, s, f, c);
}
void TQHttpTool::request_getRecommendPage(qint64 page, qint64 size, Success s, Failure f, QObject *c)
{
    send(O::GetRecommendPage, {page, size}, s, f, c);
}
void TQHttpTool::request_getNewReleasePage(qint64 page, qint64 size, Success s, Failure f, QObject *c)
{
    send(O::GetNewReleasePage, {page, size}, s, f, c);
}
void TQHttpTool::request_RecommendedAlbums(Success s, Failure f, QObject *c) { send(O::RecommendedAlbums, {}, s, f, c); }
void TQHttpTool::request_AllCategoriesSuccess(Success s, Failure f, QObject *c) { send(O::AllCategories, {}, s, f, c); }
void TQHttpTool::request_TopCategoriesSuccess(Success s, Failure f, QObject *c) { send(O::TopCategories, {}, s, f, c); }
void TQHttpTool::request_getMoreBrand(Success s, Failure f, QObject *c) { send(O::GetMoreBrand, {}, s, f, c); }
void TQHttpTool::request_GetCategoryAlbumsPid(qint64 pId, qint64 subId, qint64 grade, const QVariant &format,
                                              const QVariant &bitrate, const QVariant &brandId,
                                              const QVariant &orderBy, qint64 pageNo, qint64 pageSize, Success s,
                                              Failure f, QObject *c)
{
    send(O::GetCategoryAlbums, {pId, subId, grade, format, bitrate, brandId, orderBy, pageNo, pageSize}, s, f, c);
}
void TQHttpTool::request_FilterTagsSuccess(Success s, Failure f, QObject *c) { send(O::FilterTags, {}, s, f, c); }
void TQHttpTool::request_RankType(const QString &type, Success s, Failure f, QObject *c)
{
    send(O::RankType, {type}, s, f, c);
}
void TQHttpTool::request_RankDetailType(const QString &type, qint64 categoryId, qint64 grade, Success s, Failure f,
                                        QObject *c)
{
    Q_UNUSED(grade)
    send(O::RankDetailType, {type, categoryId}, s, f, c);
}
void TQHttpTool::request_SongMenuCategoriesSuccess(Success s, Failure f, QObject *c)
{
    send(O::SongMenuCategories, {}, s, f, c);
}
void TQHttpTool::request_CategorySuccess(Success s, Failure f, QObject *c) { send(O::Category, {}, s, f, c); }
void TQHttpTool::request_SongMenuCategoryId(const QVariant &categoryId, qint64 page, qint64 size, Success s,
                                            Failure f, QObject *c)
{
    send(O::SongMenuCategoryId, {categoryId, page, size}, s, f, c);
}
void TQHttpTool::request_SongMenuPage(qint64 page, qint64 size, Success s, Failure f, QObject *c)
{
    send(O::SongMenuPage, {page, size}, s, f, c);
}
void TQHttpTool::request_SongMenuDetail(qint64 categoryId, qint64 grade, qint64 musiclistId, Success s, Failure f,
                                        QObject *c)
{
    send(O::SongMenuDetail, {categoryId, grade, musiclistId}, s, f, c);
}
void TQHttpTool::request_RecommandMusicListDetailWithCategoryID(qint32 categoryId, qint32 grade, qint32 musicListId,
                                                                Success s, Failure f, QObject *c)
{
    send(O::RecommandMusicListDetail, {categoryId, grade, musicListId}, s, f, c);
}

// --- Tracks, favourites, own song lists ---
void TQHttpTool::request_SongDetail(qint64 musicId, Success s, Failure f, QObject *c)
{
    send(O::SongDetail, {musicId}, s, f, c);
}
void TQHttpTool::request_MusicSliceInfoWithIndex(qint64 indexId, Success s, Failure f, QObject *c)
{
    send(O::MusicSliceInfo, {indexId}, s, f, c);
}
void TQHttpTool::request_freeTrialPlayListSuccess(Success s, Failure f, QObject *c)
{
    send(O::FreeTrialPlayList, {}, s, f, c);
}
void TQHttpTool::request_freeTrialSegmentInfoByIndexId(qint64 indexId, Success s, Failure f, QObject *c)
{
    send(O::FreeTrialSegmentInfo, {indexId}, s, f, c);
}
void TQHttpTool::request_freeTrialSongDetail(qint64 musicId, Success s, Failure f, QObject *c)
{
    send(O::FreeTrialSongDetail, {musicId}, s, f, c);
}
void TQHttpTool::request_MusicInfoSuccess(Success s, Failure f, QObject *c) { send(O::MusicInfo, {}, s, f, c); }
void TQHttpTool::request_CollectionAlbumId(qint64 albumId, bool isFollow, Success s, Failure f, QObject *c)
{
    send(O::CollectionAlbum, {albumId, isFollow}, s, f, c);
}
void TQHttpTool::request_CollectionMusicId(qint64 musicId, bool isFollow, Success s, Failure f, QObject *c)
{
    send(O::CollectionMusic, {musicId, isFollow}, s, f, c);
}
void TQHttpTool::request_CollectionMusiclistId(qint64 musiclistId, bool isFollow, Success s, Failure f, QObject *c)
{
    send(O::CollectionMusiclist, {musiclistId, isFollow}, s, f, c);
}
void TQHttpTool::request_CollectionAlbumsCategoryId(qint64 categoryId, qint64 grade, qint64 pageNo, qint64 pageSize,
                                                    Success s, Failure f, QObject *c)
{
    send(O::CollectionAlbums, {categoryId, grade, pageNo, pageSize}, s, f, c);
}
void TQHttpTool::request_CollectionMusicsCategoryId(qint64 categoryId, qint64 grade, qint64 pageNo, qint64 pageSize,
                                                    Success s, Failure f, QObject *c)
{
    send(O::CollectionMusics, {categoryId, grade, pageNo, pageSize}, s, f, c);
}
void TQHttpTool::request_CollectionMusiclistsPageNo(qint64 pageNo, qint64 pageSize, Success s, Failure f, QObject *c)
{
    send(O::CollectionMusiclists, {pageNo, pageSize}, s, f, c);
}
void TQHttpTool::request_findUserPlaylist(Success s, Failure f, QObject *c) { send(O::FindUserPlaylist, {}, s, f, c); }
void TQHttpTool::request_UserPlayList(Success s, Failure f, QObject *c) { send(O::UserPlayList, {}, s, f, c); }
void TQHttpTool::request_PlayListSuccess(Success s, Failure f, QObject *c) { send(O::PlayList, {}, s, f, c); }
void TQHttpTool::request_findUserPlaylistId(const QVariant &playlistId, Success s, Failure f, QObject *c)
{
    send(O::FindUserPlaylistId, {playlistId}, s, f, c);
}
void TQHttpTool::request_saveUserPlaylistName(const QString &name, const QVariant &playlistId, const QString &musicIds,
                                              Success s, Failure f, QObject *c)
{
    send(O::SaveUserPlaylist, {name, playlistId, musicIds}, s, f, c);
}
void TQHttpTool::request_CreatePlayList(const QString &name, Success s, Failure f, QObject *c)
{
    send(O::CreatePlayList, {name}, s, f, c);
}
void TQHttpTool::request_deleteUserPlaylist(const QVariantList &playlistIds, Success s, Failure f, QObject *c)
{
    send(O::DeleteUserPlaylist, {QVariant(playlistIds)}, s, f, c);
}

void TQHttpTool::request_PlayList()
{
    request_PlayListSuccess(
        [this](const QJsonObject &reply) {
            m_playLists.clear();
            const QJsonArray list = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list")).toArray();
            for (const QJsonValue &v : list) {
                const QJsonObject o = v.toObject();
                m_playLists.append({o.value(QStringLiteral("iconUrl")).toString(), o.value(QStringLiteral("name")).toString(),
                                    ModelMapping::valueFromJSON(o.value(QStringLiteral("playlistId")))});
            }
        },
        [](const HTTPError &) {}, this);
}

void TQHttpTool::request_CreatePlayList(const QString &name)
{
    request_CreatePlayList(name, [](const QJsonObject &) {}, [](const HTTPError &) {}, this);
}

// --- Comments ---
void TQHttpTool::request_GetAlbumComments(const QString &albumId, Success s, Failure f, QObject *c)
{
    send(O::GetAlbumComments, {albumId}, s, f, c);
}
void TQHttpTool::request_Save_AlbumId(const QString &albumId, const QString &title, const QString &content, Success s,
                                      Failure f, QObject *c)
{
    send(O::SaveAlbumComment, {albumId, title, content}, s, f, c);
}
void TQHttpTool::request_SongMenuCommentMusiclistId(qint64 musiclistId, qint64 page, qint64 size, Success s,
                                                    Failure f, QObject *c)
{
    send(O::SongMenuComment, {musiclistId, page, size}, s, f, c);
}
void TQHttpTool::request_RankDetailCommentType(const QString &type, qint64 categoryId, Success s, Failure f,
                                               QObject *c)
{
    send(O::RankDetailComment, {type, categoryId}, s, f, c);
}

// --- Search ---
void TQHttpTool::request_HotWordsSuccess(Success s, Failure f, QObject *c) { send(O::HotWords, {}, s, f, c); }
void TQHttpTool::request_SearchSuggestWithWord(const QString &keyword, Success s, Failure f, QObject *c)
{
    send(O::SearchSuggest, {keyword}, s, f, c);
}
void TQHttpTool::request_SearchType(const QString &type, const QString &keyword, qint32 pageNo, const QString &grade,
                                    const QString &format, const QString &bitRate, const QString &typeId,
                                    const QString &corporationId, Success s, Failure f, QObject *c)
{
    send(O::SearchType, {type, keyword, pageNo, grade, format, bitRate, typeId, corporationId}, s, f, c);
}
void TQHttpTool::request_SearchAllKeyword(const QString &keyword, Success s, Failure f, QObject *c)
{
    send(O::SearchAllKeyword, {keyword}, s, f, c);
}
void TQHttpTool::request_SearchMusic(const QString &keyword, Success s, Failure f, QObject *c)
{
    send(O::SearchMusic, {keyword}, s, f, c);
}
void TQHttpTool::request_SearchAlbum(const QString &keyword, Success s, Failure f, QObject *c)
{
    send(O::SearchAlbum, {keyword}, s, f, c);
}
void TQHttpTool::request_SearchSonglist(const QString &keyword, Success s, Failure f, QObject *c)
{
    send(O::SearchSonglist, {keyword}, s, f, c);
}
void TQHttpTool::request_SearchArtist(const QString &keyword, Success s, Failure f, QObject *c)
{
    send(O::SearchArtist, {keyword}, s, f, c);
}

// --- Account, membership, coupons, messages, version ---
void TQHttpTool::request_LoginRegister(Success s, Failure f, QObject *c) { send(O::LoginRegister, {}, s, f, c); }
void TQHttpTool::request_userMembershipInfoSuccess(Success s, Failure f, QObject *c)
{
    send(O::UserMembershipInfo, {}, s, f, c);
}
void TQHttpTool::request_LoginTypesSuccess(Success s, Failure f, QObject *c) { send(O::LoginTypes, {}, s, f, c); }
void TQHttpTool::request_GetCouponsGrade(qint64 grade, Success s, Failure f, QObject *c)
{
    send(O::GetCoupons, {grade}, s, f, c);
}
void TQHttpTool::request_GetExperienceCouponsSuccess(Success s, Failure f, QObject *c)
{
    send(O::GetExperienceCoupons, {}, s, f, c);
}
void TQHttpTool::request_exchangeCouponCode(const QString &code, Success s, Failure f, QObject *c)
{
    send(O::ExchangeCoupon, {code}, s, f, c);
}
void TQHttpTool::request_activeCouponCode(const QString &couponId, Success s, Failure f, QObject *c)
{
    send(O::ActiveCoupon, {couponId}, s, f, c);
}
void TQHttpTool::request_Noti(Success s, Failure f, QObject *c) { send(O::Noti, {}, s, f, c); }
void TQHttpTool::request_NotiDeleteId(qint64 messageId, Success s, Failure f, QObject *c)
{
    send(O::NotiDelete, {messageId}, s, f, c);
}
void TQHttpTool::request_checkUpdate(Success s, Failure f, QObject *c) { send(O::CheckUpdate, {}, s, f, c); }
