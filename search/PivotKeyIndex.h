// Where each key of a cross-table axis sits in the result: keys in axis order with their array
// positions, found again as the database compares texts (letter case, width and trailing blanks
// aside), and a closing "ALL" entry after the last key. No limit on the number of positions.
#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace search {

class PivotKeyIndex {
public:
    void clear();
    // Positions are added in increasing order. The first entry of a key wins, as a search from
    // the front finds it.
    void add(int position, const QString &key);
    // The closing entry "ALL" at the position after the last key.
    void close(int position);
    // The position of a key, -1 when it has none; the closing entry is not a key.
    int keyPosition(const QString &key) const;
    // As keyPosition, with "ALL" also finding the closing entry (the cell-position lookup).
    int position(const QString &key) const;
    // The key at a position, empty when there is no entry there.
    QString keyAt(int position) const;

private:
    std::vector<std::pair<int, QString>> m_entries;  // by position
    // Folded key -> position, made when first asked: a run that places its cells by their
    // groups never asks.
    mutable QHash<QString, int> m_byKey;
    mutable bool m_indexed = false;
    int m_closing = -1;
};

}  // namespace search
