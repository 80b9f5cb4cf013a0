#pragma once
// What the account tests share: a local service with its second origin, the application pointed
// at it, and small waits on a real web engine page.
#include "LocalService.h"
#include "PageScript.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

class QWebEnginePage;

namespace webtest {

// Starts the service and its second origin and points the API base URL at the first.
bool startService(LocalService &service);
using cwtest::evaluate;
// What the member pages recorded, oldest first, each with "host" ("127.0.0.1:<port>") added.
QList<QJsonObject> memberRecords(const LocalService &service, const QString &event = {});
// The stored user as a plain map (absent keys left out).
QVariantMap storedUser();

} // namespace webtest

// CW_TEST_MAIN without the tests' fixed 96 dpi: the pages lay out at the screen's own.
#define CW_WEB_TEST_MAIN(TestObject)              \
    int main(int argc, char *argv[])              \
    {                                             \
        cwtest::prepareTestHome();                \
        TQApplication app(argc, argv);            \
        TestObject tc;                            \
        QTEST_SET_MAIN_SOURCE_PATH                \
        return cwtest::runTests(&tc, argc, argv); \
    }
