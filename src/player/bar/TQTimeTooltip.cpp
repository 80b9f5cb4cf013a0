/*
 * Shows a text in a popover placed against a 1 x 1 anchor inside the host. The popover and its
 * content are built once; each showAt changes the text and moves the anchor before showing.
 */
#include "player/bar/TQTimeTooltip.h"

#include "player/bar/TQTimeVC.h"

#include <QWidget>

TQTimeTooltip::TQTimeTooltip(QWidget *host, NSPopoverDelegate *delegate)
{
    m_littleView = new QWidget(host);
    m_littleView->setGeometry(0, 0, 1, 1);
    m_popover = NSPopover::create();
    m_popover->setDelegate(delegate);
    m_popover->setBehavior(NSPopover::Transient);
    // Shown while the pointer moves over the bar: it must not take the pointer from it.
    m_popover->setPassive(true);
    m_popover->setAppearance(QStringLiteral("vibrantDark"));
    m_timeVC = std::make_shared<TQTimeVC>();
    m_timeVC->view()->resize(60, 25);
    m_popover->setContentViewController(m_timeVC);
}

TQTimeTooltip::~TQTimeTooltip()
{
    // Cleared before closing: TQSongSlider is its own tooltip's delegate and is already being
    // destroyed when this runs.
    m_popover->setDelegate(nullptr);
    m_popover->close();
}

void TQTimeTooltip::showAt(const QString &text, int x, int y)
{
    m_timeVC->setTimeString(text);
    m_littleView->setGeometry(x, y, 1, 1);
    m_popover->showRelativeToRect(m_littleView->rect(), m_littleView, NSPopover::MaxYEdge);
}

void TQTimeTooltip::close()
{
    m_popover->close();
}
