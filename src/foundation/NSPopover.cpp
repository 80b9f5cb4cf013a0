#include "foundation/NSPopover.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// The popup window; painted in the dark panel material unless content paints over it.
class PopoverFrame : public QWidget
{
public:
    PopoverFrame(NSPopover *owner, bool passive)
        : QWidget(nullptr, (passive ? Qt::ToolTip | Qt::WindowDoesNotAcceptFocus : Qt::Popup) | Qt::FramelessWindowHint)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        // A press outside is handed on here, never a second time by the platform.
        setAttribute(Qt::WA_NoMouseReplay);
        if (passive) {
            // A popup would hold the pointer: the view below would not see it leave, and the
            // next click anywhere would only close the popup. The window system is told too,
            // so the pointer over the tooltip stays with the window under it.
            setAttribute(Qt::WA_ShowWithoutActivating);
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setWindowFlag(Qt::WindowTransparentForInput);
        }
        setObjectName(QStringLiteral("NSPopoverFrame"));
    }
    void detach() { m_owner = nullptr; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint())) {
            QWidget::mousePressEvent(event);
            return;
        }
        // A press outside closes the popover and goes on to what it was on: one click both
        // closes it and acts there, whatever the popover is.
        const QPointF global = event->globalPosition();
        QPointer<QWidget> anchorWindow = m_owner ? m_owner->anchorWindow() : nullptr;
        hide();
        QWidget *under = QApplication::widgetAt(global.toPoint());
        // Where the screen does not say (its window runs past the screen's edge), the window
        // the popover came from, when the press is on it.
        if (!under && anchorWindow && anchorWindow->isVisible()
            && anchorWindow->geometry().contains(global.toPoint())) {
            const QPoint inWindow = anchorWindow->mapFromGlobal(global.toPoint());
            under = anchorWindow->childAt(inWindow);
            if (!under)
                under = anchorWindow;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!under || (modal && !modal->isAncestorOf(under) && modal != under))
            return;
        QWindow *window = under->window()->windowHandle();
        if (!window)
            return;
        const QPointF at = window->mapFromGlobal(global);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, event->button(), event->buttons(),
                          event->modifiers(), event->pointingDevice());
        press.setTimestamp(event->timestamp());
        QCoreApplication::sendEvent(window, &press);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(30, 30, 30));
    }
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        if (m_owner)
            m_owner->frameHidden();
    }

private:
    NSPopover *m_owner;
};

std::shared_ptr<NSPopover> NSPopover::create()
{
    return std::shared_ptr<NSPopover>(new NSPopover);
}

NSPopover::~NSPopover()
{
    if (auto *frame = static_cast<PopoverFrame *>(m_frame.data())) {
        frame->detach();
        // The content view belongs to its controller, which may show it again elsewhere.
        if (m_content && m_content->isViewLoaded() && m_content->view()->parentWidget() == frame)
            m_content->view()->setParent(nullptr);
        delete frame;
    }
}

namespace {

using Side = NSPopover::Side;

QRect placed(const QRect &anchor, const QSize &size, Side side)
{
    QRect r(QPoint(), size);
    switch (side) {
    case Side::Left:
        r.moveTopRight(QPoint(anchor.left() - 1, anchor.center().y() - size.height() / 2));
        break;
    case Side::Right:
        r.moveTopLeft(QPoint(anchor.right() + 1, anchor.center().y() - size.height() / 2));
        break;
    case Side::Above:
        r.moveBottomLeft(QPoint(anchor.center().x() - size.width() / 2, anchor.top() - 1));
        break;
    case Side::Below:
        r.moveTopLeft(QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + 1));
        break;
    }
    return r;
}

Side opposite(Side side)
{
    switch (side) {
    case Side::Left:
        return Side::Right;
    case Side::Right:
        return Side::Left;
    case Side::Above:
        return Side::Below;
    case Side::Below:
        break;
    }
    return Side::Above;
}

bool across(Side side)
{
    return side == Side::Left || side == Side::Right;
}

bool fitsAcross(const QRect &r, const QRect &screen, Side side)
{
    if (across(side))
        return r.left() >= screen.left() && r.right() <= screen.right();
    return r.top() >= screen.top() && r.bottom() <= screen.bottom();
}

} // namespace

NSPopover::Side NSPopover::sideOf(int edge, const QWidget *view)
{
    const bool flipped = qobject_cast<const QAbstractButton *>(view) != nullptr;
    switch (edge) {
    case MinXEdge:
        return Side::Left;
    case MaxXEdge:
        return Side::Right;
    case MaxYEdge:
        return flipped ? Side::Below : Side::Above;
    default:
        return flipped ? Side::Above : Side::Below;
    }
}

void NSPopover::showRelativeToRect(const QRect &rect, QWidget *view, int edge)
{
    if (!view || !m_content)
        return;
    // A shown tooltip moves along with its anchor: hidden and shown again, it would tell the
    // window under the pointer that the pointer came back, on every move.
    const bool moving = m_shown && m_passive && m_frame;
    if (m_shown && !moving)
        close();
    auto *frame = static_cast<PopoverFrame *>(m_frame.data());
    if (!frame) {
        frame = new PopoverFrame(this, m_passive);
        m_frame = frame;
    }
    QWidget *content = m_content->view();
    if (content->parentWidget() != frame)
        content->setParent(frame);
    content->move(0, 0);
    content->show();
    const QSize size = content->size();
    frame->resize(size);

    const QRect anchor(view->mapToGlobal(rect.topLeft()), rect.size());
    QScreen *screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    Side used = sideOf(edge, view);
    QRect r = placed(anchor, size, used);
    if (avail.isValid() && !fitsAcross(r, avail, used)) {
        const QRect other = placed(anchor, size, opposite(used));
        if (fitsAcross(other, avail, opposite(used))) {
            used = opposite(used);
            r = other;
        }
    }
    // Slide along the edge to stay inside the anchor's window when it fits there, and on
    // screen in any case.
    const QRect window = view->window()->frameGeometry();
    if (!across(used)) {
        if (r.width() <= window.width())
            r.moveLeft(qBound(window.left(), r.left(), window.right() - r.width() + 1));
    } else if (r.height() <= window.height()) {
        r.moveTop(qBound(window.top(), r.top(), window.bottom() - r.height() + 1));
    }
    if (avail.isValid()) {
        r.moveLeft(qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() - r.width() + 1)));
        r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() - r.height() + 1)));
    }
    m_shownSide = used;
    frame->move(r.topLeft());

    m_anchorWindow = view->window();
    if (moving)
        return;
    m_selfWhileShown = shared_from_this();
    m_shown = true;
    frame->show();
    emit didShow();
}

void NSPopover::close()
{
    if (m_shown && m_frame)
        m_frame->hide(); // frameHidden() finishes the close
}

void NSPopover::frameHidden()
{
    if (!m_shown)
        return;
    m_shown = false;
    // Stay alive until the close has been told to everyone and the frame's hide has returned.
    auto keep = std::move(m_selfWhileShown);
    if (m_delegate)
        m_delegate->popoverDidClose(this);
    emit didClose();
    if (keep)
        QMetaObject::invokeMethod(
            qApp, [keep] {}, Qt::QueuedConnection);
}
