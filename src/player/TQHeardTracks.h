#pragma once
// Which of the tracks read the device plays. The streamed road reads ahead of the device and
// chains the next track's slices behind the current ones: a chained track counts as current only
// once its first slice is heard. A value kept under the road's lock.
#include "models/SliceInfoModel.h"
#include "platform/audio/AudioFilePlayer.h"

#include <QList>
#include <deque>
#include <optional>
#include <vector>

class TQHeardTracks
{
public:
    struct Chained
    {
        SliceInfoModelPtr song;
        quint64 token = 0; // the look-ahead's
        qint64 seconds = 0;
        qint64 base = 0; // its first slice in the slice list
        // What reading had before the chain.
        SliceInfoModelPtr before;
        qint64 beforeEnd = 0;
    };

    // A track starts from the first slice of the list.
    void start(const SliceInfoModelPtr &song);
    void chain(const Chained &c) { m_unheard.push_back(c); }
    // The chained tracks whose first slice is at or before the heard slice `index`, in order;
    // the last of them is the one heard now.
    std::vector<Chained> reach(qint64 index);
    // Forgets what was chained and not yet heard; the first of it, if any.
    std::optional<Chained> undo();

    const SliceInfoModelPtr &song() const { return m_song; }
    double duration() const { return m_song ? m_song->duration() : 0.0; }
    // The heard track and those chained behind it.
    QList<SliceInfoModelPtr> songs() const;
    // Seconds into the heard track where the device stands; the URL's fragment is the index of
    // its slice in the list.
    double position(const cwaudio::AudioFilePlayer::Heard &heard) const;

private:
    SliceInfoModelPtr m_song;
    qint64 m_base = 0; // its first slice in the list
    std::deque<Chained> m_unheard;
};
