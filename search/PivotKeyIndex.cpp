#include "search/PivotKeyIndex.h"

#include "core/TextCompare.h"

namespace search {

void PivotKeyIndex::clear()
{
    m_entries.clear();
    m_byKey.clear();
    m_byPosition.clear();
    m_closing = -1;
}

void PivotKeyIndex::add(int position, const QString &key)
{
    m_entries.emplace_back(position, key);
    const QString folded = core::foldForCompare(key);
    if (!m_byKey.contains(folded))
        m_byKey.insert(folded, position);
    if (!m_byPosition.contains(position))
        m_byPosition.insert(position, key);
}

void PivotKeyIndex::close(int position)
{
    m_entries.emplace_back(position, QStringLiteral("ALL"));
    m_closing = position;
    if (!m_byPosition.contains(position))
        m_byPosition.insert(position, QStringLiteral("ALL"));
}

int PivotKeyIndex::keyPosition(const QString &key) const { return m_byKey.value(core::foldForCompare(key), -1); }

int PivotKeyIndex::position(const QString &key) const
{
    const int found = keyPosition(key);
    if (found >= 0 || m_closing < 0)
        return found;
    return core::compareText(key, QStringLiteral("ALL")) == 0 ? m_closing : -1;
}

QString PivotKeyIndex::keyAt(int position) const { return m_byPosition.value(position); }

QString PivotKeyIndex::text() const
{
    QString text;
    for (const auto &[position, key] : m_entries)
        text += QStringLiteral("%1:").arg(position, 4, 10, QChar(u'0')) + key + u'\t';
    return text;
}

}  // namespace search
