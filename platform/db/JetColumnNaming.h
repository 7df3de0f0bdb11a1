// Names a prepared query's result columns the way Jet does, since readers key their
// collections by these names: an alias as written, a column by its own name, an unnamed
// expression "Expr1000", "Expr1001" ..., and a name that two columns share qualified by table
// or alias ("A.no個人", "B.no個人"). Also tells which columns hold dates.
#pragma once

#include "platform/db/ResultSet.h"
#include "platform/db/Translation.h"

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace platform::db {

std::vector<ResultColumn> nameResultColumns(sqlite3_stmt *statement,
                                            const std::vector<ResultColumnHint> &hints);

}  // namespace platform::db
