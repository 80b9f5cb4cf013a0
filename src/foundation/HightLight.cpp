#include "foundation/HightLight.h"

namespace {

const QString kOpen = QStringLiteral("<em>");
const QString kClose = QStringLiteral("</em>");

// Upper-cases `text` and fills `map` with, for each index of `text` (and its end), the matching
// index of the result; upper-casing may lengthen text ("ß" becomes "SS").
QString upperWithMap(const QString &text, QList<int> &map)
{
    QString out;
    map.clear();
    map.reserve(text.size() + 1);
    int i = 0;
    while (i < text.size()) {
        const int n = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const int at = int(out.size());
        for (int k = 0; k < n; ++k)
            map.append(at);
        out += text.mid(i, n).toUpper();
        i += n;
    }
    map.append(int(out.size()));
    return out;
}

} // namespace

namespace HightLight {

QList<TQAttributedString::Range> rangeOfSubString(const QString &word, const QString &text)
{
    QList<TQAttributedString::Range> ranges;
    const qsizetype wl = word.size();
    if (wl == 0)
        return ranges;
    for (qsizetype s = 0; s + wl <= text.size(); ++s)
        if (QStringView(text).mid(s, wl) == word)
            ranges.append({int(s), int(wl)});
    return ranges;
}

TQAttributedString getAttrStringFromText(const QString &text)
{
    QStringList words;
    for (const QString &piece : text.split(kClose)) {
        const QStringList parts = piece.split(kOpen);
        if (parts.size() == 2)
            words.append(parts[1]);
    }
    QString plain = text;
    plain.remove(kOpen);
    plain.remove(kClose);

    QList<TQAttributedString::Range> ranges;
    for (const QString &w : std::as_const(words))
        ranges += rangeOfSubString(w, plain);

    // Ranges are found in the plain text and moved to where those characters went in the
    // upper-cased text, so a lengthening character before a hit does not shift its colour.
    QList<int> map;
    const QString upper = upperWithMap(plain, map);
    TQAttributedString result(upper);
    const QColor accent(215, 171, 114);
    for (const auto &r : std::as_const(ranges)) {
        const int start = map.value(r.start, int(upper.size()));
        const int end = map.value(r.start + r.length, int(upper.size()));
        result.addForegroundColor(accent, {start, end - start});
    }
    return result;
}

} // namespace HightLight
