#pragma once
// Origins (scheme, host, port) of web pages, and the one origin the application trusts: the
// service's, taken from the API base URL.
#include <QUrl>

namespace YOrigin {

// Same scheme, host and port (a missing port is the scheme's default); only http(s) counts.
bool same(const QUrl &a, const QUrl &b);
// The API base URL as it is set now.
QUrl service();
bool isService(const QUrl &url);
// "scheme://host[:port]" as a document's location.origin reads (no default port).
QString text(const QUrl &url);

} // namespace YOrigin
