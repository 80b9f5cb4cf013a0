#include "foundation/TQTableView.h"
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
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:transparent;width:6px;margin:0}"
        "QScrollBar::handle:vertical{background:rgba(255,255,255,60);border-radius:3px;min-height:20px}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent}"));
    auto *doc = new QWidget;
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
    return it->takeLast();
}

void TQTableView::reloadData()
{
    // Rows go back to the pool; views without an identifier can't be reused.
    for (QWidget *w : std::as_const(m_rows)) {
        w->hide();
        const QString id = identifier(w);
        if (id.isEmpty())
            w->deleteLater();
        else
            m_pool[id].append(w);
    }
    m_rows.clear();
    m_heights.clear();
    m_selected = -1;
    const int n = m_source ? qMax(0, m_source->numberOfRows(this)) : 0;
    for (int r = 0; r < n; ++r) {
        QWidget *w = m_source->viewForRow(this, r);
        if (!w)
            w = new QWidget;
        w->setParent(widget());
        w->installEventFilter(this);
        m_rows.append(w);
        m_heights.append(qMax(0, m_source->heightOfRow(this, r)));
    }
    layoutRows();
    for (QWidget *w : std::as_const(m_rows))
        w->show();
}

QWidget *TQTableView::viewAtRow(int row) const
{
    return (row >= 0 && row < m_rows.size()) ? m_rows[row] : nullptr;
}

QRect TQTableView::rectOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    int y = 0;
    for (int i = 0; i < row; ++i)
        y += m_heights[i];
    return QRect(0, y, viewport()->width(), m_heights[row]);
}

int TQTableView::rowAt(const QPoint &pos) const
{
    if (pos.y() < 0)
        return -1;
    int y = 0;
    for (int i = 0; i < m_heights.size(); ++i) {
        if (pos.y() < y + m_heights[i])
            return i;
        y += m_heights[i];
    }
    return -1;
}

void TQTableView::scrollRowToVisible(int row)
{
    const QRect r = rectOfRow(row);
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
        if (me->button() == Qt::LeftButton && w && (w == widget() || m_rows.contains(w))) {
            const QPoint docPos = w->mapTo(widget(), me->position().toPoint());
            const int row = rowAt(docPos);
            if (row >= 0 && m_source) {
                QPointer<TQTableView> self(this);
                if (m_source->shouldSelectRow(this, row) && self)
                    m_selected = row;
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
