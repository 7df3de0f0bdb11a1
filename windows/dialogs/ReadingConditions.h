// The reading search's conditions, written on the stored reading as it stands: a reading may be
// stored in hiragana, katakana or half-width katakana, and the program, not the database, knows
// how they fold to one another, so that the same condition selects the same persons on the
// database file and on a server.
#pragma once

#include "platform/db/SqlText.h"

#include <QString>

#include <vector>

namespace windows::readings {

// The kana row's readings (its first kana, folded, from `from` up to `to`) however stored; its
// "?" places filled.
QString rowCondition(const QString &column, char16_t from, char16_t to);

// Readings that begin with a folded reading, stored in any of its scripts: the condition's shape
// stays the same for every reading and only its bounds (prefixBounds) change.
QString prefixRange(const QString &column);
std::vector<platform::db::SqlArgument> prefixBounds(const QString &folded);

}  // namespace windows::readings
