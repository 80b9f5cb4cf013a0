/*
 * Shows the chosen category and opens the popover that changes it. The tag button and the arrow
 * both run upDown, which shows the categories; a choice comes back to pick, which hides the
 * popover, tells the delegate and renames the button.
 */
#include "songlists/TQSongMenuTopView.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTool.h"
#include "songlists/TQSongMenuCateVC.h"

#include <QPointer>

TQSongMenuTopView::TQSongMenuTopView(QWidget *parent) : TQBaseView(parent)
{
    m_leftNormalView = new QWidget(this);
    m_label = TQTool::unBorderEditTextField(m_leftNormalView);
    m_label->setStringValue(QStringLiteral("已选 :"));
    m_label->setTextColor(QColor(171, 171, 171));
    m_label->setFont(TQTool::FontSize(14));
    m_tagBtn = TQButton::buttonWithTitle(
        QStringLiteral("全部歌单"), this, [this](TQButton *) { upDown(); }, false, Qt::AlignCenter,
        TQButton::accentColor(), TQTool::FontSize(14), true);
    m_tagBtn->setParent(m_leftNormalView);
    m_tagBtn->setObjectName(QStringLiteral("tagBtn"));
    m_arrowBtn = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_dropdown_down_normal"), QString(),
                                                 QStringLiteral("icn_button_dropdown_up_normal"), this,
                                                 [this](TQButton *) { upDown(); });
    m_arrowBtn->setParent(m_leftNormalView);
    m_arrowBtn->setObjectName(QStringLiteral("arrowBtn"));
}

void TQSongMenuTopView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int h = height();
    m_leftNormalView->setGeometry(32, 0, 300, h);
    m_label->setGeometry(0, (h - 20) / 2, 40, 20);
    // The label ends at 40, the tag button runs from 43 to 123 and the arrow starts right there.
    // In a bar 48 high the button sits at y 12.
    m_tagBtn->setGeometry(43, (h - 24) / 2, 80, 24);
    m_arrowBtn->setGeometry(123, (h - 18) / 2, 18, 18);
}

void TQSongMenuTopView::upDown()
{
    // Marks the arrow as open; the last callback given to showPopoverVC takes the mark off again.
    m_arrowBtn->setSelected(true);
    // The callbacks may run after this view is gone; the guarded pointer is then null and they do
    // nothing.
    QPointer<TQSongMenuTopView> self(this);
    // Each opening makes a new controller, given m_songMenus as it stands at that moment.
    m_cateVC = TQSongMenuCateVC::SongMenus(m_songMenus, [self](qint64 id, const QString &label) {
        if (self)
            self->pick(id, label);
    });
    // The button's maximum-y edge is its bottom one: the categories open under it, into the
    // page, not over the title bar.
    TQPopoverManager::shared()->showPopoverVC(m_cateVC, m_tagBtn->rect(), m_tagBtn, NSPopover::MaxYEdge,
                                              QSize(603, 300), {}, [self] {
                                                  if (self)
                                                      self->m_arrowBtn->setSelected(false);
                                              });
}

// The id goes only to the delegate; the bar itself keeps just the name, as the button's title, and
// takes it even when no delegate is set.
void TQSongMenuTopView::pick(qint64 categoryId, const QString &tagName)
{
    TQPopoverManager::shared()->hidePopover();
    if (m_delegate)
        m_delegate->cateChoose(categoryId, tagName);
    TQTool::ButtonTitleColor(m_tagBtn, tagName, TQButton::accentColor(), Qt::AlignCenter, TQTool::FontSize(14));
}
