#include "library/TQArtistDetailTopView.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "platform/NSImage.h"

#include <QLabel>

namespace {
// The name 24 high at 60, the artist 18 high 8 under it, both 32 right of the 160-wide picture.
constexpr int kArtistTextLeft = 160 + 32, kArtistNameTop = 60, kArtistLineTop = kArtistNameTop + 24 + 8;
// A field this much higher than its line, centred on it, leaves the font its whole height.
constexpr int kArtistNameRoom = 8, kArtistLineRoom = 4;
} // namespace

TQArtistDetailTopView::TQArtistDetailTopView(QWidget *parent) : TQBaseView(parent)
{
    setFixedHeight(kHeight);
    m_albumImage = new QLabel(this);
    m_albumImage->setGeometry(0, 24, 160, 160);
    m_albumImage->setScaledContents(true);
    m_albumImage->setPixmap(NSImage::imageNamed(QStringLiteral("detault-artist"), QSize(160, 160)));

    // The large line stays empty for a local artist: the name is the smaller grey line under it.
    m_albumName = TQTool::unBorderEditTextField(this);
    m_albumName->setTextColor(Qt::white);
    m_albumName->setFont(TQTool::FontSize(24));
    m_albumName->setGeometry(kArtistTextLeft, kArtistNameTop - kArtistNameRoom / 2, 300, 24 + kArtistNameRoom);
    m_albumArtist = TQTool::unBorderEditTextField(this);
    m_albumArtist->setTextColor(QColor(171, 171, 171));
    m_albumArtist->setFont(TQTool::FontSize(18));

    m_playAll = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(100, 100, 100),
                                                        QColor(171, 171, 171), Qt::white);
    m_playAll->setParent(this);
    m_playAll->setStringValue(QStringLiteral("全部播放"));
    m_playAll->setTapFont(TQTool::FontSize(14));
    m_playAll->setGeometry(kArtistTextLeft, kArtistLineTop + 18 + 30, 100, 35);
    m_playAll->setTapDown([this](TQTapTextFeild *) {
        if (m_delegate)
            m_delegate->TQArtistDetailTopViewPlayAll();
    });
}

void TQArtistDetailTopView::setMusicModel(const TQLocalMusicModelPtr &model)
{
    if (model)
        m_albumArtist->setStringValue(model->artist);
}

void TQArtistDetailTopView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    // From the name's left edge to the header's right edge.
    m_albumArtist->setGeometry(kArtistTextLeft, kArtistLineTop - kArtistLineRoom / 2,
                               qMax(0, width() - kArtistTextLeft), 18 + kArtistLineRoom);
}
