/*
 * Builds the header of a chart page and turns its clicks into delegate calls. The badge, title and
 * tiles get fixed places in the constructor, while the tabs and separator hang from the bottom
 * edge and move in resizeEvent(). Both tiles share tapAction(), which tells them apart by tag; the
 * tabs come in through switchOptionalIndex().
 */
#include "catalogue/TQRankDetailTopView.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

TQRankDetailTopView::TQRankDetailTopView(QWidget *parent) : QWidget(parent)
{
    resize(953, 270);
    ViewLayer::setBackgroundColor(this, QColor(40, 40, 40));
    const QColor accent(215, 171, 114);
    TQTapTextFeild *badge = TQTapTextFeild::TapTextFeildNormalColor(accent, accent, Qt::white, Qt::white);
    badge->setParent(this);
    badge->setStringValue(QStringLiteral("排行"));
    badge->setTapFont(TQTool::FontSize(18));
    badge->setGeometry(32, 60, 60, 30);
    m_rankName = TQTool::unBorderEditTextField(this);
    m_rankName->setObjectName(QStringLiteral("rankName"));
    m_rankName->setFont(TQTool::FontSize(18));
    m_rankName->setTextColor(Qt::white);
    // The title has no width until setTitle() measures it, so it stays invisible before that. Its
    // left edge is 32 + 60 + 32 = 124.
    m_rankName->setGeometry(badge->geometry().right() + 1 + 32, 65, 0, 20);

    // The title ends at 85, which puts the tiles at 115.
    const int tilesTop = m_rankName->geometry().bottom() + 1 + 30;
    int left = 30;
    int tag = 0;
    // The order here fixes the tags that tapAction() tests and the member each tile is stored in.
    // The tiles start at 30 and 178.
    for (const QString &text : {QStringLiteral("全部播放"), QStringLiteral("多选")}) {
        TQTapTextFeild *tile = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(100, 100, 100),
                                                                       QColor(171, 171, 171), Qt::white);
        tile->setParent(this);
        tile->setStringValue(text);
        tile->setTapFont(TQTool::FontSize(14));
        tile->setTapTag(tag);
        tile->setTapDown([this](TQTapTextFeild *t) { tapAction(t); });
        tile->setGeometry(left, tilesTop, 135, tag == 0 ? 35 : 36);
        left += 135 + 13;
        (tag == 0 ? m_playAll : m_mult) = tile;
        ++tag;
    }

    m_optionView = TQOptionalView::initMenus({QStringLiteral("单曲"), QStringLiteral("评论")});
    m_optionView->setParent(this);
    m_optionView->setTqdelegate(this);
    m_separator = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_separator, QColor(255, 255, 255, 38));
}

void TQRankDetailTopView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At height 270 the tabs fill 221 to 269, leaving the last pixel row for the separator.
    m_optionView->setGeometry(32, height() - 1 - 48, 500, 48);
    m_separator->setGeometry(0, m_optionView->geometry().bottom() + 1, width(), 1);
}

void TQRankDetailTopView::setTitle(const QString &title)
{
    m_rankName->setStringValue(title);
    // The huge width limit keeps the text on one line while it is measured; rounding up and adding
    // 4 leaves room so the end is not cut.
    const int w = int(std::ceil(TQTool::sizeOfStr(title, m_rankName->font(), QSizeF(1e6, 20)).width())) + 4;
    QRect g = m_rankName->geometry();
    g.setWidth(w);
    m_rankName->setGeometry(g);
}

void TQRankDetailTopView::switchOptionalIndex(qint64 index)
{
    if (m_delegate)
        m_delegate->tabbarSwitch(index);
}

void TQRankDetailTopView::tapAction(TQTapTextFeild *tile)
{
    if (tile->tapTag() == 1) {
        // Before the tracks have come the tile stays as it is and opens nothing.
        if (!m_delegate || !m_delegate->hasTracks())
            return;
        tile->setIsSelected(true);
        m_delegate->multPress();
        return;
    }
    // Playing needs a logged-in user; otherwise the alert is shown and the delegate hears nothing.
    // Multi-select has returned above without this check.
    if (!TQTool::isLoginedByUserId()) {
        TQTool::showAlertWithMsg(QStringLiteral("请登录"));
        return;
    }
    if (m_delegate)
        m_delegate->TQRankDetailTopViewPlayAll();
    TQTool::showTextOnlyProgressHUD(QStringLiteral("已经载入播放列表"));
}
