/*
 * Builds a row of controls at fixed horizontal places and turns their clicks into delegate calls.
 * The delegate is a plain pointer that the bar does not own: without one the clicks are dropped,
 * and it must be cleared before the delegate goes away. Only the select-all tile changes its own
 * look here; the count label is left for others to fill through sumSelect().
 */
#include "controls/batch/TQBatchView.h"

#include "controls/TQButton.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

namespace {
TQTapTextFeild *actionTile(QWidget *parent, const QString &text)
{
    TQTapTextFeild *t = TQTapTextFeild::TapTextFeildNormalColor(QColor(100, 100, 100), QColor(171, 171, 171),
                                                                QColor(171, 171, 171), Qt::white);
    // The factory returns a tile without a parent; this puts it in the bar, which then owns it.
    t->setParent(parent);
    t->setTapFont(TQTool::FontSize(14));
    t->setStringValue(text);
    return t;
}
} // namespace

TQBatchView::TQBatchView(QWidget *parent) : TQBaseView(parent)
{
    ViewLayer::setBackgroundColor(this, QColor(59, 59, 59));

    m_selectAllBtn = actionTile(this, QStringLiteral("全选"));
    m_selectAllBtn->setSelectStringValue(QStringLiteral("取消全选"));
    m_selectAllBtn->setTapDown([this](TQTapTextFeild *t) {
        // The tile flips before the delegate is told, so wholeSelect() can read the new state from
        // selectAllBtn()->isSelected(): true asks for all, false for none.
        t->setIsSelected(!t->isSelected());
        if (m_delegate)
            m_delegate->wholeSelect();
    });

    m_sumSelect = TQTool::unBorderEditTextField(this);
    m_sumSelect->setFont(TQTool::FontSize(14));
    m_sumSelect->setTextColor(Qt::white);

    m_nextplay = actionTile(this, QStringLiteral("下一首播放"));
    m_nextplay->setTapDown([this](TQTapTextFeild *t) {
        if (m_delegate)
            m_delegate->nextBatchSongMenu(t);
    });
    m_addSongMenu = actionTile(this, QStringLiteral("添加到播放列表"));
    m_addSongMenu->setTapDown([this](TQTapTextFeild *) {
        if (m_delegate)
            m_delegate->addBatchPlayList();
    });
    m_addPlaylist = actionTile(this, QStringLiteral("添加到歌单"));
    m_addPlaylist->setTapDown([this](TQTapTextFeild *t) {
        if (m_delegate)
            m_delegate->addBatchSongMenu(t);
    });

    const QString close = QStringLiteral("icn_button_titlebar_close_normal");
    m_exit = TQButton::buttonWithNormalImage(close, close, close, this, [this](TQButton *) { exitMulti(); });
    m_exit->setParent(this);
    m_exit->setImagePosition(TQButton::ImagePosition::ImageRight);
    m_exit->setAlign(Qt::AlignLeft);
    m_exit->setNormalTitle(QStringLiteral("退出全选"));
    // Its own title font stays unset: hover redraws the title in the button's font.
    TQTool::ButtonTitleColor(m_exit, QStringLiteral("退出全选"), QColor(171, 171, 171), Qt::AlignLeft,
                             TQTool::FontSize(14));
    layoutControls();
}

void TQBatchView::exitMulti()
{
    if (m_delegate)
        m_delegate->exitBatchView();
}

void TQBatchView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    layoutControls();
}

void TQBatchView::layoutControls()
{
    // Centres each control vertically by its own height: in a bar 57 high, a tile of 37 sits at y
    // = 10.
    const auto place = [this](QWidget *w, int x, int wdt, int h) { w->setGeometry(x, (height() - h) / 2, wdt, h); };
    place(m_selectAllBtn, 32, 72, 37);
    place(m_sumSelect, 32 + 72 + 12, 120, 20);
    // The count label ends at x = 236, and what follows is measured from there: the tiles start at
    // 281, 416 and 546, the exit button at 766. It ends at 886, so a narrower bar cuts it off.
    const int sumRight = 32 + 72 + 12 + 120;
    place(m_nextplay, sumRight + 45, 120, 37);
    place(m_addSongMenu, sumRight + 180, 120, 37);
    place(m_addPlaylist, sumRight + 180 + 120 + 10, 120, 37);
    place(m_exit, sumRight + 180 + 120 + 10 + 120 + 100, 120, 37);
}
