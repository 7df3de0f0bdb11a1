// Where each cell of a slip sits for the arrow keys: map rows and columns are the ranks of the
// cells' distinct top and left edges. Names are found as whole names without regard to case,
// so a name that ends another name never stands for it.
#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace slip {

// Name look-ups of the slip logic keep the first entry of a name, as a text search would.
inline void insertFirst(QHash<QString, int> &index, const QString &key, int value)
{
    if (!index.contains(key))
        index.insert(key, value);
}

class CellMap {
public:
    struct Edge {
        QString name;
        int left = 0;
        int top = 0;
    };
    struct Place {
        QString name;
        int row = 0;
        int column = 0;
    };

    // Ranks the edges: first by left edge, then by top edge, each with the same exchange
    // sort, so that equal edges keep the order that sort leaves them in.
    void build(std::vector<Edge> edges);
    void clear();

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    const std::vector<Place> &places() const { return m_places; }
    std::optional<Place> find(const QString &name) const;
    // The first cell at this place, in map order.
    std::optional<QString> at(int row, int column) const;
    // Lines of name ":" row ">" column, each ended by CR.
    QString text() const;

private:
    std::vector<Place> m_places;
    QHash<QString, int> m_byName;  // lower-case name to the first place of that name
    int m_rows = 0;
    int m_columns = 0;
};

}  // namespace slip
