/*
 * Answers the requests about comments, a user's devices, membership and coupons, and the update
 * check. Handlers that deal with one user's own data first ask requireUser and return its refusal
 * if there is one. They then read or change what ctx.state holds for that user, while
 * ctx.catalogue supplies the fixed data such as exchange codes and seeded comments. Posted
 * comments for albums, song lists and charts go through one save handler into lists kept by id,
 * and the three find handlers read those lists back.
 */
#include "AccountEndpoints.h"

#include "CatalogueViews.h"
#include "EndpointSupport.h"

#include <QDate>
#include <QDateTime>

using namespace endpoint;

namespace {

// Looks up comments by kind, then by key. A missing kind or key falls through Qt's empty defaults
// to an empty array, so callers can loop over the result without a check.
QJsonArray seededComments(const ServiceCatalogue &c, const char *kind, const QString &key)
{
    return c.object("comments").value(QLatin1String(kind)).toObject().value(key).toArray();
}

qint64 nextCommentId()
{
    // The static counter lasts for the process: the first call returns 9900000001, the next
    // 9900000002, and a restart begins at the same number again.
    static qint64 next = 9900000001LL;
    return next++;
}

} // namespace

// The lambdas keep a reference to ctx, not a copy, so the context must outlive the router that
// calls them.
void AccountEndpoints::install(ServiceRouter &r, ServiceContext &ctx)
{
    r.addEndpoint("POST", "streaming/comment/find_by_album", [&ctx](const ServiceRequest &q) {
        const qint64 id = idArg(q, "albumId");
        return ServiceReply::envelope(QJsonObject{{"item", ctx.state.albumComments(id, ctx.catalogue)}});
    });
    r.addEndpoint("POST", "streaming/comment/save_for_album", [&ctx](const ServiceRequest &q) {
        // A set value is the finished refusal reply, so it has to be returned before any state is
        // touched.
        if (auto refused = requireUser(q))
            return *refused;
        const QString text = textArg(q, "content");
        // Trimming serves only this test, so text made of blanks alone is refused while accepted
        // text keeps its outer spaces.
        if (text.trimmed().isEmpty())
            return ServiceReply::envelope(QJsonObject{{"error", "评论不能为空"}}, "400");
        // size() counts UTF-16 units: 150 pass and 151 are refused, and a character outside the
        // basic plane, such as many emoji, counts as two.
        if (text.size() > 150)
            return ServiceReply::envelope(QJsonObject{{"error", "评论不能超过150字"}}, "400");
        // This must stay a reference. Prepending to a copy would lose the comment when the handler
        // returns.
        QJsonArray &comments = ctx.state.albumComments(idArg(q, "albumId"), ctx.catalogue);
        // Prepending keeps the list newest first, the order that the find handlers pass on. The
        // nickname shows just the last four characters of the user id, so an id ending in 5678
        // appears as 用户5678, and a shorter id appears whole.
        comments.prepend(
            QJsonObject{{"commentId", nextCommentId()},
                        {"nickName", QStringLiteral("用户%1").arg(q.coraWaveId().right(4))},
                        {"icon", ""},
                        {"thumbUpCount", 0},
                        {"isThumbUp", false},
                        {"title", textArg(q, "title")},
                        {"content", text},
                        {"createTime", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
        return ServiceReply::envelope(QJsonObject{});
    });
    r.addEndpoint("POST", "streaming/comment/find_by_musiclist", [&ctx](const ServiceRequest &q) {
        // A song list's comments are posted through save_for_album under the list's id: those
        // come first (newest first), then the seeded ones.
        const qint64 id = idArg(q, "musiclistId");
        // A copy on purpose: the seeded comments are appended below, and with a reference each
        // request would add them to the stored list once more.
        QJsonArray all = ctx.state.albumComments(id, ctx.catalogue);
        for (const QJsonValue &c : seededComments(ctx.catalogue, "musiclist", QString::number(id)))
            all.append(c);
        // The page is cut after the merge, so one page can hold the last posted comments and the
        // first seeded ones.
        return ServiceReply::envelope(QJsonObject{
            {"item", CatalogueViews::slice(all, idArg(q, "pageNo"), pageSizeArg(ctx, q, "pageSize", 999))}});
    });
    r.addEndpoint("POST", "streaming/comment/find_by_rankinglist", [&ctx](const ServiceRequest &q) {
        // Posted under the chart's category id (through save_for_album): those first, then the seeded.
        const qint64 id = idArg(q, "categoryId");
        // Seeded chart comments are filed under type and id joined by a dash, so type "new" with
        // id 12 looks up "new-12". Posted comments are looked up by the id alone.
        const QString key = textArg(q, "type") + QLatin1Char('-') + QString::number(id);
        QJsonArray all = ctx.state.albumComments(id, ctx.catalogue);
        for (const QJsonValue &c : seededComments(ctx.catalogue, "rankinglist", key))
            all.append(c);
        return ServiceReply::envelope(QJsonObject{{"item", all}});
    });

    r.addEndpoint("POST", "streaming/register_login_device", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        return ServiceReply::envelope(QJsonObject{{"devices", ctx.state.onlineDevices(q.coraWaveId())}});
    });
    r.addEndpoint("POST", "streaming/member/get_basic_info", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        // The membership object is itself the body of the reply and is not nested under a key of
        // its own.
        return ServiceReply::envelope(ctx.state.user(q.coraWaveId(), ctx.catalogue).membership);
    });
    r.addEndpoint("POST", "streaming/member/get_user_available_discount_coupons", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        const qint64 grade = idArg(q, "grade");
        QJsonArray items;
        // Grade 0 switches the filter off. With another value a coupon must carry exactly that
        // grade; a higher or lower one does not count.
        for (const QJsonValue &v : ctx.state.user(q.coraWaveId(), ctx.catalogue).discountCoupons)
            if (grade == 0 || serviceId(v.toObject().value("grade")) == grade)
                items.append(v);
        return ServiceReply::envelope(QJsonObject{{"items", items}});
    });
    r.addEndpoint("POST", "streaming/member/get_user_available_experience_coupons", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        return ServiceReply::envelope(
            QJsonObject{{"items", ctx.state.user(q.coraWaveId(), ctx.catalogue).experienceCoupons}});
    });
    r.addEndpoint("POST", "streaming/member/exchange_coupon", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        // Blanks around a pasted code are dropped before the lookup. An unknown code gives an
        // empty object, which the next check turns into the invalid-code reply.
        const QJsonObject coupon =
            ctx.catalogue.object("exchangeCodes").value(textArg(q, "couponCode").trimmed()).toObject();
        if (coupon.isEmpty())
            return ServiceReply::envelope(QJsonObject{{"error", "兑换码无效"}});
        ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        // The couponId decides what is a duplicate, not the code text, so two codes that lead to
        // the same coupon cannot both be added to the coupons held.
        for (const QJsonValue &v : u.experienceCoupons)
            if (serviceId(v.toObject().value("couponId")) == serviceId(coupon.value("couponId")))
                return ServiceReply::envelope(QJsonObject{{"error", "兑换码已使用"}});
        u.experienceCoupons.append(coupon);
        // Success and failure share the "error" key here, and an empty text means that the coupon
        // was added.
        return ServiceReply::envelope(QJsonObject{{"error", ""}});
    });
    r.addEndpoint("POST", "streaming/member/activate_experience_coupon", [&ctx](const ServiceRequest &q) {
        if (auto refused = requireUser(q))
            return *refused;
        const qint64 id = idArg(q, "couponId");
        ServiceUser &u = ctx.state.user(q.coraWaveId(), ctx.catalogue);
        // The coupon is copied out before removeAt, so its fields stay readable afterwards. The
        // handler returns in the same pass, so the shifted indexes do not matter.
        for (qsizetype i = 0; i < u.experienceCoupons.size(); ++i) {
            const QJsonObject coupon = u.experienceCoupons.at(i).toObject();
            if (serviceId(coupon.value("couponId")) != id)
                continue;
            u.experienceCoupons.removeAt(i);
            // A coupon whose "days" is missing or not a number counts as 7 days.
            const int days = coupon.value("days").toInt(7);
            // The new membership starts from the catalogue's template and replaces the old object
            // whole, so a field of the old one survives only if it is carried over below.
            QJsonObject m = ctx.catalogue.object("plusMembership");
            // Days left over are added only when the current grade is 200. With 10 days left and a
            // 7 day coupon the result is 17; from another grade it is 7.
            const int remaining = (serviceId(u.membership.value("grade")) == 200
                                       ? u.membership.value("remainingDays").toInt()
                                       : 0)
                                  + days;
            const QDate end = QDate::currentDate().addDays(remaining);
            m.insert("remainingDays", remaining);
            m.insert("endDate", QJsonObject{{"year", end.year()}, {"month", end.month()}, {"day", end.day()}});
            u.membership = m;
            return ServiceReply::envelope(QJsonObject{{"isSuccessful", true}});
        }
        // Reached when no held coupon has the requested id, an empty list included; nothing has
        // been changed by then.
        return ServiceReply::envelope(QJsonObject{{"isSuccessful", false}, {"error", "体验券不存在"}});
    });
    r.addEndpoint("POST", "version/getLatestVersion", [&ctx](const ServiceRequest &) {
        return ServiceReply::envelope(QJsonObject{{"version", ctx.catalogue.object("version")}});
    });
}
