#pragma once
// Cutting a list into pages of k (the last page may be shorter) and moving between them.
#include <QList>

namespace TQHomePaging {
template <class T> QList<QList<T>> pages(const QList<T> &list, qsizetype k)
{
    QList<QList<T>> out;
    if (k <= 0)
        return out;
    for (qsizetype p = 0; p < list.size(); p += k)
        out.append(list.mid(p, k));
    return out;
}

// One page back (previous) or forward, never past either end.
inline qsizetype step(qsizetype current, qsizetype pageCount, bool previous)
{
    if (previous)
        return current > 0 ? current - 1 : current;
    return current < pageCount - 1 ? current + 1 : current;
}

// A page number kept across new data stays within the new pages.
inline qsizetype clamp(qsizetype current, qsizetype pageCount)
{
    return pageCount <= 0 ? 0 : qBound<qsizetype>(0, current, pageCount - 1);
}
} // namespace TQHomePaging
