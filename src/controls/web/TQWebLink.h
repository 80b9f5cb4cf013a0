#pragma once
// The one gate for web addresses that come from service data or replies: only http and https
// addresses with a host are opened, in the default browser.
#include <QString>
#include <QUrl>

namespace TQWebLink {

// The address, or an invalid URL when it is no http(s) address with a host.
QUrl webUrl(const QString &link);
// Opens it in the default browser; answers whether it did.
bool open(const QString &link);

} // namespace TQWebLink
