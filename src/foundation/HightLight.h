#pragma once
// The service marks search hits as "<em>word</em>" inside a name. This turns such a name into
// upper-cased text with the hit words in the accent colour.
#include "foundation/TQAttributedString.h"
#include <QList>
#include <QString>

namespace HightLight {
TQAttributedString getAttrStringFromText(const QString &text);
// Every occurrence of `word` in `text`, overlapping ones included, in ascending order
// (exact, case-sensitive). An empty word has none.
QList<TQAttributedString::Range> rangeOfSubString(const QString &word, const QString &text);
} // namespace HightLight
