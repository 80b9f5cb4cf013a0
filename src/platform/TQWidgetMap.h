#pragma once
// For the smoke test that drives the built program from outside with X input: with
// CW_WIDGET_MAP=<file> set, the program keeps in that file the shown widgets of its shown
// windows, one a line: "class<TAB>object name<TAB>x<TAB>y<TAB>width<TAB>height<TAB>text<TAB>
// window's object name", the part of it that can be seen, in screen coordinates (0 x 0 when
// another widget lies over its middle). Off (not even made) without the variable.
#include <QObject>
#include <QString>
#include <QTimer>

class TQWidgetMap : public QObject
{
public:
    // Makes the map when the variable is set; owned by the application.
    static void startIfAsked(QObject *application);

private:
    TQWidgetMap(const QString &path, QObject *parent);
    void write();

    QString m_path;
    QByteArray m_last;
    QTimer m_timer;
};
