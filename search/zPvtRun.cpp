// The run: the axes' keys with their totals, the grand total, the names, every cell, the
// "その他" buckets and the ratios or shares, into vDtG. A query that fails ends the run: a partial
// table would look complete.
#include "search/zPvt.h"

#include "search/PivotPeriods.h"
#include "search/PivotValues.h"

#include "shell/sbWait.h"

#include "data/ResultShapes.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/TextFold.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/StrConv.h"

#include <cmath>

namespace search {

using pivot::hasValue;
using pivot::keyText;
using pivot::number;

namespace {

const QString kNothing = QStringLiteral("対象がありません");
const QString kOther = QStringLiteral("その他");

// Values from the database are added as numbers; text counts by its leading number.
void addInto(core::Variant &cell, const core::Variant &value)
{
    // A cell that meets no value stays Empty instead of turning into 0. The first value is kept as
    // it came, and adding starts with the second.
    if (!hasValue(value))
        return;
    cell = hasValue(cell) ? core::Variant(core::CDbl(cell) + core::CDbl(value)) : value;
}

}  // namespace

// Empties the table as well, so that cSpr has nothing to show, and ends the wait message that the
// run started.
void zPvt::fail(bool &bOk, const QString &message)
{
    bOk = false;
    vDtG = data::Array2D();
    Sys::syMsgBox(message);
    shell::sbWait::cEnd();
}

// Reads from the local database or over the server connection. False means that the read failed; a
// read without rows is still true, so callers test the row count themselves. A failure also sets
// m_queryFailed, which stays set until the next cDat, so callers may go on and have it noticed
// later.
bool zPvt::query(const QString &sql, data::FieldRowArray &rows, bool local, const std::vector<core::Variant> &values,
                 qint64 maxRows)
{
    rows.clear();
    platform::db::ResultSet result;
    QString error = QStringLiteral("no database is open");
    bool ok = false;
    if (local) {
        if (platform::db::Database *db = zClt::instance().oLcDb()) {
            if (auto read = db->query(sql, values, maxRows)) {
                result = std::move(*read);
                ok = true;
            } else {
                error = db->lastError().message;
            }
        }
    } else if (const auto connection = zSvr::instance().connection()) {
        ok = data::readRows(*connection, sql, maxRows, result, error, nullptr, values);
    }
    if (!ok) {
        m_queryFailed = true;
        m_reporter.report(QStringLiteral("cDat"), error, sql);
        return false;
    }
    rows = data::FieldRowArray(std::move(result));
    return true;
}

// A value counts as additive when its expression begins with Sum( or Count(, and a pair needs
// both. Averages are refused because partial averages do not add up to the whole.
bool zPvt::additive() const
{
    const auto sums = [](const QString &expression) {
        const QString text = expression.trimmed();
        return text.startsWith(QStringLiteral("Sum("), Qt::CaseInsensitive) ||
               text.startsWith(QStringLiteral("Count("), Qt::CaseInsensitive);
    };
    return sums(sVl1) && (!pairLayout() || sums(sVl2));
}

QString zPvt::periodCondition(const QString &from) const
{
    // Period texts hold only digits and "/" (the period parser refuses anything else).
    const QString &keyItem = bYmn_Y ? Y.sKyFd : X.sKyFd;
    // The end is fixed and the caller picks the start: sYmnSt for the shown periods, sYmnFr to
    // take in the lead-in periods before them.
    return u'(' + keyItem + QStringLiteral(" Between '") + from + QStringLiteral("' And '") + sYmnTo + QStringLiteral("')");
}

// Fills vDtG in stages that build on each other: conditions, keys with totals, array size,
// captions and names, cells, buckets, ratios. bOk turns true at the very end, so an early return
// reports failure.
void zPvt::cDat(const QString &sWh, bool &bOk, const QString &sYmn, QString *sCfd)
{
    bOk = false;
    m_queryFailed = false;
    if (!bDefOk)
        return;
    zClt &clt = zClt::instance();
    if (yearByMonth()) {
        shell::sbWait::cMsg(QStringLiteral("集計を開始します"));
        SumYM(sWh, bOk);
        return;
    }
    QString calcField = sCfd ? *sCfd : QString();
    if (!calcField.isEmpty()) {
        // The caller's expression takes the place of the single value. With two values it cannot
        // apply, and clearing the caller's string shows that it was not used.
        if (iVl_S == 1) {
            sVl1 = calcField;
        } else {
            calcField.clear();
            sCfd->clear();
        }
    }

    // Two conditions go through the run: C1 limits the totals to the shown periods, C2 selects the
    // cells and may reach back to the lead-in periods. Without a lead-in both are the same.
    QString C1 = sSqWhr;
    clt.Q_WhrOrd(C1, sWh);
    QString C2 = C1;
    shell::sbWait::cMsg(QStringLiteral("集計を開始します"));
    if (iYmn >= 1) {
        // A period passed in replaces the one of the definition, also for later runs. An invalid
        // one is reported and the run goes on with the stored period.
        if (!sYmn.isEmpty()) {
            const PivotPeriod period = PrsYmn(sYmn);
            if (period.valid()) {
                iYmn = period.unit;
                sYmnFr = period.from;
                sYmnSt = period.start;
                sYmnTo = period.end;
                nYmnCnt = period.shown;
                (bYmn_Y ? Y : X).nCnt = period.count;
            } else {
                Sys::syMsgBox(QStringLiteral("期間指定が無効です"));
            }
        }
        const QString shown = C1;
        clt.Q_WhrOrd(C1, periodCondition(sYmnSt));
        if (!sYmnFr.isEmpty()) {
            C2 = shown;
            clt.Q_WhrOrd(C2, periodCondition(sYmnFr));
        } else {
            C2 = C1;
        }
    }
    const bool leadIn = iYmn >= 1 && !sYmnFr.isEmpty();

    PivotKeys rowKeys, colKeys;
    QString W_Y, W_X;
    // W_Y and W_X are captured by reference. Called before the keys are read, this gives the
    // statement for all cells; called afterwards, it is narrowed by what GtAxKys wrote into them.
    const auto cellStatement = [&] {
        QString statement = sSQ;
        if (!calcField.isEmpty())
            statement.replace(QStringLiteral("[@]"), calcField);
        for (const QString &condition : {W_Y, W_X, C2}) {
            if (!condition.isEmpty())
                clt.Q_WhrOrd(statement, condition);
        }
        return statement;
    };
    // Every key of both axes with sums: the cells are read first and give the totals too.
    data::FieldRowArray cellRows;
    const bool cellsRead = totalsFromCells();
    CellTotals summed;
    bool totalsSummed = false;
    if (cellsRead) {
        if (!query(cellStatement(), cellRows))
            return fail(bOk, QStringLiteral("警告:集計できませんでした"));
        if (cellRows.rowCount() == 0)
            return fail(bOk, kNothing);
        // If the keys cannot be taken from the cells, the axes are queried below as usual, and the
        // rows already read still serve as the cells.
        totalsSummed = keysFromCells(cellRows, rowKeys, colKeys, summed);
    }
    // With a lead-in, the axis that carries the periods needs C2 to get its lead-in keys. The
    // other axis needs C1, so that its totals count the shown periods alone. The call for X
    // mirrors this.
    if (!totalsSummed && !GtAxKys(leadIn && !bYmn_Y ? C1 : C2, Y, rowKeys, W_Y, false))
        return fail(bOk, kNothing);
    const int n = int(rowKeys.rows.size());
    if (n == 0)
        return fail(bOk, kNothing);
    shell::sbWait::cMsg(QStringLiteral("縦軸の集計をしました ") + core::fullWidthNumber(n) + QStringLiteral("行"));
    if (!totalsSummed && !GtAxKys(leadIn && bYmn_Y ? C1 : C2, X, colKeys, W_X, true))
        return fail(bOk, kNothing);
    const int m = int(colKeys.rows.size());
    if (m == 0)
        return fail(bOk, kNothing);
    shell::sbWait::cMsg(QStringLiteral("横軸の集計をしました") + core::fullWidthNumber(m) + QStringLiteral("列"));

    // Room for the headers, the keys, an optional bucket and the total. One header row, 10 keys
    // and a bucket give 1 + 10 + 1 + 1 = 13 rows; columns count the same way in groups of iVl_S.
    const int rowCount = X.iHd + n + 1 + (Y.bOth ? 1 : 0);
    const int colCount = Y.iHd + (m + 1 + (X.bOth ? 1 : 0)) * iVl_S;
    vDtG = data::Array2D(rowCount, colCount);
    const int R = rowCount - 1, K = colCount - 1;
    const bool pair = pairLayout();

    data::FieldRowArray rows;
    core::Variant &total1 = summed.total1, &total2 = summed.total2;
    if (!totalsSummed) {
        // The grand total has its own query over C1, without the key conditions, so it covers keys
        // that a selection leaves out. A failure here is caught by the m_queryFailed test further
        // down.
        QString total = QStringLiteral("Select ") + sVl1 + (pair ? QStringLiteral(", ") + sVl2 : QString()) + u' ' + sSqFrm;
        clt.Q_WhrOrd(total, C1);
        if (query(total, rows) && rows.rowCount() > 0) {
            total1 = rows(0, 0);
            if (pair)
                total2 = rows(1, 0);
        }
    }
    if (pair) {
        vDtG(R, K - 1) = total1;
        vDtG(R, K) = total2;
    } else {
        vDtG(R, K) = total1;
    }
    shell::sbWait::cMsg(QStringLiteral("個々の集計をします"));

    const QString periodTotal = sYmnSt + QStringLiteral("-") + QStringLiteral(" 計");
    const QString grand = QStringLiteral("合計");
    // The caption goes to the first column of the last group and the bucket's to the group before
    // it. With K = 8 and two values these are columns 7 and 5.
    vDtG(0, K - iVl_S + 1) = leadIn && !bYmn_Y ? periodTotal : grand;
    vDtG(R, 0) = leadIn && bYmn_Y ? periodTotal : grand;
    if (X.bOth)
        vDtG(0, K - 2 * iVl_S + 1) = kOther;
    if (Y.bOth)
        vDtG(R - 1, 0) = kOther;

    // With a list statement all names are read together. A name query given by the caller has none
    // and is run for each key.
    const bool rowNameList = Y.iHd > 1 && !Y.sNmIn.isEmpty();
    const std::vector<core::Variant> rowNames = rowNameList ? namesOf(Y, rowKeys) : std::vector<core::Variant>();
    Y.sKyIx.clear();
    for (int k = 0; k < n; ++k) {
        const int r = X.iHd + k;
        const PivotKeys::Row &key = rowKeys.rows[size_t(k)];
        const QString text = keyText(key.key);
        // The index maps a key to its array position. It keeps the text as it is, while the cell
        // shows a blank for an empty key.
        Y.sKyIx.add(r, text);
        vDtG(r, 0) = text.isEmpty() ? QStringLiteral(" ") : key.key;
        if (rowNameList) {
            vDtG(r, 1) = rowNames[size_t(k)];
        } else if (Y.iHd > 1 && names(Y, text, rows)) {
            // The name fields shown are limited by the name columns, even if the query returns
            // more.
            for (int f = 0; f < rows.fieldCount() && f + 1 < Y.iHd; ++f)
                vDtG(r, 1 + f) = rows(f, 0);
        }
        if (pair) {
            vDtG(r, K - 1) = key.value1;
            vDtG(r, K) = key.value2;
        } else {
            vDtG(r, K) = key.value1;
        }
    }
    Y.sKyIx.close(X.iHd + n);

    const bool colNameList = X.iHd == 2 && !X.sNmIn.isEmpty();
    const std::vector<core::Variant> colNames = colNameList ? namesOf(X, colKeys) : std::vector<core::Variant>();
    X.sKyIx.clear();
    for (int j = 0; j < m; ++j) {
        const int c = Y.iHd + j * iVl_S;
        const PivotKeys::Row &key = colKeys.rows[size_t(j)];
        const QString text = keyText(key.key);
        X.sKyIx.add(c, text);
        vDtG(0, c) = text.isEmpty() ? QStringLiteral(" ") : key.key;
        if (colNameList) {
            vDtG(1, c) = colNames[size_t(j)];
        } else if (X.iHd == 2 && names(X, text, rows)) {
            vDtG(1, c) = rows(0, 0);
        }
        if (pair) {
            vDtG(R, c) = key.value1;
            vDtG(R, c + 1) = key.value2;
        } else {
            // A single value sits in the last column of its group; with a share layout the first
            // stays free for ratios().
            vDtG(R, c + iVl_S - 1) = key.value1;
        }
    }
    X.sKyIx.close(Y.iHd + iVl_S * m);
    // Failed reads of the grand total or of names have left gaps without stopping the run; here
    // they end it.
    if (m_queryFailed)
        return fail(bOk, QStringLiteral("警告:集計できませんでした"));

    const QString cells = cellStatement();
    // Values land in the group's last column(s); shares fill the first column afterwards.
    const auto place = [&](int r, int c, const data::FieldRowArray &result, int i, int firstValue) {
        if (pair) {
            addInto(vDtG(r, c), result(firstValue, i));
            if (result.fieldCount() > firstValue + 1)
                addInto(vDtG(r, c + 1), result(firstValue + 1, i));
        } else {
            addInto(vDtG(r, c + iVl_S - 1), result(firstValue, i));
        }
    };
    if (Y.sKnd != u"LNK" && X.sKnd != u"LNK") {
        if (cellsRead)
            rows = std::move(cellRows);
        else if (!query(cells, rows))
            return fail(bOk, QStringLiteral("警告:集計できませんでした"));
        if (rows.rowCount() == 0)
            return fail(bOk, kNothing);
        for (qsizetype i = 0; i < rows.rowCount(); ++i) {
            if (totalsSummed) {
                // The places were worked out from these same rows in the same order, so the row
                // number is enough and no key has to be looked up.
                const auto [row, column] = summed.places[size_t(i)];
                place(X.iHd + row, Y.iHd + column * iVl_S, rows, int(i), 2);
                continue;
            }
            const int r = Y.sKyIx.keyPosition(keyText(rows(0, i)));
            const int c = X.sKyIx.keyPosition(keyText(rows(1, i)));
            // Rows whose key is not among the chosen ones have no position and are skipped.
            if (r >= 0 && c >= 0)
                place(r, c, rows, int(i), 2);
        }
    } else {
        const bool bandsOnY = Y.sKnd == u"LNK";
        // Runs one statement per band, since the bands are conditions and not keys. Field 0 is the
        // key of the other axis, and the band's own position is found by its label.
        for (const PivotBand &band : vLnk) {
            QString statement = cells;
            clt.Q_WhrOrd(statement, band.condition);
            if (!query(statement, rows))
                return fail(bOk, QStringLiteral("警告:集計できませんでした"));
            for (qsizetype i = 0; i < rows.rowCount(); ++i) {
                const QString other = keyText(rows(0, i));
                const int r = bandsOnY ? Y.sKyIx.keyPosition(band.label) : Y.sKyIx.keyPosition(other);
                const int c = bandsOnY ? X.sKyIx.keyPosition(other) : X.sKyIx.keyPosition(band.label);
                if (r >= 0 && c >= 0)
                    place(r, c, rows, int(i), 1);
            }
        }
    }

    if (Y.bOth)
        OthRow(m, n, K, R, pair);
    if (X.bOth)
        OthCol(m, n, K, R, pair);
    // Has to be last: it divides the finished cells, buckets and totals, and overwrites the first
    // column of each group.
    if (iVl_S == 2 && iClc >= 1 && iClc <= 4)
        ratios(R, K);
    shell::sbWait::cMsg(QStringLiteral("個々の集計をしました"));
    bOk = true;
}

// The name query runs once per key: the key is bound as a parameter ("'?'" as text, a bare "?"
// only as a number), so the statement is prepared once and no key can change it. A "?" inside a
// longer literal goes through the safe filler instead.
bool zPvt::names(const PivotAxis &axis, const QString &key, data::FieldRowArray &rows)
{
    const bool local = axis.sNmSq.startsWith(u"CL:");
    const QString sql = local ? axis.sNmSq.mid(3) : axis.sNmSq;
    QString bound;
    std::vector<core::Variant> values;
    bool inQuotes = false, bindable = true;
    for (qsizetype i = 0; i < sql.size() && bindable; ++i) {
        const QChar ch = sql[i];
        // Replaces the quoted placeholder by a bare one, because a bound text takes no quotes. The
        // step of 2 and the loop's own step pass all three characters.
        if (!inQuotes && QStringView(sql).mid(i, 3) == u"'?'") {
            bound += u'?';
            values.emplace_back(key);
            i += 2;
            continue;
        }
        // A doubled apostrophe flips this twice, so the state after it is right again.
        if (ch == u'\'')
            inQuotes = !inQuotes;
        if (ch == u'?') {
            // In a literal such as 'A?' the mark cannot be bound, so the loop stops and the filler
            // takes over. A bare one needs a numeric key; another key has no name, which is not a
            // failed query.
            if (inQuotes)
                bindable = false;
            else if (!core::IsNumeric(core::Variant(key)))
                return false;
            else
                values.emplace_back(core::CDbl(core::Variant(key)));
        }
        bound += ch;
    }
    if (!bindable) {
        bound = sql;
        values.clear();
        // The key is supplied once for each question mark in the text.
        const std::vector<platform::db::SqlArgument> keys(size_t(sql.count(u'?')), core::Variant(key));
        if (!platform::db::fillPlaceholders(bound, keys))
            return false;
    }
    return query(bound, rows, local, values) && rows.rowCount() > 0;
}

// The names of an axis's keys (Empty where a key has none), each the first name its own name
// query would give: matched as the database compares texts. For text keys, a name table not
// much larger than the keys is read whole in one statement (it may hold up to twice as many rows
// as there are keys); otherwise names are read by lists of a few hundred keys, bound. A key the
// name query could not take gets none.
std::vector<core::Variant> zPvt::namesOf(const PivotAxis &axis, const PivotKeys &keys)
{
    constexpr size_t kNamesPerRead = 500;
    std::vector<core::Variant> names(keys.rows.size());
    const bool local = axis.sNmIn.startsWith(u"CL:");
    const bool textKeys = axis.sNmSq.endsWith(u"'?'");
    QHash<QString, core::Variant> found;
    found.reserve(qsizetype(keys.rows.size()));
    QString folded;
    data::FieldRowArray rows;
    // From the last row to the first, so that the first name of a key is the one left.
    const auto take = [&] {
        for (qsizetype i = rows.rowCount() - 1; i >= 0; --i) {
            // Keys are folded when stored and again when looked up, so spellings that the database
            // treats as equal meet here too.
            platform::db::textfold::foldKey(keyText(rows(0, i)), folded);
            found.insert(folded, rows(1, i));
        }
    };

    // The limit also serves as the test. For 100 keys up to 200 rows are read: 199 means that the
    // table is complete, while 200 may be a cut, so that read is dropped and the lists are used.
    const qint64 wholeRows = 2 * qint64(keys.rows.size());
    bool whole = false;
    if (textKeys) {
        // On a failed read the names come back Empty. m_queryFailed is set by then, and cDat ends
        // the run because of it.
        if (!query(local ? axis.sNmAll.mid(3) : axis.sNmAll, rows, local, {}, wholeRows))
            return names;
        whole = rows.rowCount() < wholeRows;
    }
    if (whole) {
        take();
    } else {
        const QString head = local ? axis.sNmIn.mid(3) : axis.sNmIn;
        std::vector<core::Variant> values;
        const auto read = [&] {
            // Writes one placeholder per collected key, as in "(?, ?, ?)" for three. It is called
            // with at least one value in hand, and it empties the list for the next read.
            QString sql = head + QStringLiteral("(?");
            for (size_t i = 1; i < values.size(); ++i)
                sql += QStringLiteral(", ?");
            sql += u')';
            const bool ok = query(sql, rows, local, values);
            if (ok)
                take();
            values.clear();
            return ok;
        };
        for (const PivotKeys::Row &row : keys.rows) {
            const core::Variant key(keyText(row.key));
            // Text keys are bound as text, others as numbers. A key that is not numeric is left
            // out, so its name stays Empty.
            if (textKeys)
                values.push_back(key);
            else if (core::IsNumeric(key))
                values.emplace_back(core::CDbl(key));
            else
                continue;
            if (values.size() == kNamesPerRead && !read())
                return names;
        }
        // Reads what is left after the full lists: 1200 keys make reads of 500, 500 and 200.
        if (!values.empty())
            read();
    }

    for (size_t k = 0; k < keys.rows.size(); ++k) {
        platform::db::textfold::foldKey(keyText(keys.rows[k].key), folded);
        if (const auto name = found.constFind(folded); name != found.cend())
            names[k] = *name;
    }
    return names;
}

// R and K are the last row and column, the grand totals. Calculations 1 and 2 divide the two
// values of a pair, 3 gives the share of the row total and 4 the share of the column total. Shares
// read second columns, which are not written here, so the order of the cells does not matter.
void zPvt::ratios(int R, int K)
{
    for (int r = X.iHd; r <= R; ++r) {
        for (int c = Y.iHd; c <= K; c += 2) {
            core::Variant dividend, divisor;
            switch (iClc) {
            case 1:
                dividend = vDtG(r, c);
                divisor = vDtG(r, c + 1);
                break;
            case 2:
                dividend = vDtG(r, c + 1);
                divisor = vDtG(r, c);
                break;
            case 3:
                dividend = vDtG(r, c + 1);
                divisor = vDtG(r, K);
                break;
            default:
                dividend = vDtG(r, c + 1);
                divisor = vDtG(R, c + 1);
                break;
            }
            const double over = number(divisor), part = number(dividend);
            // A divisor of zero or less, or a dividend of zero, leaves the cell Empty. A part of
            // 30 over 120 gives 0.25.
            vDtG(r, c) = over > 0 && part != 0 ? core::Variant(part / over) : core::Variant();
        }
    }
}

}  // namespace search
