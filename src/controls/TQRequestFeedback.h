#pragma once
// What the user sees of the service requests, which the transport (HTTPWorker) leaves to its
// listeners: the network spinner over the content area while a request that asks for it runs,
// each taken down when its own request ends, and the modal alert "请登录" when a request that
// needs a logged-in user is refused. The program makes one at launch; it shows nothing before it
// is made or after it is gone.
#include <QHash>
#include <QObject>

class TQRequestFeedback : public QObject
{
    Q_OBJECT
public:
    // Main thread; one at a time.
    explicit TQRequestFeedback(QObject *parent = nullptr);
    ~TQRequestFeedback() override;

private:
    void requestStarted(quint64 request);
    void requestEnded(quint64 request);

    // The transport's request ids against the spinners shown for them (main thread).
    QHash<quint64, quint64> m_spinners;
};
