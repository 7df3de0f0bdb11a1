// The ODBC driver manager's functions, reached through a module beside the program that links
// unixODBC (manager/DriverManagerModule.cpp). Only server mode talks ODBC: the module, and the
// driver manager with the libraries it brings, are loaded with the first connection, not at
// every start of the program.
#pragma once

#include <QString>

#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

struct DriverManager {
    decltype(&::SQLAllocHandle) allocHandle;
    decltype(&::SQLFreeHandle) freeHandle;
    decltype(&::SQLFreeStmt) freeStatement;
    decltype(&::SQLSetEnvAttr) setEnvironmentAttribute;
    decltype(&::SQLSetConnectAttr) setConnectionAttribute;
    decltype(&::SQLSetStmtAttr) setStatementAttribute;
    decltype(&::SQLDriverConnectW) driverConnect;
    decltype(&::SQLDisconnect) disconnect;
    decltype(&::SQLEndTran) endTransaction;
    decltype(&::SQLGetDiagRecW) diagnosticRecord;
    decltype(&::SQLBindParameter) bindParameter;
    decltype(&::SQLExecDirectW) executeDirect;
    decltype(&::SQLMoreResults) moreResults;
    decltype(&::SQLRowCount) rowCount;
    decltype(&::SQLNumResultCols) resultColumns;
    decltype(&::SQLDescribeColW) describeColumn;
    decltype(&::SQLFetch) fetch;
    decltype(&::SQLFetchScroll) fetchScroll;
    decltype(&::SQLGetData) getData;
    decltype(&::SQLPrimaryKeysW) primaryKeys;
};

// The driver manager, its module loaded on the first call; null when the module cannot be
// loaded, and then reason (when given) says why.
const DriverManager *driverManager(QString *reason = nullptr);

}  // namespace platform::odbc
