/*
 * Defines the category object; its threshold leaves debug lines off by default.
 */
#include "catalogue/CatalogueLog.h"

Q_LOGGING_CATEGORY(cwCatalogue, "cw.catalogue", QtInfoMsg)
