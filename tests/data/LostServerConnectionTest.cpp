// A server connection that is gone says so on every statement, a change or a read, rather than
// each failing as a refusal of its own.
#include "tests/data/DataTestSupport.h"
#include "tests/data/ServerMain.h"

#include "data/ServerConnection.h"
#include "data/zSvr.h"

#include "platform/odbc/DataLink.h"

#include <gtest/gtest.h>

using namespace data_test;

namespace {

const QString kLost = QStringLiteral("ｻｰﾊﾞｰとの接続が切れました");

TEST(LostServerConnection, EveryLaterStatementSaysTheConnectionIsGone)
{
    DataFolder folder;
    ASSERT_NO_FATAL_FAILURE(openServerMain(folder));
    const std::shared_ptr<data::Connection> connection = zSvr::instance().connection();
    ASSERT_TRUE(connection->execute(QStringLiteral("Insert Into ka伝票 (sk伝票, no伝票) Values ('t', 1)")))
        << connection->lastError().toStdString();
    const std::unique_ptr<data::Cursor> own = connection->open(QStringLiteral("Select pg_backend_pid()"));
    platform::db::ResultSet pid;
    ASSERT_TRUE(own && own->fetch(pid) && pid.rowCount() == 1);
    const core::Variant backend = pid.value(0, 0);

    // The server ends the program's session, as a restart or a network cut does.
    const std::optional<platform::odbc::DataLink> link =
        platform::odbc::DataLink::read(folder.path(QStringLiteral("Dbs/Zelta.udl")));
    ASSERT_TRUE(link);
    data::ServerConnection administrator;
    QString error;
    ASSERT_TRUE(administrator.open(*link, 30, error)) << error.toStdString();
    ASSERT_TRUE(administrator.execute(QStringLiteral("Select pg_terminate_backend(?)"), {backend}))
        << administrator.lastError().toStdString();

    const struct {
        const char *name;
        std::function<QString()> run;  // the failure's words, empty when it did not fail
    } statements[] = {
        {"a change",
         [&] {
             return connection->execute(QStringLiteral("Update ka伝票 Set no伝票 = 2")) ? QString() : connection->lastError();
         }},
        {"a read",
         [&] {
             const std::unique_ptr<data::Cursor> cursor = connection->open(QStringLiteral("Select no伝票 From ka伝票"));
             platform::db::ResultSet rows;
             if (!cursor)
                 return connection->lastError();
             return cursor->fetch(rows) ? QString() : cursor->error();
         }},
        {"a change again", [&] {
             return connection->execute(QStringLiteral("Delete From ka伝票")) ? QString() : connection->lastError();
         }},
    };
    for (const auto &statement : statements) {
        SCOPED_TRACE(statement.name);
        const QString failure = statement.run();
        EXPECT_TRUE(failure.startsWith(kLost)) << failure.toStdString();
    }
}

}  // namespace
