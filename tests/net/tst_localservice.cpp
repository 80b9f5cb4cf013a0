// The local service itself: log, fault switches, routes and the state its endpoints keep.
#include "TestHome.h"

#include "LocalService.h"
#include "LocalServiceStack.h"
#include "slices/SliceServer.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// What wait() copies out of a network reply before the reply is deleted. A status of 0 means no
// HTTP status line arrived, as with a dropped connection.
struct Answer
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
    // A body that is not a JSON object gives an empty object here, so content() and code() come
    // back empty instead of failing. The "html" fault row relies on this when it expects an empty
    // code.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QJsonObject content() const { return json().value(QStringLiteral("content")).toObject(); }
    QString code() const
    {
        // The code is expected as text. A reply that sent the number 1 instead of "1" would read
        // as an empty string and fail the comparisons.
        return json().value(QStringLiteral("result")).toObject().value(QStringLiteral("code")).toString();
    }
};

// Every text of a reply that names an image (a .jpg or .png link).
void collectImageLinks(const QJsonValue &v, QStringList &out)
{
    // The suffix test is case-sensitive and looks at the very end of the text, so a link with a
    // query after ".jpg" is not collected.
    if (v.isString()) {
        const QString s = v.toString();
        if (s.endsWith(QLatin1String(".jpg")) || s.endsWith(QLatin1String(".png")))
            out << s;
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            collectImageLinks(e, out);
    } else if (v.isObject()) {
        // Iterating a QJsonObject yields its values, so keys are not examined. The recursion
        // reaches links at whatever depth the reply nests them.
        for (const QJsonValue &e : v.toObject())
            collectImageLinks(e, out);
    }
}

} // namespace

Q_DECLARE_METATYPE(QJsonObject)

class TestLocalService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void logsEveryRequest();
    void unknownPathIsClearError_data();
    void unknownPathIsClearError();
    void faults_data();
    void faults();
    void followsChangeDetails();
    void ownSongLists();
    void couponsAndMembership();
    void messagesDelete();
    void deviceLimit();
    void searchMarksMatches();
    void fixedRepliesAndHotWords();
    void imageLinksPointAtTheServiceItself_data();
    void imageLinksPointAtTheServiceItself();
    void extraRoutes();
    void refusesAnonymousWrites();
    void slicesOnTheChosenPort();

private:
    // The defaults describe a logged-in user on one device. Passing withContent as false leaves
    // the "content" key out of the envelope altogether, which is not the same request as one with
    // an empty content object.
    Answer post(const QString &endpoint, const QJsonObject &content = {}, const QString &user = QStringLiteral("u1"),
                const QString &imei = QStringLiteral("IMEI-1"), bool withContent = true);
    Answer get(const QString &path);
    Answer wait(QNetworkReply *reply);

    // One service runs for the whole class, so its port stays the same and init() has to undo what
    // the previous test left in it.
    LocalService m_service;
    QNetworkAccessManager m_nam;
};

// QTest runs this once before the tests, and a failure here skips them all. Port 0 asks the system
// for a free port, so the real number is known only after start() and the base URL is checked
// against port().
void TestLocalService::initTestCase()
{
    QVERIFY2(m_service.start(0), qPrintable(m_service.lastError()));
    QVERIFY(m_service.port() != 0);
    QCOMPARE(m_service.baseUrl(), QStringLiteral("http://127.0.0.1:%1/").arg(m_service.port()));
}

// QTest calls this before each test function and again before each data row. Without the reset, a
// follow, a used coupon code or a fault from one test would change the answers of the next, and
// the counts in logsEveryRequest() would include older requests.
void TestLocalService::init()
{
    m_service.clearRequests();
    m_service.clearFaults();
    m_service.resetState();
}

Answer TestLocalService::wait(QNetworkReply *reply)
{
    // The wait runs an event loop, which the network access manager needs in order to make
    // progress. The isFinished() check matters because finished is not emitted a second time:
    // waiting on a reply that is already done would use up the whole ten seconds.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(10000);
    Answer a;
    // After a timeout the fields are still read as they stand, so the caller's comparison is what
    // fails. An absent status attribute converts to 0.
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.error = reply->error();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    a.body = reply->readAll();
    // Everything needed has been copied by now. Deletion is left to the event loop, and callers
    // hold an Answer, not the reply.
    reply->deleteLater();
    return a;
}

Answer TestLocalService::post(const QString &endpoint, const QJsonObject &content, const QString &user,
                              const QString &imei, bool withContent)
{
    // The user and the device travel in the envelope's header object, not in HTTP headers. An
    // empty user makes the request anonymous, which refusesAnonymousWrites() depends on.
    QJsonObject env{
        {QStringLiteral("header"), QJsonObject{{QStringLiteral("coraWaveId"), user}, {QStringLiteral("imei"), imei}}}};
    if (withContent)
        env.insert(QStringLiteral("content"), content);
    // The base URL ends in a slash, so endpoints are given without a leading one.
    // "streaming/home/get" becomes the base URL followed by "streaming/home/get/v1/mac".
    QNetworkRequest req(QUrl(m_service.baseUrl() + endpoint + QStringLiteral("/v1/mac")));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    return wait(m_nam.post(req, QJsonDocument(env).toJson()));
}

// Unlike post(), this adds no "/v1/mac", so callers give the full path. That lets the tests ask
// for images, slices, queries and paths that do not exist.
Answer TestLocalService::get(const QString &path)
{
    return wait(m_nam.get(QNetworkRequest(QUrl(m_service.baseUrl() + path))));
}

void TestLocalService::logsEveryRequest()
{
    QSignalSpy received(&m_service, &LocalService::requestReceived);
    post(QStringLiteral("streaming/album/get_detail"), {{QStringLiteral("albumId"), QStringLiteral("5000000001")}});
    get(QStringLiteral("es/getHotKeywords/v1/mac?x=1"));
    // Polls until both signals have been counted, so the test does not depend on a signal arriving
    // before its reply.
    QTRY_COMPARE(received.size(), 2);
    const QList<ServiceRequest> log = m_service.requests();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].method, QStringLiteral("POST"));
    QCOMPARE(log[0].path, QStringLiteral("streaming/album/get_detail/v1/mac"));
    // The log keeps both forms: path as it was requested, and endpoint with the "/v1/mac" suffix
    // removed.
    QCOMPARE(log[0].endpoint, QStringLiteral("streaming/album/get_detail"));
    QCOMPARE(log[0].header("content-type"), QByteArray("application/json"));
    QCOMPARE(log[0].coraWaveId(), QStringLiteral("u1"));
    QCOMPARE(log[0].imei(), QStringLiteral("IMEI-1"));
    QCOMPARE(log[0].content().value(QStringLiteral("albumId")).toString(), QStringLiteral("5000000001"));
    QCOMPARE(log[1].method, QStringLiteral("GET"));
    // The query is logged without its question mark. It is not part of the endpoint either, which
    // is why the filter below finds this request by "es/getHotKeywords" alone.
    QCOMPARE(log[1].query, QStringLiteral("x=1"));
    QCOMPARE(m_service.requests(QStringLiteral("es/getHotKeywords")).size(), 1);
}

void TestLocalService::unknownPathIsClearError_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("unknown endpoint") << QStringLiteral("streaming/nothing/here/v1/mac");
    // This endpoint answers elsewhere when the suffix is present, so the row shows that the suffix
    // is part of a valid path. The empty path of the next row asks for the base URL itself.
    QTest::newRow("no suffix") << QStringLiteral("streaming/home/get");
    QTest::newRow("root") << QString();
}

void TestLocalService::unknownPathIsClearError()
{
    QFETCH(QString, path);
    const Answer a = get(path);
    // Qt reports a 404 as an error on the reply but still lets the body be read, so the status and
    // the JSON message can both be checked.
    QCOMPARE(a.status, 404);
    QVERIFY(a.json()
                .value(QStringLiteral("result"))
                .toObject()
                .value(QStringLiteral("message"))
                .toString()
                .contains(QLatin1String("unknown path")));
}

// Each row sets one fault on an endpoint and lists what the client should then see. An empty code
// means the body holds no JSON result to read.
void TestLocalService::faults_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("500") << ServiceFault::status(500) << 500 << QByteArray("application/json") << QStringLiteral("500")
                         << false;
    QTest::newRow("html") << ServiceFault::html() << 200 << QByteArray("text/html; charset=utf-8") << QString()
                          << false;
    // Only the content type is wrong in this row. The code is still "1", so the body has to parse
    // as the usual JSON even though it is labelled as XML.
    QTest::newRow("xml") << ServiceFault::xml() << 200 << QByteArray("application/xml") << QStringLiteral("1") << false;
    QTest::newRow("code") << ServiceFault::code(QStringLiteral("1301")) << 200 << QByteArray("application/json")
                          << QStringLiteral("1301") << false;
    QTest::newRow("delay") << ServiceFault::delay(150) << 200 << QByteArray("application/json") << QStringLiteral("1")
                           << false;
    // With no HTTP answer there is nothing to compare except the network error, so faults()
    // ignores the status, type and code given here.
    QTest::newRow("close") << ServiceFault::dropConnection() << 0 << QByteArray() << QString() << true;
}

void TestLocalService::faults()
{
    QFETCH(ServiceFault, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, code);
    QFETCH(bool, dropped);
    // The fault is registered under the endpoint without "/v1/mac", although the request that
    // triggers it carries the suffix.
    m_service.setFault(QStringLiteral("streaming/home/get"), fault);
    QElapsedTimer timer;
    timer.start();
    const Answer a = post(QStringLiteral("streaming/home/get"), {}, QStringLiteral("u1"), QStringLiteral("IMEI-1"),
                          false);
    if (dropped) {
        QCOMPARE(a.error, QNetworkReply::RemoteHostClosedError);
    } else {
        QCOMPARE(a.status, status);
        QCOMPARE(a.contentType, contentType);
        QCOMPARE(a.code(), code);
    }
    // Only a lower bound is checked: the 150 ms delay must have passed by the time the answer is
    // in. An upper bound would depend on how busy the machine is.
    if (fault.delayMs)
        QVERIFY(timer.elapsed() >= fault.delayMs);
    // Other paths are untouched.
    QCOMPARE(post(QStringLiteral("streaming/album/brand")).code(), QStringLiteral("1"));
}

void TestLocalService::followsChangeDetails()
{
    // The album id is sent as text here and as a number in the follow call below. Both have to
    // reach the same album, or the second detail request would still show isFollow as false.
    const QJsonObject albumArg{{QStringLiteral("albumId"), QStringLiteral("5000000001")}};
    QCOMPARE(post(QStringLiteral("streaming/album/get_detail"), albumArg)
                 .content()
                 .value(QStringLiteral("isFollow"))
                 .toBool(),
             false);
    QCOMPARE(post(QStringLiteral("streaming/album/follow"),
                  {{QStringLiteral("albumId"), 5000000001LL}, {QStringLiteral("isFollow"), true}})
                 .code(),
             QStringLiteral("1"));
    QCOMPARE(post(QStringLiteral("streaming/music/follow"),
                  {{QStringLiteral("musicId"), 3000000002LL}, {QStringLiteral("isFollow"), true}})
                 .code(),
             QStringLiteral("1"));
    const QJsonObject detail = post(QStringLiteral("streaming/album/get_detail"), albumArg).content();
    QCOMPARE(detail.value(QStringLiteral("isFollow")).toBool(), true);
    const QJsonArray tracks =
        detail.value(QStringLiteral("cdList")).toArray().at(0).toObject().value(QStringLiteral("musiclist")).toArray();
    // Following the album does not mark its tracks. The second track is marked because 3000000002
    // was followed by its own call, and the first stays unmarked.
    QCOMPARE(tracks.at(0).toObject().value(QStringLiteral("isfollow")).toBool(), false);
    QCOMPARE(tracks.at(1).toObject().value(QStringLiteral("isfollow")).toBool(), true);
    // Another user sees none of it.
    QCOMPARE(post(QStringLiteral("streaming/album/get_detail"), albumArg, QStringLiteral("u2"))
                 .content()
                 .value(QStringLiteral("isFollow"))
                 .toBool(),
             false);
    const QJsonArray favs = post(QStringLiteral("streaming/music/find_follow"), {{QStringLiteral("categoryId"), 0},
                                                                                 {QStringLiteral("grade"), 0},
                                                                                 {QStringLiteral("pageNo"), 0},
                                                                                 {QStringLiteral("pageSize"), 999}})
                                .content()
                                .value(QStringLiteral("list"))
                                .toArray();
    // An album and a track have been followed by now, but this list holds tracks only, so one
    // entry is expected. Pages are numbered from 0, and a size of 999 fetches everything at once.
    QCOMPARE(favs.size(), 1);
    // Ids such as 3000000002 are above 2147483647, the largest int, so they are read with
    // toInteger() and written with the LL suffix.
    QCOMPARE(favs.at(0).toObject().value(QStringLiteral("musicId")).toInteger(), 3000000002LL);
    // A follow flag that is not a boolean is refused.
    QCOMPARE(post(QStringLiteral("streaming/album/follow"),
                  {{QStringLiteral("albumId"), 5000000001LL}, {QStringLiteral("isFollow"), 0}})
                 .code(),
             QStringLiteral("400"));
}

void TestLocalService::ownSongLists()
{
    // A playlistId of 0 asks for a new list. Its id comes back as text, and saving again under
    // that id updates the same list instead of adding another.
    const Answer created = post(QStringLiteral("streaming/play/saveUserPlaylist"),
                                {{QStringLiteral("name"), QStringLiteral("晨跑")},
                                 {QStringLiteral("playlistId"), 0},
                                 {QStringLiteral("musicIds"), QStringLiteral("")}});
    const QString id = created.content().value(QStringLiteral("playlistId")).toString();
    QVERIFY(!id.isEmpty());
    // The tracks go as one comma-separated text. Two ids here must give a count of 2 below, while
    // the number of lists stays at 1.
    post(QStringLiteral("streaming/play/saveUserPlaylist"),
         {{QStringLiteral("name"), QStringLiteral("晨跑")},
          {QStringLiteral("playlistId"), id.toLongLong()},
          {QStringLiteral("musicIds"), QStringLiteral("3000000001,3000000011")}});
    const QJsonArray lists = post(QStringLiteral("streaming/play/findUserPlaylist"), {}, QStringLiteral("u1"),
                                  QStringLiteral("IMEI-1"), false)
                                 .content()
                                 .value(QStringLiteral("list"))
                                 .toArray();
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("晨跑"));
    QCOMPARE(lists.at(0).toObject().value(QStringLiteral("count")).toInt(), 2);
    const QJsonArray tracks = post(QStringLiteral("streaming/play/findUserPlaylistDetail"),
                                   {{QStringLiteral("playlistId"), id}})
                                  .content()
                                  .value(QStringLiteral("list"))
                                  .toArray();
    QCOMPARE(tracks.size(), 2);
    // The tracks keep the order in which their ids were saved, so the second id sent is found at
    // index 1.
    QCOMPARE(tracks.at(1).toObject().value(QStringLiteral("musicId")).toInteger(), 3000000011LL);
    QVERIFY(tracks.at(0).toObject().value(QStringLiteral("ratelist")).isArray());
    // The delete takes a list; a single text is refused.
    QCOMPARE(post(QStringLiteral("streaming/play/deleteUserPlaylist"), {{QStringLiteral("playlistIdList"), id}}).code(),
             QStringLiteral("400"));
    QCOMPARE(post(QStringLiteral("streaming/play/deleteUserPlaylist"),
                  {{QStringLiteral("playlistIdList"), QJsonArray{id}}})
                 .code(),
             QStringLiteral("1"));
    QCOMPARE(post(QStringLiteral("streaming/play/findUserPlaylist"), {}, QStringLiteral("u1"), QStringLiteral("IMEI-1"),
                  false)
                 .content()
                 .value(QStringLiteral("list"))
                 .toArray()
                 .size(),
             0);
}

void TestLocalService::couponsAndMembership()
{
    // The starting grade is read first so that the change to 200 at the end is known to come from
    // the calls between.
    QCOMPARE(post(QStringLiteral("streaming/member/get_basic_info"), {}, QStringLiteral("u1"), QStringLiteral("IMEI-1"),
                  false)
                 .content()
                 .value(QStringLiteral("grade"))
                 .toInt(),
             100);
    QCOMPARE(post(QStringLiteral("streaming/member/exchange_coupon"),
                  {{QStringLiteral("couponCode"), QStringLiteral("nope")}})
                 .content()
                 .value(QStringLiteral("error"))
                 .toString(),
             QStringLiteral("兑换码无效"));
    // An exchange reports its outcome in the content's error text, and an empty or missing text
    // means success. The code works once: the same request sent again must return an error.
    QCOMPARE(post(QStringLiteral("streaming/member/exchange_coupon"),
                  {{QStringLiteral("couponCode"), QStringLiteral("CW-2026-PLUS")}})
                 .content()
                 .value(QStringLiteral("error"))
                 .toString(),
             QString());
    QVERIFY(!post(QStringLiteral("streaming/member/exchange_coupon"),
                  {{QStringLiteral("couponCode"), QStringLiteral("CW-2026-PLUS")}})
                 .content()
                 .value(QStringLiteral("error"))
                 .toString()
                 .isEmpty());
    const QJsonArray experience = post(QStringLiteral("streaming/member/get_user_available_experience_coupons"), {},
                                       QStringLiteral("u1"), QStringLiteral("IMEI-1"), false)
                                      .content()
                                      .value(QStringLiteral("items"))
                                      .toArray();
    QCOMPARE(experience.size(), 2);
    // The list gives couponId as a number while the activation takes it as text, hence the
    // conversion.
    const QString couponId = QString::number(experience.at(1).toObject().value(QStringLiteral("couponId")).toInteger());
    // The first activation succeeds and the second is refused, so the member below has gained the
    // coupon's days once, not twice.
    QCOMPARE(post(QStringLiteral("streaming/member/activate_experience_coupon"),
                  {{QStringLiteral("couponId"), couponId}})
                 .content()
                 .value(QStringLiteral("isSuccessful"))
                 .toBool(),
             true);
    QCOMPARE(post(QStringLiteral("streaming/member/activate_experience_coupon"),
                  {{QStringLiteral("couponId"), couponId}})
                 .content()
                 .value(QStringLiteral("isSuccessful"))
                 .toBool(),
             false);
    const QJsonObject member = post(QStringLiteral("streaming/member/get_basic_info"), {}, QStringLiteral("u1"),
                                    QStringLiteral("IMEI-1"), false)
                                   .content();
    // The second experience coupon gives grade 200 with 3 days left. The end date comes as an
    // object with separate parts, not as text.
    QCOMPARE(member.value(QStringLiteral("grade")).toInt(), 200);
    QCOMPARE(member.value(QStringLiteral("remainingDays")).toInt(), 3);
    QVERIFY(member.value(QStringLiteral("endDate")).toObject().contains(QStringLiteral("year")));
}

void TestLocalService::messagesDelete()
{
    // Fetches the list anew on each call, so the comparison after the delete sees the service's
    // current state and not a copy taken earlier.
    auto count = [this] {
        return post(QStringLiteral("streaming/internal_message/find"), {}, QStringLiteral("u1"),
                    QStringLiteral("IMEI-1"), false)
            .content()
            .value(QStringLiteral("list"))
            .toArray()
            .size();
    };
    const qsizetype before = count();
    // An empty list at the start would make the delete below meaningless. The expected size is
    // taken relative to this count, so adding sample messages does not break the test as long as
    // 2000000001 remains one of them.
    QVERIFY(before > 0);
    QCOMPARE(
        post(QStringLiteral("streaming/internal_message/delete"), {{QStringLiteral("messageId"), 2000000001LL}}).code(),
        QStringLiteral("1"));
    QCOMPARE(count(), before - 1);
    // Deleting an id that does not exist is reported with code "404" inside the reply, which is
    // read from the body and not from the HTTP status.
    QCOMPARE(post(QStringLiteral("streaming/internal_message/delete"), {{QStringLiteral("messageId"), 1}}).code(),
             QStringLiteral("404"));
}

void TestLocalService::deviceLimit()
{
    const QJsonObject arg{{QStringLiteral("indexId"), 700001}};
    const QString path = QStringLiteral("streaming/play/get_segment_index");
    // Three different devices are allowed for one user, so A, B and C each get the index.
    for (const char *imei : {"A", "B", "C"})
        QCOMPARE(post(path, arg, QStringLiteral("u7"), QString::fromLatin1(imei)).code(), QStringLiteral("1"));
    // The same device again does not count twice; another user is not affected.
    QCOMPARE(post(path, arg, QStringLiteral("u7"), QStringLiteral("A")).code(), QStringLiteral("1"));
    QCOMPARE(post(path, arg, QStringLiteral("u8"), QStringLiteral("D")).code(), QStringLiteral("1"));
    // D is the fourth device for u7 and is refused. From then on A is refused too, although it was
    // accepted before, so the repeat of A has to be tested ahead of this line. The same device
    // name under u8 does not count towards u7.
    QCOMPARE(post(path, arg, QStringLiteral("u7"), QStringLiteral("D")).code(), QStringLiteral("1301"));
    QCOMPARE(post(path, arg, QStringLiteral("u7"), QStringLiteral("A")).code(), QStringLiteral("1301"));

    // u8 is still served after u7 has been refused. The index leads from 700001 to its track,
    // lists four slice names, and gives a base URL that must carry this service's own port.
    const QJsonObject index = post(path, arg, QStringLiteral("u8"), QStringLiteral("D")).content();
    QCOMPARE(index.value(QStringLiteral("musicId")).toInteger(), 3000000001LL);
    QCOMPARE(index.value(QStringLiteral("names")).toArray().size(), 4);
    QVERIFY(index.value(QStringLiteral("baseUrl")).toString().startsWith(m_service.baseUrl()));
}

void TestLocalService::searchMarksMatches()
{
    const QJsonObject content = post(QStringLiteral("streaming/es/search"),
                                     {{QStringLiteral("type"), QStringLiteral("track")},
                                      {QStringLiteral("keyword"), QStringLiteral("blue")},
                                      {QStringLiteral("pageNo"), 0},
                                      {QStringLiteral("pageSize"), 999}})
                                    .content();
    // Asking for one type leaves the other groups out of the reply entirely, rather than sending
    // them empty.
    QVERIFY(!content.contains(QStringLiteral("album")));
    const QJsonArray hits =
        content.value(QStringLiteral("track")).toObject().value(QStringLiteral("content")).toArray();
    QCOMPARE(hits.size(), 1);
    // The match ignores case, but the marked text keeps the spelling of the title: "blue" finds
    // "Blue", and the tags go around that word alone.
    QCOMPARE(hits.at(0).toObject().value(QStringLiteral("namelight")).toString(),
             QStringLiteral("<em>Blue</em> Train"));
    QCOMPARE(hits.at(0).toObject().value(QStringLiteral("indexId")).toInteger(), 3000000021LL);

    // The size is sent as text in this call, unlike the numeric pageSize of the search. The
    // suggestion is the complete title, not just the part typed.
    const QJsonArray suggest = post(QStringLiteral("streaming/es/suggest"),
                                    {{QStringLiteral("keyword"), QStringLiteral("夜空")},
                                     {QStringLiteral("size"), QStringLiteral("10")}})
                                   .content()
                                   .value(QStringLiteral("suggest"))
                                   .toArray();
    QVERIFY(suggest.contains(QStringLiteral("夜空中最亮的星")));

    // A later page of a smaller size holds the same hits as that stretch of the whole list.
    auto trackPage = [this](qint64 pageNo, qint64 pageSize) {
        return post(QStringLiteral("streaming/es/search"), {{QStringLiteral("type"), QStringLiteral("track")},
                                                            {QStringLiteral("keyword"), QStringLiteral("a")},
                                                            {QStringLiteral("pageNo"), pageNo},
                                                            {QStringLiteral("pageSize"), pageSize}})
            .content()
            .value(QStringLiteral("track"))
            .toObject();
    };
    const QJsonArray whole = trackPage(0, 999).value(QStringLiteral("content")).toArray();
    // More than four hits are needed so that page 1 of size 2, which covers indexes 2 and 3, is a
    // full page with more hits after it.
    QVERIFY(whole.size() > 4);
    const QJsonObject second = trackPage(1, 2);
    QCOMPARE(second.value(QStringLiteral("totalElements")).toInteger(), whole.size());
    // The page count rounds up: five hits at two a page make (5 + 1) / 2 = 3 pages, the last
    // holding one hit.
    QCOMPARE(second.value(QStringLiteral("totalPages")).toInteger(), (whole.size() + 1) / 2);
    QCOMPARE(second.value(QStringLiteral("content")).toArray(), QJsonArray({whole.at(2), whole.at(3)}));
    // Page 99 of size 2 would start at index 198, beyond the hits. It gives an empty list rather
    // than an error.
    QVERIFY(trackPage(99, 2).value(QStringLiteral("content")).toArray().isEmpty());
}

void TestLocalService::fixedRepliesAndHotWords()
{
    // The user is empty and the content is left out, so this also shows that the home page is
    // served without a login.
    const Answer home = post(QStringLiteral("streaming/home/get"), {}, QString(), QStringLiteral("IMEI-1"), false);
    QCOMPARE(home.code(), QStringLiteral("1"));
    QVERIFY(home.content().value(QStringLiteral("topBanners")).toObject().value(QStringLiteral("items")).isArray());
    QVERIFY(home.content().value(QStringLiteral("layout")).isArray());
    const Answer hot = get(QStringLiteral("es/getHotKeywords/v1/mac"));
    QCOMPARE(hot.status, 200);
    const QJsonArray words = hot.content().value(QStringLiteral("hotKeywords")).toArray();
    QVERIFY(!words.isEmpty());
    QVERIFY(words.at(0).toObject().contains(QStringLiteral("keyword")));
}

void TestLocalService::imageLinksPointAtTheServiceItself_data()
{
    // QTest stores a plain character literal as a QString, so the rows below fit this column
    // without a wrapper. Each row's content has to be valid for its endpoint, because a refused
    // request fails the test before its links are looked at.
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QJsonObject>("content");
    QTest::newRow("home") << "streaming/home/get" << QJsonObject{};
    QTest::newRow("album") << "streaming/album/get_detail" << QJsonObject{{"albumId", "5000000001"}};
    QTest::newRow("category search") << "streaming/category/search"
                                     << QJsonObject{{"pId", 0},    {"subId", 0},      {"grade", 0},
                                                    {"pageNo", 0}, {"pageSize", 500}, {"orderby", "DS"}};
    QTest::newRow("charts") << "streaming/music/find_hot_snapshoot" << QJsonObject{{"type", "D"}};
    QTest::newRow("song lists") << "streaming/musiclist/find_by_category"
                                << QJsonObject{{"categoryId", 0}, {"pageNo", 0}, {"pageSize", 30}};
    QTest::newRow("artist search") << "streaming/es/search"
                                   << QJsonObject{{"type", "artist"},
                                                  {"keyword", "Lin"},
                                                  {"pageNo", 0},
                                                  {"pageSize", 30}};
}

// The port is the service's own, chosen at start: a link without it reaches nothing.
void TestLocalService::imageLinksPointAtTheServiceItself()
{
    QFETCH(QString, endpoint);
    QFETCH(QJsonObject, content);
    const Answer a = post(endpoint, content);
    QCOMPARE(a.code(), QStringLiteral("1"));
    QStringList links;
    collectImageLinks(a.json().value(QStringLiteral("content")), links);
    // Without this check, a reply that had lost all its images would pass, since the loop below
    // would have nothing to test.
    QVERIFY(!links.isEmpty());
    const QString own = m_service.baseUrl() + QStringLiteral("img/");
    for (const QString &link : links)
        QVERIFY2(link.startsWith(own), qPrintable(link));
    // get() puts the base URL in front again, so it is cut off first, leaving a path that starts
    // with "img/". One image is fetched as a sample; the other links are checked by prefix.
    const Answer image = get(links.first().mid(m_service.baseUrl().size()));
    QCOMPARE(image.status, 200);
    // Data that cannot be decoded gives a null image of width 0, so this rejects a 200 reply whose
    // body is not a picture.
    QVERIFY(QImage::fromData(image.body).width() > 0);
}

void TestLocalService::extraRoutes()
{
    // The handler sends back the path it was given, so the body shows that the whole path arrives,
    // without a leading slash and with the prefix still on it.
    m_service.addPrefixRoute(QStringLiteral("GET"), QStringLiteral("slices/"), [](const ServiceRequest &r) {
        return ServiceReply::raw(200, "audio/flac", r.path.toUtf8());
    });
    const Answer a = get(QStringLiteral("slices/700001/700001-0000.flac"));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.contentType, QByteArray("audio/flac"));
    QCOMPARE(a.body, QByteArray("slices/700001/700001-0000.flac"));
    // Faults apply to added routes as well, and win over the handler. These paths have no
    // "/v1/mac", so the fault is registered under the full path of one slice.
    m_service.setFault(QStringLiteral("slices/700001/700001-0001.flac"), ServiceFault::status(500));
    QCOMPARE(get(QStringLiteral("slices/700001/700001-0001.flac")).status, 500);
}

void TestLocalService::refusesAnonymousWrites()
{
    // The empty third argument is the user. The arguments are otherwise those of a valid follow,
    // so the missing login is what gets it refused.
    const Answer a = post(QStringLiteral("streaming/music/follow"),
                          {{QStringLiteral("musicId"), 3000000001LL}, {QStringLiteral("isFollow"), true}}, QString());
    QCOMPARE(a.code(), QStringLiteral("401"));
    // A wrong method on a known endpoint says so.
    QCOMPARE(get(QStringLiteral("streaming/music/follow/v1/mac")).status, 405);
}

// The slices are served on a second port, the one asked for, and the API's slice paths redirect
// there; a port already taken fails the start and says which.
void TestLocalService::slicesOnTheChosenPort()
{
    // This listener stays open until the test ends, which keeps its port occupied for the failing
    // start further down.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    quint16 free = 0;
    {
        // The probe finds a free port and closes at the end of this block. It must be closed
        // before the stack starts, or the slice server could not listen there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        free = probe.serverPort();
    }
    // A separate service is used, so the "slices/" route that extraRoutes() adds to m_service
    // cannot answer in place of the redirect.
    LocalService service;
    SliceServer slices(nullptr);
    QString error;
    QVERIFY2(LocalServiceStack::start(service, slices, 0, {}, &error, free), qPrintable(error));
    QCOMPARE(slices.port(), free);
    QNetworkRequest req(QUrl(service.baseUrl() + QStringLiteral("slices/700001/700001-0000.flac")));
    // Qt 6 follows redirects by default. With the manual policy the 307 itself is seen, along with
    // its Location header, which Answer does not carry; that is why the reply is handled here and
    // not through wait().
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_nam.get(req);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 307);
    // The redirect changes the port and keeps the path, so the slice name survives the move to the
    // second server.
    QCOMPARE(reply->rawHeader("Location"),
             QStringLiteral("http://127.0.0.1:%1/slices/700001/700001-0000.flac").arg(free).toUtf8());
    reply->deleteLater();

    LocalService second;
    SliceServer secondSlices(nullptr);
    // The service itself is again given port 0, so the occupied slice port is what makes this
    // start fail, and the message has to contain that number.
    QVERIFY(!LocalServiceStack::start(second, secondSlices, 0, {}, &error, taken.serverPort()));
    QVERIFY2(error.contains(QString::number(taken.serverPort())), qPrintable(error));
}

CW_TEST_MAIN(TestLocalService)
#include "tst_localservice.moc"
