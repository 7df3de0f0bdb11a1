// What the views' reference lookups share: the roster application's say on a lookup the host
// left open, and the follow-up statement filled with the chosen value.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <cstdint>

namespace services {

// Asks the application hook "usLkUp" about the lookup of field in table; it may set the candidate
// statement, the lookup state and the next cell.
void askApplicationLookup(const QString &table, const QString &field, const QString &entry, QString &sql,
                          std::int16_t &answer, QString &next);

// Fills every "?" of a follow-up statement with the chosen value in one pass, never rescanning
// what it inserted: inside quotes as text with its quotes doubled, elsewhere as the literal
// the answer column's type prefix asks for.
QString fillFollowUp(const QString &sql, const QString &column, const core::Variant &value);

}  // namespace services
