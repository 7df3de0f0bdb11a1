// The persons that still use a code of one of the roster's masters. Deleting such a code leaves
// them a code that no lookup or list names, so the user is asked first.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace roster {

// How many persons use the code of that master table (ms担当, ms区分1, ms区分2, ms敬称, ms連絡);
// nullopt for another table or when the count cannot be read.
std::optional<std::int32_t> personsUsingCode(const QString &masterTable, const QString &code);

// True when the code may go: no person uses it, or the user agreed to the question that names
// how many do.
bool mayDeleteCode(const QString &masterTable, const QString &code);

}  // namespace roster
