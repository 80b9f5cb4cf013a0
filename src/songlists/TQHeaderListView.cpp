#include "songlists/TQHeaderListView.h"

#include "foundation/TQViewsInSight.h"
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
    m_sight = new TQViewsInSight(m_content);
    m_sight->make = [this](int i) {
        QWidget *item = itemAtIndex ? itemAtIndex(i) : nullptr;
        if (item)
            m_pool[m_identifiers.value(item)].removeOne(item);
        return item;
    };
    m_sight->release = [this](QWidget *item) {
        item->hide();
        m_pool[m_identifiers.value(item)].append(item);
    };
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
    m_sizes.clear();
    m_widest = 0;
    const int n = numberOfItems ? numberOfItems() : 0;
    m_sizes.reserve(n);
    for (int i = 0; i < n; ++i) {
        m_sizes.append(sizeOfItem ? sizeOfItem(i) : QSize());
        m_widest = qMax(m_widest, m_sizes.last().width());
    }
    m_sight->setColumn(m_sizes, itemsTop());
    layoutItems();
}

int TQHeaderListView::itemCount() const
{
    return m_sight->count();
}

QWidget *TQHeaderListView::itemAt(int index) const
{
    return m_sight->viewAt(index);
}

void TQHeaderListView::layoutItems()
{
    const int w = viewport()->width();
    if (m_header)
        m_header->setGeometry(0, 0, w, m_headerHeight);
    m_content->resize(qMax(w, m_widest), m_sight->count() > 0 ? m_sight->columnBottom() : itemsTop());
}

void TQHeaderListView::clickItem(int index)
{
    if (index >= 0 && index < itemCount() && didClickItem)
        didClickItem(index);
}

bool TQHeaderListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        const int index = m_sight->indexOf(w);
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
