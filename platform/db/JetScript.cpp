/*
 * Cuts a script into statements and runs them against a database as one unit. runFile reads the
 * file, has split collect all statements, and only then opens the transaction, so a script that
 * cannot be split changes nothing. Each failure returns before the commit and leaves the undoing
 * to the Transaction object.
 */
#include "platform/db/JetScript.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QFile>

namespace platform::db {

bool JetScript::split(const QString &script, QList<Statement> &statements, QString &error)
{
    statements.clear();
    Statement current;
    const QStringList lines = script.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of Windows line ends, which would otherwise
        // hide the final ";".
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        if (current.sql.isEmpty())
            current.line = int(i + 1);
        else
            current.sql += u'\n';
        if (line.endsWith(u';')) {
            current.sql += line.chopped(1);
            statements.append(current);
            current = Statement();
        } else {
            current.sql += line;
        }
    }
    // The statements completed before the unfinished one stay in the list.
    if (!current.sql.isEmpty()) {
        error = QStringLiteral("line %1: the statement does not end with \";\"").arg(current.line);
        return false;
    }
    return true;
}

bool JetScript::runFile(Database &database, const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QList<Statement> statements;
    if (!split(QString::fromUtf8(file.readAll()), statements, error)) {
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    Transaction transaction(database);
    if (!transaction.isActive()) {
        error = path + QStringLiteral(": ") + database.lastError().message;
        return false;
    }
    for (const Statement &statement : std::as_const(statements)) {
        if (!database.execute(statement.sql)) {
            // Gives, for example, "schema.sql:12: reason", where 12 is the line on which the
            // statement begins. The message is read before the return ends the transaction, which
            // could replace the last error.
            error = QStringLiteral("%1:%2: %3")
                        .arg(path, QString::number(statement.line), database.lastError().message);
            return false;
        }
    }
    if (!transaction.commit()) {
        error = path + QStringLiteral(": ") + database.lastError().message;
        return false;
    }
    return true;
}

}  // namespace platform::db
