#pragma once
// What a person sees of texts Qt renders, for tests of service texts shown as given.
#include <QString>
#include <QTextDocument>

namespace cwtest {

// A label or tooltip: rich text when it looks like markup (or is marked so), else as it is.
inline QString rendered(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    QTextDocument doc;
    if (rich)
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    return doc.toPlainText();
}

} // namespace cwtest
