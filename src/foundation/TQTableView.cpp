/*
 * Lays out row views from a data source in one column and runs in one of two modes. In the plain
 * mode every row has a view in m_rows and a height in m_heights, index for index. In the other,
 * m_sight holds the sizes and asks for views through its make and release callbacks, while both
 * lists stay empty. Both modes get views through rowView() and give them back through recycle(),
 * which share the pool by identifier. Set the data source before reloadData(), which rebuilds
 * everything and clears the selection.
 */
#include "foundation/TQTableView.h"
#include "foundation/TQViewsInSight.h"
#include "foundation/ViewLayer.h"
#include <QMouseEvent>
#include <QScrollBar>

namespace {
const char *kIdentifier = "cw_row_identifier";
}

TQTableView::TQTableView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:0}"
                       "QScrollBar::handle:vertical{background:rgba(255,255,255,60);border-radius:3px;min-height:20px}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent}"));
    auto *doc = new QWidget;
    // Presses that land on the document itself, not on a row, also reach eventFilter() this way.
    doc->installEventFilter(this);
    setWidget(doc);
    setWidgetResizable(false);
}

void TQTableView::setIdentifier(QWidget *view, const QString &identifier)
{
    if (view)
        view->setProperty(kIdentifier, identifier);
}

QString TQTableView::identifier(const QWidget *view)
{
    return view ? view->property(kIdentifier).toString() : QString();
}

QWidget *TQTableView::makeViewWithIdentifier(const QString &identifier)
{
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->isEmpty())
        return nullptr;
    // Taking the view out of the pool keeps it from being handed to two rows at once.
    return it->takeLast();
}

void TQTableView::setMakesRowsInSight(bool on, bool keepsRowsMade)
{
    // Done before the early return, so the keep setting can change while the mode stays the same.
    if (m_sight)
        m_sight->setKeepsViews(keepsRowsMade);
    if (on == (m_sight != nullptr))
        return;
    for (QWidget *w : std::exchange(m_rows, {}))
        recycle(w);
    if (on) {
        m_sight = new TQViewsInSight(widget());
        m_sight->make = [this](int row) { return rowView(row); };
        m_sight->release = [this](QWidget *w) { recycle(w); };
        m_sight->setKeepsViews(keepsRowsMade);
    } else {
        // Releasing first sends the views through recycle() into the pool, where the plain mode
        // can pick them up in the reload below.
        m_sight->releaseAll();
        delete std::exchange(m_sight, nullptr);
    }
    reloadData();
}

QWidget *TQTableView::rowView(int row)
{
    // Needs a data source; reloadData() asks for no rows without one. A null answer is replaced by
    // a blank view, so row indexes stay aligned.
    QWidget *w = m_source->viewForRow(this, row);
    if (!w)
        w = new QWidget;
    // A view from the pool is already in the document and filtered; only a new one needs both
    // steps.
    if (w->parentWidget() != widget()) {
        w->setParent(widget());
        w->installEventFilter(this);
    }
    return w;
}

void TQTableView::recycle(QWidget *w)
{
    // Views without an identifier can't be reused.
    w->hide();
    const QString id = identifier(w);
    if (id.isEmpty())
        w->deleteLater();
    else
        m_pool[id].append(w);
}

void TQTableView::reloadData()
{
    // Rows go back to the pool.
    for (QWidget *w : std::exchange(m_rows, {}))
        recycle(w);
    m_heights.clear();
    m_selected = -1;
    // No source or a negative count gives an empty table.
    const int n = m_source ? qMax(0, m_source->numberOfRows(this)) : 0;
    if (m_sight) {
        QList<QSize> sizes;
        sizes.reserve(n);
        // Only the heights matter to the column here; the width is left at 0.
        for (int r = 0; r < n; ++r)
            sizes.append(QSize(0, qMax(0, m_source->heightOfRow(this, r))));
        m_sight->setColumn(sizes);
        widget()->resize(viewport()->width(), m_sight->columnBottom());
        return;
    }
    for (int r = 0; r < n; ++r) {
        m_rows.append(rowView(r));
        m_heights.append(qMax(0, m_source->heightOfRow(this, r)));
    }
    layoutRows();
    // New views are hidden by setParent() and pooled ones by recycle(), so they are shown once
    // they have their places.
    for (QWidget *w : std::as_const(m_rows))
        w->show();
}

int TQTableView::numberOfRows() const
{
    return m_sight ? m_sight->count() : int(m_rows.size());
}

QWidget *TQTableView::viewAtRow(int row) const
{
    if (m_sight)
        return m_sight->viewAt(row);
    return (row >= 0 && row < m_rows.size()) ? m_rows[row] : nullptr;
}

QRect TQTableView::rectOfRow(int row) const
{
    if (m_sight)
        return m_sight->frameOf(row);
    if (row < 0 || row >= m_rows.size())
        return {};
    // The top is the sum of the heights above: with heights 30, 40 and 50, row 2 starts at 70 and
    // is 50 high.
    int y = 0;
    for (int i = 0; i < row; ++i)
        y += m_heights[i];
    return QRect(0, y, viewport()->width(), m_heights[row]);
}

int TQTableView::rowAt(const QPoint &pos) const
{
    if (m_sight)
        return m_sight->indexAt(QPoint(0, pos.y()));
    if (pos.y() < 0)
        return -1;
    int y = 0;
    for (int i = 0; i < m_heights.size(); ++i) {
        // A row's lower edge belongs to the next row: with heights 30 and 40, y 29 is row 0, y 30
        // is row 1 and y 70 is none. A row of height 0 is never hit.
        if (pos.y() < y + m_heights[i])
            return i;
        y += m_heights[i];
    }
    return -1;
}

void TQTableView::scrollRowToVisible(int row)
{
    const QRect r = rectOfRow(row);
    // Half the height plus one as margin around the centre brings the whole row in: a row at 80 to
    // 119 has centre 99 and margin 21, so 78 to 120 is asked for. Unknown rows and rows without
    // height are not valid and do nothing.
    if (r.isValid())
        ensureVisible(0, r.center().y(), 0, r.height() / 2 + 1);
}

void TQTableView::setBackgroundColor(const QColor &color)
{
    ViewLayer::setBackgroundColor(this, color);
    ViewLayer::setBackgroundColor(viewport(), color);
    ViewLayer::setBackgroundColor(widget(), color);
}

void TQTableView::layoutRows()
{
    const int w = viewport()->width();
    if (m_sight) {
        widget()->resize(w, m_sight->columnBottom());
        return;
    }
    int y = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setGeometry(0, y, w, m_heights[i]);
        y += m_heights[i];
    }
    widget()->resize(w, y);
}

void TQTableView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutRows();
}

bool TQTableView::focusNextPrevChild(bool next)
{
    // A focused control that hides (a row's hover buttons when a menu or an alert takes the
    // pointer) hands the focus on; the scroll area would then bring the next control into view
    // and the page would jump under the user.
    return QWidget::focusNextPrevChild(next);
}

bool TQTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        const bool isRow = w && (m_sight ? m_sight->indexOf(w) >= 0 : m_rows.contains(w));
        if (me->button() == Qt::LeftButton && w && (w == widget() || isRow)) {
            // The press is in the coordinates of the row or document that got it, while rowAt()
            // counts from the document's top.
            const QPoint docPos = w->mapTo(widget(), me->position().toPoint());
            const int row = rowAt(docPos);
            if (row >= 0 && m_source) {
                // The data source may delete this table while it answers, so the guard is tested
                // after the call and before m_selected is written.
                QPointer<TQTableView> self(this);
                if (m_source->shouldSelectRow(this, row) && self)
                    m_selected = row;
                // The press ends here even when the row is refused, so the row view's own press
                // handler doesn't run. Returning now also avoids the base call on a table that may
                // be gone.
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
