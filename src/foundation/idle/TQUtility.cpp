/*
 * Makes a bare widget, owned by the parent if one is given.
 */
#include "foundation/idle/TQUtility.h"

#include <QWidget>

QWidget *TQUtility::line(QWidget *parent)
{
    return new QWidget(parent);
}
