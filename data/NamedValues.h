// A collection of values keyed by field name (keys compare without regard to case, as field
// names do), in the order they were added: a row as R_Clctn gives it.
#pragma once

#include "core/Variant.h"

#include <QString>

#include <utility>
#include <vector>

namespace data {

class NamedValues {
public:
    // False, and nothing added, when the key is there already.
    bool add(const QString &key, core::Variant value)
    {
        if (find(key))
            return false;
        m_items.emplace_back(key, std::move(value));
        return true;
    }

    const core::Variant *find(const QString &key) const
    {
        for (const auto &[name, value] : m_items) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return &value;
        }
        return nullptr;
    }
    // Empty when the key is absent.
    core::Variant value(const QString &key) const
    {
        const core::Variant *found = find(key);
        return found ? *found : core::Variant();
    }

    int count() const { return int(m_items.size()); }
    const QString &key(int index) const { return m_items[size_t(index)].first; }
    const core::Variant &at(int index) const { return m_items[size_t(index)].second; }
    void clear() { m_items.clear(); }

private:
    std::vector<std::pair<QString, core::Variant>> m_items;
};

}  // namespace data
