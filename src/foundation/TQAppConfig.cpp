#include "foundation/TQAppConfig.h"

#include "platform/NSUserDefaults.h"

#include <QDir>

namespace {
QString overridden(const char *key, const char *builtIn)
{
    const QString value = NSUserDefaults::standardUserDefaults()->stringForKey(QString::fromLatin1(key));
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}
} // namespace

QString TQAppConfig::apiBaseURL()
{
    QString url = overridden("APIBaseURL", CW_API_BASE_URL);
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString TQAppConfig::webSiteURL()
{
    return overridden("WebSiteURL", CW_WEBSITE_URL);
}

QString TQAppConfig::shopURL()
{
    return overridden("ShopURL", CW_SHOP_URL);
}

QString TQAppConfig::bundleIdentifier()
{
    return QStringLiteral(CW_BUNDLE_IDENTIFIER);
}

QString TQAppConfig::containerPath()
{
    return QString::asprintf("%s/Library/Containers/%s", qUtf8Printable(QDir::homePath()),
                             qUtf8Printable(bundleIdentifier()));
}

QString TQAppConfig::streamCachePath()
{
    return containerPath() + QStringLiteral("/.Music");
}
