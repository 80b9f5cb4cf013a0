#pragma once
// The grey time tooltip over a bar: a transient popover holding a TQTimeVC, shown above a
// 1 x 1 anchor view that follows the pointer.
#include "foundation/NSPopover.h"

#include <memory>

class QWidget;
class TQTimeVC;

class TQTimeTooltip
{
public:
    // `host` is the bar; the anchor view is made inside it. The delegate answers the popover.
    TQTimeTooltip(QWidget *host, NSPopoverDelegate *delegate);
    ~TQTimeTooltip();
    TQTimeTooltip(const TQTimeTooltip &) = delete;
    TQTimeTooltip &operator=(const TQTimeTooltip &) = delete;

    // Shows (or moves) the tooltip with the text above the anchor placed at x, y in the host.
    void showAt(const QString &text, int x, int y);
    void close();

    QWidget *littleView() const { return m_littleView; }
    NSPopover *popover() const { return m_popover.get(); }
    TQTimeVC *timeVC() const { return m_timeVC.get(); }

private:
    QWidget *m_littleView = nullptr;
    std::shared_ptr<NSPopover> m_popover;
    std::shared_ptr<TQTimeVC> m_timeVC;
};
