// The procedures of the module Sys that work on the main database: the record-number allocator
// and the installation values of ka管理.
#pragma once

#include "data/Connection.h"

#include "core/Variant.h"

#include <QString>

#include <cstdint>

namespace Sys {

// Reserves nSu consecutive numbers of the counter sTb (a table name, "km更新", "km同期",
// "rt備考"); nNo receives the first. On a server the procedure syDnNo allocates them, otherwise,
// and when it fails, the counter row of ka伝票. A count of 0 does nothing. False, reported, when
// no number could be taken: the caller must not use nNo then.
[[nodiscard]] bool syDnNo(const QString &sTb, std::int32_t nSu, std::int32_t &nNo);

// One installation setting: the column sKey of the one row of ka管理. Empty before start-up and
// for a key that is not a column of ka管理; the column's Null default when there is no row.
core::Variant syKaVL(const QString &sKey);

}  // namespace Sys

namespace data {

// The counter path of the allocator on one connection, in a transaction of its own (a savepoint
// of the caller's transaction when one is open), so that no two connections ever receive the
// same number. A missing counter row, or one holding 0, counts as 1000.
bool takeNumbers(Connection &connection, const QString &counter, std::int32_t count, std::int32_t &first,
                 QString &error);

}  // namespace data
