#pragma once
#include "foundation/ModelMapping.h"

// Last day of a membership.
struct TQUserMembershipModelEndDate
{
    qint64 day = 0;
    qint64 month = 0;
    qint64 year = 0;

    static const ModelMapping::FieldTable<TQUserMembershipModelEndDate> &fieldTable();
};
