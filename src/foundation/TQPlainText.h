#pragma once
// Texts from the service (titles, names) shown where Qt would read markup or shortcut marks
// into them: tooltips render rich text when a text looks like HTML, menus take "&" as a mnemonic.
#include <QString>

class TQPlainText
{
public:
    // A tooltip that shows exactly `text`.
    static QString toolTip(const QString &text);
    // A menu or button title that shows exactly `text`.
    static QString menuTitle(const QString &text);
};
