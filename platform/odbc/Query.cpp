/*
 * Reads the result of a statement that has run: describe() records its columns, next() or seek()
 * moves to a row, and value() fetches one column of that row and converts it. The SQL type noted
 * by describe() decides through kindOf() which C type the driver is asked for and which Variant
 * comes back. The statement handle is shared by all these steps, so a value belongs to the row
 * reached last. Failures leave the driver's reason in m_error, and a false or null result alone
 * does not tell them from the end of the rows or an SQL NULL.
 */
#include "platform/odbc/Query.h"

#include "platform/odbc/OdbcStatement.h"

#include "core/DateTime.h"

#include <limits>

namespace platform::odbc {

namespace {

// The ways value() can read a column; several SQL types share one.
enum class Kind { Flag, Whole, Real, Date, Time, Binary, Text };

Kind kindOf(short sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
        return Kind::Flag;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return Kind::Whole;
    // Decimal and numeric columns are read as double too, so they carry about 15 significant
    // digits.
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Kind::Real;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        return Kind::Date;
    case SQL_TYPE_TIME:
        return Kind::Time;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Kind::Binary;
    // Types not named above are fetched as text, which leaves the conversion to the driver.
    default:
        return Kind::Text;
    }
}

}  // namespace

Query::Query(std::unique_ptr<Statement> statement) : m_statement(std::move(statement)) {}

Query::~Query() = default;

// Appends to m_columns, so it is to run once per result. A statement without a result set reports
// 0 columns and succeeds with an empty list.
bool Query::describe()
{
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(manager().resultColumns(m_statement->handle.get(), &count))) {
        m_error = diagnostics(m_statement->handle);
        return false;
    }
    // ODBC counts columns from 1, m_columns from 0; value() adds the 1 again.
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(manager().describeColumn(m_statement->handle.get(), c, name, SQLSMALLINT(std::size(name)),
                                                    &nameLength, &type, &size, &digits, &nullable))) {
            m_error = diagnostics(m_statement->handle);
            return false;
        }
        // nameLength is the full length even when the name was cut, so it is limited to the 255
        // characters the buffer holds.
        m_columns.push_back({QString::fromUtf16(reinterpret_cast<const char16_t *>(name),
                                                qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1)),
                             type, kindOf(type) == Kind::Date || kindOf(type) == Kind::Time});
    }
    return true;
}

// False means either the end of the rows or a failure; only a failure writes m_error.
bool Query::next()
{
    return fetched(m_scrollable ? manager().fetchScroll(m_statement->handle.get(), SQL_FETCH_NEXT, 0)
                                : manager().fetch(m_statement->handle.get()));
}

bool Query::seek(qint64 row)
{
    if (!m_scrollable) {
        m_error = QStringLiteral("the query cannot move to a row of its own choice");
        return false;
    }
    // Rows count from 0 here and from 1 in ODBC: seek(0) asks for absolute row 1. A row past the
    // end gives false without an error.
    return fetched(manager().fetchScroll(m_statement->handle.get(), SQL_FETCH_ABSOLUTE, SQLLEN(row + 1)));
}

bool Query::fetched(short result)
{
    const SQLRETURN rc = result;
    // Tested first, because SQL_NO_DATA does not count as success and the normal end of the rows
    // would otherwise be reported as an error.
    if (rc == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(rc)) {
        m_error = diagnostics(m_statement->handle);
        return false;
    }
    return true;
}

// Needs a current row and a column below the number described; neither is checked. ODBC drivers
// need not allow a column to be read twice or out of order, so read each once per row, from left
// to right.
core::Variant Query::value(int column)
{
    SQLHSTMT handle = m_statement->handle.get();
    const SQLUSMALLINT number = SQLUSMALLINT(column + 1);
    SQLLEN indicator = 0;
    const auto failed = [&](SQLRETURN rc) {
        if (SQL_SUCCEEDED(rc))
            return false;
        m_error = diagnostics(m_statement->handle);
        return true;
    };
    switch (kindOf(m_columns[size_t(column)].sqlType)) {
    case Kind::Flag: {
        unsigned char flag = 0;
        if (failed(manager().getData(handle, number, SQL_C_BIT, &flag, sizeof flag, &indicator)) ||
            indicator == SQL_NULL_DATA)
            return core::Variant::null();
        return core::Variant(flag != 0);
    }
    case Kind::Whole: {
        SQLBIGINT whole = 0;
        if (failed(manager().getData(handle, number, SQL_C_SBIGINT, &whole, sizeof whole, &indicator)) ||
            indicator == SQL_NULL_DATA)
            return core::Variant::null();
        // Numbers beyond 32 bits become doubles: 2147483647 stays whole, 3000000000 does not.
        if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max())
            return core::Variant(std::int32_t(whole));
        return core::Variant(double(whole));
    }
    case Kind::Real: {
        double real = 0;
        if (failed(manager().getData(handle, number, SQL_C_DOUBLE, &real, sizeof real, &indicator)) ||
            indicator == SQL_NULL_DATA)
            return core::Variant::null();
        return core::Variant(real);
    }
    case Kind::Date:
    case Kind::Time: {
        SQL_TIMESTAMP_STRUCT stamp{};
        if (failed(manager().getData(handle, number, SQL_C_TYPE_TIMESTAMP, &stamp, sizeof stamp, &indicator)) ||
            indicator == SQL_NULL_DATA)
            return core::Variant::null();
        // A time column read as a timestamp gets the current date from ODBC, so only its time of
        // day is used.
        if (kindOf(m_columns[size_t(column)].sqlType) == Kind::Time)
            return core::Variant::date(core::TimeSerial(stamp.hour, stamp.minute, stamp.second));
        // The year as the server holds it (no two-digit window), and before day 0 the time of
        // day counts forward from midnight: both as toSerial joins them.
        const QDate day(stamp.year, stamp.month, stamp.day);
        // Fractions of a second are dropped, as stamp.fraction is not read.
        const double serial = core::toSerial(day, QTime(stamp.hour, stamp.minute, stamp.second));
        if (!day.isValid() || !core::dateAndTime(serial))
            return core::Variant::null();  // outside the years a date value can hold
        return core::Variant::date(serial);
    }
    case Kind::Binary:
    case Kind::Text:
        break;
    }
    // Long data arrives in pieces; the driver says how much is left, or that it cannot tell.
    const bool binary = kindOf(m_columns[size_t(column)].sqlType) == Kind::Binary;
    const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_WCHAR;
    // The driver ends each piece of text with a zero unit inside the chunk, so a piece carries
    // 8190 bytes of text but 8192 of binary data.
    const SQLLEN terminator = binary ? 0 : 2;
    QByteArray data;
    char chunk[8192];
    while (true) {
        const SQLRETURN rc = manager().getData(handle, number, cType, chunk, sizeof chunk, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (failed(rc) || indicator == SQL_NULL_DATA)
            return core::Variant::null();
        const SQLLEN room = SQLLEN(sizeof chunk) - terminator;
        // The indicator gives what was left before this call. A text of 5000 units is 10000 bytes:
        // the first call reports 10000 and adds 8190, the second reports 1810 and ends the loop.
        // SQL_NO_TOTAL is negative and must be tested by itself, or it would pass for a length.
        data.append(chunk, indicator == SQL_NO_TOTAL || indicator > room ? room : indicator);
        if (rc == SQL_SUCCESS)
            break;
    }
    if (binary)
        return core::Variant(data);
    // Two bytes make one UTF-16 unit. An empty text arrives with indicator 0 and stays an empty
    // string, not null.
    return core::Variant(QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2));
}

}  // namespace platform::odbc
