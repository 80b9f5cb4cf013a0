/*
 * Holds one membership as plain values, with defaults that stand for no membership, and declares
 * the table that maps them.
 */
#pragma once
#include "foundation/TQUserMembershipModelEndDate.h"

#include <memory>

// The user's membership: grade 100 member, 200 PLUS member, 0 none.
struct TQUserMembershipModel
{
    qint64 grade = 0;
    bool isOverdue = false;
    QString gradeName;
    bool isWarningRemainingDays = false;
    qint64 remainingDays = 0;
    // Null in a new record, so test it before reading the date.
    std::shared_ptr<TQUserMembershipModelEndDate> endDate;

    static const ModelMapping::FieldTable<TQUserMembershipModel> &fieldTable();
};

using TQUserMembershipModelPtr = std::shared_ptr<TQUserMembershipModel>;
