#include "platform/TQWidgetMap.h"

#include <QApplication>
#include <QRegion>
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

// Whether a widget stacked above `w` or above one of its parents (a popover, an overlay page)
// takes the pointer at `point`: a click there would not reach `w`.
bool covered(const QWidget *w, const QPoint &point)
{
    for (const QWidget *c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        const QObjectList &siblings = c->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(c) + 1; i < siblings.size(); ++i) {
            if (!siblings.at(i)->isWidgetType())
                continue;
            // As the pointer finds it: through a widget that lets it pass, and beside its mask.
            const auto *above = static_cast<const QWidget *>(siblings.at(i));
            if (!above->isVisible() || above->isWindow() || above->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QPoint inside = above->mapFromGlobal(point);
            if (above->rect().contains(inside) && (above->mask().isEmpty() || above->mask().contains(inside)))
                return true;
        }
    }
    return false;
}

void list(const QWidget *w, const QString &window, QByteArray &out)
{
    if (!w->isVisible())
        return;
    // Only the part that can be seen (and clicked): what no parent, a scroll area's viewport
    // say, cuts off; and only when nothing lies over its middle, where a click would go.
    QRect seen(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && !w->isWindow(); p = p->isWindow() ? nullptr : p->parentWidget())
        seen &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    if (seen.isEmpty() || covered(w, seen.center()))
        seen = QRect(seen.topLeft(), QSize(0, 0));
    const QPoint at = seen.topLeft();
    const QVariant text = w->property("text");
    const QString shown = w->isWindow() ? w->windowTitle() : text.toString();
    const QStringList fields{QString::fromLatin1(w->metaObject()->className()),
                             flat(w->objectName()),
                             QString::number(at.x()),
                             QString::number(at.y()),
                             QString::number(seen.width()),
                             QString::number(seen.height()),
                             flat(shown),
                             window};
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
