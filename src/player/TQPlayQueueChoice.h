#pragma once
#include <QtGlobal>
#include <functional>

// The queue's rule for the next and previous entry from the current index and the entry count.
// Returns -1 when there is none. `random` yields a uniformly distributed 32-bit number.
class TQPlayQueueChoice
{
public:
    using Random = std::function<quint32()>;

    static qint64 next(quint64 mode, qint64 current, qint64 count, const Random &random = systemRandom());
    static qint64 previous(quint64 mode, qint64 current, qint64 count, const Random &random = systemRandom());

    static Random systemRandom();
};
