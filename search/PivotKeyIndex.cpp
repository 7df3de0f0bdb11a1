/*
 * Keeps axis keys in a list ordered by position and finds them both ways: by position with a
 * binary search, by key through a hash of folded texts. The hash is built from the list at the
 * first key lookup after a change.
 */
#include "search/PivotKeyIndex.h"

#include "platform/db/TextFold.h"

#include "core/TextCompare.h"

#include <algorithm>

namespace search {

void PivotKeyIndex::clear()
{
    m_entries.clear();
    m_byKey.clear();
    m_indexed = false;
    m_closing = -1;
}

void PivotKeyIndex::add(int position, const QString &key)
{
    m_entries.emplace_back(position, key);
    // Makes the next lookup rebuild the hash, which would otherwise miss this key.
    m_indexed = false;
}

void PivotKeyIndex::close(int position) { m_closing = position; }

int PivotKeyIndex::keyPosition(const QString &key) const
{
    QString folded;
    if (!m_indexed) {
        m_byKey.clear();
        m_byKey.reserve(qsizetype(m_entries.size()));
        for (const auto &[position, entry] : m_entries) {
            platform::db::textfold::foldKey(entry, folded);
            // Inserting again would replace the earlier position, so a repeated key is skipped.
            if (!m_byKey.contains(folded))
                m_byKey.insert(folded, position);
        }
        m_indexed = true;
    }
    platform::db::textfold::foldKey(key, folded);
    return m_byKey.value(folded, -1);
}

int PivotKeyIndex::position(const QString &key) const
{
    // A real key "ALL" wins over the closing entry.
    const int found = keyPosition(key);
    if (found >= 0 || m_closing < 0)
        return found;
    return core::compareText(key, QStringLiteral("ALL")) == 0 ? m_closing : -1;
}

QString PivotKeyIndex::keyAt(int position) const
{
    // The search relies on positions having been added in increasing order.
    const auto at = std::lower_bound(m_entries.cbegin(), m_entries.cend(), position,
                                     [](const std::pair<int, QString> &entry, int p) { return entry.first < p; });
    if (at != m_entries.cend() && at->first == position)
        return at->second;
    return position == m_closing ? QStringLiteral("ALL") : QString();
}

}  // namespace search
