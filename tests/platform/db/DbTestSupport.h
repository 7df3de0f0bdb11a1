// Databases for the tests of this folder, each in a temporary folder of its own, made through
// the layer itself from Jet scripts; and a text form of rows that tests compare with.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace db_test {

class TempDatabases {
public:
    TempDatabases();

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A new database made from the script text; the test fails when it cannot be made.
    std::unique_ptr<platform::db::Database> create(const QString &name, const QString &script,
                                                   platform::db::Route route = platform::db::Route::Main);
    // The roster fixture (fixtures/roster.sql).
    std::unique_ptr<platform::db::Database> roster(platform::db::Route route,
                                                   const QString &name = QStringLiteral("roster.mdb"));
    std::unique_ptr<platform::db::Database> open(const QString &name, platform::db::Route route);

private:
    QTemporaryDir m_dir;
};

// "Null", "Empty", numbers as CStr writes them, dates as #yyyy-mm-dd hh:mm:ss#, texts as they
// are, bytes as hex; one row's values joined with "|".
QString rowText(const platform::db::ResultSet &result, qsizetype row);
QStringList rowsText(const platform::db::ResultSet &result);
QString valueText(const core::Variant &value);

// The rows of a query, or "error: <message>" as the one row when it failed.
QStringList queryRows(platform::db::Database &database, const QString &sql);

QString fixturePath(const QString &name);

}  // namespace db_test
