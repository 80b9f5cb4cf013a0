/*
 * Shows an album's head card and turns its controls into calls on the delegate. Buttons arrive in
 * tapButton and tabs in switchOptionalIndex; playing, multi-select and tab changes are passed on.
 * Favouriting is settled here: collectionAlbum flips the album record and the button first, then
 * the reply confirms the change or puts it back. The record is shared with whoever gave it, so
 * they see the flip as well.
 */
#include "album/TQAlbumDetailTop.h"
#include "net/TQReplyCode.h"

#include "album/TQAlbumHeaderParts.h"
#include "controls/TQBitRateView.h"
#include "controls/TQPageRoutes.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"

#include <QLabel>
#include <QPointer>

TQAlbumDetailTop::TQAlbumDetailTop(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_container = new QWidget(this);
    m_albumImage = new QLabel(m_container);
    m_albumImage->setScaledContents(true);
    m_albumName = TQTool::unBorderEditTextField(m_container);
    m_albumName->setTextColor(Qt::white);
    m_albumName->setFont(TQTool::FontSize(24));
    m_albumName->setTruncatesTail(true);
    m_albumArtist = TQTool::unBorderEditTextField(m_container);
    m_albumArtist->setTextColor(QColor(171, 171, 171));
    m_albumArtist->setFont(TQTool::FontSize(18));
    m_albumArtist->setTruncatesTail(true);
    m_bitView = new TQBitRateView(this);
    // The hi-res mark is the album's to give.
    m_bitView->setIsHires(false);

    // A button's tag is its place in this list; tapButton and the at(1) below rely on the order.
    m_buttons = TQAlbumTapButtons(m_container,
                                  {QStringLiteral("全部播放"), QStringLiteral("收藏"), QStringLiteral("多选")},
                                  QColor(59, 59, 59), QColor(59, 59, 59), QColor(171, 171, 171), QColor(171, 171, 171),
                                  [this](int tag) { tapButton(tag); });
    m_saveTap = m_buttons.at(1);

    m_optionView = new TQOptionalView({QStringLiteral("单曲"), QStringLiteral("简介"), QStringLiteral("其他"),
                                       QStringLiteral("评论")},
                                      this);
    m_optionView->setTqdelegate(this);
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
    resize(953, kHeight);
    // Needed besides resize, whose event Qt holds back while the widget is hidden.
    layoutViews();
}

QStringList TQAlbumDetailTop::qualityTexts(const TQStreamingAlbumDetailModel &album)
{
    QStringList out;
    for (const QVariant &v : album.playModels) {
        // A value that holds no map turns into an empty one, whose type is empty, so it is passed
        // over.
        const QVariantMap entry = v.toMap();
        if (entry.value(QStringLiteral("type")).toString() == QLatin1String("streaming"))
            out << QStringLiteral("FLAC|%1").arg(entry.value(QStringLiteral("bitrate")).toString());
    }
    return out;
}

void TQAlbumDetailTop::setAlbumModel(const TQStreamingAlbumDetailModelPtr &album)
{
    m_albumModel = album;
    // Without an album the card keeps what it showed, and collectionAlbum does nothing.
    if (!album)
        return;
    TQShowAlbumCard(*album, m_albumImage, m_albumName, m_albumArtist);
    showFollowed(album->isFollowed);
    const QStringList qualities = qualityTexts(*album);
    if (!qualities.isEmpty())
        m_bitView->setBitrates(qualities);
    m_bitView->setIsHires(album->isHiRes);
}

void TQAlbumDetailTop::switchOptionalIndex(qint64 index)
{
    if (m_delegate)
        m_delegate->tabbarSwitch(index);
}

void TQAlbumDetailTop::multPress()
{
    if (m_delegate)
        m_delegate->multPress();
}

void TQAlbumDetailTop::tapButton(int tag)
{
    switch (tag) {
    case 0:
        // The same toast whether or not the album came: without its tracks the page hands the
        // queue nothing, and the queue stays as it was.
        TQTool::showTextOnlyProgressHUD(QStringLiteral("已经载入播放列表"));
        if (m_delegate)
            m_delegate->playAll();
        break;
    case 1:
        collectionAlbum();
        break;
    case 2:
        multPress();
        break;
    default:
        break;
    }
}

void TQAlbumDetailTop::showFollowed(bool followed)
{
    m_saveTap->setStringValue(followed ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
    // Sent with each change of the label, so another view with a favourite button can follow this
    // one.
    emit followShown(followed);
}

void TQAlbumDetailTop::collectionAlbum()
{
    // A pointer of its own: the reply then settles the album it was asked for, even if
    // setAlbumModel has replaced m_albumModel by then.
    const TQStreamingAlbumDetailModelPtr album = m_albumModel;
    // An id of 0 names no album. While a request is pending further taps are ignored, so two
    // replies can't settle against each other.
    if (!album || album->albumId == 0 || m_followPending)
        return;
    if (!TQTool::isLoginedByUserId()) {
        TQTool::showAlertWithMsg(QStringLiteral("请登录"));
        return;
    }
    const bool want = !album->isFollowed;
    m_followPending = true;
    album->isFollowed = want;
    showFollowed(want);
    QPointer<TQAlbumDetailTop> self(this);
    // Both the reply and the error end here. The record is put back before the check on self,
    // because the album can outlive the header; everything after that check touches the header.
    // Example: a tap on an album not yet followed makes want true and the button reads 取消收藏; a
    // refusal sets isFollowed to false again and the button returns to 收藏.
    auto settle = [self, album, want](bool accepted) {
        if (!accepted)
            album->isFollowed = !want;
        if (!self)
            return;
        self->m_followPending = false;
        if (accepted) {
            TQTool::showTextOnlyProgressHUD(want ? QStringLiteral("收藏成功") : QStringLiteral("取消收藏"));
        } else {
            self->showFollowed(!want);
            TQTool::showTextOnlyProgressHUD(want ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"));
        }
        emit self->followFinished(accepted);
    };
    TQHttpTool::request_CollectionAlbumId(
        album->albumId, want, [settle](const QJsonObject &reply) { settle(TQReplyCode::isAccepted(reply)); },
        [settle](const HTTPError &) { settle(false); }, this);
}

void TQAlbumDetailTop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void TQAlbumDetailTop::layoutViews()
{
    const int w = width();
    const int h = height();
    // At the height of 280 the container ends at 240 while the tabs start at 231. The tabs were
    // created later, so they lie on top where the two overlap.
    m_container->setGeometry(0, 0, w, qMax(0, h - 40));
    m_albumImage->setGeometry(32, 24, 160, 160);
    const int textLeft = 32 + 160 + 32;
    // The text column stacks from here: name 24 to 48, artist 56 to 74, badge 94 to 129, buttons
    // from 147. The badge is a child of the header, not of the container, but both start at 0, 0,
    // so the numbers agree.
    m_albumName->setGeometry(textLeft, 24, qMax(0, w - textLeft - 32), 24);
    m_albumArtist->setGeometry(textLeft, 24 + 24 + 8, qMax(0, w - textLeft), 18);
    m_bitView->setGeometry(textLeft, 56 + 18 + 20, 227, 35);
    // The buttons are 135 wide with gaps of 13, so they start at 222, 370 and 518.
    int x = 32 + 160 + 30;
    for (int tag = 0; tag < m_buttons.size(); ++tag) {
        m_buttons.at(tag)->setGeometry(x, 94 + 35 + 18, 135, tag == 0 ? 35 : 36);
        x += 135 + 13;
    }
    m_optionView->setGeometry(32, h - 1 - 48, 500, 48);
    m_line->setGeometry(0, h - 1, w, 1);
}
