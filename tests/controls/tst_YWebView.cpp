// The cookie-keeping web view in a real web engine, against pages served on loopback.
#include "PageScript.h"
#include "TestHome.h"

#include "controls/web/NSStringCookie.h"
#include "controls/web/YCookieStorage.h"
#include "controls/web/YMessageHandler.h"
#include "controls/web/YUserContentController.h"
#include "controls/web/YWebJSBridge.h"
#include "controls/web/YWebView.h"
#include "controls/web/YWebViewConfiguration.h"

#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

// A tiny HTTP/1.0 server: one canned reply per path, and a log of what arrived.
class PageServer : public QObject
{
public:
    // Each entry of setCookies is the value of one Set-Cookie header, attributes included.
    struct Reply
    {
        QList<QByteArray> setCookies;
        QByteArray body;
    };
    // The cookie is the bare header value, and empty when the request carried none.
    struct Seen
    {
        QByteArray path;
        QByteArray cookie;
    };

    // No port is named, so the system picks a free one; port() is of use only after this has
    // succeeded.
    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return m_server.serverPort(); }
    // A path routed again replaces its earlier reply. Routes last for the whole run, since the
    // server is shared by all cases.
    void route(const QByteArray &path, const Reply &reply) { m_routes.insert(path, reply); }
    QList<Seen> seen() const { return m_seen; }
    // The log is not cleared between cases, so a path counts as seen even if an earlier case asked
    // for it. The match is exact, with any query string being part of the path.
    bool hasSeen(const QByteArray &path) const
    {
        return std::any_of(m_seen.cbegin(), m_seen.cend(), [&](const Seen &s) { return s.path == path; });
    }

    PageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is drained. Each
            // socket is also the context of its own lambda, which ends the connection when the
            // socket is deleted.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { onData(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    // A request may arrive in pieces, so bytes are gathered per socket until the blank line that
    // ends the headers. Only then is the request logged and answered; a request body is not read.
    void onData(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at the line feed leaves a carriage return at the end of each line, which the
        // trimmed() calls below take off.
        const QList<QByteArray> lines = buf.left(end).split('\n');
        // buf refers to the entry removed here and must not be used after this; lines already
        // holds its own copy.
        m_buffers.remove(s);
        // For "GET /page HTTP/1.0" the second word, "/page", is the path. value() gives an empty
        // array on a malformed line where at() would assert.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Seen seen;
        seen.path = requestLine.value(1);
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            // Header names are compared in lower case because HTTP does not fix their case.
            if (colon > 0 && line.left(colon).trimmed().toLower() == "cookie")
                seen.cookie = line.mid(colon + 1).trimmed();
        }
        // Logged before the reply goes out, so a case that has seen the page load will find the
        // request here. Paths without a route are logged too.
        m_seen.append(seen);
        const auto it = m_routes.constFind(seen.path);
        QByteArray out;
        if (it == m_routes.constEnd()) {
            out = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            out = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n";
            for (const QByteArray &c : it->setCookies)
                out += "Set-Cookie: " + c + "\r\n";
            // The length is counted in bytes of the encoded body, which is what Content-Length
            // means.
            out += "Content-Length: " + QByteArray::number(it->body.size()) + "\r\n\r\n" + it->body;
        }
        s->write(out);
        // Qt closes the socket only after the pending bytes are written, so the reply is not cut
        // short. The disconnected signal then deletes the socket.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    // Holds only requests whose headers are not complete yet.
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, Reply> m_routes;
    QList<Seen> m_seen;
};

// Goes by the storage's own domain rule and not by equal strings, so a cookie set for a parent
// domain can count for the host as well.
QList<QNetworkCookie> storedFor(const QString &host)
{
    QList<QNetworkCookie> out;
    for (const QNetworkCookie &c : YCookieStorage::sharedHTTPCookieStorage()->cookies()) {
        if (YCookieStorage::domainMatches(host, c.domain()))
            out.append(c);
    }
    return out;
}

// Returns the first cookie of that name whatever its domain or path, so the cases use names that
// do not clash. Check the result before dereferencing it.
std::optional<QNetworkCookie> stored(const QByteArray &name)
{
    for (const QNetworkCookie &c : YCookieStorage::sharedHTTPCookieStorage()->cookies()) {
        if (c.name() == name)
            return c;
    }
    return std::nullopt;
}

} // namespace

class TestYWebView : public QObject
{
    Q_OBJECT
private:
    PageServer m_server;
    // Both are replaced by every makeView(), so a view from an earlier call must be gone by then.
    // The cases keep their view in a local, which sees to that.
    QWebEngineProfile *m_profile = nullptr;
    YWebViewConfiguration *m_config = nullptr;

    QString base(const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2").arg(host).arg(m_server.port());
    }
    // A view on a fresh off-the-record profile, so no cookie leaks from one case to the next.
    std::unique_ptr<YWebView> makeView()
    {
        // The configuration goes first because it refers to the profile. On the first call both
        // are null and the deletes do nothing.
        delete m_config;
        delete m_profile;
        m_profile = new QWebEngineProfile; // off the record
        m_config = new YWebViewConfiguration;
        m_config->setProfile(m_profile);
        auto view = std::make_unique<YWebView>(QRect(0, 0, 400, 300), m_config);
        // The pages of this test's server stand for the service; "localhost" is another origin.
        m_config->userContentController()->setTrustedOrigins({QUrl(base())});
        view->show();
        return view;
    }

private slots:
    // One server serves the whole run, so its port, and with it the result of base(), stays the
    // same for all cases.
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase()
    {
        delete m_config;
        delete m_profile;
    }
    // The storage is one object for the whole process; without this, cookies of one case would be
    // counted in the next.
    void init() { YCookieStorage::sharedHTTPCookieStorage()->removeAllCookies(); }

    void pageCookiesReachTheStorage()
    {
        // The C locale gives the English day and month names that an HTTP date needs, whatever the
        // system language is.
        const QByteArray expires = QLocale::c()
                                       .toString(QDateTime::currentDateTimeUtc().addDays(2),
                                                 "ddd, dd MMM yyyy hh:mm:ss 'GMT'")
                                       .toLatin1();
        // Two kinds of cookie on one page: sid has no expiry and lives for the session, pref lasts
        // two days.
        m_server.route("/page", {{"sid=abc; Path=/", "pref=dark; Path=/; Expires=" + expires},
                                 "<html><body><iframe src='" + base("localhost").toLatin1()
                                     + "/frame'></iframe>main</body></html>"});
        m_server.route("/frame", {{"framec=1; Path=/"}, "<html><body>frame</body></html>"});
        auto view = makeView();
        // The spy is made before the load so that it cannot miss the signal.
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        view->load(QUrl(base() + "/page"));
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        // Cookies reach the storage on their own path, which may end after loadFinished, so this
        // polls instead of checking once.
        QTRY_VERIFY_WITH_TIMEOUT(stored("sid").has_value() && stored("pref").has_value(), 10000);

        const QNetworkCookie sid = *stored("sid");
        QCOMPARE(sid.value(), QByteArray("abc"));
        QCOMPARE(sid.domain(), QString("127.0.0.1"));
        QCOMPARE(sid.path(), QString("/"));
        QVERIFY(sid.isSessionCookie());
        // The engine's own store knows the expiry that document.cookie does not carry.
        QTRY_VERIFY_WITH_TIMEOUT(stored("pref")->expirationDate().isValid(), 10000);
        // Two minutes of slack cover the time spent loading and the whole seconds of the HTTP
        // date.
        QVERIFY(qAbs(stored("pref")->expirationDate().secsTo(QDateTime::currentDateTimeUtc().addDays(2))) < 120);

        // The embedded frame of another host was loaded and set its cookie, but never reported it.
        QVERIFY(m_server.hasSeen("/frame"));
        QVERIFY(storedFor("localhost").isEmpty());
        QVERIFY(!stored("framec"));
    }

    // A view made as the program makes it (no configuration of its own) keeps its cookies, a
    // lasting one too, in memory only: its profile is off the record, and no cookie file, under
    // any path, appears in the home folder.
    void programsViewKeepsNoCookieFile()
    {
        const QByteArray expires = QLocale::c()
                                       .toString(QDateTime::currentDateTimeUtc().addDays(30),
                                                 "ddd, dd MMM yyyy hh:mm:ss 'GMT'")
                                       .toLatin1();
        m_server.route("/lasting", {{"lasting=1; Path=/; Expires=" + expires}, "<html><body>lasting</body></html>"});
        auto view = std::make_unique<YWebView>(QRect(0, 0, 400, 300));
        QWebEngineProfile *profile = view->page()->profile();
        QVERIFY(profile->isOffTheRecord());
        // Listens to the engine's own store. Without proof that the lasting cookie got there,
        // finding no file would prove nothing.
        QSignalSpy added(profile->cookieStore(), &QWebEngineCookieStore::cookieAdded);
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        view->load(QUrl(base() + "/lasting"));
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        // Asks for a valid expiry as well as the name, since a session cookie would not be a
        // candidate for saving.
        const auto engineHasIt = [&] {
            return std::any_of(added.cbegin(), added.cend(), [](const QList<QVariant> &args) {
                const auto c = args.value(0).value<QNetworkCookie>();
                return c.name() == "lasting" && c.expirationDate().isValid();
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(engineHasIt(), 10000);
        view.reset();
        // The profile is still in use after the view is gone, so the cookie is taken out of it by
        // hand.
        profile->cookieStore()->deleteAllCookies();

        QStringList written;
        // Hidden entries and subfolders are included, and the whole path is matched below, so a
        // file inside a telling folder is caught too.
        QDirIterator it(cwtest::testHome(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("cookie"), Qt::CaseInsensitive)
                || path.contains(QLatin1String("QtWebEngine")))
                written.append(path);
        }
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char(' '))));
    }

    void engineKeepsSecureFlag()
    {
        // A page cookie first stored without attributes takes Secure and expiry from the engine.
        m_server.route("/plain", {{}, "<html><body>plain</body></html>"});
        auto view = makeView();
        // The message goes straight to the handler, without a page script. Like document.cookie,
        // the text "tok=v" carries no attributes, so the stored cookie starts out not secure.
        view->messageHandler()->userContentController(nullptr, {"y_updateCookies", QStringLiteral("tok=v"),
                                                                QUrl(base() + "/plain"), true, view->page()});
        QVERIFY(stored("tok"));
        QVERIFY(!stored("tok")->isSecure());

        // Name, domain and path match the cookie already stored, so this is the same cookie with
        // more known about it.
        QNetworkCookie engineCookie("tok", "v");
        engineCookie.setDomain("127.0.0.1");
        engineCookie.setPath("/");
        engineCookie.setSecure(true);
        engineCookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
        // The cookie is set under an https address because engines refuse Secure cookies from
        // plain http origins.
        m_profile->cookieStore()->setCookie(engineCookie, QUrl("https://127.0.0.1/"));
        QTRY_VERIFY_WITH_TIMEOUT(stored("tok")->isSecure(), 10000);
        QVERIFY(stored("tok")->expirationDate().isValid());
        // Secure now, so it stays off plain http requests.
        QCOMPARE(YWebView::cookieHeaderForURL(QUrl(base() + "/x")), QByteArray());
    }

    void shimGivesPagesPostMessage()
    {
        // Three posts run in a row while the page is still being parsed: an object, the type of a
        // handler nobody registered, and a closing mark that shows the order.
        m_server.route("/shim", {{},
                                 "<html><body><script>"
                                 "window.webkit.messageHandlers.probe.postMessage({kind: 'hello', n: 2});"
                                 "window.webkit.messageHandlers.probe.postMessage("
                                 "  typeof window.webkit.messageHandlers.unregistered);"
                                 "window.webkit.messageHandlers.probe.postMessage('last');"
                                 "</script></body></html>"});
        auto view = makeView();
        QList<YScriptMessage> got;
        m_config->userContentController()->addScriptMessageHandler("probe", this,
                                                                   [&](const YScriptMessage &m) { got.append(m); });
        view->load(QUrl(base() + "/shim"));
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 3, 20000);
        QCOMPARE(got.at(0).name, QString("probe"));
        const QVariantMap body = got.at(0).body.toMap();
        QCOMPARE(body.value("kind").toString(), QString("hello"));
        QCOMPARE(body.value("n").toInt(), 2);
        QCOMPARE(got.at(0).frameURL, QUrl(base() + "/shim"));
        QVERIFY(got.at(0).isMainFrame);
        // A name without a handler must be missing from messageHandlers, so a page can test for it
        // with typeof.
        QCOMPARE(got.at(1).body.toString(), QString("undefined"));
        QCOMPARE(got.at(2).body.toString(), QString("last")); // queued calls keep their order
        // The handler writes into the local list got, so it is removed before that list goes out
        // of scope.
        m_config->userContentController()->removeScriptMessageHandlerForName("probe");
    }

    void bridgeCallsBothWays()
    {
        // The page answers 'echo', calls 'fromPage' and passes the answer it gets on to
        // 'answered'. It registers 'late' only from a timer, after the bridge is ready, so a call
        // to it can arrive before its handler and must wait for it.
        m_server.route("/bridge",
                       {{},
                        "<html><body><script>"
                        "cwBridge.registerHandler('echo', function (data, respond) { respond({got: data}); });"
                        "cwBridge.ready(function () {"
                        "  cwBridge.callHandler('fromPage', {n: 1}, function (answer) {"
                        "    cwBridge.callHandler('answered', answer); });"
                        "  setTimeout(function () { cwBridge.registerHandler('late', function (d) {"
                        "    cwBridge.callHandler('lateGot', d); }); }, 0);"
                        "});"
                        "</script></body></html>"});
        auto view = makeView();
        YWebJSBridge *bridge = YWebJSBridge::bridgeForWebView(view.get());
        QVariantMap fromPage, answered, echoed;
        QVariant late;
        int readies = 0;
        connect(bridge, &YWebJSBridge::pageReady, this, [&] { ++readies; });
        // The answer {ok: true} goes back to the page's callback, which sends it on through
        // 'answered'. This makes the full round trip visible on this side.
        bridge->registerHandler("fromPage", [&](const QVariant &d, const YWebJSBridge::Respond &respond) {
            fromPage = d.toMap();
            respond(QVariantMap{{"ok", true}});
        });
        bridge->registerHandler("answered", [&](const QVariant &d, const auto &) { answered = d.toMap(); });
        bridge->registerHandler("lateGot", [&](const QVariant &d, const auto &) { late = d; });
        // Made before the page exists: held until its side is up.
        bridge->callHandler("echo", QVariantMap{{"x", 5}}, [&](const QVariant &a) { echoed = a.toMap(); });
        bridge->callHandler("late", 7);
        QCOMPARE(bridge->heldCallCount(), 2);
        view->load(QUrl(base() + "/bridge"));
        // The three exchanges may finish in any order, so all of them are waited for before
        // anything is compared.
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty() && !echoed.isEmpty() && late.isValid(), 20000);
        QCOMPARE(fromPage, (QVariantMap{{"n", 1}}));
        QCOMPARE(answered, (QVariantMap{{"ok", true}}));
        QCOMPARE(echoed.value("got").toMap(), (QVariantMap{{"x", 5}}));
        QCOMPARE(late.toInt(), 7);
        QCOMPARE(bridge->heldCallCount(), 0);
        QCOMPARE(readies, 1);
    }

    void otherOriginGetsNoBridge()
    {
        // Page of another origin on top, then a trusted page with a frame of that origin.
        const QByteArray probe = "<script>document.title = [typeof window.cwBridge, typeof window.qt,"
                                 " typeof window.webkit].join(',');"
                                 "try { window.webkit.messageHandlers.probe.postMessage('foreign'); } catch (e) {}"
                                 "try { parent.webkit.messageHandlers.probe.postMessage('via parent'); } catch (e) {}"
                                 "try { parent.cwBridge.callHandler('probe', 'via parent'); } catch (e) {}"
                                 "</script>";
        // The foreign page has no channel of its own to report through, so its script puts the
        // three typeof results in the title, which the view can read. The attempts through parent
        // are wrapped in try, because reaching into another origin throws.
        m_server.route("/foreign", {{"foreign=1; Path=/"}, "<html><head>" + probe + "</head><body>x</body></html>"});
        // The outer page posts 'done' from the frame's onload. By then the script in the frame has
        // run, so anything it could send was sent before.
        m_server.route("/host", {{},
                                 "<html><body><iframe src='" + base("localhost").toLatin1()
                                     + "/foreign' onload=\"webkit.messageHandlers.probe.postMessage('done')\"></iframe>"
                                       "</body></html>"});
        auto view = makeView();
        // Script messages and bridge calls named "probe" both land here, so one list covers both
        // ways in.
        QStringList got;
        m_config->userContentController()->addScriptMessageHandler("probe", this, [&](const YScriptMessage &m) {
            got << m.body.toString();
        });
        YWebJSBridge *bridge = YWebJSBridge::bridgeForWebView(view.get());
        bridge->registerHandler("probe", [&](const QVariant &d, const auto &) { got << d.toString(); });
        // Made before any page exists and therefore held. If the foreign page on top were taken
        // for a ready one, this call would be delivered to it.
        bridge->callHandler("anything", QVariantMap{{"corawaveId", "secret"}});

        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        view->load(QUrl(base("localhost") + "/foreign"));
        QVERIFY(loaded.wait(20000));
        // One "undefined" each for cwBridge, qt and webkit.
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("undefined,undefined,undefined"), 10000);
        QCOMPARE(bridge->heldCallCount(), 1); // nothing went to that page

        view->load(QUrl(base() + "/host"));
        QTRY_VERIFY_WITH_TIMEOUT(got.contains("done"), 20000);
        // The whole list is compared, so a single 'foreign' or 'via parent' would fail the case.
        QCOMPARE(got, QStringList{"done"});
        QVERIFY(!stored("foreign"));
        m_config->userContentController()->removeScriptMessageHandlerForName("probe");
    }

    void loadRequestSendsStoredCookies()
    {
        m_server.route("/echo", {{}, "<html><body>echo</body></html>"});
        // ORIGINURL ties the cookie to the test server's host. The second cookie belongs to
        // another domain and must stay out of the request.
        YCookieStorage::sharedHTTPCookieStorage()->setCookie(*NSStringCookie::cookie("a=1; ORIGINURL=" + base() + "/"));
        YCookieStorage::sharedHTTPCookieStorage()->setCookie(*NSStringCookie::cookie("other=1; Domain=shop.test"));
        auto view = makeView();
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        QWebEngineHttpRequest request(QUrl(base() + "/echo"));
        // This header is to be replaced by the stored cookies, not joined with them.
        request.setHeader("Cookie", "stale=1");
        const QWebEngineHttpRequest sent = view->loadRequest(request);
        // The returned request shows the header as it was built; the server's log further down
        // shows what really arrived.
        QCOMPARE(sent.header("Cookie"), QByteArray("a=1"));
        QVERIFY(loaded.wait(20000));
        const auto seen = m_server.seen();
        // Searches from the newest entry back, as the log spans the whole run. seen is a local
        // copy, which keeps the iterators valid.
        const auto it = std::find_if(seen.crbegin(), seen.crend(), [](const auto &s) { return s.path == "/echo"; });
        QVERIFY(it != seen.crend());
        QVERIFY2(it->cookie.contains("a=1"), it->cookie.constData());
        QVERIFY(!it->cookie.contains("stale"));
        QVERIFY(!it->cookie.contains("other"));
    }

    void cookieInScriptSeedsThePage()
    {
        m_server.route("/seed", {{}, "<html><body>seed</body></html>"});
        YCookieStorage::sharedHTTPCookieStorage()->setCookie(
            *NSStringCookie::cookie("seed=42; ORIGINURL=" + base() + "/"));
        // The quote in the value could end a string literal in the generated script early. Such a
        // cookie must be left out without spoiling the others.
        YCookieStorage::sharedHTTPCookieStorage()->setCookie(
            *NSStringCookie::cookie("bad=it's; ORIGINURL=" + base() + "/"));
        auto view = makeView();
        // Comes after the cookies are stored and before the load, so the page finds them in
        // document.cookie.
        YWebView::addCookieInScriptWithController(m_config->userContentController());
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        view->load(QUrl(base() + "/seed"));
        QVERIFY(loaded.wait(20000));
        QString cookie;
        bool done = false;
        // The answer comes later through the callback. A flag of its own is needed because an
        // empty cookie string would also be an answer.
        view->page()->runJavaScript("document.cookie", [&](const QVariant &v) {
            cookie = v.toString();
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QVERIFY2(cookie.contains("seed=42"), qPrintable(cookie));
        QVERIFY(!cookie.contains("bad="));
    }

    void failedLoadLeavesPageEmpty()
    {
        // Listening and closing again yields a port that was free a moment ago, so the connection
        // should be refused at once.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl gone(QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort()));
        closed.close();
        auto view = makeView();
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        view->load(gone);
        QVERIFY(loaded.wait(20000));
        QVERIFY(!loaded.first().first().toBool());
        // Nothing of the engine's own error page: no text, nothing drawn but the blank page.
        QString text = QStringLiteral("unanswered");
        // An empty text is the expected answer, so the variable starts with a word that tells "not
        // answered yet" from "empty".
        view->page()->toPlainText([&text](const QString &t) { text = t; });
        QTRY_VERIFY_WITH_TIMEOUT(text != QStringLiteral("unanswered"), 10000);
        QCOMPARE(text.trimmed(), QString());
    }

    void rightClickOpensNoMenu()
    {
        // The page tells by its title when its first frame is drawn (the frame after the one in
        // which the first animation callback ran) and when the engine has offered it the menu
        // event, which the engine follows, in the same task, by asking the view for its menu.
        m_server.route("/menu", {{},
                                 "<html><head><title>loading</title></head>"
                                 "<body style='margin:0'><div style='height:300px'>x</div><script>"
                                 "window.menuAsked = 0;"
                                 "requestAnimationFrame(function () { requestAnimationFrame(function () {"
                                 " document.title = 'drawn'; }); });"
                                 "document.addEventListener('mousedown', function (e) {"
                                 " if (e.button === 2) window.menuAsked++; });"
                                 "document.addEventListener('contextmenu', function () { document.title = 'menu'; });"
                                 "</script></body></html>"});
        auto view = makeView();
        QSignalSpy loaded(view.get(), &QWebEngineView::loadFinished);
        view->load(QUrl(base() + "/menu"));
        QVERIFY(loaded.wait(20000));
        // Input goes to the view's focus proxy, the inner widget that the engine draws on. It may
        // not exist right after the load, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(view->focusProxy(), 10000);
        QWidget *surface = view->focusProxy();
        const QPoint at = surface->rect().center();
        // The engine drops input until the page's first frame is up, which under load can be
        // after the load has finished.
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("drawn"), 20000);
        // Platforms differ in whether the menu is asked for on press or on release, so both are
        // sent.
        QTest::mousePress(surface, Qt::RightButton, {}, at);
        QTest::mouseRelease(surface, Qt::RightButton, {}, at);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("menu"), 20000);
        // One press, seen once; this round trip to the page comes back after the menu request.
        QCOMPARE(cwtest::evaluate(view->page(), "window.menuAsked").toInt(), 1);
        // Lets events already queued run, so a menu about to open would be there for the checks
        // below.
        QCoreApplication::processEvents();
        const QList<QMenu *> menus = view->findChildren<QMenu *>();
        QVERIFY(std::none_of(menus.cbegin(), menus.cend(), [](QMenu *m) { return m->isVisible(); }));
        // Catches a popup that is not a child of the view, which findChildren() would not list.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    void handlerStoresPairs_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("two pairs") << "a=1; b=2" << QStringList{"a", "b"} << QStringList{"1", "2"};
        // The pair is split at the first equals sign only: "t=x=y" gives the name "t" and the
        // value "x=y".
        QTest::newRow("equals in value") << "t=x=y" << QStringList{"t"} << QStringList{"x=y"};
        // "flag" has no equals sign and "a=" has no value, so neither is stored.
        QTest::newRow("bare and empty skipped") << "flag; a=" << QStringList{} << QStringList{};
        QTest::newRow("empty body") << "" << QStringList{} << QStringList{};
    }
    void handlerStoresPairs()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        auto view = makeView();
        view->messageHandler()->userContentController(nullptr, {"y_updateCookies", body, QUrl("http://h.test/page"),
                                                                true, view->page()});
        const QList<QNetworkCookie> all = YCookieStorage::sharedHTTPCookieStorage()->cookies();
        // Comparing the sizes first keeps names.at(i) and values.at(i) in range, as a failed
        // QCOMPARE leaves the function. The loop also relies on the storage keeping the order of
        // the body.
        QCOMPARE(all.size(), names.size());
        for (int i = 0; i < all.size(); ++i) {
            QCOMPARE(QString::fromUtf8(all.at(i).name()), names.at(i));
            QCOMPARE(QString::fromUtf8(all.at(i).value()), values.at(i));
            // The domain is the host of the frame's address, and the path is "/", not the "/page"
            // the message came from.
            QCOMPARE(all.at(i).domain(), QString("h.test"));
            QCOMPARE(all.at(i).path(), QString("/"));
            QVERIFY(all.at(i).isSessionCookie());
        }
    }

    void subFrameMessagesIgnored()
    {
        auto view = makeView();
        // The fourth value says whether the message came from the main frame; with false nothing
        // may be stored, even though the body is a valid pair.
        view->messageHandler()->userContentController(nullptr, {"y_updateCookies", QStringLiteral("x=1"),
                                                                QUrl("http://ads.test/"), false, view->page()});
        QVERIFY(YCookieStorage::sharedHTTPCookieStorage()->cookies().isEmpty());
    }

    void handlerWithoutViewStoresNothing()
    {
        YMessageHandler handler;
        // Must be set before the call. It also makes the case fail if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("do you forget to set it\\?"));
        handler.userContentController(nullptr,
                                      {"y_updateCookies", QStringLiteral("a=1"), QUrl("http://h.test/"), true, {}});
        QVERIFY(YCookieStorage::sharedHTTPCookieStorage()->cookies().isEmpty());
    }

    void destructionRemovesHandlers()
    {
        auto view = makeView();
        // The controller belongs to the configuration, which outlives the view, so it can still be
        // asked after the view is reset.
        YUserContentController *controller = m_config->userContentController();
        QCOMPARE(view->messageHandlerNames(), QStringList{"y_updateCookies"});
        QVERIFY(controller->scriptMessageHandlerNames().contains("y_updateCookies"));
        view.reset();
        QVERIFY(!controller->scriptMessageHandlerNames().contains("y_updateCookies"));
    }
};

int main(int argc, char *argv[])
{
    // The test home is set up before the application object, so whatever looks up the home folder
    // from then on finds the test one.
    cwtest::prepareTestHome();
    TQApplication app(argc, argv);
    TestYWebView tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return cwtest::runTests(&tc, argc, argv);
}

#include "tst_YWebView.moc"
