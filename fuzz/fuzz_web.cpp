// Arbitrary text through the parsers of the web windows: the cookie lines a page reports, one
// cookie's text and properties, and the login page contract (the reply in "loginRes", the values
// in the page's HTML). The first line of the input is the key or host they are asked about.
#include "account/TQLoginPageContract.h"
#include "controls/web/NSStringCookie.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

volatile size_t g_sink = 0;

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

void touch(size_t n) { g_sink = g_sink + n; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(silence);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString first = newline < 0 ? text : text.left(newline);
    const QString rest = newline < 0 ? QString() : text.mid(newline + 1);

    // Cookies.
    touch(size_t(NSStringCookie::cookieMap(text).size()));
    const QVariantMap properties = NSStringCookie::cookieProperties(text);
    touch(size_t(properties.size()));
    if (const auto c = NSStringCookie::cookie(text))
        touch(size_t(c->toRawForm().size()));
    if (const auto c = NSStringCookie::cookieWithProperties(properties))
        touch(size_t(c->name().size()));
    for (const QUrl &page : {QUrl(QStringLiteral("https://www.corawave.com/login")), QUrl(QStringLiteral("http://127.0.0.1:8080/")),
                             QUrl(QStringLiteral("https://") + first + QStringLiteral("/"))}) {
        for (const QNetworkCookie &c : NSStringCookie::cookiesFromMessage(rest.isEmpty() ? text : rest, page))
            touch(size_t(c.domain().size() + c.path().size()));
    }
    touch(size_t(NSStringCookie::hostMaySetDomain(first, rest)));

    // The login page contract.
    if (const auto v = TQLoginPageContract::findValueById(first, rest))
        touch(size_t(v->size()));
    if (const auto m = TQLoginPageContract::dictionaryWithJsonString(text))
        touch(size_t(m->size()));
    if (const auto u = TQLoginPageContract::userFromLoginResult(text))
        touch(size_t(u->size()));
    if (const auto u = TQLoginPageContract::userFromHiddenValues(text))
        touch(size_t(u->size()));
    return 0;
}
