/*
 * Lists the messages, opens what a pressed row points to, and deletes messages through the
 * service. Rows come from m_notiFrameArr, and a change to it must be followed by a table reload,
 * since cells carry their row number. A delete runs from deleteNoti through the request to
 * deleteSettled, tracked by message id instead of row because the list can be replaced meanwhile.
 * m_deleting holds the ids under way; m_deletedAtLoad remembers deleted ids so that a late list
 * reply does not bring them back.
 */
#include "account/TQNotiView.h"

#include "account/AccountLog.h"
#include "controls/TQButton.h"
#include "controls/TQPageRoutes.h"
#include "controls/web/TQWebLink.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "net/TQReplyCode.h"

#include <QDebug>
#include <QGraphicsDropShadowEffect>

namespace {
QString notiIdOf(const TQNotiFrameModelPtr &frame)
{
    return frame && frame->notiModel() ? frame->notiModel()->messageId : QString();
}
} // namespace

TQNotiView::TQNotiView(QWidget *parent) : TQBaseView(parent)
{
    setObjectName(QStringLiteral("TQNotiView"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(5);
    shadow->setOffset(1, 1);
    setGraphicsEffect(shadow);

    m_header = TQTool::splitLine(this);
    m_header->setObjectName(QStringLiteral("notiHeader"));
    TQBaseTextField *title = TQTool::unBorderEditTextField(m_header);
    title->setStringValue(QStringLiteral("通知"));
    title->setFont(TQTool::FontSize(18));
    title->setTextColor(Qt::white);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setGeometry(32, 25, 100, 18);
    m_close = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_close_normal"),
                                              QStringLiteral("icn_button_titlebar_close_hover"), QString(), this,
                                              [this](TQButton *) { tuichu(); });
    // Moved into the header, so resizeEvent places it in the header's coordinates.
    m_close->setParent(m_header);
    m_close->setObjectName(QStringLiteral("notiClose"));

    m_table = new TQTableView(this);
    m_table->setObjectName(QStringLiteral("notiTableView"));
    m_table->setBackgroundColor(QColor(40, 40, 40));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setDataSource(this);
    m_table->setMakesRowsInSight(true);
}

void TQNotiView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    // 18 by 18, ending 32 from the right edge and centred in the header's height.
    m_close->setGeometry(width() - 32 - 18, (kHeaderHeight - 18) / 2, 18, 18);
    m_table->setGeometry(32, kHeaderHeight, qMax(0, width() - 32), qMax(0, height() - kHeaderHeight));
}

void TQNotiView::setNotiFrameArr(const QList<TQNotiFrameModelPtr> &frames)
{
    m_notiFrameArr = frames;
    m_table->reloadData();
}

void TQNotiView::setLoadedNotiFrameArr(quint64 load, QList<TQNotiFrameModelPtr> frames)
{
    // m_deletedAtLoad holds the value m_loads had when each message was deleted. A message deleted
    // at 3 is dropped from lists numbered 3 or lower, which were asked for before it went; list 4
    // is taken as the service sends it.
    frames.removeIf([this, load](const TQNotiFrameModelPtr &f) {
        const auto it = m_deletedAtLoad.constFind(notiIdOf(f));
        return it != m_deletedAtLoad.constEnd() && load <= *it;
    });
    setNotiFrameArr(frames);
}

void TQNotiView::tuichu()
{
    if (m_delegate)
        m_delegate->hideNotiView();
}

int TQNotiView::heightOfRow(TQTableView *, int row)
{
    // Whole pixels: a measured 50.4 becomes 50.
    return qRound(m_notiFrameArr.at(row)->cellH());
}

QWidget *TQNotiView::viewForRow(TQTableView *table, int row)
{
    TQNotiCell *cell = TQNotiCell::cellWithTableView(table);
    cell->setFrameModel(m_notiFrameArr.at(row));
    cell->setIndex(row);
    cell->setDelegate(this);
    return cell;
}

TQNotiView::OpenAction TQNotiView::openActionFor(const TQNotiModel &m)
{
    OpenAction action;
    // An album with id 42 opens page/album.html?id=42 under the web site URL.
    if (m.contentType == QLatin1String("album")) {
        // The album's page on the service's web site.
        action.url = TQWebLink::webUrl(TQAppConfig::webSiteURL()
                                       + QStringLiteral("page/album.html?id=%1").arg(m.contentId));
    } else if (m.contentType == QLatin1String("musiclist")) {
        // Needs no address, so it returns before the URL check below.
        action.kind = OpenAction::SongList;
        action.songMenuId = m.contentId;
        return action;
    } else if (m.contentType == QLatin1String("other") && m.content.contains(QLatin1String("http"))) {
        action.url = TQWebLink::webUrl(m.content);
    }
    // An unknown type, an "other" without http in its content, or an address that gives no valid
    // URL keeps the action's initial kind.
    if (action.url.isValid())
        action.kind = OpenAction::WebPage;
    return action;
}

bool TQNotiView::shouldSelectRow(TQTableView *, int row)
{
    // value() yields null for a row outside the list, so at() is reached only with a valid row.
    const TQNotiModelPtr message = m_notiFrameArr.value(row) ? m_notiFrameArr.at(row)->notiModel() : nullptr;
    if (!message)
        return true;
    const OpenAction action = openActionFor(*message);
    switch (action.kind) {
    case OpenAction::WebPage:
        TQWebLink::open(action.url.toString());
        break;
    case OpenAction::SongList:
        TQPageRoutes::openSongList(action.songMenuId);
        break;
    case OpenAction::Nothing:
        break;
    }
    // No highlight is drawn, so no row ever looks selected.
    return true;
}

void TQNotiView::deleteNoti(qint64 index)
{
    if (index < 0 || index >= m_notiFrameArr.size())
        return;
    const TQNotiModelPtr message = m_notiFrameArr.at(index)->notiModel();
    if (!message)
        return;
    const QString messageId = message->messageId;
    // One request per message at a time: a second press while it runs sends nothing.
    if (m_deleting.contains(messageId))
        return;
    const std::optional<qint64> number = message->messageNumber();
    if (!number) {
        qCWarning(cwAccount) << "message id is no number, not deleted:" << messageId;
        // Ends the same way as a failed request, so the user sees the failure text and
        // deleteFinished is emitted.
        deleteSettled(messageId, false, {});
        return;
    }
    // Entered before the request is sent, so that deleteSettled finds it to remove however soon
    // the answer comes.
    m_deleting.insert(messageId);
    TQHttpTool::request_NotiDeleteId(
        *number,
        [this, messageId](const QJsonObject &reply) {
            // A reply that arrives can still be a refusal, and its own text is then passed on for
            // display.
            deleteSettled(messageId, TQReplyCode::isAccepted(reply), TQReplyCode::refusalText(reply));
        },
        [this, messageId](const HTTPError &) { deleteSettled(messageId, false, {}); }, this);
}

void TQNotiView::deleteSettled(const QString &messageId, bool deleted, const QString &refusal)
{
    m_deleting.remove(messageId);
    if (deleted) {
        m_deletedAtLoad.insert(messageId, m_loads);
        // Rows may have moved since the press (a reload): the message goes wherever it is now.
        const qsizetype before = m_notiFrameArr.size();
        m_notiFrameArr.removeIf([&](const TQNotiFrameModelPtr &f) { return notiIdOf(f) == messageId; });
        // A reload may have dropped the row already, and then there is nothing to redraw.
        if (m_notiFrameArr.size() != before)
            m_table->reloadData();
    } else {
        // A failed request brings no refusal text, so the general message stands in.
        TQTool::showTextOnlyProgressHUD(refusal.isEmpty() ? QStringLiteral("删除失败") : refusal, this);
    }
    emit deleteFinished(messageId, deleted);
}
