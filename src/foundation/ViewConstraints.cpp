/*
 * Ties a child's geometry to its parent with an event filter object that reapplies a frame
 * function whenever the parent resizes. pinEdges() is pinFrame() with an inset function. Pinning a
 * view again first deletes its old pin, found by object name among the direct children, so two
 * pins never compete over one frame.
 */
#include "foundation/ViewConstraints.h"
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Lives as a child of the pinned view, so it goes when the view goes or is pinned anew.
class EdgePin : public QObject
{
public:
    EdgePin(QWidget *child, QWidget *parent, std::function<QRect(const QRect &)> frame)
        : QObject(child)
        , m_child(child)
        , m_parent(parent)
        , m_frame(std::move(frame))
    {
        setObjectName(QStringLiteral("cw_edge_pin"));
        parent->installEventFilter(this);
        apply();
    }
    ~EdgePin() override
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
    }
    void apply()
    {
        // If the child has since moved to another parent, the pin stays but no longer touches its
        // geometry.
        if (m_child && m_parent && m_child->parentWidget() == m_parent)
            m_child->setGeometry(m_frame(m_parent->rect()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            apply();
        // Returning false lets the parent handle its own resize as usual.
        return false;
    }

private:
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_parent;
    std::function<QRect(const QRect &)> m_frame;
};

void dropPins(QWidget *view)
{
    const auto pins = view->findChildren<QObject *>(QStringLiteral("cw_edge_pin"), Qt::FindDirectChildrenOnly);
    for (QObject *p : pins)
        delete p;
}

} // namespace

namespace ViewConstraints {

void pinEdges(QWidget *child, QWidget *parent, const QMargins &margins)
{
    // With margins of 10 on each side, a parent of 200 by 100 gives the child a frame at (10, 10)
    // of 180 by 80.
    pinFrame(child, parent, [margins](const QRect &bounds) { return bounds.marginsRemoved(margins); });
}

void pinFrame(QWidget *child, QWidget *parent, std::function<QRect(const QRect &)> frame)
{
    if (!child || !parent || !frame)
        return;
    dropPins(child);
    if (child->parentWidget() != parent)
        child->setParent(parent);
    child->raise();
    // The constructor applies the frame at once, so the child is in place before show().
    new EdgePin(child, parent, std::move(frame));
    child->show();
}

void removeFromSuperview(QWidget *view)
{
    if (!view)
        return;
    dropPins(view);
    view->hide();
    // Without a parent the view belongs to the caller, who must delete it or pin it again.
    view->setParent(nullptr);
}

} // namespace ViewConstraints
