/*
 * Draws a spinner, or holds a custom widget, on a dark rounded panel that is a child of the view
 * it covers. Changes of mode, margin, offset or custom view end in relayout(), which fits the
 * panel around its content and centres it in the parent; the event filter calls it too when the
 * parent resizes. Showing and hiding share one opacity animation and the m_hiding flag. A hide
 * ends in finishHide(), which emits wasHidden() and, if asked to, detaches and deletes the panel.
 */
#include "platform/TQProgressHUD.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int kSpinnerSize = 37;
constexpr int kSpinnerSpokes = 12;
constexpr int kCornerRadius = 10;
} // namespace

TQProgressHUD *TQProgressHUD::showHUDAddedTo(QWidget *view, bool animated)
{
    auto *hud = new TQProgressHUD(view);
    hud->showAnimated(animated);
    return hud;
}

int TQProgressHUD::hideAllHUDsForView(QWidget *view, bool animated)
{
    // Collected before the loop, since an unanimated hide takes its panel out of the view's
    // children at once.
    const QList<TQProgressHUD *> huds = HUDsForView(view);
    for (TQProgressHUD *hud : huds) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hideAnimated(animated);
    }
    return int(huds.size());
}

QList<TQProgressHUD *> TQProgressHUD::HUDsForView(QWidget *view)
{
    QList<TQProgressHUD *> out;
    if (!view)
        return out;
    for (TQProgressHUD *hud : view->findChildren<TQProgressHUD *>(Qt::FindDirectChildrenOnly)) {
        // m_hiding stays set after a hide has ended, so a hidden panel kept on the view is left
        // out until it is shown again.
        if (!hud->isHiding())
            out.append(hud);
    }
    return out;
}

TQProgressHUD::TQProgressHUD(QWidget *view) : QWidget(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(kAnimationMs);
    m_spinTimer = new QTimer(this);
    // Twelve steps of 80 ms make one turn in 960 ms.
    m_spinTimer->setInterval(80);
    connect(m_spinTimer, &QTimer::timeout, this, [this] {
        m_spinStep = (m_spinStep + 1) % kSpinnerSpokes;
        update();
    });
    m_delayedHide = new QTimer(this);
    m_delayedHide->setSingleShot(true);
    connect(m_delayedHide, &QTimer::timeout, this, [this] { hideAnimated(true); });
    if (view)
        view->installEventFilter(this);
    // Hidden explicitly, so that showing the view does not bring up a panel that showAnimated()
    // has not shown.
    QWidget::hide();
    relayout();
}

TQProgressHUD::~TQProgressHUD() = default;

void TQProgressHUD::setMode(Mode mode)
{
    m_mode = mode;
    if (m_customView)
        m_customView->setVisible(m_mode == CustomView);
    relayout();
}

void TQProgressHUD::setCustomView(QWidget *view)
{
    if (m_customView && m_customView != view)
        m_customView->deleteLater();
    m_customView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setVisible(m_mode == CustomView);
    }
    relayout();
}

void TQProgressHUD::setMargin(int margin)
{
    m_margin = margin;
    relayout();
}

void TQProgressHUD::setYOffset(int offset)
{
    m_yOffset = offset;
    relayout();
}

void TQProgressHUD::setXOffset(int offset)
{
    m_xOffset = offset;
    relayout();
}

QSize TQProgressHUD::contentSize() const
{
    if (m_mode == CustomView && m_customView)
        return m_customView->size();
    return QSize(kSpinnerSize, kSpinnerSize);
}

QRect TQProgressHUD::bezelRect() const
{
    const QSize content = contentSize();
    const QSize bezel(content.width() + 2 * m_margin, content.height() + 2 * m_margin);
    const QWidget *view = parentWidget();
    // With the default margin a spinner's bezel is 37 + 2 * 20 = 77 square. In a 400 x 300 view
    // the centre is (199, 149), so the bezel starts at (161, 111).
    const QPoint centre = (view ? view->rect() : rect()).center() + QPoint(m_xOffset, m_yOffset);
    return QRect(centre.x() - bezel.width() / 2, centre.y() - bezel.height() / 2, bezel.width(), bezel.height());
}

void TQProgressHUD::relayout()
{
    // The panel covers its bezel only: a fade draws the whole panel into a fresh pixmap on
    // every frame, which for a panel the size of the view costs megabytes a frame.
    setGeometry(bezelRect());
    if (m_customView && m_mode == CustomView)
        m_customView->move(m_margin, m_margin);
    update();
}

void TQProgressHUD::showAnimated(bool animated)
{
    m_hiding = false;
    m_delayedHide->stop();
    relayout();
    raise();
    QWidget::show();
    if (m_mode == Indeterminate)
        m_spinTimer->start();
    m_fade->stop();
    if (animated) {
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->start();
    } else {
        m_opacity->setOpacity(1.0);
    }
}

void TQProgressHUD::hideAnimated(bool animated)
{
    if (m_hiding)
        return;
    m_hiding = true;
    m_delayedHide->stop();
    m_fade->stop();
    if (!animated || !isVisible()) {
        finishHide();
        return;
    }
    // Starts from the present opacity: a hide that interrupts a fade-in at 0.4 goes on from there
    // without a flash.
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &TQProgressHUD::finishHide, Qt::SingleShotConnection);
    m_fade->start();
}

void TQProgressHUD::hideAnimated(bool animated, int delayMs)
{
    if (m_hiding)
        return;
    if (!animated) {
        QTimer::singleShot(delayMs, this, [this] { hideAnimated(false); });
        return;
    }
    // Starting the timer again replaces the earlier delay, so the last call decides.
    m_delayedHide->start(delayMs);
}

void TQProgressHUD::finishHide()
{
    m_spinTimer->stop();
    QWidget::hide();
    // Emitted while the panel still has its parent. Members are read after the slots return, so a
    // slot must not delete the panel directly.
    emit wasHidden();
    if (m_removeOnHide) {
        if (QWidget *view = parentWidget())
            view->removeEventFilter(this);
        // Detached now, so the view no longer lists it; deletion waits for the event loop because
        // this may be running inside a signal of m_fade, which the panel owns.
        setParent(nullptr);
        deleteLater();
    }
}

bool TQProgressHUD::eventFilter(QObject *watched, QEvent *event)
{
    // A child added later would stack above the panel, so the panel raises itself again, but only
    // from the event loop, as the child may still be under construction. A hide can begin in
    // between, hence the second look at m_hiding.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            relayout();
        else if (event->type() == QEvent::ChildAdded && isVisible() && !m_hiding)
            QTimer::singleShot(0, this, [this] {
                if (!m_hiding)
                    raise();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void TQProgressHUD::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect bezel = rect();
    QPainterPath path;
    path.addRoundedRect(bezel, kCornerRadius, kCornerRadius);
    p.fillPath(path, QColor(0, 0, 0, 204));
    if (m_mode != Indeterminate)
        return;
    // Twelve spokes, the leading one brightest.
    const QPointF c = bezel.center() + QPointF(0.5, 0.5);
    p.translate(c);
    for (int i = 0; i < kSpinnerSpokes; ++i) {
        // Adding the spoke count keeps the remainder from going negative. At step 2, spoke 2 has
        // age 0 and alpha 255, spoke 1 has 237, and spoke 3 has age 11 and alpha 57.
        const int age = (m_spinStep - i + kSpinnerSpokes) % kSpinnerSpokes;
        QColor col(255, 255, 255, 255 - age * 18);
        p.setPen(QPen(col, 3, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(i * 360.0 / kSpinnerSpokes);
        // Runs from 9.25 to 16.5 out from the centre; the round cap adds 1.5, which stays within
        // the spinner's radius of 18.5.
        p.drawLine(QPointF(0, -kSpinnerSize / 4.0), QPointF(0, -kSpinnerSize / 2.0 + 2));
        p.restore();
    }
}
