/*
 * Builds two cells for a TQTableView: a section row titled 歌曲 with a play button, and a song tile
 * with its cover above a name line. Each comes from a static cellWithTableView; the tile's asks
 * the table's pool first and tags a new cell with the same identifier it looks up. The tile places
 * its children once, in the constructor.
 */
#include "home/idle/TQMusicListCell.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "platform/NSImage.h"

#include <QLabel>

TQMusicListCell::TQMusicListCell(const QRect &frame) : TQRecommendBaseCell(frame)
{
}

TQMusicListCell *TQMusicListCell::cellWithTableView(TQTableView *table)
{
    return TQRecommendBaseCell::cellWithTableView<TQMusicListCell>(table, QStringLiteral("TQMusicListCell"));
}

void TQMusicListCell::initUI()
{
    TQRecommendBaseCell::initUI();
    m_sectionHeader->setTitleString(QStringLiteral("歌曲"));
    TQButton *play = TQButton::buttonWithImage(QStringLiteral("play"), this, {}, false);
    play->setParent(this);
    play->setGeometry(0, TQCollectionHeader::kHeight + 8, 32, 32);
    play->show();
}

TQSongCell::TQSongCell(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    m_cover = new QLabel(this);
    m_cover->setScaledContents(true);
    // The cover takes what the 20-high name line leaves: a 100 × 100 frame gives a cover 100 × 80,
    // and a frame lower than 20 gives height 0, not a negative one.
    m_cover->setGeometry(0, 0, frame.width(), qMax(0, frame.height() - 20));
    m_name = TQTool::unBorderEditTextField(this);
    m_name->setGeometry(0, qMax(0, frame.height() - 20), frame.width(), 20);
    setMusicCover(QStringLiteral("music1"), QStringLiteral("歌曲名字"));
}

TQSongCell *TQSongCell::cellWithTableView(TQTableView *table)
{
    if (QWidget *pooled = table ? table->makeViewWithIdentifier(QStringLiteral("TQSongCell")) : nullptr)
        if (auto *cell = qobject_cast<TQSongCell *>(pooled))
            return cell;
    auto *cell = new TQSongCell(QRect(0, 0, 100, 100));
    TQTableView::setIdentifier(cell, QStringLiteral("TQSongCell"));
    return cell;
}

void TQSongCell::setMusicCover(const QString &imageName, const QString &musicName)
{
    m_cover->setPixmap(NSImage::imageNamed(imageName));
    m_name->setStringValue(musicName);
}
