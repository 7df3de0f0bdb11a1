// SQL scripts in the Jet dialect, as the schema and sample data are written: each statement
// ends with ";" at the end of a line, and lines that begin with "--" are comments.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

class Database;

class JetScript {
public:
    struct Statement {
        QString sql;
        int line = 0;  // where it begins, from 1
    };

    // The statements of a script; false when text is left after the last ";" (error says where).
    static bool split(const QString &script, QList<Statement> &statements, QString &error);

    // Runs every statement of the script file in one transaction; on the first failure nothing
    // stays and error names the file, the line and the reason.
    static bool runFile(Database &database, const QString &path, QString &error);
};

}  // namespace platform::db
