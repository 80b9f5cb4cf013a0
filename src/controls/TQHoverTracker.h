#pragma once
// The one hover helper of the controls: watches a view's pointer entry and exit (the tracking
// rectangle over its bounds) and reports them to the owner, unless tracking is off or the
// owner is selected, since a selected control ignores hover.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class TQHoverTracker : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(bool entered)>;

    TQHoverTracker(QWidget *view, Handler handler);

    // Off: no notifications at all (a control's traditional mode).
    void setTracking(bool on) { m_tracking = on; }
    bool isTracking() const { return m_tracking; }
    // While this answers true, entry and exit change nothing.
    void setSelectedTest(std::function<bool()> isSelected) { m_isSelected = std::move(isSelected); }

    // Whether the pointer was inside at the last notification.
    bool isInside() const { return m_inside; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    Handler m_handler;
    std::function<bool()> m_isSelected;
    bool m_tracking = true;
    bool m_inside = false;
};

// The owner moves the selection: every item off, then the chosen one on.
template <typename Item, typename SetSelected>
void TQSelectOnly(const QList<Item *> &items, Item *chosen, SetSelected setSelected)
{
    for (Item *item : items)
        setSelected(item, false);
    if (chosen)
        setSelected(chosen, true);
}
