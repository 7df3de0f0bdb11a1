/*
 * Prepares the shared PostgreSQL server for each test and gives the tests a way to read one value.
 * SetUp opens the fixture's connection, drops and recreates the public schema, then runs the
 * fixture's table statements, so nothing stored there by an earlier test is left. Variants are
 * printed here for failure messages, in the namespace of Variant, where GoogleTest looks for the
 * printer.
 */
#include "tests/platform/odbc/OnPostgres.h"

#include "tests/support/PostgresServer.h"

#include "core/Convert.h"

namespace core {

void PrintTo(const Variant &value, std::ostream *os)
{
    // Indexed by the number of the value's type, so the names must stay in the order of
    // Variant::Type.
    static const char *const names[] = {"Empty", "Null", "Boolean", "Integer", "Long", "Double", "Date", "String", "Bytes"};
    *os << names[int(value.type())];
    if (value.type() == Variant::Type::Bytes)
        *os << '(' << value.bytesValue().size() << " bytes)";
    else if (value.type() == Variant::Type::Double || value.type() == Variant::Type::Date)
        *os << '(' << QString::number(value.type() == Variant::Type::Date ? value.dateValue() : value.doubleValue(), 'g', 17).toStdString() << ')';
    else if (!value.isNull() && value.type() != Variant::Type::Empty)
        *os << '(' << CStr(value).left(80).toStdString() << (CStr(value).size() > 80 ? "..." : "") << ')';
}

}  // namespace core

namespace odbc_test {

void OnPostgres::SetUp()
{
    // A fatal assertion inside open leaves only open; this wrapper ends SetUp as well.
    ASSERT_NO_FATAL_FAILURE(open(connection));
    ASSERT_TRUE(connection.execute(QStringLiteral("Drop Schema public Cascade; Create Schema public")))
        << connection.lastError().toStdString();
    if (m_tables.isEmpty())
        return;
    ASSERT_TRUE(connection.execute(m_tables)) << connection.lastError().toStdString();
}

void OnPostgres::open(platform::odbc::Connection &other, int timeoutSeconds)
{
    QString error;
    const testing_support::PostgresServer *server = testing_support::PostgresServer::instance(&error);
    ASSERT_TRUE(server) << error.toStdString();
    ASSERT_TRUE(other.open(server->odbcConnectionString(), timeoutSeconds)) << other.lastError().toStdString();
}

core::Variant OnPostgres::single(const QString &sql, const std::vector<core::Variant> &values)
{
    const std::unique_ptr<platform::odbc::Query> query = connection.query(sql, values);
    EXPECT_TRUE(query) << connection.lastError().toStdString();
    // A failed query is reported above, but a missing row isn't: both return Empty.
    if (!query || !query->next())
        return {};
    return query->value(0);
}

}  // namespace odbc_test
