/*
 * Ties the membership's dictionary keys to its fields, which ModelMapping uses both to read a
 * stored record and to write one. The lambda builds the table on the first call, and later calls
 * share it; C++ makes that initialisation thread-safe.
 */
#include "foundation/TQUserMembershipModel.h"

const ModelMapping::FieldTable<TQUserMembershipModel> &TQUserMembershipModel::fieldTable()
{
    static const ModelMapping::FieldTable<TQUserMembershipModel> table = [] {
        ModelMapping::FieldTable<TQUserMembershipModel> t;
        t.int64("grade", &TQUserMembershipModel::grade)
            .boolean("isOverdue", &TQUserMembershipModel::isOverdue)
            .text("gradeName", &TQUserMembershipModel::gradeName)
            .boolean("isWarningRemainingDays", &TQUserMembershipModel::isWarningRemainingDays)
            .int64("remainingDays", &TQUserMembershipModel::remainingDays)
            .model<TQUserMembershipModelEndDate>("endDate", &TQUserMembershipModel::endDate);
        return t;
    }();
    return table;
}
