#pragma once
// One window.webkit.messageHandlers.<name>.postMessage(body) call of a page.
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

class QWebEnginePage;

struct YScriptMessage
{
    QString name;  // the handler name the page used
    QVariant body; // the posted value, as JSON maps to QVariant
    QUrl frameURL; // URL of the frame that posted it
    bool isMainFrame = true;
    QPointer<QWebEnginePage> page; // the page that posted it
};
