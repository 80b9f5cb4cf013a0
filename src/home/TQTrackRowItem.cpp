/*
 * Builds the common track row and runs its heart, hover strip and options menu, leaving the choice
 * of track to subclasses. A click lands here, asks a virtual such as likeMusicId or menuRecord for
 * the data, and goes on to the service, the play queue or a page. An empty answer from the
 * subclass ends the action quietly. The heart changes before the service replies, and
 * m_likePending holds off further clicks until the request has settled.
 */
#include "home/TQTrackRowItem.h"
#include "net/TQReplyCode.h"

#include "controls/TQButton.h"
#include "controls/TQPageRoutes.h"
#include "db/TQDBHelper.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQPlainText.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "player/TQPlayListInstance.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>

TQTrackRowItem::TQTrackRowItem(QWidget *parent) : TQCollectionItem(parent)
{
    resize(920, 64);
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_coverThumb = new QLabel(this);
    m_coverThumb->setScaledContents(true);
    ViewLayer::setBackgroundColor(m_coverThumb, QColor(211, 211, 211));
    m_sortNum = TQTool::unBorderEditTextField(this);
    m_sortNum->setFont(TQTool::FontSize(18));
    m_name = TQTool::unBorderEditTextField(this);
    m_author = TQTool::unBorderEditTextField(this);
    m_albumName = TQTool::unBorderEditTextField(this);
    for (TQBaseTextField *f : {m_name, m_author, m_albumName, m_sortNum}) {
        f->setTextColor(Qt::white);
        f->setTruncatesTail(true);
        f->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_name->setFont(TQTool::FontSize(14));
    m_albumName->setFont(TQTool::FontSize(14));

    m_optionView = new QWidget(this);
    ViewLayer::setBackgroundColor(m_optionView, QColor(59, 59, 59));
    m_likeBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_list_heart_off_normal"),
                                                QStringLiteral("icn_button_list_heart_off_normal"),
                                                QStringLiteral("icn_player_heart_on_normal"), this,
                                                [this](TQButton *) { likeClick(); });
    m_playBtn = TQButton::buttonWithImage(
        QStringLiteral("icn_button_list_play_normal"), this, [this](TQButton *) { playClicked(); }, false);
    m_moreBtn = TQButton::buttonWithImage(
        QStringLiteral("icn_button_list_more_normal"), this, [this](TQButton *) { moreOperation(); }, false);
    int x = 0;
    for (TQButton *b : {m_likeBtn, m_playBtn, m_moreBtn}) {
        // The buttons are created on the row and then moved into the strip, so they show and hide
        // with it and their positions count from its corner: x 10, 50 and 90 in a width of 120.
        b->setParent(m_optionView);
        b->setGeometry(x + 10, 12, 20, 20);
        x += 40;
    }
    m_likeBtn->setObjectName(QStringLiteral("likeBtn"));
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_moreBtn->setObjectName(QStringLiteral("moreBtn"));
    m_optionView->hide();
    // Within this constructor the call runs the base layout even for a subclass, which has to call
    // its own again.
    layoutRow();
}

// In a 920x64 row the title is 310 wide, the second field runs from x 460 to 790 and the option
// strip starts at 790, so they do not overlap. m_author and m_albumName get the same rectangle; a
// subclass that shows both must move one. The qMax calls keep a narrow row from producing negative
// sizes.
void TQTrackRowItem::layoutRow()
{
    const int h = height();
    m_sortNum->setGeometry(16, (h - 20) / 2, 60, 20);
    m_coverThumb->setGeometry(76, (h - 48) / 2, 48, 48);
    m_name->setGeometry(140, (h - 20) / 2, qMax(0, width() / 2 - 150), 20);
    const int second = qMax(width() / 2, 140);
    m_author->setGeometry(second, (h - 20) / 2, qMax(0, width() - second - 130), 20);
    m_albumName->setGeometry(second, (h - 20) / 2, qMax(0, width() - second - 130), 20);
    m_optionView->setGeometry(qMax(0, width() - 130), (h - 44) / 2, 120, 44);
}

void TQTrackRowItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    layoutRow();
}

void TQTrackRowItem::setHovered(bool inside)
{
    m_albumName->setVisible(!inside);
    m_optionView->setVisible(inside);
    ViewLayer::setBackgroundColor(this, inside ? QColor(59, 59, 59) : QColor(40, 40, 40));
}

void TQTrackRowItem::enterEvent(QEnterEvent *event)
{
    TQCollectionItem::enterEvent(event);
    setHovered(true);
}

void TQTrackRowItem::leaveEvent(QEvent *event)
{
    TQCollectionItem::leaveEvent(event);
    setHovered(false);
}

void TQTrackRowItem::likeClick()
{
    const auto id = likeMusicId();
    // A second click while a request is out is dropped, so two replies cannot compete over the
    // heart.
    if (!id || m_likePending)
        return;
    const bool want = !m_likeBtn->selected();
    if (!TQTool::isLoginedByUserId()) {
        // The request operation shows "请登录" and sends nothing; the heart stays.
        TQHttpTool::request_CollectionMusicId(*id, want, {}, {});
        return;
    }
    // Set before the request is sent, so the flag is already up whenever settle comes to clear it.
    m_likePending = true;
    m_likeBtn->setSelected(want);
    // The reply may arrive after the row has been destroyed; the QPointer is then null and settle
    // does nothing.
    QPointer<TQTrackRowItem> self(this);
    // Both callbacks end here. From an empty heart want is true: acceptance calls
    // likeConfirmed(true), refusal sets the heart back to false. The pending flag drops before
    // likeFinished is emitted, so a listener may click again at once.
    auto settle = [self, want](bool accepted) {
        if (!self)
            return;
        self->m_likePending = false;
        if (accepted)
            self->likeConfirmed(want);
        else
            self->m_likeBtn->setSelected(!want);
        emit self->likeFinished(accepted);
    };
    // A reply alone does not count as success; isAccepted decides, and a refusal is undone just
    // like a failed request.
    TQHttpTool::request_CollectionMusicId(
        *id, want, [settle](const QJsonObject &reply) { settle(TQReplyCode::isAccepted(reply)); },
        [settle](const HTTPError &) { settle(false); }, this);
}

void TQTrackRowItem::buildMenus()
{
    // deleteLater lets a menu that is still handling an action finish first. The submenu is its
    // child and goes with it.
    if (m_popupMenu)
        m_popupMenu->deleteLater();
    m_popupMenu = new QMenu(this);
    m_songMenuNames = new QMenu(QStringLiteral("添加到歌单"), m_popupMenu);
    // The lists are kept as they are now, because the submenu actions refer to them by index.
    m_bottomNames = TQPageRoutes::songLists();
    for (int i = 0; i < m_bottomNames.size(); ++i) {
        const auto &list = m_bottomNames.at(i);
        // A null list still gets an entry, so that menu positions and list indexes stay equal;
        // subMenuOperation ignores a click on it.
        m_songMenuNames->addAction(TQPlainText::menuTitle(list ? list->songMenuName : QString()), this,
                                   [this, i] { subMenuOperation(i); });
    }
    m_popupMenu->addAction(QStringLiteral("下一首播放"), this, [this] { menuOperation(0); });
    m_popupMenu->addAction(QStringLiteral("添加到播放列表"), this, [this] { menuOperation(1); });
    m_popupMenu->addMenu(m_songMenuNames);
    // The number is 3 because the submenu takes position 2 and has no operation of its own.
    m_popupMenu->addAction(QStringLiteral("查看专辑"), this, [this] { menuOperation(3); });
}

void TQTrackRowItem::moreOperation()
{
    buildMenus();
    m_popupMenu->popup(QCursor::pos());
}

void TQTrackRowItem::menuOperation(int index)
{
    if (index == 0 || index == 1) {
        const TQLocalMusicModelPtr record = menuRecord();
        if (!record)
            return;
        TQPlayListInstance *queue = TQPlayListInstance::sharedInstance();
        if (index == 0) {
            queue->addToNext(record);
        } else if (queue->addSongToPlayListReturnExist(record)) {
            TQTool::showTextOnlyProgressHUD(QStringLiteral("歌曲已经存在"));
        } else {
            // The fields are copied into the deferred job, so later changes to the record do not
            // alter what is saved.
            TQDBHelper::later(
                [title = record->title, artist = record->artist, musicId = record->musicId, url = record->url,
                 indexId = record->indexId] { TQPlayListDB::SavePlayName(title, artist, musicId, url, indexId); });
            appendedToQueue();
        }
    } else if (index == 3) {
        // A row that knows no album (or the album already open) opens nothing.
        if (const auto albumId = menuAlbumId(); albumId && *albumId != 0)
            TQPageRoutes::openAlbum(*albumId);
    }
}

// Stops on an index outside the stored lists, on a null list, and on a track without a service id,
// so no request goes out with an empty id.
void TQTrackRowItem::subMenuOperation(int index)
{
    if (index < 0 || index >= m_bottomNames.size() || !m_bottomNames.at(index))
        return;
    const TQSongMenuModelPtr list = m_bottomNames.at(index);
    const QString ids = songListMusicIds();
    if (ids.isEmpty())
        return;
    TQHttpTool::request_saveUserPlaylistName(list->songMenuName, list->playlistId.toLongLong(), ids, {}, {}, this);
}
