// The template databases the program ships, and the plain-name installation the tests build from
// the same scripts: each opens and holds the metadata that describes its own tables.
#include "core/Convert.h"
#include "platform/db/JetScript.h"
#include "tests/platform/db/DbTestSupport.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::db::Database;
using platform::db::OpenOptions;
using platform::db::Route;

// Opens the databases found under the folder that ZELTA_APDATA names, asks them for single counts
// and flags, and then holds their dbField rows against the tables really present. The path runs
// from openShipped through single to expectMetadataMatchesTables, which checks both directions, or
// only one for partial copies. The last test takes nothing from that folder: it builds a database
// of its own by running the plain scripts in turn.
QString shipped(const QString &name)
{
    return qEnvironmentVariable("ZELTA_APDATA") + QLatin1Char('/') + name;
}

// A failed open is recorded as a test failure but does not stop the test; the caller still gets
// the object and goes on with its queries.
std::unique_ptr<Database> openShipped(const QString &name)
{
    auto db = std::make_unique<Database>();
    EXPECT_TRUE(db->open(shipped(name), OpenOptions{Route::Local})) << name.toStdString() << ": "
                                                                    << db->lastError().message.toStdString();
    return db;
}

// Anything but exactly one row is a failure and yields an empty Variant, so that the caller's
// comparison can still run without reading a missing row.
core::Variant single(Database &db, const QString &sql)
{
    const auto result = db.query(sql);
    EXPECT_TRUE(result && result->rowCount() == 1) << sql.toStdString();
    return result && result->rowCount() == 1 ? result->value(0, 0) : core::Variant();
}

// Partial drops the check that a described field exists; that columns must be described holds for
// both.
enum class Copies { Whole, Partial };

// Every column of a described table is described, and (except in the local copies of the
// masters, which keep only the columns they are read by) every described field exists.
void expectMetadataMatchesTables(Database &db, Copies copies = Copies::Whole)
{
    const auto fields = db.query(QStringLiteral("Select sTbl, sField From dbField"));
    // An ASSERT here leaves only this function, not the test that called it.
    ASSERT_TRUE(fields);
    // Without any rows both loops below would have nothing to check and the test would pass.
    ASSERT_GT(fields->rowCount(), 0);
    QMap<QString, QStringList> described;
    for (qsizetype row = 0; row < fields->rowCount(); ++row) {
        const QString table = fields->value(row, 0).stringValue();
        const QString field = fields->value(row, 1).stringValue();
        if (!db.hasTable(table))
            continue;  // a table that lives in the other database
        if (copies == Copies::Whole) {
            EXPECT_TRUE(db.hasField(table, field)) << table.toStdString() << "." << field.toStdString();
        }
        described[table] << field;
    }
    for (auto it = described.cbegin(); it != described.cend(); ++it) {
        // The names are matched without regard to case. Only tables with at least one dbField row
        // get this far, so a table that is not described at all goes unnoticed here.
        for (const QString &column : db.fieldNames(it.key()))
            // The record stamp is described nowhere: no list or entry window may take it up.
            EXPECT_TRUE(column == QStringLiteral("no版") || it.value().contains(column, Qt::CaseInsensitive))
                << it.key().toStdString() << "." << column.toStdString() << " has no metadata";
    }
}

TEST(Templates, PracticeDatabaseHoldsPagesOfPersonsAndItsMetadata)
{
    auto db = openShipped(QStringLiteral("Dbs/Lesson$$$.mdb"));
    EXPECT_GE(core::CLng(single(*db, QStringLiteral("Select Count(*) From ms個人"))), 400);
    EXPECT_GT(core::CLng(single(*db, QStringLiteral("Select Count(*) From tb賀状履歴"))), 0);
    EXPECT_GT(core::CLng(single(*db, QStringLiteral("Select Count(*) From ms個人 Where bo年賀 = 2"))), 0)
        << "greeting flags hold 2 as written";
    // A person whose sk担当 finds no partner would lower the joined count, and a doubled sk担当 in
    // ms担当 would raise it.
    EXPECT_EQ(single(*db, QStringLiteral("Select Count(*) From ms個人 P Inner Join ms担当 T On P.sk担当 = T.sk担当")),
              single(*db, QStringLiteral("Select Count(*) From ms個人")));
    expectMetadataMatchesTables(*db);
}

TEST(Templates, LocalDatabaseDescribesTheInstallation)
{
    auto db = openShipped(QStringLiteral("Dbs/uLocal$$$.mdb"));
    EXPECT_EQ(core::CLng(single(*db, QStringLiteral("Select boPfx From dbUsr"))), 1);
    EXPECT_GT(core::CLng(single(*db, QStringLiteral("Select Count(*) From dbTable"))), 0);
    EXPECT_GT(core::CLng(single(*db, QStringLiteral("Select Count(*) From kb区分"))), 0);
    expectMetadataMatchesTables(*db, Copies::Partial);
}

TEST(Templates, NewMainDatabasesStartEmptyButDescribed)
{
    for (const QString &name : {QStringLiteral("Zelta.mdb"), QStringLiteral("Moto.mdb")}) {
        auto db = openShipped(name);
        EXPECT_EQ(core::CLng(single(*db, QStringLiteral("Select Count(*) From ms個人"))), 0);
        EXPECT_GT(core::CLng(single(*db, QStringLiteral("Select Count(*) From ms敬称"))), 0);
        expectMetadataMatchesTables(*db);
    }
}

TEST(Templates, PlainNamingInstallationUsesDomainNames)
{
    // Declared before the database, so it is destroyed after it: the file is closed by the time
    // its folder is removed.
    QTemporaryDir dir;
    Database db;
    ASSERT_TRUE(db.open(dir.filePath(QStringLiteral("uLocal.mdb")), OpenOptions{Route::Local, true}));
    // The scripts run in this order on the one open database, and the first that fails ends the
    // test with its error.
    for (const char *script : {"local.sql", "dict.sql", "dict-local.sql", "codes.sql"}) {
        QString error;
        ASSERT_TRUE(platform::db::JetScript::runFile(
            db, testing_support::sourcePath(QStringLiteral("apdata/sql/plain/") + QLatin1String(script)), error))
            << error.toStdString();
    }
    // The opposite of the shipped local database, where boPfx is 1.
    EXPECT_EQ(core::CLng(single(db, QStringLiteral("Select boPfx From dbUsr"))), 0);
    // Exactly one row per name is expected, so a missing domain fails as much as one entered
    // twice.
    for (const char16_t *column : {u"並順", u"排他", u"更新"})
        EXPECT_EQ(core::CLng(single(db, QStringLiteral("Select Count(*) From dbDomn Where sDomn = '%1'")
                                                .arg(QString::fromUtf16(column)))),
                  1)
            << QString::fromUtf16(column).toStdString();
    expectMetadataMatchesTables(db, Copies::Partial);
}

}  // namespace
