// The program as Music starts it, for bench_footprint, which watches it from outside: once its
// window is shown it shows the page asked for and prints "SHOWN"; then it takes commands on its
// standard input, one a line:
//   play FILE   plays the local file as the local pages do (the file's record, a queue of it)
//   report      prints "REPORT<TAB>frames<TAB>N<TAB>silence<TAB>N": the frames of audio and of
//               silence while playing its device has been given so far; with --count-events
//               also the main thread's events since the last report, one "EVENT" line a kind
// Options: --page home|local (the home page, or 本地Hi-Res音乐); --count-events.
#include <QLabel> // the window header relies on it (the benchmarks have no precompiled header)

#include "app/AppDelegate.h"
#include "foundation/NSWindow.h"
#include "library/TQLocalHiresManager.h"
#include "platform/NSApplicationMain.h"
#include "platform/audio/AudioQueue.h"
#include "player/TQPlayListInstance.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainWindowController.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Counts what reaches the objects of the main thread, by kind and by whom: timers firing (by
// the timer's owner), paints (by widget, with the area painted), window updates, queued calls.
class EventCounter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Timer:
            add(QStringLiteral("timer"), timerName(watched));
            break;
        case QEvent::Paint: {
            const QRect r = static_cast<QPaintEvent *>(event)->rect();
            add(QStringLiteral("paint"), name(watched), qint64(r.width()) * r.height());
            break;
        }
        case QEvent::UpdateRequest:
            add(QStringLiteral("update"), name(watched));
            break;
        case QEvent::MetaCall:
            add(QStringLiteral("queued call"), name(watched));
            break;
        default:
            break;
        }
        ++m_all;
        return false;
    }

    // The counts since the last print, biggest first within each kind.
    void print()
    {
        std::printf("EVENT\tall\t-\t%lld\t0\n", m_all);
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            std::printf("EVENT\t%s\t%s\t%lld\t%lld\n", qPrintable(it.key().first), qPrintable(it.key().second),
                        it.value().first, it.value().second);
        m_counts.clear();
        m_all = 0;
    }

private:
    static QString name(const QObject *o)
    {
        const QString n = QString::fromLatin1(o->metaObject()->className());
        return o->objectName().isEmpty() ? n : n + QLatin1Char('#') + o->objectName();
    }
    static QString timerName(const QObject *o)
    {
        auto *t = qobject_cast<const QTimer *>(o);
        if (!t)
            return name(o);
        // By owner only: a clock that re-arms itself has another interval each time.
        const QString owner = t->parent() ? name(t->parent()) : QStringLiteral("-");
        return QStringLiteral("QTimer of %1%2")
            .arg(owner, t->isSingleShot() ? QStringLiteral(" (single shot)") : QString());
    }
    void add(const QString &kind, const QString &who, qint64 area = 0)
    {
        auto &c = m_counts[{kind, who}];
        ++c.first;
        c.second += area;
    }

    QMap<std::pair<QString, QString>, std::pair<qint64, qint64>> m_counts;
    qint64 m_all = 0;
};

class FootprintDelegate : public AppDelegate
{
public:
    FootprintDelegate(bool localPage, bool countEvents) : m_localPage(localPage), m_countEvents(countEvents) {}

    void applicationDidFinishLaunching() override
    {
        AppDelegate::applicationDidFinishLaunching();
        auto *shown = new QTimer(qApp);
        shown->setInterval(20);
        QObject::connect(shown, &QTimer::timeout, qApp, [this, shown] {
            QWindow *w = mainWindowController->window()->windowHandle();
            if (!w || !w->isExposed())
                return;
            shown->deleteLater();
            if (m_localPage)
                TQMainMenuView::shared()->didSelectItem(0, 2);
            listen();
            std::printf("SHOWN\n");
            std::fflush(stdout);
        });
        shown->start();
    }

private:
    void listen()
    {
        if (m_countEvents) {
            m_counter = new EventCounter;
            m_counter->setParent(qApp);
            qApp->installEventFilter(m_counter);
        }
        auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
        QObject::connect(input, &QSocketNotifier::activated, qApp, [this, input] {
            char bytes[4096];
            const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (n <= 0) {
                input->setEnabled(false);
                return;
            }
            m_pending.append(bytes, n);
            for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
                const QByteArray line = m_pending.left(end);
                m_pending.remove(0, end + 1);
                command(QString::fromUtf8(line));
            }
        });
    }

    void command(const QString &line)
    {
        if (line.startsWith(QLatin1String("play "))) {
            const QString path = line.mid(5);
            const TQLocalMusicModelPtr record =
                TQLocalHiresManager::recordOfFile(path, TQLocalHiresManager::urlText(QFileInfo(path).absolutePath()));
            if (!record)
                std::printf("FAILED\tno record of %s\n", qPrintable(path));
            else
                TQPlayListInstance::sharedInstance()->addSongs({record}, 0, true);
        } else if (line == QLatin1String("report")) {
            std::printf("REPORT\tframes\t%lld\tsilence\t%lld\n",
                        static_cast<long long>(cwaudio::AudioQueue::framesOfAudioGiven()),
                        static_cast<long long>(cwaudio::AudioQueue::framesOfSilenceWhilePlaying()));
            if (m_counter)
                m_counter->print();
        }
        std::fflush(stdout);
    }

    bool m_localPage;
    bool m_countEvents;
    EventCounter *m_counter = nullptr;
    QByteArray m_pending;
};

} // namespace

int main(int argc, char *argv[])
{
    // Its threads carry the program's name, as the program's do.
    ::prctl(PR_SET_NAME, "Music");
    bool localPage = false, countEvents = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc)
            localPage = std::strcmp(argv[++i], "local") == 0;
        else if (std::strcmp(argv[i], "--count-events") == 0)
            countEvents = true;
    }
    return NSApplicationMain(argc, argv, [=] { return std::make_unique<FootprintDelegate>(localPage, countEvents); });
}
