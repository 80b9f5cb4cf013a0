#include "songlists/TQCollectionSingCell.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTableView.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QUrl>

TQCollectionSingCell::TQCollectionSingCell(QWidget *parent) : TQTrackRowItem(parent)
{
    resize(920, kRowHeight);
    for (TQBaseTextField *f : {m_sortNum, m_name, m_albumName})
        f->setFont(TQTool::FontSize(14));
    m_sortNum->setStringValue(QStringLiteral("01"));
    m_author->hide(); // the artist sits in the second label, which the strip covers on hover
    ViewLayer::setBackgroundColor(m_optionView, Qt::transparent);
    m_playBtn->setNormalImageName(QStringLiteral("icn_button_list_play_normal"));
    m_likeBtn->setSelectedImageName(QStringLiteral("icn_button_list_heart_on_normal"));
    m_moreBtn->setNormalImageName(QStringLiteral("icn_button_list_optionmenu_normal"));
    m_moreBtn->setHoverImageName(QStringLiteral("icn_button_list_optionmenu_normal"));
    m_moreBtn->refreshImageNow();
    layoutRow();
}

TQCollectionSingCell *TQCollectionSingCell::cellWithTableView(TQTableView *table)
{
    const QString id = QLatin1String(kIdentity);
    if (auto *row = qobject_cast<TQCollectionSingCell *>(table ? table->makeViewWithIdentifier(id) : nullptr))
        return row;
    auto *row = new TQCollectionSingCell;
    TQTableView::setIdentifier(row, id);
    return row;
}

void TQCollectionSingCell::layoutRow()
{
    const int h = height();
    m_sortNum->setGeometry(5, (h - 20) / 2, 30, 20);
    m_coverThumb->setGeometry(35, 0, 65, h);
    m_name->setGeometry(105, (h - 20) / 2, 200, 20);
    m_albumName->setGeometry(405, (h - 20) / 2, 200, 20);
    m_optionView->setGeometry(405, (h - 32) / 2, 200, 32);
    int x = 0;
    for (TQButton *b : {m_playBtn, m_likeBtn, m_moreBtn}) {
        b->setGeometry(x, 0, 32, 32);
        x += 32 + 10;
    }
}

void TQCollectionSingCell::setSingleModel(const TQSingelerecommendedMusicModelPtr &model)
{
    m_singleModel = model;
    m_localMusicModel.reset(); // what the row acts on is what it shows
    if (!model)
        return;
    ImageLoader::shared()->setImage(m_coverThumb, QUrl(model->icon));
    m_name->setStringValue(model->name);
    m_albumName->setStringValue(model->artist);
    m_likeBtn->setVisible(true);
    m_likeBtn->setSelected(true); // every row of the favourites is a favourite
}

void TQCollectionSingCell::setLocalMusicModel(const TQLocalMusicModelPtr &model)
{
    m_localMusicModel = model;
    m_singleModel.reset();
    if (!model)
        return;
    if (model->icon.isEmpty() && !model->image.isEmpty()) {
        QPixmap cover;
        cover.loadFromData(model->image);
        m_coverThumb->setPixmap(cover);
    } else {
        ImageLoader::shared()->setImage(m_coverThumb, QUrl(model->icon));
    }
    m_name->setStringValue(model->title);
    m_albumName->setStringValue(model->artist);
    m_sortNum->setStringValue(QString::asprintf("%02lld", model->track.toLongLong()));
    // The played list does not say what is a favourite; a local file cannot be one.
    m_likeBtn->setSelected(false);
    m_likeBtn->setVisible(model->musicId != 0);
}

void TQCollectionSingCell::setIndex(qint64 index)
{
    m_index = index;
    m_sortNum->setStringValue(QString::asprintf("%02lld", index + 1));
}

TQLocalMusicModelPtr TQCollectionSingCell::track() const
{
    if (m_localMusicModel)
        return m_localMusicModel;
    if (m_singleModel)
        return TQHomePlay::streamedRecord(m_singleModel->name, m_singleModel->artist, m_singleModel->musicId);
    return nullptr;
}

void TQCollectionSingCell::playClicked()
{
    if (const auto t = track())
        TQHomePlay::playList({t}, 0);
}

std::optional<qint64> TQCollectionSingCell::likeMusicId() const
{
    const auto t = track();
    if (!t || t->musicId == 0)
        return std::nullopt; // a local file is no favourite of the service
    return t->musicId;
}

void TQCollectionSingCell::likeConfirmed(bool)
{
}

TQLocalMusicModelPtr TQCollectionSingCell::menuRecord() const
{
    const auto t = track();
    if (!t)
        return nullptr;
    // A copy: the queue gets a record of its own.
    auto r = TQHomePlay::streamedRecord(t->title, t->artist, t->musicId);
    r->url = t->url;
    return r;
}

std::optional<qint64> TQCollectionSingCell::menuAlbumId() const
{
    qint64 id = 0;
    if (m_localMusicModel)
        id = m_localMusicModel->albumId;
    else if (m_singleModel)
        id = m_singleModel->albumId;
    if (id == 0)
        return std::nullopt;
    return id;
}

QString TQCollectionSingCell::songListMusicIds() const
{
    const auto id = likeMusicId();
    return id ? QString::number(*id) : QString();
}

void TQCollectionSingCell::setRowHovered(bool inside)
{
    ViewLayer::setBackgroundColor(this, inside ? QColor(100, 100, 100) : QColor(40, 40, 40));
    m_optionView->setVisible(inside);
    m_albumName->setVisible(!inside);
}

void TQCollectionSingCell::enterEvent(QEnterEvent *event)
{
    TQCollectionItem::enterEvent(event);
    setRowHovered(true);
}

void TQCollectionSingCell::leaveEvent(QEvent *event)
{
    TQCollectionItem::leaveEvent(event);
    setRowHovered(false);
}
