#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

// Our own icons, looked up by name in the compiled-in resources (":/icons/<name>.svg" or ".png").
// A missing name yields a visible placeholder and one log line per name, never a crash.
class NSImage
{
public:
    // At the icon's own size (SVG: its declared size), rendered for the screen's pixel ratio.
    static QPixmap imageNamed(const QString &name);
    // Rendered to fit `size` (logical pixels).
    static QPixmap imageNamed(const QString &name, const QSize &size);

    static bool exists(const QString &name);
    // The resource path of the icon, empty when there is none.
    static QString resourcePath(const QString &name);

    static QPixmap placeholder(const QSize &size = QSize(16, 16));
};
