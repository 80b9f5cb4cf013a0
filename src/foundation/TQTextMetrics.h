#pragma once
// The application's face and what a text needs in it.
#include "platform/NSLineBreakMode.h"

#include <QFont>
#include <QSizeF>
#include <QString>

class TQTextMetrics
{
public:
    // The application face ("NotoSansCJK-Regular", the installed Noto Sans CJK) at `size` points
    // (one point = one logical pixel, as on the platform the layouts were drawn for).
    static QFont FontSize(qreal size);
    // False when the face is not installed; FontSize() then falls back to the default face.
    static bool applicationFontAvailable();
    // The installed family that stands for "NotoSansCJK-Regular" (empty when none).
    static QString applicationFontFamily();

    // Size the text needs in `font`, wrapped within `maxSize`; zero for no text. The mode is
    // accepted and not applied.
    static QSizeF sizeOfStr(const QString &str, const QFont &font, const QSizeF &maxSize,
                            NSLineBreakMode mode = NSLineBreakMode::ByWordWrapping);
};
