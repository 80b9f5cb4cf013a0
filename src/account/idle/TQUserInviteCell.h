// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// An invitation row of the user popover that no page shows; its button does nothing.
#include "account/TQCellReuse.h"

#include <QWidget>

class TQUserInviteCell : public QWidget
{
    Q_OBJECT
public:
    TQUserInviteCell();
    static TQUserInviteCell *cellWithTableView(TQTableView *table);

    static constexpr int kHeight = 46; // as the popover's other rows
};
