#pragma once
// The script bridge of one web view: the application's handlers that the page may call, and
// calls of the page's handlers, each held until the page's side of the bridge is up and then
// delivered once. Only documents of a trusted origin take part (see YUserContentController).
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QJsonObject;
class QWebEnginePage;
class YWebView;

class YWebJSBridge : public QObject
{
    Q_OBJECT
public:
    using Respond = std::function<void(const QVariant &answer)>;
    using Handler = std::function<void(const QVariant &data, const Respond &respond)>;
    using Answer = std::function<void(const QVariant &answer)>;

    // The bridge lives as long as the view (its parent).
    static YWebJSBridge *bridgeForWebView(YWebView *view);

    void registerHandler(const QString &name, Handler handler);
    void callHandler(const QString &name, const QVariant &data = {}, Answer answer = {});

    int heldCallCount() const { return int(m_held.size()); }

signals:
    // The page's side came up in a new document (after the held calls went out to it).
    void pageReady();

private:
    explicit YWebJSBridge(YWebView *view);
    struct Call
    {
        QString name;
        QVariant data;
        int id = 0;
    };
    void flush();
    bool send(const Call &call);
    void onMessage(QWebEnginePage *page, const QJsonObject &message);

    QPointer<YWebView> m_view;
    QHash<QString, Handler> m_handlers;
    QList<Call> m_held;
    QHash<int, Answer> m_answers;
    int m_nextId = 1;
};
