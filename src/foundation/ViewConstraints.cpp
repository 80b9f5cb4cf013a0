#include "foundation/ViewConstraints.h"
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Lives as a child of the pinned view, so it goes when the view goes or is pinned anew.
class EdgePin : public QObject
{
public:
    EdgePin(QWidget *child, QWidget *parent, const QMargins &m)
        : QObject(child), m_child(child), m_parent(parent), m_margins(m)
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
        if (m_child && m_parent && m_child->parentWidget() == m_parent)
            m_child->setGeometry(m_parent->rect().marginsRemoved(m_margins));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_parent;
    QMargins m_margins;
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
    if (!child || !parent)
        return;
    dropPins(child);
    if (child->parentWidget() != parent)
        child->setParent(parent);
    child->raise();
    new EdgePin(child, parent, margins);
    child->show();
}

void removeFromSuperview(QWidget *view)
{
    if (!view)
        return;
    dropPins(view);
    view->hide();
    view->setParent(nullptr);
}

} // namespace ViewConstraints
