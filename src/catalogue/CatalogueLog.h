#pragma once
// The log of src/catalogue: warnings and failures go to standard error, the quiet lines
// (qCDebug) only with QT_LOGGING_RULES="cw.catalogue.debug=true".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(cwCatalogue)
