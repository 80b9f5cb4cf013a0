#include "account/TQNotiVC.h"

#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"

#include <QDebug>

TQNotiVC::TQNotiVC() = default;

void TQNotiVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    m_isHidden = true;
    view()->setObjectName(QStringLiteral("TQNotiVCView"));
    view()->setAttribute(Qt::WA_NoSystemBackground);
    view()->setAutoFillBackground(false);
    auto *panel = new QWidget(view());
    panel->setObjectName(QStringLiteral("notiPanel"));
    ViewLayer::setBackgroundColor(panel, QColor(59, 59, 59));
    panel->setGeometry(0, 0, 360, 480);
    requestMessages();
}

void TQNotiVC::showNotiView()
{
    m_isHidden = false;
    view()->show();
    requestMessages();
}

void TQNotiVC::hideNotiView()
{
    m_isHidden = true;
    view()->hide();
}

void TQNotiVC::requestMessages()
{
    TQHttpTool::request_Noti([](const QJsonObject &) {},
                             [](const HTTPError &) { qDebug() << "TQNotiVC request_Noti fail"; }, this);
}
