// The player bar's actions of TQPlayerVC: play/pause, the heart, the quality popover, the volume
// and queue buttons, the options menu, the now-playing overlay and the title's re-layout.
#include "player/TQPlayerVC.h"

#include "controls/TQButton.h"
#include "controls/TQPageRoutes.h"
#include "foundation/NSWindow.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQPlainText.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTool.h"
#include "foundation/TQWindowMetrics.h"
#include "net/TQHttpTool.h"
#include "player/PlayerLog.h"
#include "player/TQPlayListAppearDelegate.h"
#include "player/bar/TQPlayerBarView.h"
#include "player/bar/TQVolumnVC.h"
#include "player/nowplaying/TQSingleDetailView.h"

#include <QMenu>

namespace {
// The code goes through a variant to text, so a reply with the number 1 and one with the string
// "1" both count as done. A missing "result" or "code" gives an empty text and counts as failure.
bool replyDone(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("result")).toObject().value(QStringLiteral("code")).toVariant().toString()
           == QLatin1String("1");
}
} // namespace

void TQPlayerVC::showMessage(const QString &message)
{
    emit messageShown(message);
    TQTool::showTextOnlyProgressHUD(message);
}

// Gives 0 when there is no track or the track has no playable quality; the heart and the song list
// code take 0 as nothing to send.
qint64 TQPlayerVC::currentMusicId() const
{
    const TQStreamingMusicModelPtr track = musicModel();
    const TQStreamingplayModelsModelPtr q = track ? track->playableQuality() : nullptr;
    return q ? q->musicId : 0;
}

void TQPlayerVC::pressed()
{
    m_session->playOrPause();
    if (m_view)
        m_view->playBtn()->refreshImageNow();
}

void TQPlayerVC::changeCollect()
{
    // Checked before anything changes, so without a login the heart keeps its state and no request
    // goes out.
    if (!TQTool::isLoginedByUserId()) {
        TQTool::showAlertWithMsg(QStringLiteral("请登录"));
        return;
    }
    const qint64 musicId = currentMusicId();
    if (musicId == 0)
        return;
    // The heart changes before the service answers, and the request carries the new state. From an
    // unselected heart, follow is true and the heart shows selected at once; an HTTP error or a
    // reply that is not done sets it back to !follow, which is false.
    const bool follow = !m_bar.favouriteSelected;
    m_bar.favouriteSelected = follow;
    touchBar();
    // A late answer for a track no longer shown leaves the new track's heart alone.
    const TQStreamingMusicModelPtr track = musicModel();
    auto revert = [this, track, follow] {
        qCDebug(cwPlayer, "收藏失败！！！！！！");
        if (musicModel() != track)
            return;
        m_bar.favouriteSelected = !follow;
        touchBar();
    };
    TQHttpTool::request_CollectionMusicId(
        musicId, follow,
        [revert](const QJsonObject &reply) {
            if (!replyDone(reply))
                revert();
        },
        [revert](const HTTPError &) { revert(); }, this);
}

// Rows and qualities are built in the same order, so the row index handed back picks the quality.
// The callback keeps its own copy of the list, so a track change while the popover is open cannot
// shift the indexes.
void TQPlayerVC::bubble()
{
    const TQStreamingMusicModelPtr track = musicModel();
    if (!m_view || !track || track->playModels.isEmpty())
        return;
    const QList<TQStreamingplayModelsModelPtr> qualities = track->streamingQualities();
    QStringList rows;
    // Both values go into one arg call, so a percent sign inside the format is not taken for the
    // second placeholder.
    for (const TQStreamingplayModelsModelPtr &q : qualities)
        rows << QStringLiteral("%1|%2").arg(q->format, q->bitrate);
    QWidget *box = m_view->songTypeView();
    // The height grows by 32 for each row: three qualities ask for 190 by 96.
    TQPopoverManager::shared()->showPopover(rows, box->rect(), box, NSPopover::MaxYEdge,
                                            QSize(190, 32 * int(rows.size())), int(m_currentFilterIndex), true,
                                            [this, qualities](int index, const QString &text) {
                                                // An index outside the list, negative ones included,
                                                // leaves the label, the stored index and the
                                                // playback as they were.
                                                if (index < 0 || index >= qualities.size())
                                                    return;
                                                m_currentFilterIndex = index;
                                                m_bar.typeLabel = text;
                                                touchBar();
                                                playMusicWithMusicId(qualities.at(index)->musicId);
                                            });
}

void TQPlayerVC::volumnClick(QWidget *sender)
{
    if (!sender)
        return;
    // The button's minimum-y edge is its top one: the popover stands above it, in the window.
    TQPopoverManager::shared()->showPopoverVC(
        std::make_shared<TQVolumnVC>(), sender->rect(), sender, NSPopover::MinYEdge,
        QSize(TQVolumnVC::kWidth, TQVolumnVC::kHeight), [](int, const QString &) {}, [] {});
}

void TQPlayerVC::playList()
{
    if (m_delegate)
        m_delegate->showPlayList();
}

void TQPlayerVC::infoList()
{
    if (!m_view)
        return;
    // Rebuilt at every opening, so the submenu lists the sidebar's current song lists.
    delete m_popupMenu;
    m_popupMenu = new QMenu(m_view);
    // As a child of the main menu it is deleted along with it at the next opening, so it needs no
    // delete of its own.
    m_songMenuNames = new QMenu(QStringLiteral("加入歌单"), m_popupMenu);
    // The rows carry only an index, which subMenuOperation looks up in this member. The member and
    // the rows must therefore be filled together.
    m_bottomNames = TQPageRoutes::songLists();
    for (int i = 0; i < m_bottomNames.size(); ++i) {
        // A null list still gets a row, which keeps row numbers equal to list positions; choosing
        // it ends in the failure message of addCurrentTrackToSongList.
        const TQSongMenuModelPtr &list = m_bottomNames.at(i);
        m_songMenuNames->addAction(TQPlainText::menuTitle(list ? list->songMenuName : QString()), this,
                                   [this, i] { subMenuOperation(i); });
    }
    m_popupMenu->addAction(QStringLiteral("升级会员"), this, [this] { menuOperation(0); });
    m_popupMenu->addMenu(m_songMenuNames);
    m_popupMenu->addAction(QStringLiteral("查看专辑"), this, [this] { menuOperation(2); });
    TQButton *anchor = m_view->infoBtn();
    // popup returns at once, unlike exec, so the menu has to outlive this call and is kept in a
    // member.
    m_popupMenu->popup(anchor->mapToGlobal(anchor->rect().center()));
}

// The indexes are row positions in infoList's menu: 0 is the membership row, 1 the song list
// submenu and 2 the album row. A new row placed between them would shift these cases.
void TQPlayerVC::menuOperation(int index)
{
    switch (index) {
    case 0:
        if (!TQTool::isLoginedByUserId())
            TQTool::showAlertWithMsg(QStringLiteral("请登录"));
        else
            TQPageRoutes::showMemberWindow();
        break;
    case 2:
        openCurrentAlbum();
        break;
    default: // "加入歌单": its submenu does the work
        break;
    }
}

void TQPlayerVC::subMenuOperation(int index)
{
    if (index >= 0 && index < m_bottomNames.size())
        addCurrentTrackToSongList(m_bottomNames.at(index));
}

void TQPlayerVC::addCurrentTrackToSongList(const TQSongMenuModelPtr &list)
{
    // The track now playing, also when it was started from search results or by a quality
    // change, which leave the queue entry behind.
    const qint64 musicId = currentMusicId();
    // A null list or a track without a playable id ends here with the failure message, before any
    // request is made.
    if (!list || musicId == 0) {
        showMessage(QStringLiteral("添加到歌单失败"));
        return;
    }
    TQHttpTool::request_saveUserPlaylistName(
        list->songMenuName, TQServiceId::fromVariant(list->playlistId), QString::number(musicId),
        [this](const QJsonObject &reply) {
            showMessage(replyDone(reply) ? QStringLiteral("已添加到歌单") : QStringLiteral("添加到歌单失败"));
        },
        [this](const HTTPError &) { showMessage(QStringLiteral("添加到歌单失败")); }, this);
}

void TQPlayerVC::openCurrentAlbum()
{
    const TQStreamingMusicModelPtr track = musicModel();
    if (!track)
        return;
    // The album of the track now playing; the queue entry may be an older one or carry no id.
    const qint64 albumId = track->albumId;
    // An album id of 0 counts as no album: the user gets a message and no page is opened.
    if (albumId == 0) {
        showMessage(QStringLiteral("暂无专辑信息"));
        return;
    }
    TQPageRoutes::openAlbum(albumId);
}

// Prefers the main window and falls back to the window that holds the bar. If neither is an
// NSWindow the cast gives null, and that null is passed on.
void TQPlayerVC::singleDetailAgain()
{
    QWidget *window = TQWindowMetrics::mainWindow();
    if (!window && m_view)
        window = m_view->window();
    m_deta = TQSingleDetailView::singleDetailAgain(qobject_cast<NSWindow *>(window), musicModel());
}

TQSingleDetailView *TQPlayerVC::deta() const
{
    return qobject_cast<TQSingleDetailView *>(m_deta.data());
}

void TQPlayerVC::InfoNotificationAction()
{
    if (m_view)
        m_view->InfoNotificationAction(lastWindowWidth());
}

void TQPlayerVC::changeVolumn(double value)
{
    m_session->setVolume(float(value));
}

// The two steps are independent: a null view still lets the quality button take the new title, and
// without a bar the given view is still hidden. The number in between is ignored.
void TQPlayerVC::popView(QWidget *view, qint64, const QString &string)
{
    if (m_view)
        m_view->songTypeBtn()->setNormalTitle(string);
    if (view)
        view->hide();
}
