/*
 * Opens popovers for a list of texts or for a ready page, and remembers the latest so that
 * hidePopover can close it. Both ways take a new popover from makePopover, size the content view,
 * attach it and then show it. The manager is the delegate of each, which lets popoverDidClose find
 * the close callback stored for that popover.
 */
#include "foundation/TQPopoverManager.h"
#include "foundation/TQBubbleVC.h"
#include "platform/TQLongLived.h"
#include <QCoreApplication>
#include <mutex>

TQPopoverManager::TQPopoverManager(QObject *parent) : QObject(parent)
{
}

// Never deleted: it lives as long as the application, and the views it holds must not
// outlive the application object.
TQPopoverManager *TQPopoverManager::make()
{
    return TQLongLived<TQPopoverManager>::make([] { return new TQPopoverManager(nullptr); });
}

TQPopoverManager *TQPopoverManager::shared()
{
    return TQLongLived<TQPopoverManager>::get("TQPopoverManager", [] { return new TQPopoverManager(nullptr); });
}

NSPopoverPtr TQPopoverManager::makePopover()
{
    NSPopoverPtr p = NSPopover::create();
    p->setBehavior(NSPopover::Transient);
    p->setAppearance(QStringLiteral("vibrantDark"));
    p->setDelegate(this);
    return p;
}

void TQPopoverManager::showPopover(const QStringList &titles, const QRect &rect, QWidget *ofView, int preferredEdge,
                                   const QSize &size, int selected, bool isHigh, PickCallBack popCallBack)
{
    NSPopoverPtr p = makePopover();
    auto vc = TQBubbleVC::BubbleList(titles, std::move(popCallBack));
    QWidget *v = vc->view();
    v->resize(size);
    // The marks are set before showing, so the list first appears with the right row marked.
    vc->setIsHighLight(isHigh);
    vc->setSelectedIndex(selected);
    p->setContentViewController(vc);
    p->showRelativeToRect(rect, ofView, preferredEdge);
    m_popover = p;
}

void TQPopoverManager::showPopoverVC(const NSViewControllerPtr &vc, const QRect &rect, QWidget *ofView,
                                     int preferredEdge, const QSize &size, PickCallBack, HideCallBack hidePop)
{
    if (!vc)
        return;
    NSPopoverPtr p = makePopover();
    vc->view()->resize(size);
    // Stored before showing, so the callback is in place whenever the popover closes. The entry
    // does not keep the popover alive.
    if (hidePop)
        m_hidePopBacks.emplace_back(p, std::move(hidePop));
    p->setContentViewController(vc);
    p->showRelativeToRect(rect, ofView, preferredEdge);
    m_popover = p;
}

void TQPopoverManager::hidePopover()
{
    if (m_popover && m_popover->isShown())
        m_popover->close();
}

void TQPopoverManager::popoverDidClose(NSPopover *popover)
{
    // A page's close callback belongs to its own popover and runs once, when that popover
    // closes; closing a later, unrelated popover must not run it again.
    HideCallBack cb;
    // Suppose the list holds A, already destroyed, B, now closing, and C, still open: A is
    // dropped, B's callback is moved out and its entry erased, and C stays.
    for (auto it = m_hidePopBacks.begin(); it != m_hidePopBacks.end();) {
        NSPopoverPtr owner = it->first.lock();
        if (owner.get() == popover && !cb) {
            cb = std::move(it->second);
            it = m_hidePopBacks.erase(it);
        } else if (!owner) {
            it = m_hidePopBacks.erase(it);
        } else {
            ++it;
        }
    }
    // Called after the loop, because the callback may open another page and so add to
    // m_hidePopBacks, which must not change while it is being walked.
    if (cb)
        cb();
}
