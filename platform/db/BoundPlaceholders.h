// The program's "?" placeholders (as fillPlaceholders in SqlText.h reads them) made bound
// parameters, so that a statement run once per record is prepared once and no value is ever
// written into its text.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <vector>

namespace platform::db {

// A bare placeholder takes its value as it is, by its type; one inside quotes takes the value as
// text (Null as the empty text), the rest of its quoted text joined around it with "+" ('%?%'
// reads ('%' + ? + '%')). A quoted text that is the placeholder alone ('?') keeps Null: a record
// whose key is Null then matches no row, rather than the rows whose key is the empty text.
struct BoundPlaceholders {
    enum class Kind { Bare, InText, WholeText };
    QString sql;
    std::vector<Kind> kinds;  // per parameter, in the order of the text

    // One value per parameter from the record's values in order; Null past the record's last.
    std::vector<core::Variant> values(const std::vector<core::Variant> &record) const;
};

BoundPlaceholders boundPlaceholders(const QString &sql);

}  // namespace platform::db
