#include "library/TQArtistDetailTopView.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "platform/NSImage.h"

#include <QLabel>

TQArtistDetailTopView::TQArtistDetailTopView(QWidget *parent) : TQBaseView(parent)
{
    setFixedHeight(kHeight);
    m_albumImage = new QLabel(this);
    m_albumImage->setGeometry(0, 24, 160, 160);
    m_albumImage->setScaledContents(true);
    m_albumImage->setPixmap(NSImage::imageNamed(QStringLiteral("detault-artist"), QSize(160, 160)));

    // The name stands large; the smaller grey line under it is left for what the search
    // entry may show.
    m_albumName = TQTool::unBorderEditTextField(this);
    m_albumName->setTextColor(Qt::white);
    m_albumName->setFont(TQTool::FontSize(24));
    m_albumName->setGeometry(192, 60, 500, 32);
    m_albumArtist = TQTool::unBorderEditTextField(this);
    m_albumArtist->setTextColor(QColor(171, 171, 171));
    m_albumArtist->setFont(TQTool::FontSize(18));
    m_albumArtist->setGeometry(192, 100, 500, 22);

    m_playAll = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(100, 100, 100),
                                                        QColor(171, 171, 171), Qt::white);
    m_playAll->setParent(this);
    m_playAll->setStringValue(QStringLiteral("全部播放"));
    m_playAll->setTapFont(TQTool::FontSize(14));
    m_playAll->setGeometry(192, 140, 100, 35);
    m_playAll->setTapDown([this](TQTapTextFeild *) {
        if (m_delegate)
            m_delegate->TQArtistDetailTopViewPlayAll();
    });
}

void TQArtistDetailTopView::setMusicModel(const TQLocalMusicModelPtr &model)
{
    if (model)
        m_albumName->setStringValue(model->artist);
}
