// The program reaches a server from a data link file's ODBC keys; a login the server refuses
// fails with the driver's reason, and the password is in no message.
#include "tests/platform/odbc/OnPostgres.h"

#include "tests/support/PostgresServer.h"

#include "platform/odbc/DataLink.h"

#include "core/Convert.h"

#include <QTemporaryDir>

using platform::odbc::Connection;
using platform::odbc::DataLink;

namespace {

// Each test opens its own Connection with the login it wants; the fixture supplies just the server
// and a folder for the data link file.
class Connecting : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        server = testing_support::PostgresServer::instance(&error);
        ASSERT_TRUE(server) << error.toStdString();
    }
    // The connection string the program makes of a data link file naming the server through
    // the ODBC provider, with this login.
    QString fromDataLink(const QString &database, const QString &password)
    {
        // The path stays the same, so a later call in one test replaces the file of the earlier
        // one.
        const QString path = folder.filePath(QStringLiteral("Zelta.udl"));
        // Each value is quoted by initStringValue, because the ODBC keys are a list of their own
        // and a password may hold a semicolon; bare, either would end at its first semicolon. The
        // check is an EXPECT because a fatal assertion can't be used in a function that returns a
        // value.
        EXPECT_TRUE(DataLink::write(path, QStringLiteral("Provider=MSDASQL.1;Extended Properties=%1;User ID=%2;Password=%3")
                                              .arg(platform::odbc::initStringValue(server->odbcKeys(database)),
                                                   platform::odbc::initStringValue(server->user()),
                                                   platform::odbc::initStringValue(password))));
        QString error;
        const std::optional<DataLink> link = DataLink::read(path, &error);
        EXPECT_TRUE(link) << error.toStdString();
        // A link that can't be read or turned into ODBC keys gives an empty string.
        return link ? link->odbcConnectionString(&error).value_or(QString()) : QString();
    }

    const testing_support::PostgresServer *server = nullptr;
    // Removed with the fixture, and with it the file that holds the password.
    QTemporaryDir folder;
};

TEST_F(Connecting, ADataLinkWithTheRightLoginOpensTheDatabase)
{
    Connection connection;
    ASSERT_TRUE(connection.open(fromDataLink(QStringLiteral("postgres"), server->password()), 30))
        << connection.lastError().toStdString();
    EXPECT_TRUE(connection.isOpen());
    // Asking the server for its current user proves that the login came from the file, not just
    // that something was opened.
    std::unique_ptr<platform::odbc::Query> query = connection.query(QStringLiteral("Select current_user"));
    ASSERT_TRUE(query && query->next()) << connection.lastError().toStdString();
    EXPECT_EQ(core::CStr(query->value(0)), server->user());
}

TEST_F(Connecting, ARefusedLoginFailsWithTheDriversReasonAndNeverThePassword)
{
    struct Refused {
        QString database;
        QString password;
        QString reason;
    };
    // Both wrong passwords contain 0815, so one search finds either of them in a message. The
    // second also has characters with a meaning in the two string formats it passes through. The
    // last case has the right password and a missing database, whose name must return undamaged in
    // the driver's reason.
    const std::vector<Refused> cases = {
        {QStringLiteral("postgres"), QStringLiteral("Wrong-0815-pw"), QStringLiteral("password authentication failed")},
        {QStringLiteral("postgres"), QStringLiteral("a;b}c=0815"), QStringLiteral("password authentication failed")},
        {QStringLiteral("名簿"), server->password(), QStringLiteral("database \"名簿\" does not exist")},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        Connection connection;
        EXPECT_FALSE(connection.open(fromDataLink(c.database, c.password), 30));
        EXPECT_FALSE(connection.isOpen());
        EXPECT_TRUE(connection.lastError().contains(c.reason)) << connection.lastError().toStdString();
        EXPECT_FALSE(connection.lastError().contains(QStringLiteral("0815")));
        EXPECT_FALSE(connection.lastError().contains(server->password()));
        // A statement on the connection that failed to open is refused with the layer's own
        // message, which replaces the driver's reason.
        EXPECT_FALSE(connection.execute(QStringLiteral("Select 1")));
        EXPECT_EQ(connection.lastError(), QStringLiteral("no server database is open"));
    }
}

}  // namespace
