#pragma once
// Views only for the entries of a long list that are in sight through every enclosing view (a
// scroll area's viewport, the page, the window), placed at their entries' frames in a host view.
// Each entry's frame is known without its view, so the list is as long as its entries; a view
// that goes out of sight goes back to the owner to show another entry.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <functional>

class QWidget;

class TQViewsInSight : public QObject
{
    Q_OBJECT
public:
    explicit TQViewsInSight(QWidget *host);
    // The direction the list runs in, along which views are made a little beyond the sight.
    void setFlow(Qt::Orientation flow) { m_flow = flow; }
    // Views made stay until the entries are set again, rather than going back once out of sight.
    void setKeepsViews(bool keeps) { m_keepsViews = keeps; }

    // A view showing entry `index` (from the owner's pool, or new); made a child of the host.
    std::function<QWidget *(int index)> make;
    // A view that shows no entry any more; the owner hides and pools it.
    std::function<void(QWidget *view)> release;

    // Entries one under another from `top`, each of its own size; a width of 0 is the host's.
    void setColumn(const QList<QSize> &sizes, int top = 0);
    // `count` entries whose frames the owner knows; `inSight` gives the first and last entry that
    // a rectangle of the host may show (last < first: none).
    void setLayout(int count, std::function<QRect(int)> frame, std::function<QPair<int, int>(const QRect &)> inSight);

    int count() const { return m_count; }
    QRect frameOf(int index) const;
    // The bottom of the column (setColumn only).
    int columnBottom() const { return m_tops.isEmpty() ? m_top : m_tops.last(); }
    // The entry whose frame holds host point `p`, or -1.
    int indexAt(const QPoint &p) const;
    // The view of entry `index`, made and placed now when it has none (and reused once out of sight).
    QWidget *viewAt(int index);
    int indexOf(const QObject *view) const { return m_indexOf.value(view, -1); }
    // Entries that have a view now, in no order.
    QList<int> liveIndexes() const { return m_live.keys(); }
    int liveCount() const { return int(m_live.size()); }
    // The views of the entries in sight made, the others released. Runs by itself whenever the
    // host or an enclosing view moves, changes size or shows.
    void update();
    // Every view placed at its entry's frame again (after the host changed width), then update().
    void relayout();
    // Every view released, in entry order.
    void releaseAll();

    // The part of `view` that its enclosing views leave in sight, in its own coordinates.
    static QRect rectInSight(const QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors();
    void keepUpdatesOn(QWidget *view) const;
    QRect sight() const;

    QWidget *m_host;
    Qt::Orientation m_flow = Qt::Vertical;
    bool m_keepsViews = false;
    int m_count = 0;
    std::function<QRect(int)> m_frame;
    std::function<QPair<int, int>(const QRect &)> m_inSight;
    // Column: entry i spans [m_tops[i - 1] (or m_top), m_tops[i]).
    int m_top = 0;
    QList<int> m_tops;
    QList<int> m_widths;
    bool m_updating = false;
    QHash<int, QWidget *> m_live;
    QHash<const QObject *, int> m_indexOf;
    QList<QPointer<QWidget>> m_watched;
};
