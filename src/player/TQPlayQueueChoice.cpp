#include "player/TQPlayQueueChoice.h"
#include "player/TQPlayListMode.h"

#include <QRandomGenerator>
#include <optional>

namespace {
// Shuffle and repeat one choose alike in both directions; nothing for the other modes.
std::optional<qint64> undirected(quint64 mode, qint64 current, qint64 count, const TQPlayQueueChoice::Random &random)
{
    if (mode == TQPlayListModeShuffle)
        return qint64(random() % quint64(count));
    if (mode == TQPlayListModeRepeatOne)
        return (current >= 0 && current < count) ? current : -1;
    return std::nullopt;
}
} // namespace

TQPlayQueueChoice::Random TQPlayQueueChoice::systemRandom()
{
    return [] { return QRandomGenerator::global()->generate(); };
}

qint64 TQPlayQueueChoice::next(quint64 mode, qint64 current, qint64 count, const Random &random)
{
    if (count <= 0)
        return -1;
    if (const auto same = undirected(mode, current, count, random))
        return *same;
    // "The last entry or beyond" is an unsigned comparison: a negative index counts as beyond.
    const bool atOrPastLast = quint64(current) >= quint64(count - 1);
    switch (mode) {
    case TQPlayListModeSequence:
        return atOrPastLast ? -1 : current + 1;
    case TQPlayListModeRepeatAll:
        return atOrPastLast ? 0 : current + 1;
    default:
        return -1;
    }
}

qint64 TQPlayQueueChoice::previous(quint64 mode, qint64 current, qint64 count, const Random &random)
{
    if (count <= 0)
        return -1;
    if (const auto same = undirected(mode, current, count, random))
        return *same;
    // Past the end (entries removed under it) counts as the last entry.
    switch (mode) {
    case TQPlayListModeSequence:
        if (current <= 0)
            return -1;
        return qMin(current - 1, count - 1);
    case TQPlayListModeRepeatAll:
        if (current <= 0)
            return count - 1;
        return qMin(current - 1, count - 1);
    default:
        return -1;
    }
}
