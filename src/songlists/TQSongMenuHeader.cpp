/*
 * Draws the top of a song-list page and passes play-all, multi-select and tab changes on to the
 * delegate, if one is set. The favourite tile is handled here alone: the model and the tile change
 * at once, the request follows, and a refusal undoes the change. Tiles are addressed by position
 * throughout: 0 play, 1 favourite, 2 multi-select. One favourite request runs at a time, guarded
 * by m_followPending.
 */
#include "songlists/TQSongMenuHeader.h"
#include "net/TQReplyCode.h"

#include "controls/TQPageRoutes.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "platform/ImageLoader.h"
#include "songlists/TQSongListHeaderParts.h"

#include <QLabel>
#include <QPointer>
#include <QUrl>

TQSongMenuHeader::TQSongMenuHeader(const QRect &frame, QWidget *parent) : TQBaseView(frame, parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_container = new QWidget(this);
    m_albumImage = TQSongListHeaderParts::cover(m_container);
    m_albumName = TQSongListHeaderParts::title(m_container);
    m_albumArtist = TQTool::unBorderEditTextField(m_container);
    m_albumArtist->setTextColor(QColor(171, 171, 171));
    m_albumArtist->setFont(TQTool::FontSize(18));
    m_albumArtist->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList texts{QStringLiteral("全部播放"), QStringLiteral("收藏"), QStringLiteral("多选")};
    // The tag is also the index in m_tiles, which showFollow and multPress use as 1 and 2, so the
    // order of the texts cannot change on its own.
    for (int tag = 0; tag < texts.size(); ++tag) {
        auto *tile = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(59, 59, 59),
                                                             QColor(171, 171, 171), QColor(Qt::white));
        tile->setParent(m_container);
        tile->setTapTag(tag);
        tile->setStringValue(texts.at(tag));
        tile->setTapFont(TQTool::FontSize(14));
        tile->setIsSelected(false); // paints the normal background
        tile->setTapDown([this](TQTapTextFeild *t) {
            if (t->tapTag() == 0)
                playAll();
            else if (t->tapTag() == 1)
                collectionAlbum();
            else
                multPress();
        });
        m_tiles << tile;
    }
    // The order has to match the body's tab indexes: 0 tracks, 1 intro, 2 comments.
    m_optionView = TQOptionalView::initMenus({QStringLiteral("单曲"), QStringLiteral("简介"), QStringLiteral("评论")});
    m_optionView->setParent(this);
    m_optionView->setTqdelegate(this);
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
    setGeometry(frame);
}

TQTapTextFeild *TQSongMenuHeader::tile(int tag) const
{
    // value() gives null for a tag outside the list, where at() requires a valid index.
    return m_tiles.value(tag);
}

void TQSongMenuHeader::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int w = width(), h = height();
    m_container->setGeometry(0, 0, w, qMax(0, h - 40));
    m_albumImage->setGeometry(32, 24, 160, 160);
    const int textLeft = 32 + 160 + 32;
    m_albumName->setGeometry(textLeft, 24, qMax(0, w - textLeft), 30);
    m_albumArtist->setGeometry(textLeft, 24 + 30 + 8, qMax(0, w - textLeft), 22);
    // Comes to 114; the tiles then start at x 222, 370 and 518, each 135 wide with a gap of 13.
    const int tileTop = 24 + 30 + 8 + 22 + 30;
    int x = 32 + 160 + 30;
    for (int tag = 0; tag < m_tiles.size(); ++tag) {
        m_tiles.at(tag)->setGeometry(x, tileTop, 135, tag == 0 ? 35 : 36);
        x += 135 + 13;
    }
    // At the usual height of 270 the tabs start at y 221 and end just above 269, the last pixel
    // row, which the line fills.
    m_optionView->setGeometry(32, h - 1 - 48, 500, 48);
    m_line->setGeometry(0, h - 1, w, 1);
}

void TQSongMenuHeader::setSongMenuDetailModel(const TQSongMenuDetaiModelPtr &model)
{
    // A null model is kept too, which stops collectionAlbum, while the cover and title stay as
    // last drawn.
    m_model = model;
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_albumImage, QUrl(model->icon));
    m_albumName->setStringValue(model->title.isNull() ? QStringLiteral("") : model->title);
    showFollow(model->isfollow);
}

void TQSongMenuHeader::showFollow(bool followed)
{
    // The tile names what a click will do, not the present state: a followed list offers the
    // removal.
    m_tiles.at(1)->setStringValue(followed ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
}

void TQSongMenuHeader::switchOptionalIndex(qint64 index)
{
    if (m_delegate)
        m_delegate->tabbarSwitch(index);
}

void TQSongMenuHeader::playAll()
{
    // The toast only says what happened: nothing is loaded from a list without tracks.
    const bool any = m_delegate && m_delegate->hasTracksToPlay();
    TQTool::showTextOnlyProgressHUD(any ? QStringLiteral("已经载入播放列表") : QStringLiteral("歌单暂无歌曲"));
    if (m_delegate && any)
        m_delegate->TQSongMenuHeaderPlayAll();
}

void TQSongMenuHeader::multPress()
{
    // Nothing to pick from before the list's tracks have come: the tile stays as it is.
    if (!m_delegate || !m_delegate->hasTracksToPlay())
        return;
    m_tiles.at(2)->setIsSelected(true);
    if (m_delegate)
        m_delegate->multPress();
}

void TQSongMenuHeader::collectionAlbum()
{
    // Nothing to mark before the list has come, and one change at a time.
    if (!m_model || m_model->musiclistId == 0 || m_followPending)
        return;
    // Checked before anything changes, so a click without a login leaves the model and the tile as
    // they were.
    if (!TQTool::isLoginedByUserId()) {
        TQTool::showAlertWithMsg(QStringLiteral("请登录"));
        return;
    }
    // The reply belongs to this list even if the header is given another one meanwhile; the shared
    // pointer captured by settle keeps the model alive until then.
    const TQSongMenuDetaiModelPtr model = m_model;
    const bool want = !model->isfollow;
    model->isfollow = want;
    showFollow(want);
    m_followPending = true;
    // Turns null when the header is destroyed, which settle checks before it touches a member.
    QPointer<TQSongMenuHeader> self(this);
    auto settle = [self, model, want](bool accepted) {
        // The undo comes before the check on self because the model is shared and may outlive the
        // header.
        if (!accepted)
            model->isfollow = !want;
        if (!self)
            return;
        self->m_followPending = false;
        // If list B replaced list A during the request, the tile already shows B's state and must
        // not be redrawn with A's.
        if (self->m_model == model)
            self->showFollow(model->isfollow);
        if (accepted)
            TQTool::showTextOnlyProgressHUD(want ? QStringLiteral("收藏成功") : QStringLiteral("取消收藏"));
        else
            TQTool::showTextOnlyProgressHUD(want ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"));
        emit self->followFinished(accepted);
    };
    // A reply that arrives can still be a refusal, so isAccepted decides; an HTTP error counts as
    // refused. Both ways end in settle, which lets the tile be used again.
    TQHttpTool::request_CollectionMusiclistId(
        model->musiclistId, want, [settle](const QJsonObject &reply) { settle(TQReplyCode::isAccepted(reply)); },
        [settle](const HTTPError &) { settle(false); }, this);
}
