#pragma once
// A vertically scrolling list under a header view: the header spans the width at the top, the
// items follow one under another, each at the size its owner gives. Items are made by identifier
// only while they are in sight, and reused; a click on an item tells the owner. The scroller
// stays out of sight, the wheel still scrolls.
#include <QHash>
#include <QList>
#include <QScrollArea>
#include <QSize>
#include <functional>

class TQViewsInSight;

class TQHeaderListView : public QScrollArea
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;

    explicit TQHeaderListView(QWidget *parent = nullptr);

    // Both before the first reload.
    void setHeader(QWidget *header, int height);
    QWidget *header() const { return m_header; }
    void setTopInset(int inset) { m_topInset = inset; }

    void registerClass(const QString &identifier, Factory factory);
    // A pooled item of that identifier or a new one; meant for itemAtIndex.
    QWidget *makeItemWithIdentifier(const QString &identifier);

    std::function<int()> numberOfItems;
    std::function<QWidget *(int index)> itemAtIndex;
    std::function<QSize(int index)> sizeOfItem;
    std::function<void(int index)> didClickItem;

    void reloadData();
    int itemCount() const;
    // The item showing entry `index`, made now when it is out of sight.
    QWidget *itemAt(int index) const;
    // Clicks an item as the pointer would.
    void clickItem(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();
    int itemsTop() const { return (m_header ? m_headerHeight : 0) + m_topInset; }

    QWidget *m_content = nullptr;
    TQViewsInSight *m_sight = nullptr;
    QWidget *m_header = nullptr;
    int m_headerHeight = 0;
    int m_topInset = 10;
    QHash<QString, Factory> m_factories;
    QHash<QString, QList<QWidget *>> m_pool;
    QHash<QWidget *, QString> m_identifiers;
    QList<QSize> m_sizes;
    int m_widest = 0;
};
