// One statement's result read forward through ODBC: its columns as the server names them, then
// the rows as program values (whole numbers as Long, or Double beyond 32 bits; bit as a flag;
// dates as day counts; texts in UTF-16; binary as bytes).
#pragma once

#include "core/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::odbc {

class Query {
public:
    struct Column {
        QString name;
        short sqlType = 0;
        bool date = false;  // read as a date value
    };

    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    const std::vector<Column> &columns() const { return m_columns; }
    // The next row becomes current; false at the end or on failure (error() tells which).
    bool next();
    // A scrollable query only: the row at place row (0 the first) becomes current, without
    // reading the rows before it; false past the end or on failure.
    bool seek(qint64 row);
    core::Variant value(int column);
    const QString &error() const { return m_error; }

private:
    friend class Connection;
    struct Statement;
    explicit Query(std::unique_ptr<Statement> statement);
    bool describe();
    bool fetched(short result);  // an SQLRETURN of a fetch: a row became current

    std::unique_ptr<Statement> m_statement;
    std::vector<Column> m_columns;
    QString m_error;
    bool m_scrollable = false;
};

}  // namespace platform::odbc
