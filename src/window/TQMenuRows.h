#pragma once
// Shared look of the sidebar's entry, rows and headers: 44/44/44, hover 100/100/100 unless selected.
#include <QColor>

namespace TQMenuRows {
inline QColor normalColor()
{
    return QColor(44, 44, 44);
}
inline QColor hoverColor()
{
    return QColor(100, 100, 100);
}
inline QColor accentColor()
{
    return QColor(215, 171, 114);
}
} // namespace TQMenuRows
