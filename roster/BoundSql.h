// Statements of the roster's controllers on the main database with their values bound, for
// every statement that carries a user's answer or a stored text: no value is ever spliced into
// the SQL. A failure is reported quietly under the caller's procedure, as every data service is.
#pragma once

#include "platform/db/ResultSet.h"

#include "core/Variant.h"

#include <QString>

#include <vector>

namespace data {
class Connection;
}

namespace roster {

// The main database's connection; null, reported, while none is open.
data::Connection *mainConnection(const QString &procedure);

// The rows of a query; false after reporting the failure. failure: the database's words for a
// failure, for the caller to say.
bool readBound(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values,
               platform::db::ResultSet &rows, QString *failure = nullptr);

// Runs a statement; false after reporting the failure. changed: the rows it changed; failure:
// the database's words for a failure, for the caller to say.
bool executeBound(const QString &procedure, const QString &sql, const std::vector<core::Variant> &values,
                  qint64 *changed = nullptr, QString *failure = nullptr);

}  // namespace roster
