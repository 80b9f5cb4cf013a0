#include "controls/TQRequestFeedback.h"

#include "foundation/TQTool.h"
#include "net/HTTPWorker.h"

namespace {
TQRequestFeedback *g_listening = nullptr;
}

TQRequestFeedback::TQRequestFeedback(QObject *parent) : QObject(parent)
{
    // Two would show every spinner and every alert twice.
    Q_ASSERT(!g_listening);
    g_listening = this;
    HTTPWorker *transport = HTTPWorker::shared();
    // Queued when a request comes from another thread, so that the views are made here; direct
    // from the main thread, so that the spinner is up before the call returns and the alert is
    // answered before it does, as when the request itself showed them.
    connect(transport, &HTTPWorker::spinnerRequestStarted, this, &TQRequestFeedback::requestStarted);
    connect(transport, &HTTPWorker::spinnerRequestEnded, this, &TQRequestFeedback::requestEnded);
    connect(transport, &HTTPWorker::loginRequired, this, [] { TQTool::showAlertWithMsg(QStringLiteral("请登录")); });
}

TQRequestFeedback::~TQRequestFeedback()
{
    // A spinner whose request is still out would stay up: no one would take it down.
    for (const quint64 spinner : std::as_const(m_spinners))
        TQTool::hidePregressHUD(spinner);
    if (g_listening == this)
        g_listening = nullptr;
}

void TQRequestFeedback::requestStarted(quint64 request)
{
    m_spinners.insert(request, TQTool::showProgressHUD());
}

void TQRequestFeedback::requestEnded(quint64 request)
{
    if (const quint64 spinner = m_spinners.take(request))
        TQTool::hidePregressHUD(spinner);
}
