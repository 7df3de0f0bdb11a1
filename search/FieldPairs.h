// Adjacent list columns that share one caption when column names carry type prefixes: a key
// ("yk", "ik", "nk", "no", "sk") followed by its name ("sa", "sz") with the same rest.
#pragma once

#include <QString>

namespace search {

bool isPrefixPair(const QString &first, const QString &second);

}  // namespace search
