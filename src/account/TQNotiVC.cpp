/*
 * Loads the user's messages into a panel at the right edge of a clear view. Each load takes a
 * number from the panel, requests the list, has the rows built and measured through m_reads, and
 * hands them back with that number. The first load runs from viewDidLoad, and showNotiView starts
 * another. setData uses the panel, so viewDidLoad must have run before it.
 */
#include "account/TQNotiVC.h"

#include "account/AccountLog.h"
#include "net/TQHttpTool.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>

TQNotiVC::TQNotiVC() = default;

void TQNotiVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    m_isHidden = true;
    // A clear view over the whole content area; the panel stands along its right edge.
    view()->setObjectName(QStringLiteral("TQNotiVCView"));
    view()->setAttribute(Qt::WA_NoSystemBackground);
    view()->setAutoFillBackground(false);
    m_notiView = new TQNotiView(view());
    m_notiView->setFixedWidth(TQNotiView::kWidth);
    m_notiView->setDelegate(this);
    auto *layout = new QHBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width, which pushes the fixed-width panel to the right.
    layout->addStretch(1);
    layout->addWidget(m_notiView);
    setData();
}

void TQNotiVC::showNotiView()
{
    m_isHidden = false;
    view()->show();
    setData();
}

void TQNotiVC::hideNotiView()
{
    m_isHidden = true;
    view()->hide();
}

void TQNotiVC::setData()
{
    QPointer<TQNotiView> panel(m_notiView);
    // Numbered before the request goes out, so the panel can tell a list asked for before a
    // deletion from a later one.
    const quint64 load = panel->beginLoad();
    TQHttpTool::request_Noti(
        [this, panel, load](const QJsonObject &reply) {
            if (!panel)
                return;
            // The result code is not looked at: no "content" or no "list" is an empty list.
            const QJsonValue list = reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("list"));
            m_reads.read(
                [list] {
                    QList<TQNotiFrameModelPtr> frames;
                    for (const TQNotiModelPtr &message : TQNotiModel::NotiModelsWithDict(list)) {
                        auto frame = std::make_shared<TQNotiFrameModel>();
                        frame->setNotiModel(message);
                        frames.append(frame);
                    }
                    return frames;
                },
                [panel, load](const QList<TQNotiFrameModelPtr> &frames) {
                    // Checked again, as the panel may have gone while the rows were measured.
                    if (panel)
                        panel->setLoadedNotiFrameArr(load, frames);
                });
        },
        [](const HTTPError &) { qCDebug(cwAccount) << "TQNotiVC request_Noti fail"; }, m_notiView);
}
