#pragma once
// Runs a script in a real web engine page and waits for its answer.
#include <QDebug>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

namespace cwtest {

// The script's result (invalid on time-out or error).
inline QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 15000)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        qWarning() << "script did not answer:" << script;
    return result;
}

} // namespace cwtest
