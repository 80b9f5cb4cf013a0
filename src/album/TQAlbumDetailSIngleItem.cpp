/*
 * Fills and drives one track row from any of three record kinds: album track, rank track or local
 * track. Each setter keeps the record and copies its texts into the labels; the hooks for liking
 * and for the menu read the kept records later, in a fixed order. Clicks go out as rowClicked and
 * play goes to the delegate, both with m_index, so the host must set the index. Multi-select mode
 * swaps the number for the check box and keeps hover from touching the option strip.
 */
#include "album/TQAlbumDetailSIngleItem.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"

#include <QLabel>
#include <QMouseEvent>

TQAlbumDetailSIngleItem::TQAlbumDetailSIngleItem(QWidget *parent) : TQTrackRowItem(parent)
{
    setIdentifier(QString::fromLatin1(kIdentity));
    // These two come with the track row, but layoutRow gives them no place here.
    m_coverThumb->hide();
    m_albumName->hide();
    m_sortNum->setFont(TQTool::FontSize(14));
    m_author->setFont(TQTool::FontSize(14));
    m_checkBox = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_multiselect_uncheck_normal"),
                                                 QStringLiteral("icn_button_multiselect_uncheck_hover"),
                                                 QStringLiteral("icn_button_multiselect_checked_normal"), this,
                                                 [this](TQButton *) { checkPress(); });
    m_checkBox->setParent(this);
    m_checkBox->hide();
    m_splitView = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_splitView, QColor(255, 255, 255, 38));
    resize(953, kDiscRowHeight);
    // Called directly because Qt holds back the resize event of a hidden widget until it shows;
    // resize alone would leave the children unplaced till then.
    layoutRow();
}

QString TQAlbumDetailSIngleItem::numberText(qint64 n)
{
    // Pads with zeros to a width of two: 7 gives "07", 12 gives "12", and 123 stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void TQAlbumDetailSIngleItem::setMusicListModel(const TQMusicListModelPtr &model)
{
    // Stored before the null check, so a null model drops the record from the like and menu hooks,
    // while the labels keep their last texts.
    m_musicListModel = model;
    if (!model)
        return;
    m_name->setStringValue(model->musicName);
    m_sortNum->setStringValue(numberText(model->trackNo));
    m_author->setStringValue(model->artist);
    m_likeBtn->show();
    m_moreBtn->show();
    m_likeBtn->setSelected(model->isfollow);
    setIsSelected(model->isSelected);
}

void TQAlbumDetailSIngleItem::setRankMusicModel(const TQRankMusicModelPtr &model)
{
    m_rankMusicModel = model;
    if (!model)
        return;
    m_name->setStringValue(model->name);
    // A record without a rank shows as "00".
    m_sortNum->setStringValue(numberText(model->no.value_or(0)));
    m_author->setStringValue(model->artist);
    m_likeBtn->show();
    m_moreBtn->show();
    setIsSelected(model->isSelected);
}

void TQAlbumDetailSIngleItem::setLocalMusicModel(const TQLocalMusicModelPtr &model)
{
    m_localMusicModel = model;
    if (!model)
        return;
    m_name->setStringValue(model->title);
    m_author->setStringValue(model->artist);
    // A local track offers neither heart nor more. Its number is left alone too; the host gives it
    // through setNumber.
    m_likeBtn->hide();
    m_moreBtn->hide();
}

void TQAlbumDetailSIngleItem::setNumber(const QString &number)
{
    m_sortNum->setStringValue(number);
}

void TQAlbumDetailSIngleItem::setIsMult(bool on)
{
    m_isMult = on;
    m_checkBox->setVisible(on);
    m_sortNum->setVisible(!on);
    // setRowHovered no longer touches the strip once m_isMult is on, so a strip left up by the
    // pointer would stay; the artist it had replaced comes back.
    m_optionView->hide();
    m_author->show();
}

void TQAlbumDetailSIngleItem::setIsSelected(bool selected)
{
    m_isSelected = selected;
    m_checkBox->setSelected(selected);
}

void TQAlbumDetailSIngleItem::playClicked()
{
    if (m_delegate)
        m_delegate->TQAlbumDetailSIngleItemPlayStreamingIndex(m_index);
}

void TQAlbumDetailSIngleItem::checkPress()
{
    emit rowClicked(m_index);
}

void TQAlbumDetailSIngleItem::setRowHovered(bool inside)
{
    ViewLayer::setBackgroundColor(this, inside ? QColor(255, 255, 255, 26) : QColor(40, 40, 40));
    if (m_isMult)
        return;
    m_optionView->setVisible(inside);
    m_author->setVisible(!inside);
}

void TQAlbumDetailSIngleItem::enterEvent(QEnterEvent *event)
{
    TQCollectionItem::enterEvent(event);
    setRowHovered(true);
}

void TQAlbumDetailSIngleItem::leaveEvent(QEvent *event)
{
    TQCollectionItem::leaveEvent(event);
    setRowHovered(false);
}

void TQAlbumDetailSIngleItem::mousePressEvent(QMouseEvent *event)
{
    // The click counts on press, and accepting it keeps the event from travelling on to the parent
    // widget. Other buttons get the track row's handling.
    if (event->button() == Qt::LeftButton) {
        emit rowClicked(m_index);
        event->accept();
        return;
    }
    TQTrackRowItem::mousePressEvent(event);
}

std::optional<qint64> TQAlbumDetailSIngleItem::likeMusicId() const
{
    // An album track is asked before a rank track. A local track, or a rank track without an id,
    // gives nothing to like.
    if (m_musicListModel)
        return m_musicListModel->musicId;
    if (m_rankMusicModel && m_rankMusicModel->musicId)
        return *m_rankMusicModel->musicId;
    return std::nullopt;
}

void TQAlbumDetailSIngleItem::likeConfirmed(bool followed)
{
    // The record follows the service, so a row shown again shows what the service holds.
    if (m_musicListModel)
        m_musicListModel->isfollow = followed;
    else if (m_rankMusicModel)
        m_rankMusicModel->isfollow = followed;
}

TQLocalMusicModelPtr TQAlbumDetailSIngleItem::menuRecord() const
{
    if (m_musicListModel)
        return TQHomePlay::streamedRecord(m_musicListModel->musicName, m_musicListModel->artist,
                                          m_musicListModel->musicId);
    // Only this branch carries a url over, so the menu's record keeps pointing at the local
    // track's own source.
    if (m_localMusicModel) {
        auto r = TQHomePlay::streamedRecord(m_localMusicModel->title, m_localMusicModel->artist,
                                            m_localMusicModel->musicId);
        r->url = m_localMusicModel->url;
        return r;
    }
    if (m_rankMusicModel)
        return TQHomePlay::streamedRecord(m_rankMusicModel->name, m_rankMusicModel->artist,
                                          m_rankMusicModel->musicId.value_or(0));
    return nullptr;
}

std::optional<qint64> TQAlbumDetailSIngleItem::menuAlbumId() const
{
    // The host's album id goes before the one in the rank record.
    if (m_albumId)
        return m_albumId;
    if (m_rankMusicModel && m_rankMusicModel->albumId)
        return m_rankMusicModel->albumId;
    return std::nullopt;
}

QString TQAlbumDetailSIngleItem::songListMusicIds() const
{
    const auto id = likeMusicId();
    // An id of 0 counts as none: 0 and a missing id both give an empty string, 42 gives "42".
    return id && *id != 0 ? QString::number(*id) : QString();
}

void TQAlbumDetailSIngleItem::appendedToQueue()
{
    const QString message = QStringLiteral("添加成功");
    TQTool::showTextOnlyProgressHUD(message);
    emit messageShown(message);
}

void TQAlbumDetailSIngleItem::layoutRow()
{
    if (!m_checkBox)
        return;
    const int h = height();
    const int w = width();
    // The check box and the number share the left edge at 32, since setIsMult shows one of them at
    // a time. In a row 953 wide the name runs from 136 to 512, the artist from 528 to 803, and the
    // option strip from 803 to 923; the qMax calls keep narrow rows from giving negative values.
    m_checkBox->setGeometry(32, (h - 18) / 2, 18, 18);
    m_sortNum->setGeometry(32, (h - 20) / 2, 80, 20);
    m_name->setGeometry(136, (h - 20) / 2, qMax(0, 528 - 136 - 16), 20);
    m_author->setGeometry(528, (h - 20) / 2, qMax(0, w - 528 - 150), 20);
    m_optionView->setGeometry(qMax(0, w - 150), (h - 44) / 2, 120, 44);
    m_splitView->setGeometry(0, h - 1, w, 1);
}
