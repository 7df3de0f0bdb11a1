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
// and comments stay as they are. Kept too: the literals of schema statements (Create, Alter,
// Drop), where the server takes no parameter, and a text written more than once that holds
// nothing a driver could read otherwise (no quote, backslash, "?", brace, control character or
// half of a surrogate pair), since a GROUP BY repeating a select item is the same item to the
// server only with the same text. nullopt, with the reason in error, when a literal is left
// open or the placeholders and values do not match.
std::optional<BoundStatement> bindLiterals(const QString &sql, const std::vector<core::Variant> &values,
                                           QString *error = nullptr);

}  // namespace platform::odbc
