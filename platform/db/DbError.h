// Why a database operation failed, for the service that reports it. The statement is the text
// the caller gave, so that the report shows what the program wrote.
#pragma once

#include <QString>

namespace platform::db {

struct DbError {
    enum class Code {
        None,
        Syntax,              // not valid Jet SQL
        Unsupported,         // valid Jet, but nothing this layer offers
        ServerDialect,       // written for the server: never run here
        MultipleStatements,  // a second statement after ";": never run
        Parameters,          // values given do not match the "?" placeholders
        FileMissing,
        AccessFile,          // a real Access file: this program cannot open it
        NotADatabase,
        Damaged,             // a SQLite file whose content is broken (cut short, overwritten)
        Busy,                // another connection holds the lock past the busy timeout
        Constraint,          // a key or NOT NULL rule refused the change
        ReadOnly,            // the file cannot be written: opened read-only, or its rights refuse it
        NoRow,               // the row to edit was not found
        Engine,              // any other failure of SQLite
    };

    Code code = Code::None;
    QString message;
    QString statement;
    int engineCode = 0;  // SQLite's extended result code, where SQLite failed

    explicit operator bool() const { return code != Code::None; }

    // The kind of failure that SQLite's result code (primary or extended) stands for.
    static Code ofEngine(int rc);
};

}  // namespace platform::db
