// What the views' reference lookups share: the roster application's say on a lookup the host
// left open, and the follow-up statement filled with the chosen value.
#pragma once

#include "data/Array2D.h"

#include "core/Variant.h"

#include <QString>

#include <cstdint>

namespace services {

// Asks the application's lookup hook (Usr::usLkUp) about the lookup of field in table; it may set the candidate
// statement, the lookup state and the next cell.
void askApplicationLookup(const QString &table, const QString &field, const QString &entry, QString &sql,
                          std::int16_t &answer, QString &next);

// Fills every "?" of a follow-up statement with the chosen value in one pass, never rescanning
// what it inserted: inside quotes as text with its quotes doubled, elsewhere as the literal
// the answer column's type prefix asks for.
QString fillFollowUp(const QString &sql, const QString &column, const core::Variant &value);

// Reads the first row of a filled follow-up statement, on the local database when it began
// with "CL:" (local), else on the main database, as pairs: (i, 0) the field name, (i, 1) its
// value. False, with no pairs, when the statement found no row: nothing is then to be written.
bool readFollowUp(const QString &sql, bool local, data::Array2D &pairs);

}  // namespace services
