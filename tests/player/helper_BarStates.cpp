/*
 * Collects one entry per barChanged signal, pairing the bar's title, time and look with the
 * queue's index at that moment, then scans the list for the first contradiction.
 */
#include "helper_BarStates.h"

#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"

#include <QStringList>

void barstates::record(TQPlayerVC *vc, QObject *context, QList<Drawn> *drawn)
{
    QObject::connect(vc, &TQPlayerVC::barChanged, context, [vc, drawn] {
        const TQPlayerBarState &b = vc->bar();
        drawn->append({b.songName, TQPlayListInstance::sharedInstance()->currentPlayingIndex(), b.currentTime,
                       b.playNormalImage == QLatin1String("icn_player_pause_normal")});
    });
}

barstates::Reading barstates::read(const QList<Drawn> &drawn)
{
    Reading r;
    QStringList titles;
    for (const Drawn &d : drawn) {
        if (d.title.isEmpty())
            continue;
        if (!titles.contains(d.title)) {
            titles << d.title;
            // A title not seen before starts again at 00:00, so that is no fault until its time
            // has moved.
            r.lastMoved = false;
        }
        const QString at = QStringLiteral("%1, entry %2, %3").arg(d.title).arg(d.index).arg(d.time);
        // The third new title must carry index 2; states without a title were skipped and take no
        // number.
        if (d.index != titles.indexOf(d.title)) {
            r.fault = at;
            break;
        }
        r.lastMoved = r.lastMoved || d.time != QLatin1String("00:00");
        if (r.lastMoved && d.playing && d.time == QLatin1String("00:00")) {
            r.fault = at + QStringLiteral(", looking playing");
            break;
        }
    }
    r.titles = int(titles.size());
    return r;
}
