/*
 * Makes throwaway databases and turns query results into text that tests can compare. A script,
 * given directly or read from the roster fixture, is run into a new file, and a further connection
 * can then be opened on that file by name. Query rows become strings value by value, and a failed
 * query becomes an error row. Setup failures are recorded with EXPECT, so the helpers still return
 * a database and the test goes on. The folder is removed with its TempDatabases, which should
 * therefore outlive the databases it handed out.
 */
#include "tests/platform/db/DbTestSupport.h"

#include "tests/support/TestPaths.h"

#include "platform/db/JetScript.h"
#include "platform/db/StoredDate.h"

#include "core/Convert.h"

#include <QFile>

#include <gtest/gtest.h>

namespace db_test {

using platform::db::Database;
using platform::db::OpenOptions;
using platform::db::Route;

TempDatabases::TempDatabases()
{
    EXPECT_TRUE(m_dir.isValid());
}

std::unique_ptr<Database> TempDatabases::create(const QString &name, const QString &script, Route route)
{
    auto database = std::make_unique<Database>();
    OpenOptions options;
    options.route = route;
    options.create = true;
    EXPECT_TRUE(database->open(path(name), options)) << database->lastError().message.toStdString();
    // The script runner takes a file name, so the text is first written beside the database, as
    // uLocal.mdb.sql for uLocal.mdb.
    QFile file(path(name + QStringLiteral(".sql")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();
    QString error;
    EXPECT_TRUE(platform::db::JetScript::runFile(*database, file.fileName(), error)) << error.toStdString();
    return database;
}

std::unique_ptr<Database> TempDatabases::roster(Route route, const QString &name)
{
    QFile file(fixturePath(QStringLiteral("roster.sql")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return create(name, QString::fromUtf8(file.readAll()), route);
}

std::unique_ptr<Database> TempDatabases::open(const QString &name, Route route)
{
    auto database = std::make_unique<Database>();
    OpenOptions options;
    options.route = route;
    EXPECT_TRUE(database->open(path(name), options)) << database->lastError().message.toStdString();
    return database;
}

QString valueText(const core::Variant &value)
{
    using Type = core::Variant::Type;
    switch (value.type()) {
    case Type::Empty:
        return QStringLiteral("Empty");
    case Type::Null:
        return QStringLiteral("Null");
    case Type::Date:
        // A date that has no stored form shows as "#?#", so it still differs from Null and from a
        // text.
        return u'#' + platform::db::storeddate::fromSerial(value.dateValue()).value_or(QStringLiteral("?")) + u'#';
    case Type::Bytes:
        return QString::fromLatin1(value.bytesValue().toHex());
    default:
        // The number 1 and the text "1" both come out as 1 here, so a comparison of rows does not
        // tell their types apart.
        return core::CStr(value);
    }
}

QString rowText(const platform::db::ResultSet &result, qsizetype row)
{
    QStringList values;
    for (int c = 0; c < result.columnCount(); ++c)
        values.append(valueText(result.value(row, c)));
    return values.join(u'|');
}

QStringList rowsText(const platform::db::ResultSet &result)
{
    QStringList rows;
    for (qsizetype r = 0; r < result.rowCount(); ++r)
        rows.append(rowText(result, r));
    return rows;
}

QStringList queryRows(Database &database, const QString &sql)
{
    // The message lands in the compared list, so a failing comparison prints why the query failed.
    const std::optional<platform::db::ResultSet> result = database.query(sql);
    if (!result)
        return {QStringLiteral("error: ") + database.lastError().message};
    return rowsText(*result);
}

QString fixturePath(const QString &name)
{
    return testing_support::sourcePath(QStringLiteral("tests/platform/db/fixtures/") + name);
}

}  // namespace db_test
