/*
 * Fills one row from a track model, lays out its fields and turns tracks into queue records.
 * setRankMusicModel() leads to showBadges(), which ends in layoutRow(), so the badges and the name
 * width always fit the current track. The play button reports the position last given to
 * setIndex(). The overrides at the end answer from the stored model and have an explicit "nothing"
 * result for a row without one.
 */
#include "catalogue/TQRankDetailSingleItem.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "home/TQHomePlay.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"

#include <QLabel>
#include <QUrl>

namespace {
constexpr int kRankBadge = 12;
constexpr int kRankNameMax = 300;
} // namespace

TQRankDetailSingleItem::TQRankDetailSingleItem(QWidget *parent) : TQTrackRowItem(parent)
{
    resize(953, 50);
    for (TQBaseTextField *f : {m_sortNum, m_name, m_author, m_albumName}) {
        f->setFont(TQTool::FontSize(14));
        f->setTextColor(Qt::white);
    }
    m_optionView->hide();
    layoutRow();
}

void TQRankDetailSingleItem::layoutRow()
{
    const int h = height();
    m_sortNum->setGeometry(16, (h - 20) / 2, 40, 20);
    m_coverThumb->setGeometry(60, (h - 40) / 2, 40, 40);
    // The name is as wide as its text so the badges can follow it.
    const int nameWidth = qMin<int>(
        kRankNameMax,
        int(std::ceil(TQTool::sizeOfStr(m_name->stringValue(), m_name->font(), QSizeF(1e6, 20)).width())) + 2);
    m_name->setGeometry(116, (h - 20) / 2, nameWidth, 20);
    // The artist starts at 480 or further right, clear of the name: a name of the full 300 ends at
    // 416, and three badges after it end at 474. Raising kRankNameMax or adding a badge needs this
    // minimum raised too.
    const int column = qMax(480, width() / 2);
    m_author->setGeometry(column, (h - 20) / 2, 200, 20);
    m_optionView->setGeometry(column - 10, (h - 44) / 2, 120, 44);
    // At width 953 the column is 480, so the album name starts at 700 and is 243 wide.
    m_albumName->setGeometry(column + 220, (h - 20) / 2, qMax(0, width() - column - 230), 20);
    // A text measuring 120.3 gives a name width of 123, which ends at 239; the badges then start
    // at 249, 267 and 285.
    int x = m_name->geometry().right() + 1 + 10;
    for (QLabel *badge : std::as_const(m_badges)) {
        badge->setGeometry(x, (h - kRankBadge) / 2, kRankBadge, kRankBadge);
        x += kRankBadge + 6;
    }
}

void TQRankDetailSingleItem::setRankMusicModel(const TQRankMusicModelPtr &model)
{
    // A null model is stored as well, so the row stops offering ids and records, but the fields
    // keep their last text.
    m_rankMusicModel = model;
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_coverThumb, QUrl(model->icon));
    m_name->setStringValue(model->name.isNull() ? QStringLiteral("") : model->name);
    m_author->setStringValue(model->artist.isNull() ? QStringLiteral("") : model->artist);
    m_albumName->setStringValue(model->albumName.isNull() ? QStringLiteral("") : model->albumName);
    // This writes the same field as setIndex(), so whichever is called last decides the number
    // shown.
    if (model->no)
        m_sortNum->setStringValue(QString::number(*model->no));
    m_likeBtn->setSelected(model->isfollow);
    showBadges();
}

void TQRankDetailSingleItem::showBadges()
{
    for (QLabel *badge : std::as_const(m_badges)) {
        // Deletion waits for the event loop, so the old badges are hidden now to keep them from
        // showing beside the new ones.
        badge->hide();
        badge->deleteLater();
    }
    m_badges.clear();
    const QList<std::pair<bool, const char *>> flags{{m_rankMusicModel->isHiRes, "icn_indicator_album_hires"},
                                                     {m_rankMusicModel->isHot, "icn_indicator_album_hot"},
                                                     {m_rankMusicModel->isPlus, "icn_indicator_album_pro"}};
    for (const auto &[on, image] : flags) {
        if (!on)
            continue;
        auto *badge = new QLabel(this);
        badge->setObjectName(QLatin1String(image));
        badge->setPixmap(NSImage::imageNamed(QLatin1String(image), QSize(kRankBadge, kRankBadge)));
        badge->setScaledContents(true);
        // A child added to a parent that is already visible stays hidden until it is shown.
        badge->show();
        m_badges.append(badge);
    }
    layoutRow();
}

void TQRankDetailSingleItem::setIndex(int index)
{
    m_index = index;
    // Pads to two digits and does not cut longer numbers: 7 gives "07", 123 gives "123".
    m_sortNum->setStringValue(QString::asprintf("%02d", index));
}

void TQRankDetailSingleItem::setPointerInside(bool inside)
{
    setHovered(inside);
    m_author->setVisible(!inside);
    m_albumName->show();
}

void TQRankDetailSingleItem::enterEvent(QEnterEvent *event)
{
    TQCollectionItem::enterEvent(event);
    setPointerInside(true);
}

void TQRankDetailSingleItem::leaveEvent(QEvent *event)
{
    TQCollectionItem::leaveEvent(event);
    setPointerInside(false);
}

void TQRankDetailSingleItem::playClicked()
{
    if (m_delegate)
        m_delegate->TQRankDetailSingleItemPlayClicked(m_index);
}

// The track must not be null; queueRecords() and menuRecord() test it before calling. A track
// without an id is queued with id 0.
TQLocalMusicModelPtr TQRankDetailSingleItem::queueRecord(const TQRankMusicModelPtr &track)
{
    return TQHomePlay::streamedRecord(track->name, track->artist, track->musicId.value_or(0));
}

QList<TQLocalMusicModelPtr> TQRankDetailSingleItem::queueRecords(const QList<TQRankMusicModelPtr> &tracks)
{
    QList<TQLocalMusicModelPtr> out;
    for (const auto &t : tracks)
        if (t)
            out << queueRecord(t);
    return out;
}

TQLocalMusicModelPtr TQRankDetailSingleItem::menuRecord() const
{
    return m_rankMusicModel ? queueRecord(m_rankMusicModel) : nullptr;
}

// No value means the row has no model; a model that lacks an id answers 0.
std::optional<qint64> TQRankDetailSingleItem::likeMusicId() const
{
    if (m_rankMusicModel)
        return m_rankMusicModel->musicId.value_or(0);
    return std::nullopt;
}

void TQRankDetailSingleItem::likeConfirmed(bool followed)
{
    // Written to the model and not just the button, so the heart is right when a row is next
    // filled from this track.
    if (m_rankMusicModel)
        m_rankMusicModel->isfollow = followed;
}

std::optional<qint64> TQRankDetailSingleItem::menuAlbumId() const
{
    if (m_rankMusicModel)
        return m_rankMusicModel->albumId.value_or(0);
    return std::nullopt;
}

QString TQRankDetailSingleItem::songListMusicIds() const
{
    return m_rankMusicModel ? QString::number(m_rankMusicModel->musicId.value_or(0)) : QString();
}
