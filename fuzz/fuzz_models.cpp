// Arbitrary bytes through the JSON parser and every model mapper. Each JSON value found in the
// document (to a bounded depth) is offered to every conversion, as a reply's "content", one of
// its groups or an "items" array would be.
#include "foundation/ModelMapping.h"
#include "models/SliceInfoModel.h"
#include "models/TQAlbumSearchModel.h"
#include "models/TQArtistSearchModel.h"
#include "models/TQBannerModel.h"
#include "models/TQCommerColumnModel.h"
#include "models/TQLatesReleaseAlbumModel.h"
#include "models/TQLocalAlbumModel.h"
#include "models/TQLocalMusicModel.h"
#include "models/TQMidBannerModel.h"
#include "models/TQRankMusicModel.h"
#include "models/TQRecommendedAlbummodelModel.h"
#include "models/TQSingelerecommendedMusicModel.h"
#include "models/TQSingleSearchModel.h"
#include "models/TQSongListSearchModel.h"
#include "models/TQSongMenuModel.h"
#include "models/TQSongParentCateModel.h"
#include "models/TQStreamingAlbumDetailModel.h"
#include "models/TQStreamingMusicModel.h"
#include "models/TQStreamingRecommendListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

volatile size_t g_sink = 0; // keeps the results alive for the sanitizers

void touch(const QVariantMap &fields)
{
    g_sink = g_sink + size_t(fields.size());
}

template <class M> void keyMap(const QJsonValue &v)
{
    if (auto m = ModelMapping::modelWithJSON<M>(v))
        touch(ModelMapping::dictionaryWithModel(*m));
    for (const auto &m : ModelMapping::modelsWithJSON<M>(v))
        touch(ModelMapping::dictionaryWithModel(*m));
}

template <class List> void touchAll(const List &list)
{
    for (const auto &m : list)
        touch(m->dictionaryWithValues());
}

void feed(const QJsonValue &v)
{
    keyMap<TQBannerModel>(v);
    keyMap<TQMidBannerModel>(v);
    keyMap<TQCommerColumnModel>(v);
    keyMap<TQStreamingRecommendListModel>(v);
    keyMap<TQLatesReleaseAlbumModel>(v);
    keyMap<TQSingelerecommendedMusicModel>(v);
    keyMap<TQStreamingAlbumDetailModel>(v);
    keyMap<TQCDListModel>(v);
    keyMap<TQMusicListModel>(v);
    keyMap<TQStreamingplayModelsModel>(v);
    keyMap<TQStreaminglistCaModel>(v);
    keyMap<TQAlbumSModel>(v);
    keyMap<TQSingleModel>(v);
    keyMap<TQSongListSModel>(v);
    keyMap<TQArtistSModel>(v);
    keyMap<TQAlbumSearchModel>(v);
    keyMap<TQSingleSearchModel>(v);
    keyMap<TQSongListSearchModel>(v);
    keyMap<TQArtistSearchModel>(v);
    keyMap<TQLocalAlbumModel>(v);

    if (auto track = ModelMapping::modelWithJSON<TQStreamingMusicModel>(v)) {
        if (auto q = track->playableQuality())
            g_sink = g_sink + size_t(q->indexId & 1);
        g_sink = g_sink + size_t(track->streamingQualities().size());
        touch(ModelMapping::dictionaryWithModel(*track));
    }

    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        touch(TQLocalMusicModel::localMusicModelWithDict(o)->dictionaryWithValues());
        touch(TQRankMusicModel::musicModelWithDict(o)->dictionaryWithValues());
        touch(TQSongMenuModel::SongMenuModelWithDict(o)->dictionaryWithValues());
        touch(TQRecommendedAlbummodelModel::RecommendedAlbumModelWithDict(o)->dictionaryWithValues());
        touch(TQSongParentCateModel::SongParentCateModelWithDict(o)->dictionaryWithValues());
        touch(TQSongCateModel::SongCateModelWithDict(o)->dictionaryWithValues());
        touch(TQRateModel::RateModelWithDict(ModelMapping::dictionaryFromJSON(o))->dictionaryWithValues());
        for (auto page : {TQAlbumSearchModel::modelWithSearchContent(o) != nullptr, TQSingleSearchModel::modelWithSearchContent(o) != nullptr,
                          TQSongListSearchModel::modelWithSearchContent(o) != nullptr, TQArtistSearchModel::modelWithSearchContent(o) != nullptr})
            g_sink = g_sink + size_t(page);

        const auto slice = SliceInfoModel::modelWithDict(o, 1);
        g_sink = g_sink + size_t(slice->invalidReason().size());
        const double d = slice->duration();
        const float s = slice->sliceDuration();
        if (!std::isfinite(d) || !std::isfinite(s))
            __builtin_trap();
        g_sink = g_sink + size_t(slice->sliceStartTime(slice->names.size()) > 0.0f);
        touch(ModelMapping::dictionaryWithModel(*slice));
    }
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        touchAll(TQLocalMusicModel::localMusicModelsWithDict(a));
        touchAll(TQRankMusicModel::rankModelsWithDict(a));
        touchAll(TQRateModel::RateModelsWithDict(a));
        touchAll(TQSongMenuModel::SongMenuModelsWithDict(a));
        touchAll(TQRecommendedAlbummodelModel::RecommendedAlbumModelsWithDict(a));
        touchAll(TQSongParentCateModel::SongParentCateModelsWithDict(a));
        touchAll(TQSongCateModel::SongCateModelsWithDict(a));
    }
}

void walk(const QJsonValue &v, int depth, int &budget)
{
    if (depth > 4 || --budget < 0)
        return;
    feed(v);
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            walk(it.value(), depth + 1, budget);
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            walk(e, depth + 1, budget);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    int budget = 24;
    walk(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), 0, budget);
    return 0;
}
