#pragma once
// What every benchmark shares: running headless, and the rows of the one table scripts/bench prints.
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace cwbench {

// Without a display the benchmarks run on the offscreen platform instead of aborting.
void runHeadlessWithoutDisplay();

enum class Aim { Met, Missed, None };

// A positive whole number from the environment, else `fallback`.
int envInt(const char *name, int fallback);

// One row: what was measured, what it should be, what it was. Printed as a tagged line that
// scripts/bench gathers; the benchmark's own free-text lines stay as they are.
void row(const QString &figure, const QString &aim, const QString &result, Aim met);

// Shorthands for the usual aims: the value should be below, or at least, the limit.
void rowBelow(const QString &figure, double value, double limit, const QString &unit, int decimals = 1);
void rowAtLeast(const QString &figure, double value, double limit, const QString &unit, int decimals = 2);

// The median of the values (the mean of the middle two for an even count); -1 for none.
double median(std::vector<double> values);
inline double median(const QList<double> &values)
{
    return median(std::vector<double>(values.begin(), values.end()));
}

// The measured side and its reference, timed in turn over several rounds.
struct Paired
{
    std::vector<double> ours, reference;
    double oursMedian() const { return median(ours); }
    double referenceMedian() const { return median(reference); }
    // The median of each round's own ratio ours / reference, so that drift of the machine's
    // speed between rounds falls on both sides.
    double ratioMedian() const;
};

// Runs `ours` and `reference` once each per round, the side that goes first changing every
// round, after one round that is not counted. Each answers the figure it measured.
Paired alternate(int rounds, const std::function<double()> &ours, const std::function<double()> &reference);

} // namespace cwbench
