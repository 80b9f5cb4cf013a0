/*
 * Prints benchmark results as tab-separated rows with a verdict, and does the arithmetic behind
 * them. alternate collects paired timings into a Paired, whose medians go through median, and a
 * benchmark passes the outcome to rowBelow, rowAtLeast or row. No state is kept between calls
 * except the environment variable that runHeadlessWithoutDisplay may set, which must happen before
 * the Qt application object is created.
 */
#include "BenchReport.h"

#include <algorithm>
#include <cstdio>

namespace cwbench {

void runHeadlessWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int envInt(const char *name, int fallback)
{
    bool ok = false;
    // Zero, negative numbers and text that is no int all give the fallback.
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

void row(const QString &figure, const QString &aim, const QString &result, Aim met)
{
    const char *verdict = met == Aim::Met ? "met" : met == Aim::Missed ? "MISSED" : "-";
    // Tabs separate the columns, so none may stand inside one.
    auto clean = [](QString s) { return s.replace(QLatin1Char('\t'), QLatin1Char(' ')).toUtf8(); };
    std::printf("BENCHROW\t%s\t%s\t%s\t%s\n", clean(figure).constData(), clean(aim).constData(),
                clean(result).constData(), verdict);
    // Output to a pipe is buffered in blocks, so without this a later crash would lose the row.
    std::fflush(stdout);
}

void rowBelow(const QString &figure, double value, double limit, const QString &unit, int decimals)
{
    // The verdict uses the unrounded value: 1.96 against 2 is met though it prints as 2.0 with one
    // decimal. A value equal to the limit misses.
    row(figure, QStringLiteral("< %1 %2").arg(limit, 0, 'f', 0).arg(unit).trimmed(),
        QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(unit).trimmed(),
        value < limit ? Aim::Met : Aim::Missed);
}

void rowAtLeast(const QString &figure, double value, double limit, const QString &unit, int decimals)
{
    row(figure, QStringLiteral(">= %1 %2").arg(limit, 0, 'f', decimals).arg(unit).trimmed(),
        QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(unit).trimmed(),
        value >= limit ? Aim::Met : Aim::Missed);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Paired::ratioMedian() const
{
    // Ours 2, 4, 9 against 1, 4, 3 gives the ratios 2, 1, 3 and so 2, where dividing the two
    // medians would give 4 / 3.
    std::vector<double> r;
    for (size_t i = 0; i < std::min(ours.size(), reference.size()); ++i)
        r.push_back(ours[i] / reference[i]);
    return median(r);
}

Paired alternate(int rounds, const std::function<double()> &ours, const std::function<double()> &reference)
{
    Paired p;
    // Round 0 is the one not counted, so rounds = 5 calls each side six times.
    for (int round = 0; round <= rounds; ++round) {
        double a = 0, b = 0;
        if (round % 2) {
            b = reference();
            a = ours();
        } else {
            a = ours();
            b = reference();
        }
        if (round > 0) {
            p.ours.push_back(a);
            p.reference.push_back(b);
        }
    }
    return p;
}

} // namespace cwbench
