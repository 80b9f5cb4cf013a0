// Arbitrary text through the parsers of the web windows: the cookie lines a page reports, one
// cookie's text and properties, and the login page contract (the reply in "loginRes", the values
// in the page's HTML). After the first byte, the first line of the input is the key or host they
// are asked about.
#include "account/TQLoginPageContract.h"
#include "controls/web/NSStringCookie.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

volatile size_t g_sink = 0;
constexpr qsizetype kLongestHost = 253;

void silence(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void touch(size_t n)
{
    g_sink = g_sink + n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(silence);
    return 0;
}

// The first byte picks what reads the rest: the cookie text's parsers, the cookie message of one
// of three pages, the domain check, or the login page contract. One of them an input, not all:
// a page's message is read as every cookie it holds, and three pages an input made the target
// five times slower for the coverage each reaches alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int pick = data[0] % 7;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString first = newline < 0 ? text : text.left(newline);
    const QString rest = newline < 0 ? QString() : text.mid(newline + 1);

    switch (pick) {
    case 0: { // one cookie's text and properties
        touch(size_t(NSStringCookie::cookieMap(text).size()));
        const QVariantMap properties = NSStringCookie::cookieProperties(text);
        touch(size_t(properties.size()));
        if (const auto c = NSStringCookie::cookie(text))
            touch(size_t(c->toRawForm().size()));
        if (const auto c = NSStringCookie::cookieWithProperties(properties))
            touch(size_t(c->name().size()));
        break;
    }
    case 1:
    case 2:
    case 3: { // the cookie lines a page reports, from the service's site, the local service, or the first line's host
        // Each cookie's text carries the page's address, and is read again for it: a host as
        // long as the message (an input of one line), with its ";", made an input cost the square
        // of its length. A host name has no ";" and at most 253 characters.
        const QUrl page = pick == 1 ? QUrl(QStringLiteral("https://www.corawave.com/login"))
                          : pick == 2
                              ? QUrl(QStringLiteral("http://127.0.0.1:8080/"))
                              : QUrl(QStringLiteral("https://")
                                     + first.section(QLatin1Char(';'), 0, 0).left(kLongestHost) + QStringLiteral("/"));
        for (const QNetworkCookie &c : NSStringCookie::cookiesFromMessage(rest.isEmpty() ? text : rest, page))
            touch(size_t(c.domain().size() + c.path().size()));
        break;
    }
    case 4:
        touch(size_t(NSStringCookie::hostMaySetDomain(first, rest)));
        break;
    case 5: // the login page contract: a value of the page's HTML, the reply in "loginRes"
        if (const auto v = TQLoginPageContract::findValueById(first, rest))
            touch(size_t(v->size()));
        if (const auto m = TQLoginPageContract::dictionaryWithJsonString(text))
            touch(size_t(m->size()));
        break;
    default: // the two ways a login page hands over its user
        if (const auto u = TQLoginPageContract::userFromLoginResult(text))
            touch(size_t(u->size()));
        if (const auto u = TQLoginPageContract::userFromHiddenValues(text))
            touch(size_t(u->size()));
        break;
    }
    return 0;
}
