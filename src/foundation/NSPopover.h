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
    // The rectangle edges: left, below, right, above the anchor (as seen on screen).
    enum Edge { MinXEdge = 0, MinYEdge = 1, MaxXEdge = 2, MaxYEdge = 3 };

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
    // screen has no room there.
    void showRelativeToRect(const QRect &rect, QWidget *view, int edge);
    void close();
    bool isShown() const { return m_shown; }
    // The popup window (the frame around the content view); null before the first show.
    QWidget *frameView() const { return m_frame; }
    // The edge it was finally shown on.
    int shownEdge() const { return m_shownEdge; }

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
    std::shared_ptr<NSPopover> m_selfWhileShown;
    bool m_shown = false;
    bool m_passive = false;
    int m_shownEdge = MinYEdge;
};

using NSPopoverPtr = std::shared_ptr<NSPopover>;
