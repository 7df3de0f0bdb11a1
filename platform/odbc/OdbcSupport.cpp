/*
 * Provides what a connection and its queries share when talking to ODBC: handles freed with their
 * owner, the driver's messages as text, and program values bound as parameters. bind() copies each
 * value into storage of the Parameters object and gives the driver pointers to it, so that object
 * must outlive the run of the statement. A driver failure is turned into text by diagnostics(),
 * which has to be called before the same handle is used again, as the next ODBC call on it
 * discards the records.
 */
#include "platform/odbc/OdbcSupport.h"

#include "core/DateTime.h"
#include "core/Surrogates.h"

#include <cstring>

namespace platform::odbc {

// Needs the driver manager loaded, since manager() dereferences it. A failed allocation leaves the
// null handle: isValid() is then false and the destructor frees nothing.
Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type)
{
    if (!SQL_SUCCEEDED(manager().allocHandle(type, parent, &m_handle)))
        m_handle = SQL_NULL_HANDLE;
}

Handle::~Handle()
{
    if (m_handle != SQL_NULL_HANDLE)
        manager().freeHandle(m_type, m_handle);
}

QString diagnostics(const Handle &handle)
{
    QStringList records;
    // Records count from 1, and the call stops succeeding after the last one.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = manager().diagnosticRecord(handle.type(), handle.get(), record, state, &native, message,
                                                        SQLSMALLINT(std::size(message)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        // A message too long for the buffer still succeeds, but length then tells its full size.
        // With 1500 characters the minimum keeps it to the 1023 that were stored.
        records << QString::fromUtf16(reinterpret_cast<const char16_t *>(state), 5) + QStringLiteral(": ") +
                       QString::fromUtf16(reinterpret_cast<const char16_t *>(message),
                                          qMin<qsizetype>(length, qsizetype(std::size(message)) - 1));
    }
    return records.isEmpty() ? QStringLiteral("the driver gave no reason") : records.join(QStringLiteral("; "));
}

// The reason starts with a verb, because bind() puts it after "value 3".
QString uncarriedText(QStringView text)
{
    if (core::hasUnpairedSurrogate(text))
        return QStringLiteral("holds half of a surrogate pair, which the server cannot store as it is");
    // Drivers take a text up to its first NUL: the rest would be lost without a word.
    if (text.contains(QChar(u'\0')))
        return QStringLiteral("holds a NUL character, after which the server's driver drops the text");
    return QString();
}

// Meant for one call per object, as the storage is only appended to. After a failure the earlier
// parameters stay bound, so the statement must not be run.
bool Parameters::bind(const Handle &statement, const std::vector<core::Variant> &values, bool withOutput)
{
    SQLUSMALLINT index = 0;
    for (const core::Variant &value : values) {
        ++index;
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLSMALLINT sqlType = SQL_WVARCHAR;
        SQLULEN size = 1;
        SQLSMALLINT digits = 0;
        // The driver keeps the addresses of buffer and length and reads them when the statement
        // runs. A deque leaves its elements in place as it grows; in a vector the lengths bound
        // earlier would move. The length starts as SQL_NULL_DATA, which Empty and Null keep and
        // store() replaces.
        std::vector<char> &buffer = m_buffers.emplace_back();
        SQLLEN &length = m_lengths.emplace_back(SQL_NULL_DATA);
        const auto store = [&](const void *data, size_t bytes) {
            // Two bytes at least, so that an empty text or byte array still has a buffer to point
            // to; its length is 0, which keeps it distinct from NULL.
            buffer.resize(qMax<size_t>(bytes, 2));
            std::memcpy(buffer.data(), data, bytes);
            length = SQLLEN(bytes);
        };
        using Type = core::Variant::Type;
        switch (value.type()) {
        case Type::Empty:
        case Type::Null:
            buffer.resize(2);
            break;
        case Type::Boolean:
        case Type::Integer:
        case Type::Long: {
            // True travels as -1; SQL Server turns a nonzero number into 1 for a bit column.
            const SQLINTEGER number = value.type() == Type::Boolean ? (value.boolValue() ? -1 : 0)
                                      : value.type() == Type::Integer ? value.integerValue()
                                                                      : value.longValue();
            cType = SQL_C_SLONG;
            sqlType = SQL_INTEGER;
            store(&number, sizeof number);
            break;
        }
        case Type::Double: {
            const double number = value.doubleValue();
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            store(&number, sizeof number);
            break;
        }
        case Type::Date: {
            const std::optional<core::DateAndTime> parts = core::dateAndTime(value.dateValue());
            if (!parts) {
                m_error = QStringLiteral("value %1 is no date between the years 100 and 9999").arg(index);
                return false;
            }
            SQL_TIMESTAMP_STRUCT stamp{};
            stamp.year = SQLSMALLINT(parts->date.year());
            stamp.month = SQLUSMALLINT(parts->date.month());
            stamp.day = SQLUSMALLINT(parts->date.day());
            stamp.hour = SQLUSMALLINT(parts->time.hour());
            stamp.minute = SQLUSMALLINT(parts->time.minute());
            stamp.second = SQLUSMALLINT(parts->time.second());
            cType = SQL_C_TYPE_TIMESTAMP;
            sqlType = SQL_TYPE_TIMESTAMP;
            // The length of "yyyy-mm-dd hh:mm:ss"; with digits at 0 no fraction of a second is
            // sent.
            size = 19;
            store(&stamp, sizeof stamp);
            break;
        }
        case Type::String: {
            const QString &text = value.stringValue();
            if (const QString why = uncarriedText(text); !why.isEmpty()) {
                m_error = QStringLiteral("value %1 %2").arg(index).arg(why);
                return false;
            }
            // Length counts bytes and size counts UTF-16 units: "abc" has length 6 and size 3.
            // Above 4000 units, the limit of nvarchar(n) in SQL Server, the long type is needed.
            store(text.utf16(), size_t(text.size()) * 2);
            size = SQLULEN(qMax<qsizetype>(text.size(), 1));
            if (size > 4000)
                sqlType = SQL_WLONGVARCHAR;
            break;
        }
        case Type::Bytes: {
            const QByteArray &bytes = value.bytesValue();
            store(bytes.constData(), size_t(bytes.size()));
            cType = SQL_C_BINARY;
            size = SQLULEN(qMax<qsizetype>(bytes.size(), 1));
            // varbinary(n) ends at 8000 bytes: 8000 still fit, 8001 go as the long type.
            sqlType = size > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
            break;
        }
        }
        if (!SQL_SUCCEEDED(manager().bindParameter(statement.get(), index, SQL_PARAM_INPUT, cType, sqlType, size,
                                                   digits, buffer.data(), SQLLEN(buffer.size()), &length))) {
            m_error = diagnostics(statement);
            return false;
        }
    }
    // The output takes the place after the values: with two of them it is parameter 3. The driver
    // writes straight into m_output when the statement runs; until then output() gives 0.
    if (withOutput) {
        SQLLEN &length = m_lengths.emplace_back(0);
        if (!SQL_SUCCEEDED(manager().bindParameter(statement.get(), ++index, SQL_PARAM_OUTPUT, SQL_C_SLONG,
                                                   SQL_INTEGER, 0, 0, &m_output, 0, &length))) {
            m_error = diagnostics(statement);
            return false;
        }
    }
    return true;
}

}  // namespace platform::odbc
