#include "songlists/TQHeaderListView.h"

#include "foundation/ViewLayer.h"

#include <QEvent>
#include <QMouseEvent>

TQHeaderListView::TQHeaderListView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    ViewLayer::setBackgroundColor(viewport(), QColor(40, 40, 40));
    m_content = new QWidget;
    ViewLayer::setBackgroundColor(m_content, QColor(40, 40, 40));
    setWidget(m_content);
}

void TQHeaderListView::setHeader(QWidget *header, int height)
{
    m_header = header;
    m_headerHeight = height;
    header->setParent(m_content);
    header->show();
    layoutItems();
}

void TQHeaderListView::registerClass(const QString &identifier, Factory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

QWidget *TQHeaderListView::makeItemWithIdentifier(const QString &identifier)
{
    auto &pool = m_pool[identifier];
    if (!pool.isEmpty())
        return pool.takeFirst();
    const auto f = m_factories.constFind(identifier);
    QWidget *item = f == m_factories.constEnd() ? new QWidget : (*f)();
    item->setParent(m_content);
    item->installEventFilter(this);
    m_identifiers.insert(item, identifier);
    return item;
}

void TQHeaderListView::reloadData()
{
    // Items go back to their pools in order, so a reload hands the same items out again.
    for (QWidget *item : std::as_const(m_items)) {
        item->hide();
        m_pool[m_identifiers.value(item)].append(item);
    }
    m_items.clear();
    m_sizes.clear();
    const int n = numberOfItems ? numberOfItems() : 0;
    for (int i = 0; i < n; ++i) {
        QWidget *item = itemAtIndex ? itemAtIndex(i) : nullptr;
        if (!item)
            continue;
        m_pool[m_identifiers.value(item)].removeOne(item);
        m_items.append(item);
        m_sizes.append(sizeOfItem ? sizeOfItem(i) : item->size());
        item->show();
    }
    layoutItems();
}

void TQHeaderListView::layoutItems()
{
    const int w = viewport()->width();
    int y = 0;
    if (m_header) {
        m_header->setGeometry(0, 0, w, m_headerHeight);
        y = m_headerHeight;
    }
    y += m_topInset;
    for (int i = 0; i < m_items.size(); ++i) {
        const QSize s = m_sizes.at(i);
        m_items.at(i)->setGeometry(0, y, s.width(), s.height());
        y += s.height();
    }
    int widest = w;
    for (const QSize &s : std::as_const(m_sizes))
        widest = qMax(widest, s.width());
    m_content->resize(widest, y);
}

void TQHeaderListView::clickItem(int index)
{
    if (index >= 0 && index < m_items.size() && didClickItem)
        didClickItem(index);
}

bool TQHeaderListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        const int index = int(m_items.indexOf(w));
        if (index >= 0 && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
            clickItem(index);
    }
    return QScrollArea::eventFilter(watched, event);
}

void TQHeaderListView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutItems();
}
