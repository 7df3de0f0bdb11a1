/*
 * Ties a database transaction to the lifetime of an object.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

namespace platform::db {

Transaction::Transaction(Database &database)
    : m_database(database), m_active(database.beginTransaction())
{
}

Transaction::~Transaction()
{
    if (m_active)
        m_database.rollbackTransaction();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // A failed commit leaves m_active true, so the destructor still rolls back.
    m_active = !m_database.commitTransaction();
    return !m_active;
}

}  // namespace platform::db
