// The conventions of the program's SQL texts: "?" placeholders filled in the safe form (the
// filler behind zSvr.T_CnvSq and zClt.T_CnvSq), date literals of the two dialects (TsCnvDt),
// the "CL:" prefix that sends a text to the local database, and "∥" for the line breaks of
// long-text ("st") columns.
#pragma once

#include "platform/db/JetTranslator.h"

#include "core/Variant.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace platform::db {

enum class SqlDialect { Jet, Server };

// SQL the program itself built (a column list, a table name, a condition): the only text a
// bare placeholder takes besides a number.
struct SqlFragment {
    QString text;
};

using SqlArgument = std::variant<core::Variant, SqlFragment>;

// Fills the "?" placeholders of sql from left to right in one pass that never looks at what
// it inserted, so a "?" inside a value survives and the next placeholder filled is always the
// next one the caller wrote.
// - A placeholder inside quotes ('?', '%?%', "?") takes any value as text, its quote
//   characters doubled; Null gives the empty text.
// - A bare placeholder takes a number, a text that is wholly a number, a flag, or an
//   SqlFragment; Null and Empty leave it empty. Anything else (a date, other text) is refused:
//   the placeholder is left empty and filling goes on.
// Placeholders left over stay; values left over change nothing. False when a value was
// refused; error then names it.
bool fillPlaceholders(QString &sql, const std::vector<SqlArgument> &values, QString *error = nullptr);

// The "?" placeholders of sql as fillPlaceholders reads them, in order: each one's place and the
// quote character it stands between (none for a bare one).
struct Placeholder {
    qsizetype position;
    QChar quote;
};
std::vector<Placeholder> placeholdersOf(QStringView sql);

// TsCnvDt: the literal of a date value, "#11/15/2010#" (a four-digit year: a two-digit one
// misreads dates outside 1930 to 2029) or "'2010/11/15'" on the server; for anything that is
// not a date (no value, a text, a number, Null) the literal of the current date and time:
// "#11/15/2010 09:05:03#" or " Getdate() ". A date that cannot be written sets failed and
// gives the current time too.
QString dateLiteral(const std::optional<core::Variant> &value, SqlDialect dialect,
                    bool *failed = nullptr);

// The "CL:" rule: a text that begins with "CL:" is meant for the local database and travels
// there without those three characters; any other text goes to the main database. Most
// receivers compare exactly; a few compare after upper-casing.
enum class PrefixMatch { Exact, IgnoringCase };

struct RoutedText {
    Route route;
    QString sql;
};

RoutedText routeOf(const QString &sql, PrefixMatch match = PrefixMatch::Exact);

// Long text in "st" columns: each line break stored as "∥", given back as CR LF.
QString storeLineBreaks(const QString &text);
QString restoreLineBreaks(const QString &text);

}  // namespace platform::db
