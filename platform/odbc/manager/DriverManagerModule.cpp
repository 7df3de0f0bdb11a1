// The module that links the ODBC driver manager (DriverManager.h): its one function hands the
// program the manager's functions.
#include "platform/odbc/DriverManager.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const platform::odbc::DriverManager *zeltaOdbcDriverManager()
{
    static const platform::odbc::DriverManager functions{
        &SQLAllocHandle,   &SQLFreeHandle,  &SQLFreeStmt,      &SQLSetEnvAttr,  &SQLSetConnectAttr,
        &SQLSetStmtAttr,   &SQLDriverConnectW, &SQLDisconnect, &SQLEndTran,     &SQLGetDiagRecW,
        &SQLBindParameter, &SQLExecDirectW, &SQLMoreResults,   &SQLRowCount,    &SQLNumResultCols,
        &SQLDescribeColW,  &SQLFetch,       &SQLFetchScroll,   &SQLGetData,     &SQLPrimaryKeysW,
    };
    return &functions;
}
