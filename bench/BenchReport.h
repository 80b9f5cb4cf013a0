#pragma once
// What every benchmark shares: running headless, and the rows of the one table scripts/bench prints.
#include <QString>

namespace cwbench {

// Without a display the benchmarks run on the offscreen platform instead of aborting.
void runHeadlessWithoutDisplay();

enum class Aim { Met, Missed, None };

// One row: what was measured, what it should be, what it was. Printed as a tagged line that
// scripts/bench gathers; the benchmark's own free-text lines stay as they are.
void row(const QString &figure, const QString &aim, const QString &result, Aim met);

// Shorthands for the usual aims: the value should be below, or at least, the limit.
void rowBelow(const QString &figure, double value, double limit, const QString &unit, int decimals = 1);
void rowAtLeast(const QString &figure, double value, double limit, const QString &unit, int decimals = 2);

} // namespace cwbench
