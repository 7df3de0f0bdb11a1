/*
 * Keeps the entries in a list and a hash of positions in it. List iterators stay valid when find()
 * splices an entry to the front, so the hash needs no update then.
 */
#include "platform/db/StatementCache.h"

namespace platform::db {

StatementCache::Entry *StatementCache::find(const QString &shape)
{
    const auto found = m_index.constFind(shape);
    if (found == m_index.cend())
        return nullptr;
    m_order.splice(m_order.begin(), m_order, *found);
    return &m_order.front().second;
}

StatementCache::Entry &StatementCache::insert(const QString &shape, Entry entry)
{
    if (const auto found = m_index.constFind(shape); found != m_index.cend()) {
        m_order.erase(*found);
        m_index.erase(found);
        ++m_drops;
    }
    m_order.emplace_front(shape, std::move(entry));
    m_index.insert(shape, m_order.begin());
    while (m_order.size() > m_capacity) {
        // The key is read from the last entry, so the index goes first.
        m_index.remove(m_order.back().first);
        m_order.pop_back();
        ++m_drops;
    }
    return m_order.front().second;
}

void StatementCache::clear()
{
    m_index.clear();
    m_order.clear();
    ++m_drops;
}

}  // namespace platform::db
