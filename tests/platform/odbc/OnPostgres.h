// Tests of the ODBC layer against the test program's private PostgreSQL server through the
// psqlODBC driver: the statements are PostgreSQL's, what they prove is the layer's own work
// (binding, conversions, columns, row counts, transactions, errors). Every test starts with an
// empty schema and the tables its fixture names.
#pragma once

#include "tests/support/QtPrinters.h"

#include "platform/odbc/Connection.h"

#include "core/Variant.h"

#include <gtest/gtest.h>

#include <ostream>

namespace core {
void PrintTo(const Variant &value, std::ostream *os);
}

namespace odbc_test {

class OnPostgres : public ::testing::Test {
protected:
    // tables: the statements that make the fixture's tables, run after the schema is emptied.
    explicit OnPostgres(QString tables = QString()) : m_tables(std::move(tables)) {}
    void SetUp() override;

    // Another connection to the same database; timeoutSeconds bounds each of its statements.
    void open(platform::odbc::Connection &other, int timeoutSeconds = 30);
    // The first value of the statement's first row; Empty when it fails or returns no row.
    core::Variant single(const QString &sql, const std::vector<core::Variant> &values = {});

    platform::odbc::Connection connection;

private:
    QString m_tables;
};

}  // namespace odbc_test
