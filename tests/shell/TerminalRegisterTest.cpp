// The register of terminal names on both kinds of main database, a database file and a server
// (the private PostgreSQL the tests start): a register of an earlier version (no table, or names
// without their folder) is brought up to date at connection and keeps its names, and a name is
// its folder's until the folder lets it go.
#include "shell/TerminalRegister.h"

#include "data/ServerConnection.h"
#include "data/SqliteConnection.h"

#include "platform/odbc/DataLink.h"

#include "tests/support/PostgresServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using shell::TerminalRegister;
using Claim = TerminalRegister::Claim;

// The file is made and closed first, so the connection under test opens one that already exists.
// It lies in the caller's folder, so dir has to outlive the connection. A failed open comes back
// as null, which the test's ASSERT_TRUE turns into a stop.
std::shared_ptr<data::Connection> databaseFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("Zelta.mdb"));
    platform::db::Database made;
    EXPECT_TRUE(made.open(path, {platform::db::Route::Main, true, 5}));
    made.close();
    auto file = std::make_shared<data::SqliteConnection>();
    return file->openFile(path, platform::db::Route::Main, 5) ? file : nullptr;
}

// Null means the failure is already recorded with its text. ADD_FAILURE is used because the ASSERT
// macros work only in functions that return void.
std::shared_ptr<data::Connection> server()
{
    QString error;
    const testing_support::PostgresServer *postgres = testing_support::PostgresServer::instance(&error);
    if (!postgres) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    using platform::odbc::initStringValue;
    // Each value goes through initStringValue because the ODBC keys are a list of their own,
    // nested here as the single value of Extended Properties. The three values are passed to one
    // arg call, which replaces all markers in one pass, so a "%2" inside a value stays as it is.
    const platform::odbc::DataLink link = platform::odbc::DataLink::parse(
        QStringLiteral("Provider=MSDASQL.1;Extended Properties=%1;User ID=%2;Password=%3")
            .arg(initStringValue(postgres->odbcKeys()), initStringValue(postgres->user()), initStringValue(postgres->password())));
    auto connection = std::make_shared<data::ServerConnection>();
    if (!connection->open(link, 5, error)) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    return connection;
}

// Four rounds run: each database first without a register, then with the earlier table holding one
// name. After the name's first claim by folder A, both kinds of round must behave alike.
TEST(TerminalRegister, AnEarlierVersionsRegisterIsBroughtUpToDateOnBothKindsOfDatabase)
{
    const QTemporaryDir dir;
    const struct {
        const char *name;
        // A function rather than a connection, so each database is opened only when the loop
        // reaches it.
        std::function<std::shared_ptr<data::Connection>()> connect;
        QString earlierTable;  // the table as an earlier version made it
    } databases[] = {
        {"a database file", [&dir] { return databaseFile(dir); },
         QStringLiteral("Create Table ka端末 (sa端末 Text(32) Not Null Constraint PrimaryKey Primary Key)")},
        {"a server", server, QStringLiteral("Create Table ka端末 (sa端末 varchar(32) Not Null Primary Key)")},
    };
    for (const auto &database : databases) {
        const std::shared_ptr<data::Connection> connection = database.connect();
        ASSERT_TRUE(connection) << database.name;
        for (const bool earlierTable : {false, true}) {
            SCOPED_TRACE(std::string(database.name) + (earlierTable ? ", names without their folder" : ", no register"));
            // The result is ignored on purpose: the table need not exist yet in the first round.
            // In the second round this removes the table the first one prepared, as both rounds
            // share a connection.
            connection->execute(QStringLiteral("Drop Table ka端末"));
            if (earlierTable) {
                ASSERT_TRUE(connection->execute(database.earlierTable)) << connection->lastError().toStdString();
                ASSERT_TRUE(connection->execute(QStringLiteral("Insert Into ka端末 (sa端末) Values ('受付1')")));
            }
            TerminalRegister names(*connection);
            ASSERT_TRUE(names.prepare()) << connection->lastError().toStdString();
            // Preparing must be repeatable: the second call meets a register that is already
            // current and still has to succeed.
            ASSERT_TRUE(names.prepare()) << "a second connection finds it up to date";
            if (earlierTable) {
                EXPECT_EQ(names.ownerOf(QStringLiteral("受付1")), QString()) << "kept, without its folder";
                // The last argument decides about a name that has no folder: false refuses it,
                // true takes it over. It never helps against a name that has a folder, as B's
                // claim with true shows further down.
                EXPECT_EQ(names.claim(QStringLiteral("受付1"), QStringLiteral("A"), 32, false), Claim::InUse)
                    << "an earlier version's name is another folder's";
                EXPECT_EQ(names.claim(QStringLiteral("受付1"), QStringLiteral("A"), 32, true), Claim::Claimed)
                    << "taken by the folder that kept it";
            } else {
                EXPECT_EQ(names.claim(QStringLiteral("受付1"), QStringLiteral("A"), 32, false), Claim::Claimed);
            }
            EXPECT_EQ(names.ownerOf(QStringLiteral("受付1")), QStringLiteral("A"));
            EXPECT_EQ(names.claim(QStringLiteral("受付1"), QStringLiteral("A"), 32, false), Claim::Claimed) << "its own";
            EXPECT_EQ(names.claim(QStringLiteral("受付1"), QStringLiteral("B"), 32, true), Claim::InUse);
            // Only the first 3 characters count here: 受付1号 is cut to 受付1, which A holds, so B is
            // refused although the full names differ.
            EXPECT_EQ(names.claim(QStringLiteral("受付1号"), QStringLiteral("B"), 3, false), Claim::InUse)
                << "alike in the characters the lock column holds";
            EXPECT_EQ(names.claim(QStringLiteral("受付2"), QStringLiteral("A"), 32, false), Claim::Claimed);
            EXPECT_EQ(names.namesOf(QStringLiteral("A")), (QStringList{QStringLiteral("受付1"), QStringLiteral("受付2")}));
            // True does not mean that a name was freed: B's release succeeds and changes nothing,
            // because the name is A's.
            EXPECT_TRUE(names.release(QStringLiteral("受付1"), QStringLiteral("B")));
            EXPECT_EQ(names.ownerOf(QStringLiteral("受付1")), QStringLiteral("A")) << "only its folder lets it go";
            EXPECT_TRUE(names.release(QStringLiteral("受付1"), QStringLiteral("A")));
            EXPECT_EQ(names.namesOf(QStringLiteral("A")), QStringList{QStringLiteral("受付2")});
            // The claim passes false, which refuses a name kept without a folder. So a release
            // must take the name out of the register and not merely clear its folder.
            EXPECT_EQ(names.claim(QStringLiteral("受付1"), QStringLiteral("B"), 32, false), Claim::Claimed)
                << "a name let go is any folder's to take";
        }
    }
}

}  // namespace
