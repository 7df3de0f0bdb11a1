// Turns one Jet SQL statement into SQLite SQL. A recursive-descent parser over the tokens of
// JetTokenizer rebuilds the statement clause by clause: "Top n" becomes LIMIT, #dates# and
// texts meant for date columns become the stored date form, True and False -1 and 0, Now the
// local time, "+" on texts a join that passes Null on, Like the route's wildcards, and the Jet
// column types of CREATE and ALTER their SQLite declarations. Literal values become numbered
// placeholders, so one translation serves every statement of the same shape.
#pragma once

#include "platform/db/JetTokenizer.h"
#include "platform/db/Translation.h"

#include <QStringList>
#include <QStringView>

#include <functional>

namespace platform::db {

// Which service a text is for. The local route reads Like patterns with Jet's "*", "?" and
// "#"; the main route with "%" and "_". The route, not the file, decides: the practice
// database is reached by both.
enum class Route { Local, Main };

class JetTranslator {
public:
    struct Context {
        Route route = Route::Main;
        // Tells a column that holds dates whatever its name (plain names without prefixes).
        std::function<bool(QStringView column)> isDateColumn;
        // The columns of a table in order, for an INSERT that names none.
        std::function<QStringList(const QString &table)> columnsOf;
    };

    // Throws JetSqlError when the statement is not taken.
    static Translation translate(const TokenizedStatement &statement, const Context &context);
};

}  // namespace platform::db
