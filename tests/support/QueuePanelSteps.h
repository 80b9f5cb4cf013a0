#pragma once
// The queue panel of the real main window as a user drives it: the bar's queue button, the
// wheel over the list, all sent in through the window. Each step is a start and a test of when
// it is over (drawn), for MainThreadHold's measureHold; the tests and the benchmark share them.
#include "WindowPointer.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayListView.h"
#include "player/bar/TQPlayerBarView.h"
#include "window/TQMainWindowController.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace cwtest {

// A queue of `count` local entries, "Track 00001" and on, each its own file (one that need not
// be there) unless `urlOf` names one for it.
inline QList<TQLocalMusicModelPtr> queueOfFiles(int count, const std::function<QString(int)> &urlOf = {})
{
    QList<TQLocalMusicModelPtr> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto m = std::make_shared<TQLocalMusicModel>();
        m->title = QStringLiteral("Track %1").arg(i + 1, 5, 10, QLatin1Char('0'));
        m->url = urlOf ? urlOf(i) : QString();
        if (m->url.isEmpty())
            m->url = QStringLiteral("file:///nowhere/%1.flac").arg(i + 1, 5, 10, QLatin1Char('0'));
        out << m;
    }
    return out;
}

// Counts what is painted inside the panel's list (the list, or a widget in it).
class ListPaints : public QObject
{
public:
    ListPaints() { QCoreApplication::instance()->installEventFilter(this); }
    ~ListPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (QObject *o = watched; o; o = o->parent())
                if (o->objectName() == QLatin1String("musicList")) {
                    ++m_count;
                    if (onPaint)
                        onPaint();
                    break;
                }
        }
        return false;
    }

private:
    int m_count = 0;
};

inline TQPlayListView *queuePanel()
{
    return TQMainWindowController::shared()->playListView();
}

inline bool queuePanelShown()
{
    TQPlayListView *panel = queuePanel();
    return panel && panel->parentWidget() && panel->isVisible();
}

inline QAbstractScrollArea *queueList()
{
    TQPlayListView *panel = queuePanel();
    return panel ? panel->findChild<QAbstractScrollArea *>(QStringLiteral("musicList")) : nullptr;
}

// The panel's header as it reads with `count` entries.
inline QString queueHeader(qsizetype count)
{
    return QStringLiteral("播放列表（共%1首）").arg(qlonglong(count));
}

// One notch of the wheel at `inWindow`, as the window system hands it to the window.
inline void wheelNotch(QPoint inWindow)
{
    QWindow *window = mainWindow()->windowHandle();
    QWheelEvent e(inWindow, window->mapToGlobal(QPointF(inWindow)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::sendEvent(window, &e);
}

struct PanelStep
{
    std::function<void()> act;
    std::function<bool()> reached;
};

// A press of the bar's queue button that shows the panel, over once it shows every entry of
// the queue and has drawn its list.
inline PanelStep openQueuePanel(std::shared_ptr<ListPaints> paints)
{
    const qsizetype count = TQPlayListInstance::sharedInstance()->songsArr().size();
    auto paintsBefore = std::make_shared<int>(0);
    return {[paints, paintsBefore] {
                *paintsBefore = paints->count();
                pointerClick(TQPlayerVC::shared()->view()->playListBtn());
            },
            [paints, paintsBefore, count] {
                return queuePanelShown() && queuePanel()->rowCount() == count
                       && queuePanel()->title()->stringValue() == queueHeader(count) && paints->count() > *paintsBefore;
            }};
}

// `notches` turns of the wheel over the middle of the list, each sent once the one before has
// moved the list and the list has been drawn; over once the last has been drawn.
inline PanelStep wheelQueueList(std::shared_ptr<ListPaints> paints, int notches)
{
    struct State
    {
        int sent = 0;
        int valueAtSend = 0;
        bool drawnSince = false;
    };
    auto state = std::make_shared<State>();
    auto send = [state] {
        QAbstractScrollArea *list = queueList();
        state->valueAtSend = list->verticalScrollBar()->value();
        state->drawnSince = false;
        ++state->sent;
        wheelNotch(inWindow(list->viewport()));
    };
    return {[paints, state, send, notches] {
                paints->onPaint = [state, send, notches] {
                    QAbstractScrollArea *list = queueList();
                    if (!list || state->drawnSince || list->verticalScrollBar()->value() == state->valueAtSend)
                        return;
                    state->drawnSince = true;
                    // The next notch once this paint is over and the loop has turned.
                    if (state->sent < notches)
                        QTimer::singleShot(0, list, send);
                };
                send();
            },
            [state, notches] { return state->sent == notches && state->drawnSince; }};
}

} // namespace cwtest
