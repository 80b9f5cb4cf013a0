/*
 * Arranges a fixed album header: the cover on the left, name, artist and mark beside it, and a row
 * of four buttons. The pictures and texts live in m_container, which fills the whole widget. The
 * buttons are children of the header itself and are created later, so they lie above the
 * container. All geometry is set in resizeEvent().
 */
#include "album/idle/TQAlbumDetailHeaderView.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QLabel>

TQAlbumDetailHeaderView::TQAlbumDetailHeaderView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    ViewLayer::setBackgroundColor(this, Qt::red);
    m_container = new QWidget(this);
    ViewLayer::setBackgroundColor(m_container, Qt::green);
    m_albumImage = new QLabel(m_container);
    m_albumName = TQTool::unBorderEditTextField(m_container);
    m_albumArtist = TQTool::unBorderEditTextField(m_container);
    m_albumMark = new QLabel(m_container);
    for (const char *title : {"播放全部", "收藏", "分享", "批量管理"}) {
        TQButton *b = TQButton::buttonWithTitle(
            QString::fromUtf8(title), this, [this](TQButton *sender) { topClick(sender); }, false);
        b->setParent(this);
        m_buttons.append(b);
    }
    // A null frame, the default, leaves the size to the owner.
    if (!frame.isNull())
        setGeometry(frame);
}

void TQAlbumDetailHeaderView::topClick(QObject *)
{
}

void TQAlbumDetailHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
    m_albumImage->setGeometry(32, 32, 165, 165);
    const int left = 32 + 165 + 32;
    m_albumName->setGeometry(left, 32, 165, 40);
    m_albumArtist->setGeometry(left, 32 + 40 + 10, qMax(0, width() - left), 20);
    m_albumMark->setGeometry(left, 82 + 20 + 10, 25, 25);
    // With a step of 120 the four buttons stand at x 217, 337, 457 and 577, all at y 147.
    int x = 32 + 165 + 20;
    for (TQButton *b : m_buttons) {
        b->setGeometry(x, 112 + 25 + 10, 100, 35);
        x += 100 + 20;
    }
}
