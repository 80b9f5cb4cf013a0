#include "BenchReport.h"

#include <cstdio>

namespace cwbench {

void runHeadlessWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void row(const QString &figure, const QString &aim, const QString &result, Aim met)
{
    const char *verdict = met == Aim::Met ? "met" : met == Aim::Missed ? "MISSED" : "-";
    // Tabs separate the columns, so none may stand inside one.
    auto clean = [](QString s) { return s.replace(QLatin1Char('\t'), QLatin1Char(' ')).toUtf8(); };
    std::printf("BENCHROW\t%s\t%s\t%s\t%s\n", clean(figure).constData(), clean(aim).constData(),
                clean(result).constData(), verdict);
    std::fflush(stdout);
}

void rowBelow(const QString &figure, double value, double limit, const QString &unit, int decimals)
{
    row(figure, QStringLiteral("< %1 %2").arg(limit, 0, 'f', 0).arg(unit).trimmed(),
        QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(unit).trimmed(), value < limit ? Aim::Met : Aim::Missed);
}

void rowAtLeast(const QString &figure, double value, double limit, const QString &unit, int decimals)
{
    row(figure, QStringLiteral(">= %1 %2").arg(limit, 0, 'f', decimals).arg(unit).trimmed(),
        QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(unit).trimmed(), value >= limit ? Aim::Met : Aim::Missed);
}

} // namespace cwbench
