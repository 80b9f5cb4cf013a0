/*
 * Compares web addresses by scheme, host and port, and writes an address as origin text. The
 * service's origin is read from the configuration at each call, so a changed base URL takes effect
 * at once.
 */
#include "controls/web/YOrigin.h"

#include "foundation/TQAppConfig.h"

namespace YOrigin {

namespace {
int portOf(const QUrl &u)
{
    // An https address without a port therefore equals the same one with ":443".
    return u.port(u.scheme() == QLatin1String("https") ? 443 : 80);
}
bool isWeb(const QUrl &u)
{
    return u.isValid() && (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"))
           && !u.host().isEmpty();
}
} // namespace

bool same(const QUrl &a, const QUrl &b)
{
    return isWeb(a) && isWeb(b) && a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && portOf(a) == portOf(b);
}

QUrl service()
{
    return QUrl(TQAppConfig::apiBaseURL());
}

QString text(const QUrl &url)
{
    QUrl o;
    o.setScheme(url.scheme());
    o.setHost(url.host());
    // port() is -1 when the address names none, and then none is written.
    o.setPort(url.port());
    return o.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                      | QUrl::StripTrailingSlash);
}

bool isService(const QUrl &url)
{
    return same(url, service());
}

} // namespace YOrigin
