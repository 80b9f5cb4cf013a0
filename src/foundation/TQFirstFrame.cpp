/*
 * Holds a piece of work back until a widget's first Paint event. The watcher is a child of the
 * view, so it goes with the view if no paint ever comes.
 */
#include "foundation/TQFirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget *view, QObject *context, std::function<void()> work)
        : QObject(view)
        , m_context(context)
        , m_work(std::move(work))
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the view has painted, so the work is queued with a zero
        // timer instead of being called here.
        if (event->type() == QEvent::Paint && m_work) {
            watched->removeEventFilter(this);
            if (m_context)
                QTimer::singleShot(0, m_context.data(), std::move(m_work));
            m_work = nullptr;
            // Deferred because this object is still inside its own eventFilter call.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};
} // namespace

void TQFirstFrame::then(QWidget *view, QObject *context, std::function<void()> work)
{
    new FirstPaintWatch(view, context, std::move(work));
}
