// No value travels to the server inside a statement's text: every text literal the program wrote
// ('...' or N'...') leaves the text as a bound parameter, as the translator does on a database
// file. A driver that misreads a value in the text (half of a surrogate pair taking the closing
// quote with it, a backslash, a NUL) then has no text to turn into SQL.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::odbc {

struct BoundStatement {
    QString sql;
    std::vector<core::Variant> values;  // one per "?" of sql, in order
};

// The statement in the server's dialect with its literals made parameters; the caller's own "?"
// placeholders keep their values, in order among the literals'. Quoted names ("..." and [...])
// and comments stay as they are. Schema statements (Create, Alter, Drop) keep their literals:
// the server takes no parameter there. nullopt, with the reason in error, when a literal is
// left open or the placeholders and values do not match.
std::optional<BoundStatement> bindLiterals(const QString &sql, const std::vector<core::Variant> &values,
                                           QString *error = nullptr);

}  // namespace platform::odbc
