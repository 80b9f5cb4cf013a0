/*
 * Builds a 260-wide row filled by one flat button and gets such rows for a table through the reuse
 * helper.
 */
#include "account/idle/TQUserInviteCell.h"

#include <QPushButton>

TQUserInviteCell::TQUserInviteCell()
{
    resize(260, kHeight);
    auto *invite = new QPushButton(QStringLiteral("邀请好友得优惠"), this);
    invite->setFlat(true);
    invite->setGeometry(0, 0, 260, kHeight);
}

TQUserInviteCell *TQUserInviteCell::cellWithTableView(TQTableView *table)
{
    return TQReuseCell<TQUserInviteCell>(table, QStringLiteral("TQUserInviteCell"));
}
