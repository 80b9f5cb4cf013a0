/*
 * Sets up what the home tests run in: a local service, a main window of a chosen width, page
 * routes that record their calls, and replies in the service's shape. startService has to come
 * before a page loads, because it stores the address the requests go to. Routes::install hooks a
 * recorder into the shared TQPageRoutes, and clear empties it between cases.
 */
#include "helper_HomeFixture.h"

#include "controls/TQRequestFeedback.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQWindowMetrics.h"
#include "platform/NSUserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>

bool homefixture::startService(LocalService &service)
{
    // The data folder holds the database the queue saves into.
    if (!QDir().mkpath(TQAppConfig::streamCachePath()) || !service.start(0))
        return false;
    // The address is read after the start, when the free port is known.
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    // What the program shows of its requests: the spinner and the login alert.
    static auto *feedback = new TQRequestFeedback(qApp);
    Q_UNUSED(feedback)
    return true;
}

std::unique_ptr<QWidget> homefixture::mainWindowOfWidth(int width)
{
    auto w = std::make_unique<QWidget>();
    w->resize(width, 800);
    // The caller owns the window and has to keep it for as long as its width should count.
    TQWindowMetrics::setMainWindow(w.get());
    return w;
}

// The handlers capture `this` and stay in the shared routes, so the object has to outlive the
// pages that use them.
void homefixture::Routes::install()
{
    TQPageRoutes &r = TQPageRoutes::shared();
    r.albumPage = [this](qint64 id) {
        albums << id;
        return std::make_shared<NSViewController>();
    };
    r.songListPage = [this](qint64 id) {
        songMenus << id;
        return std::make_shared<NSViewController>();
    };
    r.songListPageForList = [this](const TQStreamingRecommendListModelPtr &list) {
        songMenus << list->musiclistId;
        return std::make_shared<NSViewController>();
    };
    r.userSongLists = [this] { return songLists; };
    r.discoverTab = [this](qint64 tab) { tabs << tab; };
}

// Empties the records but leaves the handlers installed, so one install serves a whole run.
void homefixture::Routes::clear()
{
    albums.clear();
    songMenus.clear();
    tabs.clear();
    songLists.clear();
}

QJsonObject homefixture::reply(const QJsonObject &content)
{
    return QJsonObject{{"result", QJsonObject{{"code", "1"}}}, {"content", content}};
}

QJsonObject homefixture::reply()
{
    return QJsonObject{{"result", QJsonObject{{"code", "1"}}}};
}

QJsonObject homefixture::items(const QJsonArray &items, const QJsonObject &more)
{
    // `more` goes in first, so an "items" key of its own would be replaced by the list.
    QJsonObject o = more;
    o.insert("items", items);
    return o;
}
