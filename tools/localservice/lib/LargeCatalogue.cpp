#include "LargeCatalogue.h"

namespace {

QJsonObject albumRecord(qint64 albumId, const QString &name, const QString &artist)
{
    return {{"albumId", albumId},
            {"name", name},
            {"largeIcon", ""},
            {"smallIcon", ""},
            {"icon", ""},
            {"artist", artist},
            {"composer", "Various"},
            {"singer", ""},
            {"player", artist},
            {"conductor", ""},
            {"format", "FLAC"},
            {"bitrate", "16bit/44.1kHz"},
            {"price", 0},
            {"discountPrice", 0},
            {"description", "Made by the test."},
            {"releaseTime", "2020-01-01"},
            {"isHiRes", false},
            {"isHot", false},
            {"isPlus", false},
            {"promotion", ""},
            {"grade", 0},
            {"categoryId", 11},
            {"subCategoryId", 111},
            {"brandId", 301},
            {"playModels", QJsonArray{QJsonObject{{"type", "streaming"}, {"format", "FLAC"},
                                                  {"bitrate", "16bit/44.1kHz"}}}},
            {"cdList", QJsonArray{}}};
}

} // namespace

QJsonObject LargeCatalogue::album(qint64 albumId, const QString &name, int tracks, int discs, qint64 firstMusicId)
{
    QJsonObject a = albumRecord(albumId, name, QStringLiteral("%1 Ensemble").arg(name));
    QJsonArray cds;
    discs = qMax(1, discs);
    const int perDisc = (tracks + discs - 1) / discs;
    for (int d = 0, n = 0; d < discs; ++d) {
        QJsonArray list;
        for (int t = 0; t < perDisc && n < tracks; ++t, ++n)
            list.append(QJsonObject{{"musicId", firstMusicId + n},
                                    {"musicName", QStringLiteral("%1 %2").arg(name).arg(n + 1)},
                                    {"artist", QStringLiteral("%1 Ensemble").arg(name)},
                                    {"composer", "Various"},
                                    {"player", QStringLiteral("%1 Ensemble").arg(name)},
                                    {"singer", ""},
                                    {"conductor", ""},
                                    {"collection", ""},
                                    {"trackNo", t + 1},
                                    {"duration", 60},
                                    {"playModels", QJsonArray{QJsonObject{{"indexId", firstMusicId + n},
                                                                          {"format", "FLAC"},
                                                                          {"bitrate", "16bit/44.1kHz"},
                                                                          {"type", "streaming"},
                                                                          {"grade", 0},
                                                                          {"selected", true}}}}});
        cds.append(QJsonObject{{"type", "cd"}, {"workName", QStringLiteral("CD %1").arg(d + 1)}, {"musiclist", list}});
    }
    a.insert("cdList", cds);
    return a;
}

QJsonArray LargeCatalogue::albums(qint64 firstAlbumId, const QString &name, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(albumRecord(firstAlbumId + i, QStringLiteral("%1 %2").arg(name).arg(i + 1),
                               QStringLiteral("%1 Players").arg(name)));
    return out;
}
