#pragma once
// The log of src/account: warnings and failures go to standard error, the quiet lines
// (qCDebug) only with QT_LOGGING_RULES="cw.account.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(cwAccount)
