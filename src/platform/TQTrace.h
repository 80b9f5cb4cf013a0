#pragma once
// Diagnostics that carry what the user types or plays, or come once a second: off unless asked
// for with QT_LOGGING_RULES="cw.trace.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(cwTrace)
