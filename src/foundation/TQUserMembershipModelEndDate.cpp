/*
 * Maps the day, month and year of a membership's end to keys of the same names, through a table
 * built once on first use.
 */
#include "foundation/TQUserMembershipModelEndDate.h"

const ModelMapping::FieldTable<TQUserMembershipModelEndDate> &TQUserMembershipModelEndDate::fieldTable()
{
    static const ModelMapping::FieldTable<TQUserMembershipModelEndDate> table = [] {
        ModelMapping::FieldTable<TQUserMembershipModelEndDate> t;
        t.int64("day", &TQUserMembershipModelEndDate::day)
            .int64("month", &TQUserMembershipModelEndDate::month)
            .int64("year", &TQUserMembershipModelEndDate::year);
        return t;
    }();
    return table;
}
