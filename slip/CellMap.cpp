/*
 * Turns the left and top edges of cells into small row and column numbers and answers look-ups by
 * name or by place. build ranks the list twice, by left and then by top, and the order after the
 * second pass is the map order that at, text and the name index follow. The name index holds
 * positions in the place list, so the two are filled and cleared together.
 */
#include "slip/CellMap.h"

#include <utility>

namespace slip {

namespace {

// The exchange sort of the slip engine, then each edge replaced by its rank from 1; returns
// the highest rank (0 for no entries).
int sortAndRank(std::vector<CellMap::Edge> &edges, int CellMap::Edge::*edge)
{
    const std::size_t count = edges.size();
    // Written as i + 1 < count because count - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            // This sort is not stable: A=5, B=5, C=3 ends as C, B, A. Another sort could change
            // which cell comes first at a shared place or under a repeated name.
            if (edges[i].*edge > edges[j].*edge)
                std::swap(edges[i], edges[j]);
        }
    }
    if (edges.empty())
        return 0;
    int rank = 1;
    int current = edges.front().*edge;
    for (CellMap::Edge &entry : edges) {
        // Equal edges share a rank and ranks have no gaps: 10, 10, 40, 95 become 1, 1, 2, 3.
        if (entry.*edge != current) {
            ++rank;
            current = entry.*edge;
        }
        entry.*edge = rank;
    }
    return rank;
}

}  // namespace

void CellMap::build(std::vector<Edge> edges)
{
    clear();
    m_columns = sortAndRank(edges, &Edge::left);
    m_rows = sortAndRank(edges, &Edge::top);
    m_places.reserve(edges.size());
    for (const Edge &entry : edges)
        m_places.push_back({entry.name, entry.top, entry.left});
    // The first place of a name is the one found.
    for (int i = 0; i < static_cast<int>(m_places.size()); ++i)
        insertFirst(m_byName, m_places[std::size_t(i)].name.toLower(), i);
}

void CellMap::clear()
{
    m_places.clear();
    m_byName.clear();
    m_rows = 0;
    m_columns = 0;
}

std::optional<CellMap::Place> CellMap::find(const QString &name) const
{
    const auto it = m_byName.constFind(name.toLower());
    if (it == m_byName.cend())
        return std::nullopt;
    return m_places[std::size_t(*it)];
}

std::optional<QString> CellMap::at(int row, int column) const
{
    for (const Place &place : m_places) {
        if (place.row == row && place.column == column)
            return place.name;
    }
    return std::nullopt;
}

QString CellMap::text() const
{
    QString result;
    for (const Place &place : m_places)
        result += place.name + u':' + QString::number(place.row) + u'>' + QString::number(place.column) + u'\r';
    return result;
}

}  // namespace slip
