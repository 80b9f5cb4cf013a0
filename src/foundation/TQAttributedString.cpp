/*
 * Keeps attributes as a growing list of ranges and finds a character's look by scanning that list.
 * toHtml and operator== go through foregroundAt and underlineAt, so two texts compare equal when
 * each character looks the same, however the ranges were added.
 */
#include "foundation/TQAttributedString.h"

// Computes in 64 bits so start plus length cannot overflow. On ten characters {-2, 5} becomes {0,
// 3} and {8, 5} becomes {8, 2}; false means nothing is left.
bool TQAttributedString::clamp(Range &r) const
{
    const qint64 len = length();
    const qint64 start = qBound<qint64>(0, qint64(r.start), len);
    const qint64 end = r.length > 0 ? qBound<qint64>(start, qint64(r.start) + r.length, len) : start;
    r = {int(start), int(end - start)};
    return r.length > 0;
}

void TQAttributedString::addForegroundColor(const QColor &color, Range range)
{
    if (!clamp(range))
        return;
    Attribute a;
    a.range = range;
    a.foreground = color;
    m_attributes.append(a);
}

void TQAttributedString::addUnderline(int style, Range range)
{
    if (!clamp(range))
        return;
    Attribute a;
    a.range = range;
    a.underline = style;
    m_attributes.append(a);
}

QColor TQAttributedString::foregroundAt(int index) const
{
    QColor c;
    for (const auto &a : m_attributes)
        if (a.foreground.isValid() && index >= a.range.start && index < a.range.start + a.range.length)
            c = a.foreground;
    return c;
}

int TQAttributedString::underlineAt(int index) const
{
    int u = -1;
    // A style of 0 counts as set, so a later 0 switches off an earlier underline.
    for (const auto &a : m_attributes)
        if (a.underline >= 0 && index >= a.range.start && index < a.range.start + a.range.length)
            u = a.underline;
    return u;
}

QString TQAttributedString::toHtml() const
{
    QString html;
    int i = 0;
    const int len = length();
    while (i < len) {
        const QColor c = foregroundAt(i);
        const int u = underlineAt(i);
        int j = i + 1;
        // Extends the run while the look stays the same: "abcd" with only "bc" coloured gives "a",
        // a span holding "bc", and "d".
        while (j < len && foregroundAt(j) == c && underlineAt(j) == u)
            ++j;
        QString piece = m_string.mid(i, j - i).toHtmlEscaped();
        QString style;
        if (c.isValid())
            style += QStringLiteral("color:%1;").arg(c.name(QColor::HexRgb));
        if (u > 0)
            style += QStringLiteral("text-decoration:underline;");
        if (style.isEmpty())
            html += piece;
        else
            html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, piece);
        i = j;
    }
    return QStringLiteral("<span style=\"white-space:pre;\">") + html + QStringLiteral("</span>");
}

bool TQAttributedString::operator==(const TQAttributedString &o) const
{
    if (m_string != o.m_string)
        return false;
    for (int i = 0; i < length(); ++i)
        if (foregroundAt(i) != o.foregroundAt(i) || underlineAt(i) != o.underlineAt(i))
            return false;
    return true;
}
