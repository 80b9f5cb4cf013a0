#include "foundation/TQViewsInSight.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>

namespace {
// Views made beyond the edges of the part in sight, so a wheel step finds them there.
constexpr int kSightMargin = 200;
// However tall the enclosing views, no more than this is filled at once.
constexpr int kLongestSight = 4096;
} // namespace

TQViewsInSight::TQViewsInSight(QWidget *host) : QObject(host), m_host(host)
{
    host->installEventFilter(this);
    watchAncestors();
}

void TQViewsInSight::setColumn(const QList<QSize> &sizes, int top)
{
    m_top = top;
    m_tops.resize(sizes.size());
    m_widths.resize(sizes.size());
    int y = top;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        y += qMax(0, sizes.at(i).height());
        m_tops[i] = y;
        m_widths[i] = sizes.at(i).width();
    }
    setLayout(
        int(sizes.size()),
        [this](int i) {
            const int y0 = i > 0 ? m_tops.at(i - 1) : m_top;
            const int w = m_widths.at(i) > 0 ? m_widths.at(i) : m_host->width();
            return QRect(0, y0, w, m_tops.at(i) - y0);
        },
        [this](const QRect &r) {
            // The first entry ending below the rectangle's top, the last starting above its bottom.
            const int first = int(std::upper_bound(m_tops.cbegin(), m_tops.cend(), r.top()) - m_tops.cbegin());
            if (m_top > r.bottom())
                return qMakePair(0, -1);
            const int last = int(std::upper_bound(m_tops.cbegin(), m_tops.cend(), r.bottom()) - m_tops.cbegin());
            return qMakePair(first, qMin(last, int(m_tops.size()) - 1));
        });
}

void TQViewsInSight::setLayout(int count, std::function<QRect(int)> frame,
                               std::function<QPair<int, int>(const QRect &)> inSight)
{
    releaseAll();
    m_count = qMax(0, count);
    m_frame = std::move(frame);
    m_inSight = std::move(inSight);
    update();
}

QRect TQViewsInSight::frameOf(int index) const
{
    return index >= 0 && index < m_count && m_frame ? m_frame(index) : QRect();
}

int TQViewsInSight::indexAt(const QPoint &p) const
{
    if (!m_inSight || m_count == 0)
        return -1;
    const auto [first, last] = m_inSight(QRect(p, QSize(1, 1)));
    for (int i = qMax(0, first); i <= qMin(last, m_count - 1); ++i)
        if (m_frame(i).contains(p))
            return i;
    return -1;
}

QWidget *TQViewsInSight::viewAt(int index)
{
    if (index < 0 || index >= m_count)
        return nullptr;
    if (QWidget *v = m_live.value(index))
        return v;
    QWidget *v = make ? make(index) : nullptr;
    if (!v)
        return nullptr;
    if (v->parentWidget() != m_host)
        v->setParent(m_host);
    keepUpdatesOn(v);
    v->setGeometry(frameOf(index));
    v->show();
    m_live.insert(index, v);
    m_indexOf.insert(v, index);
    return v;
}

void TQViewsInSight::keepUpdatesOn(QWidget *view) const
{
    if (view->updatesEnabled())
        return;
    // As Qt renders a part of a window (a drop shadow's source, a grab) it first sends every
    // pending resize in the window, each with that widget's updates off for the moment. A view
    // made in such a resize takes the "off" from its host and keeps it once the host's is back
    // on: it would never be drawn. Off because someone asked for it stays off.
    for (const QWidget *w = m_host; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceUpdatesDisabled))
            return;
    QList<QWidget *> views{view};
    while (!views.isEmpty()) {
        QWidget *w = views.takeLast();
        if (w->testAttribute(Qt::WA_ForceUpdatesDisabled) || (w != view && w->isWindow()))
            continue;
        w->setAttribute(Qt::WA_UpdatesDisabled, false);
        views += w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    }
}

QRect TQViewsInSight::rectInSight(const QWidget *view)
{
    // Each enclosing view clips what lies outside it; a scroll area's viewport does the scrolling.
    QRect sight = view->rect();
    QPoint offset;
    const QWidget *w = view;
    while (!w->isWindow() && w->parentWidget()) {
        offset += w->pos();
        w = w->parentWidget();
        sight &= QRect(-offset, w->size());
    }
    return sight;
}

QRect TQViewsInSight::sight() const
{
    QRect s = rectInSight(m_host);
    if (s.isEmpty())
        return {};
    if (m_flow == Qt::Vertical) {
        s.adjust(0, -kSightMargin, 0, kSightMargin);
        s.setHeight(qMin(s.height(), kLongestSight));
    } else {
        s.adjust(-kSightMargin, 0, kSightMargin, 0);
        s.setWidth(qMin(s.width(), kLongestSight));
    }
    return s & m_host->rect();
}

void TQViewsInSight::update()
{
    // Filling a view can move things about; one pass at a time.
    if (m_updating)
        return;
    const QScopedValueRollback<bool> busy(m_updating, true);
    int first = 0, last = -1;
    const QRect s = sight();
    if (!s.isEmpty() && m_count > 0 && m_inSight) {
        std::tie(first, last) = m_inSight(s);
        first = qMax(0, first);
        last = qMin(last, m_count - 1);
    }
    // Out of sight first, so their views serve the ones coming into sight.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (!m_keepsViews && (it.key() < first || it.key() > last)) {
            QWidget *v = it.value();
            m_indexOf.remove(v);
            it = m_live.erase(it);
            if (release)
                release(v);
            else
                v->hide();
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i)
        viewAt(i);
}

void TQViewsInSight::relayout()
{
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        it.value()->setGeometry(frameOf(it.key()));
    update();
}

void TQViewsInSight::releaseAll()
{
    QList<int> live = m_live.keys();
    std::sort(live.begin(), live.end());
    const QHash<int, QWidget *> views = std::exchange(m_live, {});
    m_indexOf.clear();
    for (int i : std::as_const(live)) {
        if (release)
            release(views.value(i));
        else
            views.value(i)->hide();
    }
}

void TQViewsInSight::watchAncestors()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    for (QWidget *w = m_host->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool TQViewsInSight::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (watched == m_host) {
        if (t == QEvent::ParentChange)
            watchAncestors();
        if (t == QEvent::Resize)
            relayout();
        else if (t == QEvent::Move || t == QEvent::Show || t == QEvent::ParentChange)
            update();
    } else if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) {
        // An enclosing view moved or changed size: what is in sight may have changed.
        update();
    }
    return QObject::eventFilter(watched, event);
}
