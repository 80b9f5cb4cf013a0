// Database timings: replacing the play queue, the library scan's saves, playing the whole library,
// and the grouped load.
#include "BenchReport.h"
#include "TestHome.h"

#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQAppConfig.h"
#include "player/TQPlayListInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Out of four entries in a row, the last is a local file with only a url and the other three carry
// a musicId; of those, the one at an odd index also gets an indexId. Generation 2 gives musicId
// 2000001 and indexId 2000008 at i = 1, and a url under "Album 2" at i = 3.
QList<TQLocalMusicModelPtr> queueOf(int generation, int count)
{
    QList<TQLocalMusicModelPtr> list;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_shared<TQLocalMusicModel>();
        if (i % 4 == 3) {
            m->url = QStringLiteral("file:///Music/Album %1/%2 - Track.flac").arg(generation).arg(i);
        } else {
            // The step of a million keeps one generation's ids clear of the next while count stays
            // within a million. The cast comes before the multiplication, so the product is worked
            // out in 64 bits.
            m->musicId = qint64(generation) * 1000000 + i;
            m->indexId = i % 2 ? m->musicId + 7 : 0;
        }
        m->title = QStringLiteral("Track %1").arg(i);
        m->artist = QStringLiteral("Artist %1").arg(i % 37);
        list << m;
    }
    return list;
}

// Each album's files carry the album's own cover.
QByteArray coverOf(int album)
{
    // The number is padded to exactly the 16 bytes it replaces, so the cover stays 4096 bytes long
    // and differs between albums only at its head.
    QByteArray cover(4096, '\x5a');
    cover.replace(0, 16, QByteArray::number(album).leftJustified(16, ' '));
    return cover;
}

// Twelve rows in a row make one album, and album numbers share 150 artists. Row 30 falls in album
// 2: Artist 2, initial C, track 6. With 10000 rows there are 834 albums, the last holding four
// rows.
TQLocalMusicModelPtr libraryRow(int i)
{
    auto m = std::make_shared<TQLocalMusicModel>();
    const int album = i / 12;
    m->url = QStringLiteral("file:///Music/Artist %1/Album %2/%3.flac").arg(album % 150).arg(album).arg(i);
    m->parentUrl = QStringLiteral("file:///Music");
    m->title = QStringLiteral("Track %1").arg(i);
    m->artist = QStringLiteral("Artist %1").arg(album % 150);
    m->album = QStringLiteral("Album %1").arg(album);
    m->initials = QString(QChar('A' + album % 26));
    // Track numbers run down from 12 to 1 inside an album, so rows are saved in the reverse of
    // their track order.
    m->track = QString::number(12 - i % 12);
    m->bitrate = QStringLiteral("24");
    m->samplerate = QStringLiteral("96.0");
    m->image = coverOf(album);
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    // A fresh HOME: never the user's own database.
    cwtest::prepareTestHome();
    QCoreApplication app(argc, argv);
    QDir().mkpath(TQAppConfig::dataPath());
    // The first use of the helper happens here, so its set-up cost stays out of the first timed
    // round.
    TQDBHelper::shared();

    QList<double> replaceMs;
    for (int round = 0; round < 10; ++round) {
        // The entries are built before the clock starts, and a new generation each round means the
        // queue is replaced by different tracks.
        const auto entries = queueOf(round, 1000);
        QElapsedTimer t;
        t.start();
        if (!TQPlayListDB::ReplaceAllPlayLists(entries)) {
            std::printf("replacing the play queue failed\n");
            return 1;
        }
        replaceMs << t.nsecsElapsed() / 1e6;
    }
    std::printf("replace play queue, 1000 entries: median %.1f ms, worst %.1f ms (aim < 100 ms)\n",
                cwbench::median(replaceMs), *std::max_element(replaceMs.begin(), replaceMs.end()));
    cwbench::rowBelow(QStringLiteral("replace play queue, 1000 entries (median)"), cwbench::median(replaceMs), 100,
                      QStringLiteral("ms"));

    constexpr int kRows = 10000;
    QList<TQLocalMusicModelPtr> rows;
    for (int i = 0; i < kRows; ++i)
        rows << libraryRow(i);
    // Plain variables are enough for these two: only the scan thread writes them, and the main
    // thread reads them after join().
    double saveMs = 0;
    int saved = 0;
    std::thread scan([&] {
        QElapsedTimer t;
        t.start();
        for (const auto &row : rows)
            saved += TQLocalHiresDB::SaveLocalHiresModel(row) ? 1 : 0;
        saveMs = t.nsecsElapsed() / 1e6;
    });
    scan.join();
    std::printf("save %d library rows (4 KiB cover per album) from a scan thread: %.1f ms (aim < 1000 ms)\n", saved,
                saveMs);
    cwbench::rowBelow(QStringLiteral("save %1 library rows from a scan thread").arg(saved), saveMs, 1000,
                      QStringLiteral("ms"));
    // A scan keeps none of its records once they are saved.
    rows.clear();

    // "全部播放" on the local music page: the page hands its records (read off the main thread)
    // to the queue, which is stored on the database's writer thread. Held: the longest time the
    // main thread's loop did not turn, from the press until the queue is stored. Several rounds,
    // each from an emptied queue.
    {
        // Read once, outside the timed rounds; each round hands over this same list.
        const QList<TQLocalMusicModelPtr> library = TQLocalHiresDB::GetAllLocalHires();
        std::vector<double> held, stored;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            qint64 longest = 0;
            QTimer tick;
            tick.setTimerType(Qt::PreciseTimer);
            tick.setInterval(2);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                // The timer is due every 2 ms, so that much of a gap is normal and is taken off. A
                // turn at 40 ms followed by one at 57 ms counts as 15 ms held.
                longest = std::max(longest, clock.elapsed() - last - 2);
                last = clock.elapsed();
            });
            tick.start();
            std::atomic<bool> done{false};
            std::thread waiter;
            QTimer::singleShot(0, [&] {
                // The gap is measured from the press itself; time that addSongs() spends on this
                // thread then shows up at the next tick.
                last = clock.elapsed();
                TQPlayListInstance::sharedInstance()->addSongs(library, 0, true);
                // Started after addSongs() has returned, so the wait covers work which that call
                // queued. It has its own thread because waiting on the main one would stop the
                // loop being measured.
                waiter = std::thread([&] {
                    TQDBHelper::shared()->queue()->waitForBackground();
                    done = true;
                });
            });
            QElapsedTimer total;
            total.start();
            // The waiter posts no event when it finishes; the 2 ms tick wakes the loop often
            // enough to notice the flag.
            while (!done.load() || !waiter.joinable())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const double storedMs = total.nsecsElapsed() / 1e6;
            // One more turn lets an overdue tick add a hold that lasted right up to the end.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // A std::thread that is still joinable when destroyed ends the program, so it is
            // joined before the round's scope closes.
            waiter.join();
            tick.stop();
            std::printf("play all %lld local tracks: main thread held %lld ms, queue stored after %.1f ms (aim < 100 "
                        "ms)\n",
                        static_cast<long long>(library.size()), static_cast<long long>(longest), storedMs);
            held.push_back(double(longest));
            stored.push_back(storedMs);
            TQPlayListInstance::sharedInstance()->removeAllSongs();
            // The emptying is waited for here, outside the timing, so that its writes don't run
            // into the next round's figure.
            TQDBHelper::shared()->queue()->waitForBackground();
        }
        const auto worst = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
        std::printf("play all, %zu rounds: held median %.0f ms, worst %.0f ms; stored median %.1f ms, worst %.1f ms\n",
                    held.size(), cwbench::median(held), worst(held), cwbench::median(stored), worst(stored));
        cwbench::rowBelow(
            QStringLiteral("play all 10,000 local tracks: main thread held (median of %1)").arg(held.size()),
            cwbench::median(held), 100, QStringLiteral("ms"), 0);
        cwbench::rowBelow(
            QStringLiteral("play all 10,000 local tracks: queue stored (median of %1)").arg(stored.size()),
            cwbench::median(stored), 100, QStringLiteral("ms"), 1);
    }

    QList<double> loadMs;
    qsizetype albums = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        albums = TQLocalHiresDB::GetAllLocalHireLocalAlbums().size();
        loadMs << t.nsecsElapsed() / 1e6;
    }
    std::printf("load %d rows grouped into %lld albums: first %.1f ms, median %.1f ms, worst %.1f ms (aim < 200 ms)\n",
                kRows, static_cast<long long>(albums), loadMs.constFirst(), cwbench::median(loadMs),
                *std::max_element(loadMs.begin(), loadMs.end()));
    // The worst round is reported here, not the median, so a slow first load counts in full.
    cwbench::rowBelow(QStringLiteral("load %1 library rows grouped into albums (worst)").arg(kRows),
                      *std::max_element(loadMs.begin(), loadMs.end()), 200, QStringLiteral("ms"));
    return 0;
}
