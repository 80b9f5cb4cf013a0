/*
 * Registers the POST handlers that look up tracks, slice indexes and trial music in the shared
 * catalogue, and that read or change what one user has followed or put in song lists. A handler
 * that acts for a user refuses an empty user id first, then checks its arguments, and only then
 * touches the user's state. User state holds bare ids, so the listing handlers look each id up in
 * the catalogue when they answer. The handlers keep a reference to the ServiceContext given to
 * install(), so that context must outlive the router.
 */
#include "CollectionEndpoints.h"

#include "CatalogueViews.h"
#include "EndpointSupport.h"

using namespace endpoint;

namespace {

// A song-list id in another form than the replies give it names no list.
ServiceReply wrongIdForm()
{
    return ServiceReply::envelope(QJsonObject{{"error", "playlistId is not in the form the service gave"}}, "400");
}

// Shared by the three follow endpoints: `list` is a pointer to member that picks which of the
// user's id lists changes, and `known` is the caller's catalogue lookup. The order of the checks
// decides the answer, so a request without a user gets "401" even if the item doesn't exist, and
// an unknown item gets "404" even if isFollow is malformed.
ServiceReply followReply(ServiceContext &ctx, const ServiceRequest &q, const char *key,
                         QList<qint64> ServiceUser::*list, bool known)
{
    if (auto refused = requireUser(q))
        return *refused;
    if (!known)
        return notFound(QStringLiteral("内容不存在"));
    // Only a real JSON boolean passes. A missing value, the string "true" or the number 1 is
    // answered with "400" instead of being read as false, which would silently unfollow.
    const QJsonValue follow = q.content().value("isFollow");
    if (!follow.isBool())
        return ServiceReply::envelope(QJsonObject{{"error", "isFollow must be a boolean"}}, "400");
    // Taken by reference so that the change lands in the stored user and not in a copy.
    ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
    setFollowed(u.*list, idArg(q, key), follow.toBool());
    return ServiceReply::envelope(QJsonObject{{"isFollow", follow.toBool()}});
}

// Splits comma-separated ids, skipping parts that aren't whole numbers and keeping the first of
// any duplicates, in the order given. For example "5, 7,x,5" gives 5 and 7, and an empty text
// gives an empty list.
QList<qint64> parseMusicIds(const QString &text)
{
    QList<qint64> ids;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // `ok` tells a failed parse from a genuine 0, since toLongLong() returns 0 for both.
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

} // namespace

void CollectionEndpoints::install(ServiceRouter &r, ServiceContext &ctx)
{
    r.addEndpoint("POST", "streaming/music/get_detail", [&ctx](const ServiceRequest &q) {
        const auto t = ctx.catalogue.track(idArg(q, "musicId"));
        if (!t.valid)
            return notFound(QStringLiteral("歌曲不存在"));
        return ServiceReply::envelope(CatalogueViews::trackDetail(t, ctx.state.user(q.coraWaveId(), ctx.catalogue)));
    });
    r.addEndpoint("POST", "streaming/play/get_segment_index", [&ctx](const ServiceRequest &q) {
        // The limit itself is still allowed: with MaxDevices at 3, three devices online get the
        // index and a fourth makes the reply "1301". This comes before the quality lookup, so over
        // the limit even an unknown indexId is answered with "1301".
        if (ctx.state.onlineDevices(q.coraWaveId()) > MaxDevices)
            return ServiceReply::envelope(QJsonObject{{"error", "目前只支持三台设备终端同时在线"}}, "1301");
        const auto quality = ctx.catalogue.quality(idArg(q, "indexId"));
        if (!quality.valid)
            return notFound(QStringLiteral("音质不存在"));
        return ServiceReply::envelope(CatalogueViews::sliceIndex(quality, ctx.baseUrl));
    });
    r.addEndpoint("POST", "streaming/free_trial/find_music", [&ctx](const ServiceRequest &) {
        QJsonArray items;
        // The reply keeps the order of the "freeTrial" array and leaves out ids for which the
        // catalogue has no track.
        for (const QJsonValue &id : ctx.catalogue.array("freeTrial")) {
            const auto t = ctx.catalogue.track(serviceId(id));
            if (t.valid)
                items.append(CatalogueViews::freeTrialTrack(t));
        }
        return ServiceReply::envelope(QJsonObject{{"items", items}});
    });
    // Differs from the play endpoint above in having no device limit, so a trial can start however
    // many devices are online.
    r.addEndpoint("POST", "streaming/free_trial/get_segment_index", [&ctx](const ServiceRequest &q) {
        const auto quality = ctx.catalogue.quality(idArg(q, "indexId"));
        if (!quality.valid)
            return notFound(QStringLiteral("音质不存在"));
        return ServiceReply::envelope(CatalogueViews::sliceIndex(quality, ctx.baseUrl));
    });
    r.addEndpoint("POST", "streaming/free_trial/get_music_detail", [&ctx](const ServiceRequest &q) {
        const auto t = ctx.catalogue.track(idArg(q, "musicId"));
        if (!t.valid)
            return notFound(QStringLiteral("歌曲不存在"));
        // Free-trial tracks play in every quality, whatever the membership.
        QJsonObject d = CatalogueViews::trackDetail(t, ctx.state.user(q.coraWaveId(), ctx.catalogue));
        // toArray() hands back a separate array, so changes to it don't reach `d` until it is
        // inserted again below.
        QJsonArray models = d.value("playModels").toArray();
        for (qsizetype i = 0; i < models.size(); ++i) {
            QJsonObject m = models.at(i).toObject();
            m.insert("permission", true);
            // `m` is likewise a copy of the element and has to be written back.
            models[i] = m;
        }
        d.insert("playModels", models);
        return ServiceReply::envelope(d);
    });
    // The catalogue answers an album or song list it doesn't know with an empty object, while a
    // track carries a `valid` flag. That is why the three `known` arguments are worked out
    // differently.
    r.addEndpoint("POST", "streaming/album/follow", [&ctx](const ServiceRequest &q) {
        return followReply(ctx, q, "albumId", &ServiceUser::followedAlbums,
                           !ctx.catalogue.album(idArg(q, "albumId")).isEmpty());
    });
    r.addEndpoint("POST", "streaming/music/follow", [&ctx](const ServiceRequest &q) {
        return followReply(ctx, q, "musicId", &ServiceUser::followedMusic,
                           ctx.catalogue.track(idArg(q, "musicId")).valid);
    });
    r.addEndpoint("POST", "streaming/musiclist/follow", [&ctx](const ServiceRequest &q) {
        return followReply(ctx, q, "musiclistId", &ServiceUser::followedMusiclists,
                           !ctx.catalogue.songlist(idArg(q, "musiclistId")).isEmpty());
    });
    r.addEndpoint("POST", "streaming/album/find_follow", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        QJsonArray cards;
        for (qint64 id : ctx.state.user(q.coraWaveId(), ctx.catalogue).followedAlbums) {
            const QJsonObject a = ctx.catalogue.album(id);
            // Ids without an album are dropped before slicing, so they leave no short pages: 31
            // followed ids of which one is unknown fill exactly one page of 30.
            if (!a.isEmpty())
                cards.append(CatalogueViews::albumCard(a));
        }
        // A page size set in the context wins over the one in the request. With ctx.pageSize at 5,
        // a client that asks for 30 gets pages of 5; at 0 the request decides, and 30 is used if
        // it names none.
        return ServiceReply::envelope(QJsonObject{
            {"list", CatalogueViews::slice(cards, idArg(q, "pageNo"), pageSizeArg(ctx, q, "pageSize", 30))}});
    });
    r.addEndpoint("POST", "streaming/music/find_follow", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        QJsonArray tracks;
        for (qint64 id : ctx.state.user(q.coraWaveId(), ctx.catalogue).followedMusic) {
            const auto t = ctx.catalogue.track(id);
            if (t.valid)
                tracks.append(CatalogueViews::favouriteTrack(t));
        }
        return ServiceReply::envelope(QJsonObject{
            {"list", CatalogueViews::slice(tracks, idArg(q, "pageNo"), pageSizeArg(ctx, q, "pageSize", 30))}});
    });
    r.addEndpoint("POST", "streaming/musiclist/find_follow", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        QJsonArray lists;
        for (qint64 id : ctx.state.user(q.coraWaveId(), ctx.catalogue).followedMusiclists) {
            const QJsonObject l = ctx.catalogue.songlist(id);
            if (!l.isEmpty())
                lists.append(CatalogueViews::songlistCard(l));
        }
        return ServiceReply::envelope(QJsonObject{
            {"list", CatalogueViews::slice(lists, idArg(q, "pageNo"), pageSizeArg(ctx, q, "pageSize", 30))}});
    });
    r.addEndpoint("POST", "streaming/play/findUserPlaylist", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        QJsonArray lists;
        // The stored numeric id goes through playlistIdValue() to take the form sent to clients,
        // and playlistIdOf() turns that form back when a later request names the list.
        for (const OwnPlaylist &p : ctx.state.user(q.coraWaveId(), ctx.catalogue).playlists)
            lists.append(CatalogueViews::ownPlaylist(p, ctx.catalogue, ctx.state.playlistIdValue(p.playlistId)));
        return ServiceReply::envelope(QJsonObject{{"list", lists}});
    });
    r.addEndpoint("POST", "streaming/play/findUserPlaylistDetail", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        // Two failures are kept apart here: an id in the wrong form gives "400", while a
        // well-formed id that matches none of this user's lists falls through the loop to "404".
        const auto named = ctx.state.playlistIdOf(q.content().value("playlistId"));
        if (!named)
            return wrongIdForm();
        const qint64 id = *named;
        const ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        // The search covers only the requesting user's lists, so another user's playlist id is
        // answered as not found.
        for (const OwnPlaylist &p : u.playlists) {
            if (p.playlistId != id)
                continue;
            QJsonArray tracks;
            // Numbers count the tracks actually sent, because `no` advances only for a valid one.
            // Ids A, unknown, B are numbered A 1 and B 2, with no gap.
            int no = 1;
            for (qint64 musicId : p.musicIds) {
                const auto t = ctx.catalogue.track(musicId);
                if (t.valid)
                    tracks.append(CatalogueViews::rankTrack(t, u, no++));
            }
            QJsonObject content = CatalogueViews::ownPlaylist(p, ctx.catalogue,
                                                              ctx.state.playlistIdValue(p.playlistId));
            // Added to the summary that the list endpoint also sends, so both replies describe the
            // playlist by the same fields.
            content.insert("list", tracks);
            return ServiceReply::envelope(content);
        }
        return notFound(QStringLiteral("歌单不存在"));
    });
    // Creates a playlist when the id is 0 and otherwise adds to an existing one. Both ways answer
    // with the playlist's id in the client form, so the caller can use it in its next request.
    r.addEndpoint("POST", "streaming/play/saveUserPlaylist", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        const auto named = ctx.state.playlistIdOf(q.content().value("playlistId"));
        if (!named)
            return wrongIdForm();
        const qint64 id = *named;
        const QString name = textArg(q, "name");
        const QList<qint64> musicIds = parseMusicIds(textArg(q, "musicIds"));
        if (id == 0) {
            if (name.trimmed().isEmpty())
                return ServiceReply::envelope(QJsonObject{{"error", "歌单名不能为空"}}, "400");
            // The id is drawn only after the name has been accepted, so a refused request uses
            // none up. `musicIds` may be empty, which makes an empty playlist.
            OwnPlaylist p{ctx.state.nextPlaylistId(), name, musicIds};
            u.playlists.append(p);
            return ServiceReply::envelope(QJsonObject{{"playlistId", ctx.state.playlistIdValue(p.playlistId)}});
        }
        // Iterates by non-const reference because the name and tracks are edited in place.
        for (OwnPlaylist &p : u.playlists) {
            if (p.playlistId != id)
                continue;
            // An empty or absent name leaves the current one, so tracks can be added without
            // sending the name again.
            if (!name.isEmpty())
                p.name = name;
            // Saving merges and never removes: a list holding 1 and 2 that is saved with "2,3"
            // ends as 1, 2, 3. New ids go to the end and existing ones keep their places.
            for (qint64 m : musicIds)
                if (!p.musicIds.contains(m))
                    p.musicIds.append(m);
            return ServiceReply::envelope(QJsonObject{{"playlistId", ctx.state.playlistIdValue(p.playlistId)}});
        }
        return notFound(QStringLiteral("歌单不存在"));
    });
    r.addEndpoint("POST", "streaming/play/deleteUserPlaylist", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        const QJsonValue ids = q.content().value("playlistIdList");
        if (!ids.isArray())
            return ServiceReply::envelope(QJsonObject{{"error", "playlistIdList must be a list"}}, "400");
        ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        int removed = 0;
        for (const QJsonValue &v : ids.toArray()) {
            const auto named = ctx.state.playlistIdOf(v);
            if (!named)
                return wrongIdForm();
            const qint64 id = *named;
            // removeIf() returns how many entries it took out, so an id that matches nothing, or
            // that is repeated in the request, adds 0.
            removed += int(u.playlists.removeIf([id](const OwnPlaylist &p) { return p.playlistId == id; }));
        }
        // One match is enough for success: ids 5 and 9 where only 5 exists remove 5 and succeed.
        // An empty array removes nothing and so ends here as well.
        if (!removed)
            return notFound(QStringLiteral("歌单不存在"));
        return ServiceReply::envelope(QJsonObject{});
    });
}
