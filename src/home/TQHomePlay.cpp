/*
 * Converts service tracks into local music records and hands them to the shared play list. The two
 * play-all calls stop playback, send a request and return; when the reply arrives, albumRecords or
 * songListRecords flattens it and playList starts at index 0. A failed request is only logged, and
 * nothing here resumes what was stopped.
 */
#include "home/TQHomePlay.h"

#include "foundation/ModelMapping.h"
#include "home/HomeLog.h"
#include "home/TQMusicListDetailModal.h"
#include "models/TQCDListModel.h"
#include "models/TQMusicListModel.h"
#include "models/TQStreamingAlbumDetailModel.h"
#include "net/TQHttpTool.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlaybackSession.h"

#include <QDebug>

TQLocalMusicModelPtr TQHomePlay::streamedRecord(const QString &title, const QString &artist, qint64 musicId)
{
    auto record = std::make_shared<TQLocalMusicModel>();
    record->title = title;
    record->artist = artist;
    record->musicId = musicId;
    record->url = QStringLiteral("");
    return record;
}

void TQHomePlay::playList(const QList<TQLocalMusicModelPtr> &records, qint64 index)
{
    TQPlayListInstance::sharedInstance()->addSongs(records, index, true);
}

QList<TQLocalMusicModelPtr> TQHomePlay::albumRecords(const QJsonObject &reply)
{
    QList<TQLocalMusicModelPtr> records;
    const auto album = ModelMapping::modelWithJSON<TQStreamingAlbumDetailModel>(reply.value(QStringLiteral("content")));
    // Content that yields no album gives an empty list, which playList accepts without changing
    // the queue.
    if (!album)
        return records;
    // Discs are joined into one flat list in reply order: with discs of 10 and 8 tracks, the
    // second disc's first track is record 10 of 18. Null discs and tracks are skipped and leave no
    // gap in the indexes.
    for (const auto &disc : album->cdList) {
        if (!disc)
            continue;
        for (const auto &track : disc->musiclist) {
            if (!track)
                continue;
            // Only artist, title and id are carried over; the album name stays unset here, while
            // songListRecords fills it from each track.
            auto record = std::make_shared<TQLocalMusicModel>();
            record->artist = track->artist;
            record->title = track->musicName;
            record->musicId = track->musicId;
            records.append(record);
        }
    }
    return records;
}

QList<TQLocalMusicModelPtr> TQHomePlay::songListRecords(const QJsonObject &reply)
{
    QList<TQLocalMusicModelPtr> records;
    const QJsonValue ret = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("ret"));
    // A missing "content" or "ret" also ends here, because reading through absent keys gives an
    // undefined value and not an object.
    if (!ret.isObject())
        return records;
    const auto detail = ModelMapping::objectWithKeyValues<TQMusicListDetailModal>(ret.toObject());
    for (const auto &track : detail->musicList) {
        if (!track)
            continue;
        auto record = std::make_shared<TQLocalMusicModel>();
        record->artist = track->artist;
        record->album = track->albumName;
        // The title comes from `name` here but from `musicName` in an album reply, so the two
        // loops are not interchangeable.
        record->title = track->name;
        record->musicId = track->musicId;
        records.append(record);
    }
    return records;
}

void TQHomePlay::playAlbum(qint64 albumId, QObject *context)
{
    // Playback stops before the request goes out, so the old track does not play on while the
    // reply is awaited.
    TQPlaybackSession::shared()->stopPlayNow();
    // The id goes out whole: album ids pass 2^31.
    TQHttpTool::request_RecommendedDetailListId(
        QString::number(albumId), [](const QJsonObject &reply) { playList(albumRecords(reply), 0); },
        [](const HTTPError &) { qCDebug(cwHome) << "album detail for play-all failed"; }, context);
}

void TQHomePlay::playSongList(qint64 musiclistId, QObject *context)
{
    // As in playAlbum, the stop comes first and the queue itself is replaced only once the reply
    // is in.
    TQPlaybackSession::shared()->stopPlayNow();
    qCDebug(cwHome) << "获取歌单详情";
    TQHttpTool::request_SongMenuDetail(
        0, 0, musiclistId, [](const QJsonObject &reply) { playList(songListRecords(reply), 0); },
        [](const HTTPError &e) { qCDebug(cwHome) << "song-list detail for play-all failed" << e.description; },
        context);
}
