/*
 * Lays out a compact album strip and routes its three buttons. setAlbumModel() keeps the album and
 * fills cover, name and artist. A press arrives in tapButton() with the button's position as its
 * tag: tag 0 plays the stored album here, the others go out through buttonTapped(). The order of
 * the titles in the constructor therefore also fixes the meaning of the tags in showFollowed() and
 * resizeEvent().
 */
#include "album/TQSuspendView.h"

#include "album/TQAlbumHeaderParts.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"

#include <QLabel>
#include <QPointer>

// Flattens the discs into one queue: with discs of 3 and 2 tracks, the second disc starts at
// record 3. Null discs and null tracks are skipped, and a null album gives an empty list.
QList<TQLocalMusicModelPtr> TQAlbumTrackRecords(const TQStreamingAlbumDetailModel *album)
{
    QList<TQLocalMusicModelPtr> out;
    if (!album)
        return out;
    for (const auto &disc : album->cdList) {
        if (!disc)
            continue;
        for (const auto &t : disc->musiclist)
            if (t)
                out.append(TQHomePlay::streamedRecord(t->musicName, t->artist, t->musicId));
    }
    return out;
}

TQSuspendView::TQSuspendView(QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_albumImage = new QLabel(this);
    m_albumImage->setScaledContents(true);
    m_albumName = TQTool::unBorderEditTextField(this);
    m_albumArtist = TQTool::unBorderEditTextField(this);
    for (TQBaseTextField *f : {m_albumName, m_albumArtist}) {
        f->setTextColor(Qt::white);
        f->setFont(TQTool::FontSize(18));
        f->setTruncatesTail(true);
    }
    m_buttons = TQAlbumTapButtons(this,
                                  {QStringLiteral("全部播放"), QStringLiteral("收藏"), QStringLiteral("批量管理")},
                                  QColor(40, 40, 40), QColor(100, 100, 100), QColor(171, 171, 171), Qt::white,
                                  [this](int tag) { tapButton(tag); });
    resize(953, kHeight);
}

// A null album is stored but leaves the cover and texts as they were.
void TQSuspendView::setAlbumModel(const TQStreamingAlbumDetailModelPtr &album)
{
    m_albumModel = album;
    if (!album)
        return;
    TQShowAlbumCard(*album, m_albumImage, m_albumName, m_albumArtist);
}

// Tags without a button are ignored. Only button 0 is marked here; for the others the strip
// changes nothing itself and leaves the reaction to whoever is connected to the signal.
void TQSuspendView::tapButton(int tag)
{
    if (tag < 0 || tag >= m_buttons.size())
        return;
    if (tag != 0) {
        emit buttonTapped(tag);
        return;
    }
    m_buttons.at(tag)->setIsSelected(true);
    TQHomePlay::playList(TQAlbumTrackRecords(m_albumModel.get()), 0);
}

void TQSuspendView::showFollowed(bool followed)
{
    m_buttons.at(1)->setStringValue(followed ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
}

void TQSuspendView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_albumImage->setGeometry(32, (h - 60) / 2, 60, 60);
    // Name over artist within the 80-high strip.
    m_albumName->setGeometry(32 + 60 + 32, 12, 165, 26);
    m_albumArtist->setGeometry(32 + 60 + 32, 12 + 26 + 4, 165, 20);
    // The buttons start right of the texts, at 309. With a gap of 20 after each, they stand at
    // 309, 429 and 562.
    int x = 32 + 60 + 32 + 165 + 20;
    // One width per button, indexed by tag: a fourth title in the constructor needs a fourth width
    // here.
    const int widths[] = {100, 113, 113};
    for (int tag = 0; tag < m_buttons.size(); ++tag) {
        const int bh = tag == 0 ? 35 : 36;
        m_buttons.at(tag)->setGeometry(x, (h - bh) / 2, widths[tag], bh);
        x += widths[tag] + 20;
    }
}
