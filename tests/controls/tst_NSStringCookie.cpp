// Cookie text parsing and the cookie header a web view load carries.
#include "TestHome.h"

#include "controls/web/NSStringCookie.h"
#include "controls/web/YCookieStorage.h"
#include "controls/web/YWebView.h"

#include <QApplication>
#include <QTimeZone>

class TestNSStringCookie : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row as well as after each test. The storage is shared, so
    // without it the cookies of one cookieHeader row would appear in the header of the next.
    void cleanup() { YCookieStorage::sharedHTTPCookieStorage()->removeAllCookies(); }

    void cookieMap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        // QMap returns its keys sorted and its values in the order of the keys, so both lists are
        // written in key order, with "K" before "k".
        QTest::addColumn<QStringList>("values");
        QTest::newRow("two pairs") << "a=1; b=2" << QStringList{"a", "b"} << QStringList{"1", "2"};
        // Only the first equals sign separates key and value; the rest belongs to the value.
        QTest::newRow("value with equals") << "t=x=y" << QStringList{"t"} << QStringList{"x=y"};
        // A part without an equals sign has no value and makes no entry.
        QTest::newRow("bare attributes dropped") << "id=7; Secure; HttpOnly" << QStringList{"id"} << QStringList{"7"};
        QTest::newRow("empty value dropped") << "a=" << QStringList{} << QStringList{};
        QTest::newRow("empty key dropped") << "=v" << QStringList{} << QStringList{};
        // Spaces, tabs and line ends are removed around both the key and the value.
        QTest::newRow("trimmed") << "  k =\tv \n" << QStringList{"k"} << QStringList{"v"};
        QTest::newRow("later key wins") << "k=1;k=2" << QStringList{"k"} << QStringList{"2"};
        QTest::newRow("case-sensitive keys") << "K=1;k=2" << QStringList{"K", "k"} << QStringList{"1", "2"};
        QTest::newRow("empty text") << "" << QStringList{} << QStringList{};
    }
    void cookieMap()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        const QMap<QString, QString> map = NSStringCookie::cookieMap(text);
        QCOMPARE(map.keys(), keys);
        QCOMPARE(map.values(), values);
    }

    void cookie_data()
    {
        QTest::addColumn<QString>("text");
        // When this is false, the columns after it are only fillers and are not read.
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("secure");
        // A domain written without a dot gets one in front, which lets the cookie reach subdomains
        // too. The exceptions are the rows below: a domain that starts with www or already has its
        // dot is kept.
        QTest::newRow("domain gets a dot") << "id=7; Domain=shop.test; Path=/x" << true << "id"
                                           << "7"
                                           << ".shop.test"
                                           << "/x" << false;
        QTest::newRow("www domain as written") << "id=7; Domain=www.shop.test" << true << "id"
                                               << "7"
                                               << "www.shop.test"
                                               << "/" << false;
        QTest::newRow("dotted domain as written") << "id=7; domain=.shop.test" << true << "id"
                                                  << "7"
                                                  << ".shop.test"
                                                  << "/" << false;
        // Without a Domain the host of the origin address is used, with no dot added. Its path is
        // not taken over: /p/q still gives "/". Attribute names match in either case, as ORIGINURL
        // here and domain above show.
        QTest::newRow("origin gives host") << "a=1; ORIGINURL=http://h.test/p/q" << true << "a"
                                           << "1"
                                           << "h.test"
                                           << "/" << false;
        QTest::newRow("secure value") << "s=1; Domain=h.test; secure=true" << true << "s"
                                      << "1"
                                      << ".h.test"
                                      << "/" << true;
        QTest::newRow("isSecure") << "s=1; Domain=h.test; ISSECURE=TRUE" << true << "s"
                                  << "1"
                                  << ".h.test"
                                  << "/" << true;
        // Explicit NAME and VALUE entries supply the cookie's name and value, in place of a pair
        // such as a=1.
        QTest::newRow("name and value keys") << "NAME=n; VALUE=v; Domain=h.test" << true << "n"
                                             << "v"
                                             << ".h.test"
                                             << "/" << false;
        // A cookie must belong to some host, so a text with neither a domain nor an origin makes
        // none.
        QTest::newRow("no domain, no origin") << "a=1" << false << ""
                                              << ""
                                              << ""
                                              << "" << false;
        // Domain and Path are read as attributes, which leaves no entry that could name the
        // cookie.
        QTest::newRow("no name") << "Domain=h.test; Path=/" << false << ""
                                 << ""
                                 << ""
                                 << "" << false;
    }
    void cookie()
    {
        QFETCH(QString, text);
        QFETCH(bool, made);
        const std::optional<QNetworkCookie> c = NSStringCookie::cookie(text);
        QCOMPARE(c.has_value(), made);
        // Leaves before the optional is dereferenced, which would be undefined when it is empty.
        if (!made)
            return;
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, domain);
        QFETCH(QString, path);
        QFETCH(bool, secure);
        QCOMPARE(QString::fromUtf8(c->name()), name);
        QCOMPARE(QString::fromUtf8(c->value()), value);
        QCOMPARE(c->domain(), domain);
        QCOMPARE(c->path(), path);
        QCOMPARE(c->isSecure(), secure);
        // None of the rows has an Expires, and a cookie without an expiration date lasts for the
        // session.
        QVERIFY(c->isSessionCookie());
    }

    void expires_data()
    {
        QTest::addColumn<QString>("expires");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("dashed form") << "Wed, 09-Jun-2021 10:18:14 GMT"
                                     << QDateTime(QDate(2021, 6, 9), QTime(10, 18, 14), QTimeZone::utc());
        // Only the form with dashes in the date is understood. Other text gives an invalid date,
        // which compares equal to a default QDateTime.
        QTest::newRow("without dashes") << "Wed, 09 Jun 2021 10:18:14 GMT" << QDateTime();
        QTest::newRow("garbage") << "soon" << QDateTime();
    }
    void expires()
    {
        QFETCH(QString, expires);
        QFETCH(QDateTime, expected);
        const QVariantMap props = NSStringCookie::cookieProperties("a=1; Domain=h.test; Expires=" + expires);
        QCOMPARE(props.value(YCookieProperty::Expires).toDateTime(), expected);
        const std::optional<QNetworkCookie> c = NSStringCookie::cookie("a=1; Domain=h.test; Expires=" + expires);
        // A date that can't be read does not cost the cookie: it is still made, but without an
        // expiration date.
        QVERIFY(c);
        QCOMPARE(c->expirationDate(), expected);
    }

    void cookieHeader_data()
    {
        QTest::addColumn<QStringList>("stored"); // cookie texts put in the storage first
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("header");
        // Parsed to the domain .shop.test, as the cookie test shows. It matches shop.test itself
        // and hosts that end in ".shop.test", so m.shop.test gets the cookie while badshop.test,
        // which only shares the last letters, does not.
        const QStringList shop{"a=1; Domain=shop.test"};
        QTest::newRow("bare domain") << shop << "http://shop.test/x" << QByteArray("a=1");
        QTest::newRow("subdomain") << shop << "http://m.shop.test/" << QByteArray("a=1");
        QTest::newRow("suffix is no match") << shop << "http://badshop.test/" << QByteArray("");
        // The origin gives the domain m.shop.test without a dot, so the cookie is for that host
        // alone.
        QTest::newRow("host cookie not for parent")
            << QStringList{"a=1; ORIGINURL=http://m.shop.test/"} << "http://shop.test/" << QByteArray("");
        const QStringList secure{"s=1; Domain=shop.test; Secure=TRUE"};
        QTest::newRow("secure over https") << secure << "https://shop.test/" << QByteArray("s=1");
        QTest::newRow("secure not over http") << secure << "http://shop.test/" << QByteArray("");
        // Cookies are joined in the order they were stored, with a semicolon and no space between
        // them.
        QTest::newRow("two, no space") << QStringList{"a=1; Domain=shop.test", "b=2; Domain=shop.test"}
                                       << "http://shop.test/" << QByteArray("a=1;b=2");
        // A name with an apostrophe is left out of the header without disturbing the cookies after
        // it.
        QTest::newRow("apostrophe name skipped") << QStringList{"it's=1; Domain=shop.test", "b=2; Domain=shop.test"}
                                                 << "http://shop.test/" << QByteArray("b=2");
    }
    void cookieHeader()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, url);
        QFETCH(QByteArray, header);
        for (const QString &text : stored) {
            // The stored cookies come from the parser, so these rows also depend on its rules for
            // dots and for Secure.
            const std::optional<QNetworkCookie> c = NSStringCookie::cookie(text);
            QVERIFY2(c, qPrintable(text));
            YCookieStorage::sharedHTTPCookieStorage()->setCookie(*c);
        }
        QCOMPARE(YWebView::cookieHeaderForURL(QUrl(url)), header);
    }

    void storageReplacesSameNameDomainPath()
    {
        YCookieStorage *s = YCookieStorage::sharedHTTPCookieStorage();
        // A cookie is identified by name, domain and path together. The third call matches the
        // first and replaces it, while the fourth has another path and becomes a new entry: four
        // calls, three cookies.
        s->setCookie(*NSStringCookie::cookie("a=1; Domain=h.test"));
        s->setCookie(*NSStringCookie::cookie("b=1; Domain=h.test"));
        s->setCookie(*NSStringCookie::cookie("a=2; Domain=h.test"));
        s->setCookie(*NSStringCookie::cookie("a=3; Domain=h.test; Path=/x"));
        const QList<QNetworkCookie> all = s->cookies();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0).value(), QByteArray("2")); // replaced in place, order kept
        QCOMPARE(all.at(2).path(), QString("/x"));
    }

    void cookiesFromMessage_data()
    {
        // Each expected cookie as "name=value domain path [secure]".
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cookies");
        // A cookie without a Domain takes the page's host, with no dot in front.
        QTest::newRow("document.cookie pairs") << "http://h.test/p"
                                               << "a=1; b=2" << QStringList{"a=1 h.test /", "b=2 h.test /"};
        QTest::newRow("pairs without spaces") << "http://h.test/"
                                              << "a=1;b=2" << QStringList{"a=1 h.test /", "b=2 h.test /"};
        // The text is read in order: Path and Secure apply to a, HttpOnly and SameSite make no
        // cookies of their own, and b starts afresh with path "/" and not secure. A bare Secure
        // counts here, while cookieMap drops it.
        QTest::newRow("attributes belong to the pair before them")
            << "http://h.test/"
            << "a=1; Path=/x; Secure; HttpOnly; SameSite=Lax; b=2"
            << QStringList{"a=1 h.test /x secure", "b=2 h.test /"};
        // A Domain equal to the page's own host is kept without a dot, unlike in cookie(), where
        // Domain=h.test becomes .h.test.
        QTest::newRow("own host as domain") << "http://h.test/"
                                            << "a=1; Domain=h.test" << QStringList{"a=1 h.test /"};
        // A page may set a cookie for a parent of its host: m.shop.test ends in .shop.test.
        QTest::newRow("parent domain") << "http://m.shop.test/"
                                       << "a=1; Domain=.shop.test" << QStringList{"a=1 .shop.test /"};
        // A foreign domain drops only the pair it belongs to; b has no Domain and falls back to
        // the page's host.
        QTest::newRow("other site refused, the rest kept")
            << "http://h.test/"
            << "a=1; Domain=evil.test; b=2" << QStringList{"b=2 h.test /"};
        // The missing space after the semicolon must not turn the Domain into part of the value of
        // a.
        QTest::newRow("hidden in one chunk") << "http://h.test/"
                                             << "a=1;Domain=evil.test" << QStringList{};
        // h.test does end in .test, but a domain of one label would cover every site below it.
        QTest::newRow("bare suffix refused") << "http://h.test/"
                                             << "a=1; Domain=test" << QStringList{};
        QTest::newRow("suffix look-alike refused") << "http://badshop.test/"
                                                   << "a=1; Domain=shop.test" << QStringList{};
        QTest::newRow("address host: only itself")
            << "http://127.0.0.1:8080/"
            << "a=1; Domain=0.0.1; b=2; Domain=127.0.0.1" << QStringList{"b=2 127.0.0.1 /"};
        // An empty Domain is not treated like a missing one: the cookie is refused, and the page's
        // host is not used in its place.
        QTest::newRow("empty domain refused") << "http://h.test/"
                                              << "a=1; Domain=" << QStringList{};
        QTest::newRow("equals in the value") << "http://h.test/"
                                             << "t=x=y" << QStringList{"t=x=y h.test /"};
        QTest::newRow("no cookie in flags and empties") << "http://h.test/"
                                                        << "flag; a=; =v" << QStringList{};
        // An attribute at the start has no pair to belong to; it is skipped and does not become a
        // cookie named Domain.
        QTest::newRow("attribute with no pair before it") << "http://h.test/"
                                                          << "Domain=h.test; a=1" << QStringList{"a=1 h.test /"};
    }
    void cookiesFromMessage()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        QFETCH(QStringList, cookies);
        QStringList got;
        // Domains are printed as stored, so a leading dot in the expected text tells a cookie for
        // a whole domain from one for a single host.
        for (const QNetworkCookie &c : NSStringCookie::cookiesFromMessage(text, QUrl(page)))
            got << QStringLiteral("%1=%2 %3 %4%5")
                       .arg(QString::fromUtf8(c.name()), QString::fromUtf8(c.value()), c.domain(), c.path(),
                            c.isSecure() ? QStringLiteral(" secure") : QString());
        // Compares the whole list, so an extra cookie or a changed order fails as well as a
        // missing one.
        QCOMPARE(got, cookies);
    }

    void documentCookieText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("script");
        // The script text shows the parsed cookie, not the source: the domain has gained its dot,
        // and the parts are joined without spaces.
        QTest::newRow("plain") << "a=1; Domain=h.test; Path=/p"
                               << "a=1;domain=.h.test;path=/p";
        // The path is written even when it is the default "/", and the secure part appears only
        // for a secure cookie. Secure=1 counts as true, just like the word.
        QTest::newRow("secure") << "a=1; Domain=h.test; Secure=1"
                                << "a=1;domain=.h.test;path=/;secure=true";
    }
    void documentCookieText()
    {
        QFETCH(QString, text);
        QFETCH(QString, script);
        // The optional is dereferenced unchecked, so each text in this table needs a name and a
        // domain.
        QCOMPARE(YWebView::javascriptStringWithCookie(*NSStringCookie::cookie(text)), script);
    }
};

CW_TEST_MAIN(TestNSStringCookie)
#include "tst_NSStringCookie.moc"
