/*
 * Lays out a hi-res badge and a fixed-size box, and lets the user pick one text from a stored
 * list. The text field and the arrow both lead to bubble(), which hands the list to the shared
 * popover; its callback writes the picked index and text back. layoutParts() places everything
 * from the badge size and gap that setIsHires() sets.
 */
#include "controls/TQBitRateView.h"

#include "controls/TQButton.h"
#include "controls/TQCornerView.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQTool.h"
#include "platform/NSImage.h"

#include <QLabel>

namespace {
const QColor kBox(59, 59, 59);
constexpr int kBoxWidth = 190;
constexpr int kBoxHeight = 32;
} // namespace

TQBitRateView::TQBitRateView(QWidget *parent) : TQBaseView(parent)
{
    m_songTypeImg = new QLabel(this);
    m_songTypeImg->setPixmap(NSImage::imageNamed(QStringLiteral("icn_player_indicator_hires"), QSize(24, 24)));
    m_songTypeImg->setScaledContents(true);

    m_songTypeView = new TQCornerView(this);
    m_songTypeView->setBackgroundColor(kBox);
    m_songTypeView->setCornerRadius(3);

    m_songTypeLabel = TQTapTextFeild::TapTextFeildNormalColor(kBox, kBox, QColor(171, 171, 171), Qt::white);
    m_songTypeLabel->setParent(m_songTypeView);
    m_songTypeLabel->setTapFont(TQTool::FontSize(14));
    m_songTypeLabel->tapText()->setTextColor(TQButton::accentColor());
    m_songTypeLabel->tapText()->setAlignment(Qt::AlignCenter);
    m_songTypeLabel->setTapDown([this](TQTapTextFeild *) { bubble(nullptr); });

    m_songTypeBtn = TQButton::buttonWithImage(
        QStringLiteral("icn_player_dropdown_down_highlight"), this, [this](TQButton *b) { bubble(b); }, false);
    m_songTypeBtn->setParent(m_songTypeView);
    layoutParts();
}

// An empty list gives an empty text, since value(0) returns a default string instead of failing.
void TQBitRateView::setBitrates(const QStringList &bitrates)
{
    m_songTypeLabel->setStringValue(bitrates.value(0));
    m_bitrates = bitrates;
}

// The view's own size does not change here, so no resize event follows and the parts must be laid
// out by hand.
void TQBitRateView::setIsHires(bool hires)
{
    m_isHires = hires;
    m_badgeSize = hires ? QSize(24, 24) : QSize(0, 0);
    m_boxGap = hires ? 12 : 0;
    m_songTypeImg->setVisible(hires);
    layoutParts();
}

void TQBitRateView::bubble(QObject *)
{
    // The popover may outlive this view, so its callback holds a guarded pointer and does nothing
    // once the view is gone.
    QPointer<TQBitRateView> self(this);
    // One box height per entry: three qualities make a popover of 190 x 96.
    TQPopoverManager::shared()->showPopover(m_bitrates, m_songTypeView->rect(), m_songTypeView, 1,
                                            QSize(kBoxWidth, kBoxHeight * int(m_bitrates.size())),
                                            int(m_currentFilterIndex), true, [self](int index, const QString &text) {
                                                if (!self)
                                                    return;
                                                self->m_currentFilterIndex = index;
                                                self->m_songTypeLabel->setStringValue(text);
                                            });
}

void TQBitRateView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    layoutParts();
}

// With the badge the box starts at 24 + 12 = 36, without it at 0. Inside the box the text spans 0
// to 160, just where the arrow begins (190 - 12 - 18).
void TQBitRateView::layoutParts()
{
    m_songTypeImg->setGeometry(0, (height() - m_badgeSize.height()) / 2, m_badgeSize.width(), m_badgeSize.height());
    const int boxX = m_badgeSize.width() + m_boxGap;
    m_songTypeView->setGeometry(boxX, (height() - kBoxHeight) / 2, kBoxWidth, kBoxHeight);
    m_songTypeLabel->setGeometry(0, (kBoxHeight - 14) / 2, 160, 14);
    m_songTypeBtn->setGeometry(kBoxWidth - 12 - 18, (kBoxHeight - 18) / 2, 18, 18);
}
