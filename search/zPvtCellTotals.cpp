// The axes' keys with their totals and the grand total summed from the cells a grouped scan
// gave, for a table whose axes are every key of a plain column and whose values are sums or
// counts: one scan of the rows instead of one for each axis and the total.
#include "search/zPvt.h"

#include "search/PivotValues.h"

#include "platform/db/TextFold.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace search {

using pivot::hasValue;
using pivot::keyText;

namespace {

bool plainColumn(const QString &item)
{
    return !item.isEmpty() && std::all_of(item.begin(), item.end(), [](QChar ch) {
        return ch.isLetterOrNumber() || ch == u'_' || ch == u'.';
    });
}

// A sum as the database gives it: whole while every part is whole, Null when no part has a value.
class CellSum {
public:
    void add(const core::Variant &value)
    {
        if (!hasValue(value))
            return;
        m_any = true;
        if (value.type() == core::Variant::Type::Double || !value.isNumber()) {
            m_real = true;
            m_fraction += core::CDbl(value);
        } else {
            m_whole += std::int64_t(core::CDbl(value));
        }
    }
    core::Variant value() const
    {
        if (!m_any)
            return core::Variant::null();
        if (m_real)
            return core::Variant(double(m_whole) + m_fraction);
        if (m_whole >= std::numeric_limits<std::int32_t>::min() && m_whole <= std::numeric_limits<std::int32_t>::max())
            return core::Variant(std::int32_t(m_whole));
        return core::Variant(double(m_whole));
    }

private:
    std::int64_t m_whole = 0;
    double m_fraction = 0;
    bool m_any = false;
    bool m_real = false;
};

// The database's order of keys: no value, then numbers, then texts by the program's comparison
// (their folded forms); -1 for a key of another kind (dates, bytes), whose stored form decides
// its place.
int keyRank(const core::Variant &key)
{
    if (!hasValue(key))
        return 0;
    if (key.isNumber())
        return 1;
    return key.type() == core::Variant::Type::String ? 2 : -1;
}

struct KeyTotals {
    core::Variant key;
    int rank = 0;
    double number = 0;
    QString folded;
    CellSum value1, value2;

    bool before(const KeyTotals &other) const
    {
        if (rank != other.rank)
            return rank < other.rank;
        if (rank == 1)
            return number < other.number;
        return rank == 2 && folded < other.folded;
    }
};

// Keys equal by the program's comparison are one key (Null and "" too), at the first one's place.
class AxisTotals {
public:
    // The group of the key in a column of the cells, -1 for a key of another kind. Cells come
    // grouped, so a text key is mostly the one just before, or one met before: such a text is
    // found by its characters as the cells hold them (kept once it comes again), and folded
    // only until then.
    int add(const platform::db::ResultSet &cells, qsizetype row, int column, const core::Variant &value1,
            const core::Variant &value2)
    {
        int group = -1;
        const bool text = cells.typeAt(row, column) == core::Variant::Type::String;
        const QStringView characters = text ? cells.textAt(row, column) : QStringView();
        if (text && m_lastWasText && characters == m_lastText) {
            group = m_last;
        } else if (const auto known = text ? m_byText.constFind(characters) : m_byText.cend();
                   known != m_byText.cend()) {
            group = *known;
        } else {
            const qsizetype groups = qsizetype(m_keys.size());
            group = place(cells.value(row, column));
            if (group < 0)
                return -1;
            if (text && group < groups)
                m_byText.insert(characters, group);
        }
        m_last = group;
        m_lastWasText = text;
        m_lastText = characters;
        KeyTotals &totals = m_keys[size_t(group)];
        totals.value1.add(value1);
        totals.value2.add(value2);
        return group;
    }
    // The keys in order into keys; gives each group's place among them.
    std::vector<int> into(PivotKeys &keys) const
    {
        std::vector<int> order(m_keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        const auto before = [this](int a, int b) { return m_keys[size_t(a)].before(m_keys[size_t(b)]); };
        // The database mostly gives the groups in key order already.
        if (!std::is_sorted(order.begin(), order.end(), before))
            std::sort(order.begin(), order.end(), before);
        std::vector<int> place(m_keys.size());
        keys.rows.clear();
        keys.rows.reserve(m_keys.size());
        for (const int group : order) {
            const KeyTotals &totals = m_keys[size_t(group)];
            place[size_t(group)] = int(keys.rows.size());
            keys.rows.push_back({totals.key, totals.value1.value(), keys.pair ? totals.value2.value() : core::Variant()});
        }
        return place;
    }

private:
    // The group of a key by its folded text, made when new; the key that ranks first shows it.
    // While the keys come in order, as a grouped scan mostly gives them, a key after the last
    // group starts a new one without a look-up; the first key out of order indexes the groups.
    int place(const core::Variant &key)
    {
        const int rank = keyRank(key);
        if (rank < 0)
            return -1;
        platform::db::textfold::foldKey(keyText(key), m_folded);
        int group = -1;
        if (m_inOrder && !m_keys.empty() && m_keys.back().folded == m_folded) {
            group = int(m_keys.size()) - 1;
        } else if (m_inOrder && (m_keys.empty() || m_keys.back().folded < m_folded)) {
            group = -1;
        } else {
            if (m_inOrder) {
                m_inOrder = false;
                for (size_t i = 0; i < m_keys.size(); ++i)
                    m_byFolded.insert(m_keys[i].folded, int(i));
            }
            if (const auto found = m_byFolded.constFind(m_folded); found != m_byFolded.cend())
                group = *found;
        }
        if (group < 0) {
            m_keys.push_back({key, rank, rank == 1 ? core::CDbl(key) : 0.0, m_folded, {}, {}});
            if (!m_inOrder)
                m_byFolded.insert(m_folded, int(m_keys.size() - 1));
            return int(m_keys.size() - 1);
        }
        KeyTotals &totals = m_keys[size_t(group)];
        if (rank < totals.rank || (rank == 1 && totals.rank == 1 && core::CDbl(key) < totals.number)) {
            totals.key = key;
            totals.rank = rank;
            totals.number = rank == 1 ? core::CDbl(key) : 0.0;
        }
        return group;
    }

    QHash<QString, int> m_byFolded;  // once the keys came out of order
    bool m_inOrder = true;
    QString m_folded;  // the last key folded, its room reused
    // Texts by their characters in the cells, which outlive this.
    QHash<QStringView, int> m_byText;
    std::vector<KeyTotals> m_keys;
    QStringView m_lastText;
    bool m_lastWasText = false;
    int m_last = -1;
};

}  // namespace

bool zPvt::totalsFromCells() const
{
    return Y.sKnd == u"ALL" && X.sKnd == u"ALL" && !Y.bOth && !X.bOth && iYmn == 0 && additive() &&
           plainColumn(Y.sKyFd) && plainColumn(X.sKyFd);
}

bool zPvt::keysFromCells(const data::FieldRowArray &cells, PivotKeys &rowKeys, PivotKeys &colKeys, CellTotals &totals)
{
    const bool pair = pairLayout();
    rowKeys = PivotKeys();
    colKeys = PivotKeys();
    rowKeys.pair = colKeys.pair = pair;
    AxisTotals rows, columns;
    CellSum grand1, grand2;
    const bool second = pair && cells.fieldCount() > 3;
    std::vector<std::pair<int, int>> groups(size_t(cells.rowCount()));
    for (qsizetype i = 0; i < cells.rowCount(); ++i) {
        const core::Variant value1 = cells(2, i);
        const core::Variant value2 = second ? cells(3, i) : core::Variant();
        const int row = rows.add(cells.result(), i, 0, value1, value2);
        const int column = columns.add(cells.result(), i, 1, value1, value2);
        if (row < 0 || column < 0)
            return false;
        groups[size_t(i)] = {row, column};
        grand1.add(value1);
        grand2.add(value2);
    }
    const std::vector<int> rowPlace = rows.into(rowKeys);
    const std::vector<int> columnPlace = columns.into(colKeys);
    totals.places.resize(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
        totals.places[i] = {rowPlace[size_t(groups[i].first)], columnPlace[size_t(groups[i].second)]};
    totals.total1 = grand1.value();
    totals.total2 = grand2.value();
    return true;
}

}  // namespace search
