#pragma once
// The log of src/home: warnings and failures go to standard error, the quiet lines
// (qCDebug) only with QT_LOGGING_RULES="cw.home.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(cwHome)
