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

private:
    using Order = std::list<std::pair<QString, Entry>>;

    size_t m_capacity;
    Order m_order;
    QHash<QString, Order::iterator> m_index;
};

}  // namespace platform::db
