// The ODBC details that the connection and its queries share: owned handles, the driver's
// diagnostics as text, and parameters bound from program values.
#pragma once

#include "platform/odbc/DriverManager.h"

#include "core/Variant.h"

#include <QString>

#include <deque>
#include <vector>

namespace platform::odbc {

// The driver manager of a connection that opened: its module was loaded first (Connection::open).
inline const DriverManager &manager()
{
    return *driverManager();
}

class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool isValid() const { return m_handle != SQL_NULL_HANDLE; }
    SQLHANDLE get() const { return m_handle; }
    SQLSMALLINT type() const { return m_type; }

private:
    SQLSMALLINT m_type;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// "state: message" of every diagnostic record of the handle, joined by "; ".
QString diagnostics(const Handle &handle);

// Why a text cannot travel to the server as it is (empty when it can): half of a surrogate pair
// or a NUL character, which drivers turn into other text. Statement texts and bound texts alike.
QString uncarriedText(QStringView text);

// The values of one statement's parameters, kept alive for as long as the statement runs.
class Parameters {
public:
    // Binds the values in order; an output whole number after them when withOutput. On failure
    // error() says why: a value that no column can take, or the driver's reason.
    bool bind(const Handle &statement, const std::vector<core::Variant> &values, bool withOutput);
    qint32 output() const { return m_output; }
    const QString &error() const { return m_error; }

private:
    QString m_error;
    std::deque<std::vector<char>> m_buffers;
    std::deque<SQLLEN> m_lengths;
    SQLINTEGER m_output = 0;
};

// SQLWCHAR is 16 bits wide with unixODBC, as QString's units are.
inline SQLWCHAR *wide(const QString &text)
{
    return const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(text.utf16()));
}

}  // namespace platform::odbc
