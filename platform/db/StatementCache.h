// The translations and prepared statements of recent statement shapes, newest first, so that a
// statement the program sends again (with other values) is neither translated nor compiled
// again. The oldest shape is dropped when the cache is full.
#pragma once

#include "platform/db/PreparedStatement.h"
#include "platform/db/Translation.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>

namespace platform::db {

class StatementCache {
public:
    struct Entry {
        std::shared_ptr<const Translation> translation;
        std::shared_ptr<PreparedStatement> prepared;  // null until first prepared
    };

    explicit StatementCache(size_t capacity) : m_capacity(capacity) {}

    // The entry of a shape, now the newest; null when absent.
    Entry *find(const QString &shape);
    Entry &insert(const QString &shape, Entry entry);
    void clear();
    // Entries dropped so far (replaced, pushed out or cleared): while it stays the same, every
    // entry found before is still where it was.
    quint64 drops() const { return m_drops; }

private:
    using Order = std::list<std::pair<QString, Entry>>;

    size_t m_capacity;
    Order m_order;
    QHash<QString, Order::iterator> m_index;
    quint64 m_drops = 0;
};

}  // namespace platform::db
