/*
 * Owns a compiled SQLite statement from construction until it is finalized, together with the
 * names of its result columns.
 */
#include "platform/db/PreparedStatement.h"

#include "platform/db/JetColumnNaming.h"

namespace platform::db {

// The columns are named from the member because the parameter has been moved from, so
// m_translation must stay declared before m_columns.
PreparedStatement::PreparedStatement(sqlite3_stmt *handle,
                                     std::shared_ptr<const Translation> translation)
    : m_handle(handle),
      m_translation(std::move(translation)),
      m_columns(nameResultColumns(handle, m_translation->columns))
{
}

bool PreparedStatement::refreshColumns()
{
    if (size_t(sqlite3_column_count(m_handle)) == m_columns.size())
        return false;
    m_columns = nameResultColumns(m_handle, m_translation->columns);
    return true;
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_handle);
}

}  // namespace platform::db
