#include "platform/TQWidgetMap.h"

#include <QApplication>
#include <QSaveFile>
#include <QStringList>
#include <QVariant>
#include <QWidget>

void TQWidgetMap::startIfAsked(QObject *application)
{
    const QString path = qEnvironmentVariable("CW_WIDGET_MAP");
    if (!path.isEmpty())
        new TQWidgetMap(path, application);
}

TQWidgetMap::TQWidgetMap(const QString &path, QObject *parent) : QObject(parent), m_path(path)
{
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &TQWidgetMap::write);
    m_timer.start();
}

namespace {
QString flat(QString s)
{
    return s.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void list(const QWidget *w, const QString &window, QByteArray &out)
{
    if (!w->isVisible())
        return;
    // Only the part that can be seen (and clicked): what no parent, a scroll area's viewport
    // say, cuts off.
    QRect seen(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && !w->isWindow(); p = p->isWindow() ? nullptr : p->parentWidget())
        seen &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    const QPoint at = seen.topLeft();
    const QVariant text = w->property("text");
    const QString shown = w->isWindow() ? w->windowTitle() : text.toString();
    const QStringList fields{QString::fromLatin1(w->metaObject()->className()), flat(w->objectName()),
                             QString::number(at.x()), QString::number(at.y()), QString::number(seen.width()),
                             QString::number(seen.height()), flat(shown), window};
    out += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    for (const QObject *child : w->children())
        if (child->isWidgetType() && !static_cast<const QWidget *>(child)->isWindow())
            list(static_cast<const QWidget *>(child), window, out);
}
} // namespace

void TQWidgetMap::write()
{
    QByteArray out;
    for (const QWidget *w : QApplication::topLevelWidgets())
        list(w, flat(w->objectName()), out);
    if (out == m_last)
        return;
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit())
        m_last = out;
}
