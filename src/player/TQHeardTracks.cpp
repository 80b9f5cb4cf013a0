#include "player/TQHeardTracks.h"

#include <QUrl>

void TQHeardTracks::start(const SliceInfoModelPtr &song)
{
    m_song = song;
    m_base = 0;
    m_unheard.clear();
}

std::vector<TQHeardTracks::Chained> TQHeardTracks::reach(qint64 index)
{
    std::vector<Chained> reached;
    while (!m_unheard.empty() && index >= m_unheard.front().base) {
        reached.push_back(m_unheard.front());
        m_unheard.pop_front();
    }
    if (!reached.empty()) {
        m_song = reached.back().song;
        m_base = reached.back().base;
    }
    return reached;
}

std::optional<TQHeardTracks::Chained> TQHeardTracks::undo()
{
    if (m_unheard.empty())
        return std::nullopt;
    const Chained first = m_unheard.front();
    m_unheard.clear();
    return first;
}

QList<SliceInfoModelPtr> TQHeardTracks::songs() const
{
    QList<SliceInfoModelPtr> all{m_song};
    for (const Chained &c : m_unheard)
        all << c.song;
    return all;
}

double TQHeardTracks::position(const cwaudio::AudioFilePlayer::Heard &heard) const
{
    // The slice the device plays (the player reads well ahead of it, and hands the next track's
    // slices over before the last ones of this track are heard) and how far into it.
    bool handed = false;
    const qint64 j = heard.valid && m_song ? heard.url.fragment().toLongLong(&handed) - m_base : -1;
    if (!handed || j < 0)
        return 0;
    const double d = duration();
    // On the chained track already, before its report has come: this one has been heard out.
    if (j >= m_song->sliceFilePaths().size())
        return d;
    const double len = m_song->sliceDuration();
    return qMin(double(j) * len + qMin(heard.seconds, len), d);
}
