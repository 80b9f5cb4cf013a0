#include "foundation/TQPlainText.h"

#include <QTextDocument>

QString TQPlainText::toolTip(const QString &text)
{
    if (text.isEmpty() || !Qt::mightBeRichText(text))
        return text;
    // Escaped inside a rich-text wrapper, so it is shown, not read; lines stay as they were.
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

QString TQPlainText::menuTitle(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}
