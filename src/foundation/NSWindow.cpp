/*
 * Places a content view and a title bar of its own inside one window. The flags for title,
 * transparency and full-size content meet in relayout(), which derives geometry, visibility and
 * the bar's mask from them; the constructor, resizes and changes of content or flags call it. An
 * event filter on the bar turns left presses into window moves.
 */
#include "foundation/NSWindow.h"
#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

// One of the three round title-bar buttons.
class TitleBarButton : public QAbstractButton
{
public:
    TitleBarButton(const QColor &color, QWidget *parent) : QAbstractButton(parent), m_color(color)
    {
        setFixedSize(12, 12);
        setCursor(Qt::ArrowCursor);
        // A click here must leave the keyboard focus in the content.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? m_color.darker(130) : m_color);
        p.drawEllipse(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_color;
};

} // namespace

NSWindow::NSWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    m_contentView = new QWidget(this);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_buttons[CloseButton] = new TitleBarButton(QColor(255, 95, 87), m_titleBar);
    m_buttons[MiniaturizeButton] = new TitleBarButton(QColor(254, 188, 46), m_titleBar);
    m_buttons[ZoomButton] = new TitleBarButton(QColor(40, 200, 64), m_titleBar);
    // Left edges fall at 8, 28 and 48, and (28 - 12) / 2 puts the tops at 8.
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->move(8 + i * 20, (kTitleBarHeight - 12) / 2);
    m_titleLabel = new QLabel(m_titleBar);
    m_titleLabel->setTextFormat(Qt::PlainText); // a web page's title may look like markup
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The label lies over the buttons, being created later and as wide as the bar, so it must let
    // presses through.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleBar->installEventFilter(this);

    connect(m_buttons[CloseButton], &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_buttons[MiniaturizeButton], &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_buttons[ZoomButton], &QAbstractButton::clicked, this,
            [this] { isMaximized() ? showNormal() : showMaximized(); });

    // The system frame draws its own title bar until ours is asked for.
    m_titleBar->hide();
    resize(480, 360);
    // A hidden window gets its resize event only when shown, so the first layout is asked for
    // here.
    relayout();
}

void NSWindow::setContentView(QWidget *view)
{
    if (!view || view == m_contentView)
        return;
    delete m_contentView;
    m_contentView = view;
    view->setParent(this);
    // setParent() hides a widget, so it has to be shown again.
    view->show();
    relayout();
}

QAbstractButton *NSWindow::standardWindowButton(ButtonType type) const
{
    return (type >= CloseButton && type <= ZoomButton) ? m_buttons[type] : nullptr;
}

void NSWindow::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_titleLabel->setText(title);
}

void NSWindow::setTitleVisible(bool visible)
{
    m_titleVisible = visible;
    relayout();
}

void NSWindow::setTitlebarAppearsTransparent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    const bool wasVisible = isVisible();
    // Changing a window flag hides the window, hence the visibility read beforehand and the show()
    // after.
    setWindowFlag(Qt::FramelessWindowHint, transparent);
    if (wasVisible)
        show();
    relayout();
}

void NSWindow::setFullSizeContentView(bool on)
{
    m_fullSize = on;
    relayout();
}

void NSWindow::center()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // move() places a window by its frame, so the frame is centred: 480x360 on a free 1920x1040
    // area at the origin lands at (720, 340).
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
}

void NSWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool NSWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Our own title bar moves the window, as the system one would.
    if (watched == m_titleBar && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && windowHandle())
            windowHandle()->startSystemMove();
    }
    return QWidget::eventFilter(watched, event);
}

void NSWindow::relayout()
{
    const bool ownTitleBar = m_transparent;
    // Placed before they are shown: a widget shown unplaced is first sized to its contents
    // (for the label, its text measured in its font).
    m_titleBar->setGeometry(0, 0, width(), kTitleBarHeight);
    m_titleLabel->setGeometry(0, 0, width(), kTitleBarHeight);
    m_titleBar->setVisible(ownTitleBar);
    m_titleLabel->setVisible(m_titleVisible);
    m_titleBar->setAutoFillBackground(!m_transparent);

    // At height 360 a bar above the content leaves it 332 from y 28; otherwise it gets all 360
    // from 0.
    const int top = (ownTitleBar && !m_fullSize) ? kTitleBarHeight : 0;
    m_contentView->setGeometry(0, top, width(), height() - top);

    if (ownTitleBar && m_fullSize) {
        // Over the content only the buttons (and a shown title) take the pointer.
        QRegion hit;
        // isHidden() reports an explicit hide only, so buttons count even before the window is
        // shown.
        for (auto *b : m_buttons)
            if (!b->isHidden())
                hit += b->geometry();
        if (m_titleVisible)
            hit += m_titleLabel->geometry();
        // With nothing to show, the mask becomes one pixel at (-10, -10), which is not empty yet
        // covers no point of the bar.
        if (hit.isEmpty())
            hit = QRect(0, 0, 1, 1).translated(-10, -10);
        m_titleBar->setMask(hit);
    } else {
        // A mask left from full-size mode would go on clipping the bar.
        m_titleBar->clearMask();
    }
    // A content view set later would otherwise be stacked above the bar.
    m_titleBar->raise();
}
