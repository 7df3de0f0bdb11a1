// The axes of a run: each axis's key query by kind, value bands, fixed counts, key-list order,
// the periods of a period axis, the "その他" row and column, and the year-by-month table.
#include "search/zPvt.h"

#include "search/PivotPeriods.h"
#include "search/PivotValues.h"

#include "shell/sbWait.h"

#include "data/zClt.h"

#include "platform/db/TextFold.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StrConv.h"

#include <QHash>

#include <cmath>

namespace search {

using pivot::hasValue;
using pivot::keyText;
using pivot::number;

namespace {

// A number as plain decimal text, never with an exponent ("10000", "2.5").
QString plainNumber(double value)
{
    // Ten decimals are written, then trailing zeros and a bare point are cut. The loop ends once
    // the point is gone, so "10000.0000000000" becomes "10000" and keeps its own zeros.
    QString text = QString::number(value, 'f', 10);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

// Cuts a select item at its first " As ", because an alias cannot stand in the conditions built
// from it: "T.nAge As A" gives "T.nAge".
QString withoutAlias(const QString &item)
{
    const qsizetype as = item.indexOf(QStringLiteral(" As "), 0, Qt::CaseInsensitive);
    return as >= 0 ? item.left(as).trimmed() : item.trimmed();
}

// "other" = total - sum, exact; a result that is zero leaves the cell empty.
core::Variant difference(const core::Variant &total, double sum)
{
    const double other = number(total) - sum;
    // Adding doubles leaves small residues, so the limit grows with the total: for 1000000 a rest
    // up to 0.001 counts as zero, and for totals below 1 the limit stays at 1e-9.
    if (std::fabs(other) <= 1e-9 * std::max(1.0, std::fabs(number(total))))
        return core::Variant();
    // Whole results go back to an integer so they look like the fetched values; the 2e9 bound
    // keeps the cast inside 32 bits.
    return other == std::nearbyint(other) && std::fabs(other) < 2e9 ? core::Variant(std::int32_t(other))
                                                                     : core::Variant(other);
}

}  // namespace

// Builds one statement by the axis kind, fetches key and values, merges equal keys, then pads or
// reorders the rows as the kind needs. False means a query failed; an axis without data returns
// true with no rows, so the caller has to test both.
bool zPvt::GtAxKys(const QString &sWh, PivotAxis &axis, PivotKeys &keys, QString &inText, bool isX)
{
    zClt &clt = zClt::instance();
    keys = PivotKeys();
    keys.pair = pairLayout();
    inText.clear();
    const QString &K = axis.sKyFd;
    const QString &kind = axis.sKnd;
    const QString values = keys.pair ? sVl1 + QStringLiteral(", ") + sVl2 : sVl1;
    // With a value pair, "TOP" and "LST" rank the keys by the second value, not the first.
    const QString orderValue = keys.pair ? sVl2 : sVl1;
    // For "YMN" nCnt is the number of periods to show, not a row limit, so it gets no Top.
    QString statement = kind != u"YMN" && axis.nCnt > 0 ? QStringLiteral("Select Top %1 ").arg(axis.nCnt)
                                                        : QStringLiteral("Select ");
    // Ties of "TOP" and "LST" go by key, so the same data always gives the same keys.
    if (kind == u"TOP" || kind == u"LST")
        statement += K + QStringLiteral(", ") + values + u' ' + sSqFrm + QStringLiteral(" Group By ") + K +
                     QStringLiteral(" Order By ") + orderValue + (kind == u"TOP" ? QStringLiteral(" Desc, ")
                                                                                 : QStringLiteral(" Asc, ")) + K;
    else if (kind == u"RKY")
        statement += K + QStringLiteral(", ") + values + u' ' + sSqFrm + QStringLiteral(" Where ") + K +
                     QStringLiteral(" in (") + axis.sKys + QStringLiteral(") Group By ") + K + u' ';
    else if (kind == u"LNK")
        statement += values + u' ' + sSqFrm + QStringLiteral(" Where [LNK]");
    else
        statement += K + QStringLiteral(", ") + values + u' ' + sSqFrm + QStringLiteral(" Group By ") + K +
                     QStringLiteral(" Order By ") + K + u' ';
    // The condition goes in before the "LNK" branch, so every band statement copied from this one
    // carries it. The "[LNK]" mark must still be in the text afterwards.
    clt.Q_WhrOrd(statement, sWh);

    if (kind == u"LNK")
        return GtLnkKys(statement, K, axis.sKys, keys, isX);
    data::FieldRowArray rows;
    if (!query(statement, rows))
        return false;
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        PivotKeys::Row row{rows(0, i), rows.fieldCount() > 1 ? rows(1, i) : core::Variant(),
                           keys.pair && rows.fieldCount() > 2 ? rows(2, i) : core::Variant()};
        // A Null key becomes empty text here, so the steps below handle it as an ordinary key.
        if (row.key.isNull())
            row.key = QString();
        keys.rows.push_back(std::move(row));
    }
    mergeEqualKeys(keys);
    // Without any data the axis stays empty: neither a fixed count nor a key list nor the periods
    // are filled up in that case.
    if (keys.rows.empty())
        return true;
    // The In list must be built before the steps below, which may add rows for keys that the data
    // does not have. It holds only fetched keys, for example "T.nKb In (1,2.5)".
    if (axis.bOth) {
        // The prefix of the column name after its last point, not the type of the fetched value,
        // decides whether the keys are quoted.
        const bool text = clt.ksPfx(K.mid(K.lastIndexOf(u'.') + 1)).startsWith(u's');
        QStringList listed;
        for (const PivotKeys::Row &row : keys.rows) {
            const QString key = keyText(row.key);
            if (text)
                listed << u'\'' + QString(key).replace(u'\'', QStringLiteral("''")) + u'\'';
            else if (core::IsNumeric(row.key))
                listed << plainNumber(core::CDbl(row.key));
        }
        if (!listed.isEmpty())
            inText = K + QStringLiteral(" In (") + listed.join(u',') + u')';
    }
    if ((kind == u"TOP" || kind == u"LST") && axis.bFix)
        FixKyCnt(axis.nCnt, keys);
    else if (kind == u"RKY")
        OrdRkyKys(axis.sKys, keys);
    else if (kind == u"YMN")
        FilYmn(axis.nCnt, keys);
    return true;
}

// The database groups text by the program's comparison already; Null and "" still come as two
// groups, and are one key here.
void zPvt::mergeEqualKeys(PivotKeys &keys) const
{
    QHash<QString, size_t> seen;
    std::vector<PivotKeys::Row> merged;
    QString folded;
    for (PivotKeys::Row &row : keys.rows) {
        platform::db::textfold::foldKey(keyText(row.key), folded);
        // The first row of a key keeps its place and spelling. Later ones are added to it only
        // when additive() holds; otherwise the first row's values stand.
        if (const auto found = seen.constFind(folded); found != seen.cend()) {
            if (additive()) {
                PivotKeys::Row &into = merged[*found];
                into.value1 = core::Variant(number(into.value1) + number(row.value1));
                if (keys.pair)
                    into.value2 = core::Variant(number(into.value2) + number(row.value2));
            }
            continue;
        }
        seen.insert(folded, merged.size());
        merged.push_back(std::move(row));
    }
    keys.rows = std::move(merged);
}

// Turns the band text into labels and conditions and runs the statement once per band. "-10,20,30"
// gives the bands "-10", "10-20", "20-30" and "30-". keys.rows and vLnk are filled at the same
// index, so a key row and its condition stay matched.
bool zPvt::GtLnkKys(const QString &statement, const QString &keyItem, const QString &bandText, PivotKeys &keys,
                    bool isX)
{
    const QString K = withoutAlias(keyItem);
    QString text = bandText;
    text.remove(u' ');
    // A closing "-" is dropped and ",-" added, so "10,20" and "10,20-" both end in one open band
    // from 20 up.
    if (text.endsWith(u'-'))
        text.chop(1);
    text += QStringLiteral(",-");
    const QStringList items = text.split(u',');
    const int count = int(items.size());
    keys.rows.assign(size_t(count), PivotKeys::Row());
    vLnk.assign(size_t(count), PivotBand());
    // Each band starts where the one before ended. The first starts at 0 unless its item begins
    // with "-", which leaves it open below.
    double lower = 0;
    for (int i = 0; i < count; ++i) {
        const QString &item = items[i];
        PivotBand band;
        if (item == u"-") {
            band.label = plainNumber(lower) + u'-';
            band.condition = QStringLiteral("( ") + K + QStringLiteral(">=") + plainNumber(lower * nLnk) + QStringLiteral(" )");
        } else if (item.startsWith(u'-')) {
            const double upper = core::Val(item.mid(1));
            band.label = item;
            band.condition = QStringLiteral("( ") + K + u'<' + plainNumber(upper * nLnk) + QStringLiteral(" )");
            lower = upper;
        } else {
            const double upper = core::Val(item);
            // Labels stay in the units of the band text while the conditions are multiplied by
            // nLnk: with nLnk 1000, "10-20" tests >=10000 and <20000. The upper bound is excluded,
            // so a value on a bound falls in one band only.
            band.label = plainNumber(lower) + u'-' + plainNumber(upper);
            band.condition = QStringLiteral("( ") + K + QStringLiteral(">=") + plainNumber(lower * nLnk) +
                             QStringLiteral(" And ") + K + u'<' + plainNumber(upper * nLnk) + QStringLiteral(" )");
            lower = upper;
        }
        // The row axis lists the bands from highest to lowest, the column axis from lowest to
        // highest.
        const int row = isX ? i : count - 1 - i;
        vLnk[size_t(row)] = band;
        PivotKeys::Row &keyRow = keys.rows[size_t(row)];
        keyRow.key = band.label;
        QString bandStatement = statement;
        bandStatement.replace(QStringLiteral("[LNK]"), band.condition);
        data::FieldRowArray rows;
        if (!query(bandStatement, rows))
            return false;
        if (rows.rowCount() > 0) {
            keyRow.value1 = rows(0, 0);
            if (keys.pair && rows.fieldCount() > 1)
                keyRow.value2 = rows(1, 0);
        }
    }
    return true;
}

// Cuts the rows to n or pads them with blank ones: with n 5 and three keys, two rows without key
// or values follow. A negative n counts as 0.
void zPvt::FixKyCnt(std::int32_t n, PivotKeys &keys)
{
    keys.rows.resize(size_t(std::max(n, 0)));
}

// Puts the rows in the order of the key list. A listed key without data keeps its row with empty
// values, and a fetched key that matches no listed one is dropped.
void zPvt::OrdRkyKys(const QString &list, PivotKeys &keys)
{
    QStringList items = list.split(u',');
    for (QString &item : items) {
        // Takes off the outer quotes and undoes the doubled ones, so the SQL form 'a''b' compares
        // with the fetched key a'b.
        if (item.startsWith(u'\''))
            item = item.mid(1, item.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    PivotKeyIndex index;
    std::vector<PivotKeys::Row> ordered(size_t(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        index.add(i, items[i]);
        ordered[size_t(i)].key = items[i];
    }
    for (const PivotKeys::Row &row : keys.rows) {
        const int at = index.keyPosition(keyText(row.key));
        if (at < 0)
            continue;
        PivotKeys::Row &into = ordered[size_t(at)];
        // Values are taken only where there is one, so a key without data stays empty instead of
        // showing 0.
        if (hasValue(row.value1))
            into.value1 = hasValue(into.value1) ? core::Variant(number(into.value1) + number(row.value1)) : row.value1;
        if (keys.pair && hasValue(row.value2))
            into.value2 = hasValue(into.value2) ? core::Variant(number(into.value2) + number(row.value2)) : row.value2;
    }
    keys.rows = std::move(ordered);
}

// Every period of the axis in order, with 0 where the data has none. Fetched keys that are not
// one of the periods (written in another form) have no row and are logged.
void zPvt::FilYmn(std::int32_t count, PivotKeys &keys)
{
    QHash<QString, size_t> fetched;
    // Periods are matched by their exact text. Each match is erased from this table below, so what
    // remains at the end are the keys to report.
    for (size_t i = 0; i < keys.rows.size(); ++i)
        fetched.insert(keyText(keys.rows[i].key), i);
    const QStringList periods = periodsFrom(sYmnFr.isEmpty() ? sYmnSt : sYmnFr, iYmn, count);
    std::vector<PivotKeys::Row> rows;
    for (const QString &period : periods) {
        if (const auto found = fetched.constFind(period); found != fetched.cend()) {
            rows.push_back(keys.rows[*found]);
            fetched.erase(found);
        } else {
            rows.push_back({period, core::Variant(std::int32_t(0)),
                            keys.pair ? core::Variant(std::int32_t(0)) : core::Variant()});
        }
    }
    for (auto it = fetched.cbegin(); it != fetched.cend(); ++it)
        m_reporter.report(QStringLiteral("FilYmn"), QStringLiteral("period key outside the periods: ") + it.key());
    keys.rows = std::move(rows);
}

// Fills the "other" row R - 1 as the total row R less the key rows, so the cells and the totals
// must be in place first. Where additive() is false the row is left empty, since a rest cannot be
// found by subtraction.
void zPvt::OthRow(int m, int /*n*/, int K, int R, bool pair)
{
    const int first = X.iHd, last = R - 2;  // the key rows
    const auto fill = [&](int c) {
        double sum = 0;
        for (int r = first; r <= last; ++r)
            sum += number(vDtG(r, c));
        vDtG(R - 1, c) = additive() ? difference(vDtG(R, c), sum) : core::Variant();
    };
    for (int i = 1; i <= m; ++i) {
        // c is the last value column of the i-th column key. With one header column and two values
        // per key, key 1 has columns 1 and 2, so c is 2 and a pair also fills column 1.
        const int c = Y.iHd + i * iVl_S - 1;
        fill(c);
        if (pair)
            fill(c - 1);
    }
    fill(K);
    if (pair)
        fill(K - 1);
}

// Does the same for the "other" columns, which stand iVl_S columns before the totals. With one
// header column, three keys and a value pair, the keys take columns 1 to 6, the rest 7 and 8, the
// totals 9 and 10 (K is 10).
void zPvt::OthCol(int m, int n, int K, int R, bool pair)
{
    const auto fill = [&](int r) {
        for (int offset = 0; offset < (pair ? 2 : 1); ++offset) {
            double sum = 0;
            for (int j = 0; j < m; ++j)
                sum += number(vDtG(r, Y.iHd + j * iVl_S + iVl_S - 1 - offset));
            vDtG(r, K - iVl_S - offset) = additive() ? difference(vDtG(r, K - offset), sum) : core::Variant();
        }
    };
    for (int k = 0; k < n; ++k)
        fill(X.iHd + k);
    fill(R);
    // The corner cell is worked out from the "other" row, so OthRow has to run before this.
    if (Y.bOth)
        fill(R - 1);
}

// Builds the year-by-month table from a single query, without the axis key queries: one row per
// year of Y.sKys and 14 columns for the label, twelve months and the year's total. bOk becomes
// true only at the end.
void zPvt::SumYM(const QString &sWh, bool &bOk)
{
    QString statement = sSQ;
    zClt::instance().Q_WhrOrd(statement, sWh);
    data::FieldRowArray rows;
    if (!query(statement, rows))
        return fail(bOk, QStringLiteral("警告:集計できませんでした"));
    if (rows.rowCount() == 0)
        return fail(bOk, QStringLiteral("対象がありません"));
    const QStringList years = Y.sKys.split(u',');
    const int m = int(years.size());
    vDtG = data::Array2D(m + 1, 14);
    for (int month = 1; month <= 12; ++month)
        vDtG(0, month) = core::fullWidthNumber(month) + QStringLiteral(" 月");
    vDtG(0, 13) = QStringLiteral("年計");
    QHash<int, int> rowOfYear;
    for (int i = 0; i < m; ++i) {
        vDtG(i + 1, 0) = core::StrConv(years[i].trimmed(), core::vbWide) + QStringLiteral(" 年");
        rowOfYear.insert(int(std::nearbyint(core::Val(years[i]))), i + 1);
    }
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        const QString key = keyText(rows(0, i));
        // The year is read from the first two characters and the month from the fourth and fifth:
        // "24/05" goes to the row of year 24, column 5. The years in Y.sKys must therefore have
        // two digits as well.
        const int year = int(std::nearbyint(core::Val(key.left(2))));
        const int month = int(std::nearbyint(core::Val(key.mid(3, 2))));
        const auto row = rowOfYear.constFind(year);
        // Rows of a year not listed, with an impossible month or without a value are passed over,
        // so a month without data stays empty.
        if (row == rowOfYear.cend() || month < 1 || month > 12 || !hasValue(rows(1, i)))
            continue;
        core::Variant &cell = vDtG(*row, month);
        // Several rows may fall in one month; they are added up, and the first one keeps its
        // fetched type.
        cell = hasValue(cell) ? core::Variant(number(cell) + number(rows(1, i))) : rows(1, i);
    }
    for (int r = 1; r <= m; ++r) {
        double sum = 0;
        for (int month = 1; month <= 12; ++month)
            sum += number(vDtG(r, month));
        // The total is written for every year, so a year without data shows 0 here beside empty
        // months.
        vDtG(r, 13) = sum;
    }
    bOk = true;
}

}  // namespace search
