#pragma once
// Shows the transient popovers: a list of texts to pick one from, or any page. Remembers the
// popover shown last so any code can close it without holding it.
#include "foundation/NSPopover.h"
#include <QRect>
#include <QSize>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class TQPopoverManager : public QObject, public NSPopoverDelegate
{
    Q_OBJECT
public:
    using PickCallBack = std::function<void(int index, const QString &text)>;
    using HideCallBack = std::function<void()>;

    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static TQPopoverManager *make();
    static TQPopoverManager *shared();

    // A list popover; `selected` marks a row (in the accent colour when isHigh).
    void showPopover(const QStringList &titles, const QRect &rect, QWidget *ofView, int preferredEdge,
                     const QSize &size, int selected, bool isHigh, PickCallBack popCallBack);
    // A page in a popover. popCallBack is never called. hidePop (may be empty) runs once, when
    // this popover closes.
    void showPopoverVC(const NSViewControllerPtr &vc, const QRect &rect, QWidget *ofView, int preferredEdge,
                       const QSize &size, PickCallBack popCallBack, HideCallBack hidePop);
    // Closes the popover shown last; nothing when there is none or it is closed already.
    void hidePopover();

    void popoverDidClose(NSPopover *popover) override;

    NSPopoverPtr popover() const { return m_popover; }

private:
    explicit TQPopoverManager(QObject *parent);
    NSPopoverPtr makePopover();

    NSPopoverPtr m_popover;
    // Close callbacks of page popovers, each tied to its own popover.
    std::vector<std::pair<std::weak_ptr<NSPopover>, HideCallBack>> m_hidePopBacks;
};
