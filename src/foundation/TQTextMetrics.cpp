/*
 * Finds the installed face that stands for the application font, builds fonts from it and measures
 * wrapped text. applicationFontFamily() does the search once, and the other font methods rest on
 * its stored answer.
 */
#include "foundation/TQTextMetrics.h"

#include "foundation/FoundationLog.h"

#include <QDebug>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace {

const QString kFontName = QStringLiteral("NotoSansCJK-Regular");

QString findApplicationFamily()
{
    const QStringList families = QFontDatabase::families();
    // Simplified Chinese first: every user-visible text of ours is Chinese.
    for (const char *preferred : {"Noto Sans CJK SC", "Noto Sans SC", "Noto Sans CJK TC", "Noto Sans CJK JP"}) {
        const QString name = QString::fromLatin1(preferred);
        if (families.contains(name))
            return name;
    }
    // None of the preferred names is there, so the first family with the common prefix will do.
    for (const QString &f : families) {
        if (f.startsWith(QLatin1String("Noto Sans CJK")))
            return f;
    }
    return {};
}

} // namespace

QString TQTextMetrics::applicationFontFamily()
{
    // A static initialiser runs once per process, so the warning appears at most once and a font
    // installed later is not noticed.
    static const QString family = [] {
        const QString f = findApplicationFamily();
        if (f.isEmpty())
            qCWarning(cwFoundation) << "TQTool: font" << kFontName << "is not installed (fonts-noto-cjk)";
        else
            QFont::insertSubstitution(kFontName, f);
        return f;
    }();
    return family;
}

bool TQTextMetrics::applicationFontAvailable()
{
    return !applicationFontFamily().isEmpty();
}

QFont TQTextMetrics::FontSize(qreal size)
{
    const QString family = applicationFontFamily();
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    // A pixel size must be above zero; 13.6 becomes 14 and 0.2 becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QSizeF TQTextMetrics::sizeOfStr(const QString &str, const QFont &font, const QSizeF &maxSize, NSLineBreakMode)
{
    if (str.isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF fm(font);
    const QRectF bounds(0, 0, maxSize.width(), maxSize.height());
    // Lines break at words, or inside a word too long for the width. Only the width is capped
    // below, so the height can exceed maxSize.
    QSizeF size = fm.boundingRect(bounds, Qt::TextWordWrap | Qt::TextWrapAnywhere, str).size();
    size.setWidth(qMin(size.width(), maxSize.width()));
    return size;
}
