/*
 * Builds the header's parts once and places them by fixed offsets on each resize. The cover, name
 * and play button sit in a container, while the tab bar and the bottom line are direct children. A
 * press on the button ends in playAll(), which relies on the delegate both to say whether there
 * are tracks and to start them.
 */
#include "songlists/TQMySongMenuTopView.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "songlists/TQSongListHeaderParts.h"

#include <QLabel>

TQMySongMenuTopView::TQMySongMenuTopView(const QRect &frame, QWidget *parent) : TQBaseView(frame, parent)
{
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    m_container = new QWidget(this);
    m_albumImage = TQSongListHeaderParts::cover(m_container);
    m_albumName = TQSongListHeaderParts::title(m_container);
    m_playAll = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(100, 100, 100),
                                                        QColor(171, 171, 171), QColor(Qt::white));
    m_playAll->setParent(m_container);
    m_playAll->setStringValue(QStringLiteral("全部播放"));
    m_playAll->setTapFont(TQTool::FontSize(14));
    m_playAll->setTapDown([this](TQTapTextFeild *) { playAll(); });
    m_playAll->setIsSelected(false); // paints the normal background
    m_optionView = TQOptionalView::initMenus({QStringLiteral("单曲")});
    m_optionView->setParent(this);
    m_optionView->setTqdelegate(this);
    m_line = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_line, QColor(255, 255, 255, 38));
    // Last, when the parts that resizeEvent() places without null checks exist.
    setGeometry(frame);
}

void TQMySongMenuTopView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int w = width(), h = height();
    m_container->setGeometry(0, 0, w, qMax(0, h - 40));
    m_albumImage->setGeometry(32, 24, 160, 160);
    m_albumName->setGeometry(32 + 160 + 32, 24, 300, 30);
    m_playAll->setGeometry(32 + 160 + 20, 24 + 30 + 30, 100, 35);
    // At a height of 270 the container ends at 230 and the bar covers 221 to 269, just above the
    // line.
    m_optionView->setGeometry(32, h - 1 - 48, 500, 48);
    m_line->setGeometry(0, h - 1, w, 1);
}

void TQMySongMenuTopView::playAll()
{
    // Without a delegate the answer is false, so the empty-list message appears and nothing is
    // called.
    const bool any = m_delegate && m_delegate->hasTracksToPlay();
    TQTool::showTextOnlyProgressHUD(any ? QStringLiteral("已经载入播放列表") : QStringLiteral("歌单暂无歌曲"));
    if (any)
        m_delegate->TQSongMenuHeaderPlayAll();
}
