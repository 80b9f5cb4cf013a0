#pragma once
// The log of src/controls: warnings and failures go to standard error, the quiet lines
// (qCDebug) only with QT_LOGGING_RULES="cw.controls.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(cwControls)
