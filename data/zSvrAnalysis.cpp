// zSvr: rankings of an aggregating query: the best N groups with the others and the total, and
// the ABC classes of a ranked query by their cumulative share of the total.
#include "data/zSvr.h"

#include "core/Convert.h"

#include <array>

namespace {

// Null counts as 0, since an SQL Sum over no rows gives Null.
double numberOf(const core::Variant &value)
{
    return value.isNull() ? 0 : core::CDbl(value);
}

std::int32_t wholeOf(const core::Variant &value)
{
    return value.isNull() ? 0 : core::CLng(value);
}

}  // namespace

// Expects the group's name as the first column and the figures after it. For "Select Nm, Sum(A)
// From T Group By Nm" it first runs "Select Sum(A) From T" for the totals, then the query itself
// with Top nTop. The others row is the total less the groups shown, so no third query is needed.
void zSvr::R_AryBest(QString &sQ, std::int32_t nTop, data::Array2D &vAry, std::int32_t &nCn)
{
    nCn = 0;
    const qsizetype select = sQ.indexOf(QStringLiteral("Select"), 0, Qt::CaseInsensitive);
    const qsizetype from = sQ.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
    // Also catches a query without "From", where from is -1.
    if (select < 0 || from < select) {
        report(QStringLiteral("R_AryBest"), QStringLiteral("the query has no select list"), sQ);
        return;
    }
    const QString list = sQ.mid(select + 6, from - select - 6).trimmed();
    // Drops the first column by cutting at the first comma, so that column must hold no comma
    // itself. Without a comma the whole list is kept.
    const QString values = list.mid(list.indexOf(u',') + 1);
    const qsizetype group = sQ.indexOf(QStringLiteral("Group"), from, Qt::CaseInsensitive);
    // Ends before "Group", so a Where clause stays and the totals cover the same rows as the
    // groups.
    const QString source = sQ.mid(from + 4, group < 0 ? -1 : group - from - 4).trimmed();

    QString totalsQuery = QStringLiteral("Select ") + values + QStringLiteral(" From ") + source;
    data::FieldRowArray totals;
    std::int32_t found = 0;
    R_Ary(totalsQuery, totals, found);
    // True for a failed read too, which R_Ary leaves to its own report; sQ and vAry are then
    // unchanged.
    if (found == 0)
        return;
    const int k = totals.fieldCount();

    sQ = sQ.left(select) + QStringLiteral("Select Top ") + QString::number(nTop) + sQ.mid(select + 6);
    data::FieldRowArray best;
    R_Ary(sQ, best, nCn);
    nCn = qMin(nCn, nTop);  // ties past the N-th group never push the others and total rows down

    // With nTop 5, rows 0 to 4 are groups, row 5 the others and row 6 the total; column 0 holds
    // the names.
    vAry = data::Array2D(nTop + 2, k + 1);
    vAry(nTop, 0) = QStringLiteral("その他");
    vAry(nTop + 1, 0) = QStringLiteral("合計");
    for (int c = 1; c <= k; ++c) {
        // The others row starts as the full total and loses each group below: 100 with groups of
        // 40 and 25 leaves 35.
        vAry(nTop, c) = numberOf(totals(c - 1, 0));
        vAry(nTop + 1, c) = numberOf(totals(c - 1, 0));
    }
    for (int i = 0; i < nTop; ++i) {
        const bool filled = i < nCn;
        // Rows past the last group get an empty name and zeros, which take nothing from the
        // others.
        vAry(i, 0) = filled ? best(0, i) : core::Variant(QString());
        for (int c = 1; c <= k; ++c) {
            const core::Variant value = filled && c < best.fieldCount() ? best(c, i) : core::Variant(0);
            vAry(i, c) = value;
            vAry(nTop, c) = numberOf(vAry(nTop, c)) - numberOf(value);
        }
    }
}

// sGrp holds two numbers and a list of cumulative percentages, parted by colons, with bars inside
// the list. With shares 70|90|100|100 and rows 100, 50, 30, 20 the limits are 140, 180, 200, 200:
// the first class takes 100 and 50, the second 30 and 20, and the last two stay empty.
void zSvr::R_GtABC(const QString &sSQL, const QString &sGrp, QString &sAns, std::int16_t &iGh, std::int16_t &iTn,
                   bool &bEr, QString &sDiv)
{
    const QStringList parts = sGrp.split(u':');
    iGh = core::CInt(core::Val(parts.value(0)));
    iTn = core::CInt(core::Val(parts.value(1)));
    const QStringList shares = parts.value(2).split(u'|');

    // The total: the grouped query without its grouping, or the sum of the plain query's column.
    QString totalQuery = sSQL;
    const qsizetype group = totalQuery.indexOf(QStringLiteral("Group"), 0, Qt::CaseInsensitive);
    if (group >= 0) {
        totalQuery.truncate(group);
    } else {
        const qsizetype order = totalQuery.indexOf(QStringLiteral("Order By"), 0, Qt::CaseInsensitive);
        if (order >= 0)
            totalQuery.truncate(order);
        // Trimmed because the cut below counts from the start: 7 skips "Select " and from - 8
        // leaves out the blank before "From". "Select Amt From T" becomes "Select Sum(Amt) From
        // T".
        totalQuery = totalQuery.trimmed();
        const qsizetype from = totalQuery.indexOf(QStringLiteral("From"), 0, Qt::CaseInsensitive);
        if (from >= 0)
            totalQuery =
                QStringLiteral("Select Sum(") + totalQuery.mid(7, from - 8) + QStringLiteral(") ") + totalQuery.mid(from);
    }
    platform::db::ResultSet total;
    read(QStringLiteral("R_GtABC"), totalQuery, 1, total);
    // A failed read has been reported by read; here it is enough that there is no total.
    if (total.isEmpty()) {
        bEr = true;
        return;
    }
    std::array<std::int32_t, 4> limits{};
    for (size_t c = 0; c < limits.size(); ++c)
        limits[c] = core::CLng(core::CLng(core::Val(shares.value(int(c)))) / 100.0 * numberOf(total.value(0, 0)));
    while (sDiv.endsWith(u','))
        sDiv.chop(1);

    platform::db::ResultSet rows;
    read(QStringLiteral("R_GtABC"), sSQL, -1, rows);
    if (rows.isEmpty()) {
        bEr = true;
        return;
    }
    struct Class {
        std::int32_t first = 0, last = 0, count = 0;
        qint64 sum = 0;
    };
    std::array<Class, 4> classes{};
    qint64 running = 0;
    qsizetype row = 0;
    for (Class &open : classes) {
        if (row >= rows.rowCount())
            break;
        const size_t index = size_t(&open - classes.data());
        open.first = wholeOf(rows.value(row, 0));
        bool ended = false;
        while (row < rows.rowCount() && !ended) {
            const std::int32_t value = wholeOf(rows.value(row++, 0));
            open.last = value;
            open.sum += value;
            ++open.count;
            // The row that passes the limit still belongs to the class it closes, and its value
            // goes into sDiv as the border. A sum equal to the limit keeps the class open.
            if (running + open.sum > limits[index]) {
                sDiv += QString::number(value) + u',';
                running += open.sum;
                ended = true;
            }
        }
        // A class still open when the rows run out keeps its own rows.
        if (!ended)
            break;
    }
    while (sDiv.endsWith(u','))
        sDiv.chop(1);
    sAns.clear();
    // Writes four lines whatever the number of rows; a class without rows gives four zeros.
    for (const Class &c : classes)
        sAns += QStringLiteral("%1\t%2\t%3\t%4\r").arg(c.first).arg(c.last).arg(c.count).arg(c.sum);
    bEr = false;
}
