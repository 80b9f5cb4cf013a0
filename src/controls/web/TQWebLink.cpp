/*
 * Checks that a link text is an http or https address with a host, and hands only such addresses
 * to the desktop's browser.
 */
#include "controls/web/TQWebLink.h"

#include "controls/ControlsLog.h"

#include <QDebug>
#include <QDesktopServices>

namespace TQWebLink {

QUrl webUrl(const QString &link)
{
    // Strict mode makes malformed text an invalid URL instead of letting Qt repair it.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

bool open(const QString &link)
{
    const QUrl url = webUrl(link);
    if (!url.isValid()) {
        qCWarning(cwControls) << "not a web link, not opened:" << link;
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace TQWebLink
