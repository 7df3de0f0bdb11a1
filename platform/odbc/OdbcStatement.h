// A statement handle with the parameters bound to it, shared by a connection and its queries.
#pragma once

#include "platform/odbc/OdbcSupport.h"
#include "platform/odbc/Query.h"

namespace platform::odbc {

struct Query::Statement {
    explicit Statement(SQLHANDLE connection) : handle(SQL_HANDLE_STMT, connection) {}
    ~Statement()
    {
        if (handle.isValid())
            manager().freeStatement(handle.get(), SQL_CLOSE);
    }

    Handle handle;
    Parameters parameters;
};

}  // namespace platform::odbc
