// Where each key of a cross-table axis sits in the result: keys in axis order with their array
// positions, found again by the program's text comparison (letter case and width aside), and a
// closing "ALL" entry after the last key. No limit on the number of positions.
#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace search {

class PivotKeyIndex {
public:
    void clear();
    // The first entry of a key wins, as a search from the front finds it.
    void add(int position, const QString &key);
    // The closing entry "ALL" at the position after the last key.
    void close(int position);
    // The position of a key, -1 when it has none; the closing entry is not a key.
    int keyPosition(const QString &key) const;
    // As keyPosition, with "ALL" also finding the closing entry (the cell-position lookup).
    int position(const QString &key) const;
    // The key at a position, empty when there is no entry there.
    QString keyAt(int position) const;
    bool hasEntryAt(int position) const { return m_byPosition.contains(position); }
    // The entries as text: "0003:key", TAB, for each entry in order.
    QString text() const;

private:
    std::vector<std::pair<int, QString>> m_entries;
    QHash<QString, int> m_byKey;       // folded key -> position
    QHash<int, QString> m_byPosition;  // position -> key
    int m_closing = -1;
};

}  // namespace search
