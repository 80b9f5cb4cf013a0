/*
 * Lays out an album page's header at fixed positions and fills it from one track record that
 * stands for the album. setLocalMusicModel sets cover, name and format line, the last composed by
 * formatLine from the file suffix, samplerate and bitrate. The play-all tap goes to the delegate.
 * After construction only the format line moves, sideways, to make room for the hi-res mark.
 */
#include "library/TQLocalAlbumDetailTopView.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "library/TQLocalCoverCache.h"
#include "platform/NSImage.h"

#include <QLabel>

namespace {
// Text starts at x = 32 + 160 + 32 = 224. Below, the mark comes out at y = 24 + 24 + 10 = 58 and
// play all at 58 + 18 + 30 = 106.
constexpr int kCoverLeft = 32, kCoverTop = 24, kCover = 160, kTextLeft = kCoverLeft + kCover + 32;
// The lines under the name, at their fixed distances: the name 24 high, the mark and the format
// line 10 below it, play all 30 below the 18-high format line.
constexpr int kMarkTop = kCoverTop + 24 + 10, kPlayAllTop = kMarkTop + 18 + 30;
// A field this much higher than its line, centred on it, leaves the font its whole height.
constexpr int kNameRoom = 8, kRateRoom = 4;
} // namespace

TQLocalAlbumDetailTopView::TQLocalAlbumDetailTopView(QWidget *parent) : TQBaseView(parent)
{
    setFixedHeight(kHeight);
    m_albumImage = new QLabel(this);
    m_albumImage->setGeometry(kCoverLeft, kCoverTop, kCover, kCover);
    m_albumImage->setScaledContents(true);

    m_albumName = TQTool::unBorderEditTextField(this);
    m_albumName->setTextColor(Qt::white);
    m_albumName->setFont(TQTool::FontSize(24));
    // Raised by half the extra height: the field spans 20 to 52, so its middle stays at 36, that
    // of a 24-high line at 24.
    m_albumName->setGeometry(kTextLeft, kCoverTop - kNameRoom / 2, 500, 24 + kNameRoom);

    // It holds the album's artist, but the header has no line for it: the lines under the
    // name keep their places.
    m_albumArtist = TQTool::unBorderEditTextField(this);
    m_albumArtist->setTextColor(QColor(171, 171, 171));
    m_albumArtist->setFont(TQTool::FontSize(14));
    m_albumArtist->hide();

    m_albumMark = new QLabel(this);
    m_albumMark->setPixmap(NSImage::imageNamed(QStringLiteral("icn_player_indicator_hires"), QSize(25, 25)));
    m_albumMark->setGeometry(kTextLeft, kMarkTop, 25, 25);

    m_albumRate = TQTool::unBorderEditTextField(this);
    m_albumRate->setTextColor(QColor(171, 171, 171));
    m_albumRate->setFont(TQTool::FontSize(18));
    m_albumRate->setGeometry(kTextLeft + 25 + 10, kMarkTop - kRateRoom / 2, 260, 18 + kRateRoom);

    m_playAll = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(100, 100, 100),
                                                        QColor(171, 171, 171), Qt::white);
    m_playAll->setParent(this);
    m_playAll->setStringValue(QStringLiteral("全部播放"));
    m_playAll->setTapFont(TQTool::FontSize(14));
    m_playAll->setGeometry(kTextLeft, kPlayAllTop, 100, 35);
    // The delegate is read at tap time, so it may be set after construction; without one the tap
    // does nothing.
    m_playAll->setTapDown([this](TQTapTextFeild *) {
        if (m_delegate)
            m_delegate->TQLocalAlbumDetailTopViewPlayAll();
    });

    m_optionView = new TQOptionalView({QStringLiteral("单曲")}, this);
    m_optionView->setTqdelegate(this);
    m_optionView->setGeometry(32, kHeight - 1 - 48, 500, 48);
    auto *line = TQTool::splitLine(this);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,38);"));
    // Wide enough to reach the right edge at widths up to 4000 without a resize handler; the
    // header clips the rest.
    line->setGeometry(0, kHeight - 1, 4000, 1);
}

QString TQLocalAlbumDetailTopView::formatLine(const TQLocalMusicModel &m)
{
    // The text after the last dot, in lower case, so "A.FLAC" counts as flac.
    const QString suffix = m.localPath().section(QLatin1Char('.'), -1).toLower();
    if (suffix == QLatin1String("flac"))
        return QStringLiteral("FLAC|%1khz/%2bit").arg(m.samplerate, m.bitrate);
    if (suffix == QLatin1String("dsf")) {
        // A samplerate of 1411.2 gives 1411.2 × 8 / 1000 = 11.2896, printed as "11.29" and cut to
        // "11.2"; rounding straight to one decimal would show 11.3.
        const float mhz = m.samplerate.toFloat() * 8.0f / 1000.0f;
        QString rate = QString::asprintf("%.02f", double(mhz));
        rate.chop(1);
        // A bitrate that is empty, zero or not a number is shown as 1, DSD being a one-bit format.
        const QString bits = m.bitrate.toInt() != 0 ? m.bitrate : QStringLiteral("1");
        return QStringLiteral("DSD|%1Mhz/%2bit").arg(rate, bits);
    }
    return QString();
}

void TQLocalAlbumDetailTopView::setLocalMusicModel(const TQLocalMusicModelPtr &model)
{
    if (!model)
        return;
    const QPixmap cover = TQLocalCoverCache::pixmap(model->image, QSize(200, 200));
    m_albumImage->setPixmap(cover);
    const QString line = formatLine(*model);
    if (!line.isEmpty())
        m_albumRate->setStringValue(line);
    m_albumName->setStringValue(model->album);
    m_albumArtist->setStringValue(model->artist);
    // Text that is not a number reads as 0 and so shows no mark.
    const bool hires = model->bitrate.toInt() >= 24;
    m_albumMark->setVisible(hires);
    // With the mark the line starts at 224 + 25 + 10 = 259, without it at 224, flush with the
    // name. The height set in the constructor is kept.
    m_albumRate->move(hires ? kTextLeft + 25 + 10 : kTextLeft, m_albumRate->y());
}
