// The ordered list of (key, element) pairs that every collection and every key set keeps. Keys
// may repeat; a look-up by key finds the first pair, in list order, whose key is equal with
// letter case counted. Removing a pair closes the gap.
#pragma once

#include "platform/com/ComPtr.h"

#include <QString>

#include <vector>

namespace keybar {

template <class Element>
class FkKeyMap {
public:
    int size() const { return static_cast<int>(m_entries.size()); }
    Element *at(int position) const { return m_entries[static_cast<std::size_t>(position)].element.get(); }
    const QString &keyAt(int position) const { return m_entries[static_cast<std::size_t>(position)].key; }

    // -1 when no pair has that key.
    int indexOf(const QString &key) const
    {
        for (int i = 0; i < size(); ++i)
            if (keyAt(i) == key)
                return i;
        return -1;
    }

    int indexOf(const Element *element) const
    {
        for (int i = 0; i < size(); ++i)
            if (at(i) == element)
                return i;
        return -1;
    }

    // A position of -1, or at or beyond the end, appends.
    void insert(int position, const QString &key, com::ComPtr<Element> element)
    {
        const auto where = position < 0 || position >= size() ? m_entries.end() : m_entries.begin() + position;
        m_entries.insert(where, Entry{key, std::move(element)});
    }

    com::ComPtr<Element> takeAt(int position)
    {
        com::ComPtr<Element> element = std::move(m_entries[static_cast<std::size_t>(position)].element);
        m_entries.erase(m_entries.begin() + position);
        return element;
    }

    void rename(int position, const QString &key) { m_entries[static_cast<std::size_t>(position)].key = key; }

private:
    struct Entry {
        QString key;
        com::ComPtr<Element> element;
    };
    std::vector<Entry> m_entries;
};

}  // namespace keybar
