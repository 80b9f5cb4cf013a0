// Arbitrary bytes through the JSON parser and the model mappers. Each JSON value found in the
// document (to a bounded depth) is offered to the conversion the first byte picks, as a reply's
// "content", one of its groups or an "items" array would be.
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

// One conversion of a value, as a reply's content, group or items list would be converted.
using Conversion = void (*)(const QJsonValue &);

// A model made from a dictionary and its list made from an array, as the page code calls them.
#define CW_DICT_AND_LIST(Model, one, many)                           \
    [](const QJsonValue &v) {                                        \
        if (v.isObject())                                            \
            touch(Model::one(v.toObject())->dictionaryWithValues()); \
        if (v.isArray())                                             \
            touchAll(Model::many(v.toArray()));                      \
    }

void track(const QJsonValue &v)
{
    if (auto t = ModelMapping::modelWithJSON<TQStreamingMusicModel>(v)) {
        if (auto q = t->playableQuality())
            g_sink = g_sink + size_t(q->indexId & 1);
        g_sink = g_sink + size_t(t->streamingQualities().size());
        touch(ModelMapping::dictionaryWithModel(*t));
    }
}

void searchPages(const QJsonValue &v)
{
    if (!v.isObject())
        return;
    const QJsonObject o = v.toObject();
    for (auto page : {TQAlbumSearchModel::modelWithSearchContent(o) != nullptr,
                      TQSingleSearchModel::modelWithSearchContent(o) != nullptr,
                      TQSongListSearchModel::modelWithSearchContent(o) != nullptr,
                      TQArtistSearchModel::modelWithSearchContent(o) != nullptr})
        g_sink = g_sink + size_t(page);
}

void slice(const QJsonValue &v)
{
    if (!v.isObject())
        return;
    const auto info = SliceInfoModel::modelWithDict(v.toObject(), 1);
    g_sink = g_sink + size_t(info->invalidReason().size());
    const double d = info->duration();
    const float s = info->sliceDuration();
    if (!std::isfinite(d) || !std::isfinite(s))
        __builtin_trap();
    g_sink = g_sink + size_t(info->sliceStartTime(info->names.size()) > 0.0f);
    touch(ModelMapping::dictionaryWithModel(*info));
}

const Conversion kConversions[] = {
    keyMap<TQBannerModel>,
    keyMap<TQMidBannerModel>,
    keyMap<TQCommerColumnModel>,
    keyMap<TQStreamingRecommendListModel>,
    keyMap<TQLatesReleaseAlbumModel>,
    keyMap<TQSingelerecommendedMusicModel>,
    keyMap<TQStreamingAlbumDetailModel>,
    keyMap<TQCDListModel>,
    keyMap<TQMusicListModel>,
    keyMap<TQStreamingplayModelsModel>,
    keyMap<TQStreaminglistCaModel>,
    keyMap<TQAlbumSModel>,
    keyMap<TQSingleModel>,
    keyMap<TQSongListSModel>,
    keyMap<TQArtistSModel>,
    keyMap<TQAlbumSearchModel>,
    keyMap<TQSingleSearchModel>,
    keyMap<TQSongListSearchModel>,
    keyMap<TQArtistSearchModel>,
    keyMap<TQLocalAlbumModel>,
    track,
    searchPages,
    slice,
    CW_DICT_AND_LIST(TQLocalMusicModel, localMusicModelWithDict, localMusicModelsWithDict),
    CW_DICT_AND_LIST(TQRankMusicModel, musicModelWithDict, rankModelsWithDict),
    CW_DICT_AND_LIST(TQSongMenuModel, SongMenuModelWithDict, SongMenuModelsWithDict),
    CW_DICT_AND_LIST(TQRecommendedAlbummodelModel, RecommendedAlbumModelWithDict, RecommendedAlbumModelsWithDict),
    CW_DICT_AND_LIST(TQSongParentCateModel, SongParentCateModelWithDict, SongParentCateModelsWithDict),
    CW_DICT_AND_LIST(TQSongCateModel, SongCateModelWithDict, SongCateModelsWithDict),
    [](const QJsonValue &v) {
        if (v.isObject())
            touch(
                TQRateModel::RateModelWithDict(ModelMapping::dictionaryFromJSON(v.toObject()))->dictionaryWithValues());
        if (v.isArray())
            touchAll(TQRateModel::RateModelsWithDict(v.toArray()));
    },
};
constexpr size_t kConversionCount = sizeof(kConversions) / sizeof(kConversions[0]);
// scripts/fuzz seeds each fixture after every first byte below 64.
static_assert(kConversionCount <= 64);

void walk(Conversion convert, const QJsonValue &v, int depth, int &budget)
{
    if (depth > 4 || --budget < 0)
        return;
    convert(v);
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            walk(convert, it.value(), depth + 1, budget);
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            walk(convert, e, depth + 1, budget);
    }
}

} // namespace

// The first byte picks the conversion; the rest is the reply. One conversion an input, not each
// of them: every conversion makes a map of the whole value again, and all thirty an input made
// the target a hundred times slower, for the coverage one at a time reaches as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 64 * 1024)
        return 0;
    const Conversion convert = kConversions[data[0] % kConversionCount];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    int budget = 24;
    walk(convert, doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), 0, budget);
    return 0;
}
