#pragma once
// A transient panel anchored to a rectangle of a view. It shows its content controller's view
// at that view's size in a frameless popup window, and closes when the user clicks outside it
// or when closed in code. A shown popover keeps itself alive until it has closed.
#include "foundation/NSViewController.h"
#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>

class NSPopover;

class NSPopoverDelegate
{
public:
    virtual ~NSPopoverDelegate() = default;
    virtual void popoverDidClose(NSPopover *popover) = 0;
};

class NSPopover : public QObject, public std::enable_shared_from_this<NSPopover>
{
    Q_OBJECT
public:
    enum Behavior { ApplicationDefined = 0, Transient = 1, Semitransient = 2 };
    // The anchor rectangle's edges in its view's own coordinates. x grows to the right; y grows
    // upward in a plain view but downward in a button (a flipped view), so the minimum-y edge is
    // the bottom one of a plain view and the top one of a button.
    enum Edge { MinXEdge = 0, MinYEdge = 1, MaxXEdge = 2, MaxYEdge = 3 };
    // Where the popover stands against its anchor, as seen on screen.
    enum class Side { Left, Below, Right, Above };
    // The side an edge of `view`'s rectangle lies on.
    static Side sideOf(int edge, const QWidget *view);

    static std::shared_ptr<NSPopover> create();
    ~NSPopover() override;

    void setBehavior(Behavior b) { m_behavior = b; }
    Behavior behavior() const { return m_behavior; }
    // A passive popover (a tooltip) takes no input: it leaves the pointer to the views below
    // and closes in code only. Set before the first show.
    void setPassive(bool passive) { m_passive = passive; }
    bool isPassive() const { return m_passive; }
    void setAppearance(const QString &name) { m_appearance = name; }
    QString appearance() const { return m_appearance; }
    void setDelegate(NSPopoverDelegate *delegate) { m_delegate = delegate; }
    NSPopoverDelegate *delegate() const { return m_delegate; }

    void setContentViewController(const NSViewControllerPtr &vc) { m_content = vc; }
    NSViewControllerPtr contentViewController() const { return m_content; }

    // Shows next to `rect` (in `view`'s coordinates) on `edge`, or the opposite edge when the
    // screen has no room there. A press outside a shown popover closes it and goes on to what
    // lies under the pointer, so the same click also acts there.
    void showRelativeToRect(const QRect &rect, QWidget *view, int edge);
    void close();
    bool isShown() const { return m_shown; }
    // The popup window (the frame around the content view); null before the first show.
    QWidget *frameView() const { return m_frame; }
    // The side it was finally shown on.
    Side shownSide() const { return m_shownSide; }
    // The window of the view it was last shown next to.
    QWidget *anchorWindow() const { return m_anchorWindow; }

signals:
    void didShow();
    void didClose();

private:
    NSPopover() = default;
    void frameHidden();
    friend class PopoverFrame;

    Behavior m_behavior = Transient;
    QString m_appearance;
    NSPopoverDelegate *m_delegate = nullptr;
    NSViewControllerPtr m_content;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_anchorWindow;
    std::shared_ptr<NSPopover> m_selfWhileShown;
    bool m_shown = false;
    bool m_passive = false;
    Side m_shownSide = Side::Below;
};

using NSPopoverPtr = std::shared_ptr<NSPopover>;
