/*
 * Passes the window's layout name straight on to the page window base.
 */
#include "account/TQLoginWebWC.h"

TQLoginWebWC::TQLoginWebWC(const QString &windowNibName) : TQLoginPageWC(windowNibName)
{
}
