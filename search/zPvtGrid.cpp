// The result in the grid: captions, values, formats, colours, borders and widths; the width
// width text, the sort by a column, the compact result for the clipboard and the keys of a cell.
#include "search/zPvt.h"

#include "shell/sbWait.h"

#include "platform/spread/SpreadGrid.h"

#include "core/Convert.h"
#include "core/Format.h"
#include "core/Messages.h"

namespace search {

namespace spread = platform::spread;

namespace {

// Red is the lowest byte: rgb(245, 240, 240) is 0xF0F0F5.
constexpr spread::Color rgb(int red, int green, int blue)
{
    return spread::Color(red) | spread::Color(green) << 8 | spread::Color(blue) << 16;
}

// The background of ordinary value cells, painted to the right of the key columns and not on them.
constexpr spread::Color kKeyCells = rgb(255, 255, 255);
constexpr spread::Color kShownPeriods = rgb(245, 240, 240);
constexpr spread::Color kTotals = rgb(240, 240, 245);
constexpr spread::Color kMapCells = rgb(230, 240, 240);
constexpr spread::Color kCalculated = rgb(80, 80, 170);
constexpr spread::Color kPeriodLine = rgb(100, 80, 80);
constexpr spread::Color kTotalLine = rgb(90, 100, 100);
constexpr spread::Color kPairLine = rgb(200, 200, 220);

void paint(spread::SpreadGrid &grid, const spread::Block &block, spread::Color colour)
{
    spread::CellStyle look;
    look.back = colour;
    grid.setStyle(block, look);
}

void line(spread::SpreadGrid &grid, const spread::Block &block, int sides, spread::Color colour,
          spread::BorderStyle style = spread::BorderStyle::Solid)
{
    grid.setBorder(block, {sides, colour, style});
}

// The one-decimal text that GetCols writes and ColsPv reads back with Val.
QString width(double value) { return core::Format(value, QStringLiteral("##.0")); }

}  // namespace

// Kind 2 is the first column of a value pair, which takes the ratio or share and its own colour.
// The decimals of the definition apply there when a calculation is set; other columns show whole
// numbers. Percent cells go without the thousands separator.
void zPvt::valueFormat(int col1, int col2, int kind)
{
    const bool calculated = kind == 2 && iClc > 0;
    const bool percent = calculated && bPct;
    spread::CellStyle look;
    look.type = percent ? spread::CellType::Percent : spread::CellType::Number;
    look.decimals = calculated ? iDec : 0;
    look.separator = !percent;
    look.fore = kind == 2 ? kCalculated : 0;
    xSp->setStyle({col1, spread::kAll, col2, spread::kAll}, look);
}

// Shows the array left by the last run; after a failed run it is empty and the grid stays as it
// is. Array column c is grid column c + 1. The first X.iHd array rows become headers, so array row
// r is grid row r - X.iHd + 1.
void zPvt::cSpr()
{
    if (!xSp || vDtG.isEmpty())
        return;
    shell::sbWait::cMsg(QStringLiteral("集計結果を表にｾｯﾄしています"));
    spread::SpreadGrid &grid = *xSp;
    {
        // Redrawing is held off for the length of this block, which closes before the wait message
        // is ended.
        spread::RedrawOff quiet(grid);
        grid.setMaxRows(0);
        const int oldCols = grid.maxCols();
        const int nCols = vDtG.count2();
        const int nRows = vDtG.count1() - X.iHd;
        if (oldCols < nCols) {
            // Missing columns go in directly after the key columns, and then all value columns get
            // their format. A result of the same or smaller width keeps the formats already there.
            grid.insertCols(Y.iHd + 1, nCols - oldCols);
            grid.setMaxCols(nCols);
            valueFormat(Y.iHd + 1, nCols, 1);
            if (iVl_S == 2) {
                for (int c = Y.iHd + 1; c <= nCols; c += 2)
                    valueFormat(c, c, 2);
            }
        } else {
            grid.setMaxCols(nCols);
        }
        grid.setMaxRows(nRows);
        // The rows are about to be filled in array order again, so an earlier sort's row map no
        // longer holds. With the map empty, arrayRowOf and gridRowOf return the row they are
        // given.
        m_gridRows.clear();

        for (int c = Y.iHd; c < nCols; ++c) {
            if (X.iHd == 1 && iVl_S == 1) {
                grid.setHeaderText(c + 1, spread::kHeader, core::CStr(vDtG(0, c)));
            } else if (X.iHd == 1) {
                // A pair is handled at its first column: the key spans both, and the two captions
                // go below it. The second column is skipped here.
                if ((c - Y.iHd) % 2 != 0)
                    continue;
                grid.addSpan(c + 1, spread::kHeader, 2, 1);
                grid.setHeaderText(c + 1, spread::kHeader, core::CStr(vDtG(0, c)));
                grid.setHeaderText(c + 1, spread::kHeader + 1, sLb1);
                grid.setHeaderText(c + 2, spread::kHeader + 1, sLb2);
            } else {
                grid.setHeaderText(c + 1, spread::kHeader, core::CStr(vDtG(0, c)));
                grid.setHeaderText(c + 1, spread::kHeader + 1, core::CStr(vDtG(1, c)));
            }
        }
        // The captions of the total row and of the bucket row above it stand in the key column and
        // have no name, so they extend over the name column.
        if (Y.iHd == 2) {
            grid.addSpan(1, nRows, 2, 1);
            if (Y.bOth)
                grid.addSpan(1, nRows - 1, 2, 1);
        }
        for (int r = X.iHd; r < vDtG.count1(); ++r) {
            for (int c = 0; c < nCols; ++c)
                grid.setValue(c + 1, r - X.iHd + 1, vDtG(r, c));
        }

        const int right = nRight(), bottom = nBot();
        paint(grid, {Y.iHd + 1, 1, nCols - right, nRows - bottom}, kKeyCells);
        if (!sYmnFr.isEmpty() && iYmn > 0) {
            if (bYmn_Y) {
                // First row of the periods to show; the rows above it are lead-in periods. With 14
                // rows, 1 at the bottom and 3 periods, 14 - 1 - 3 + 1 = 11, so rows 11 to 13 are
                // tinted and the grid scrolls to 11.
                const int p = nRows - bottom - nYmnCnt + 1;
                paint(grid, {Y.iHd + 1, p, nCols - right, nRows - bottom}, kShownPeriods);
                line(grid, {1, p, nCols, p}, spread::BorderTop, kPeriodLine);
                grid.setTopRow(p);
            } else {
                const int p = nCols - right - nYmnCnt + 1;
                paint(grid, {p, 1, nCols - right, nRows - bottom}, kShownPeriods);
                line(grid, {p, 1, p, nRows}, spread::BorderLeft, kPeriodLine);
                grid.setLeftCol(p);
            }
        }
        paint(grid, {nCols - right + 1, 1, nCols, nRows}, kTotals);
        if (!yearByMonth()) {
            paint(grid, {1, nRows - bottom + 1, nCols, nRows}, kTotals);
            // The line stands above the grand total, the last row. A bucket row shares the tint of
            // the totals but lies above the line.
            line(grid, {1, nRows, nCols, nRows}, spread::BorderTop, kTotalLine);
            // First column of the grand total group: with 9 columns and two values it is 9 - 2 + 1
            // = 8.
            line(grid, {nCols - iVl_S + 1, 1, nCols - iVl_S + 1, nRows}, spread::BorderLeft, kTotalLine);
            if (iVl_S == 2) {
                // Separates the two columns of a pair, so it starts at the second value column and
                // goes on in steps of two.
                for (int c = Y.iHd + 2; c <= nCols; c += 2)
                    line(grid, {c, 1, c, nRows}, spread::BorderLeft, kPairLine, spread::BorderStyle::Dot);
            }
        } else {
            line(grid, {nCols, 1, nCols, nRows}, spread::BorderLeft, kTotalLine);
        }
        // Marks cells with a value above zero, totals included. It comes after the area colours
        // because it has to replace them.
        if (bMp) {
            for (int r = X.iHd; r < vDtG.count1(); ++r) {
                for (int c = Y.iHd; c < nCols; ++c) {
                    if (core::Val(core::CStr(vDtG(r, c))) > 0)
                        grid.setBackColor(c + 1, r - X.iHd + 1, kMapCells);
                }
            }
        }

        if (gWdH1 > 0)
            grid.setColWidth(1, gWdH1);
        if (Y.iHd > 1) {
            // The widths for the name columns are joined by "~": "15.0~12.0" sets columns 2 and 3.
            // Widths beyond the key columns are ignored, and a zero leaves the column as it is.
            const QStringList widths = sWdH2.split(u'~');
            for (int k = 0; k < widths.size() && k + 2 <= Y.iHd; ++k) {
                if (const double w = core::Val(widths[k]); w > 0)
                    grid.setColWidth(k + 2, w);
            }
        }
        int col = nCols - right + 1;
        // Moves on by one column even when no width is stored; otherwise the next width would land
        // on the wrong column.
        const auto setWidth = [&](float w) {
            if (w > 0)
                grid.setColWidth(col, w);
            ++col;
        };
        if (X.bOth) {
            setWidth(gWdE1);
            if (iVl_S == 2)
                setWidth(gWdE2);
        }
        setWidth(gWdS1);
        if (iVl_S == 2)
            setWidth(gWdS2);
        valueWidths();
    }
    shell::sbWait::cEnd();
}

// Gives the value columns between the keys and the bucket or totals the same one or two widths,
// alternating for pairs. A stored 0 leaves a column as it is.
void zPvt::valueWidths()
{
    if (!xSp)
        return;
    const int end = xSp->maxCols() - nRight() + 1;
    for (int col = Y.iHd + 1; col < end;) {
        if (gWdV1 > 0)
            xSp->setColWidth(col, gWdV1);
        ++col;
        if (iVl_S == 2) {
            if (gWdV2 > 0 && col < end)
                xSp->setColWidth(col, gWdV2);
            ++col;
        }
    }
}

// Reads the current widths into a text such as "H1:8.0,H2:15.0,V1:9.0,S1:10.0,". The first value
// column, or the first pair, stands for all: the text is stored through ColsPv and then applied,
// so widening that column widens the others too.
QString zPvt::GetCols()
{
    if (!xSp)
        return QString();
    const spread::SpreadGrid &grid = *xSp;
    QString text = QStringLiteral("H1:") + width(grid.colWidth(1)) + u',';
    if (Y.iHd > 1) {
        QStringList widths;
        for (int c = 2; c <= Y.iHd; ++c)
            widths << width(grid.colWidth(c));
        text += QStringLiteral("H2:") + widths.join(u'~') + u',';
    }
    text += QStringLiteral("V1:") + width(grid.colWidth(Y.iHd + 1)) + u',';
    if (iVl_S == 2)
        text += QStringLiteral("V2:") + width(grid.colWidth(Y.iHd + 2)) + u',';
    // c is the first column of the grand total, and the bucket lies one group before it. With 10
    // columns and two values, S1 and S2 are columns 9 and 10, E1 and E2 columns 7 and 8.
    int c = grid.maxCols() - iVl_S + 1;
    if (X.bOth) {
        c -= iVl_S;
        text += QStringLiteral("E1:") + width(grid.colWidth(c)) + u',';
        if (iVl_S == 2)
            text += QStringLiteral("E2:") + width(grid.colWidth(c + 1)) + u',';
        c += iVl_S;
    }
    text += QStringLiteral("S1:") + width(grid.colWidth(c)) + u',';
    if (iVl_S == 2)
        text += QStringLiteral("S2:") + width(grid.colWidth(c + 1)) + u',';
    ColsPv(text);
    valueWidths();
    return text;
}

void zPvt::ColsPv(const QString &sWds)
{
    // The text replaces all stored widths: a code that is missing from it ends as 0, which means
    // that its column is left alone.
    gWdH1 = gWdV1 = gWdV2 = gWdE1 = gWdE2 = gWdS1 = gWdS2 = 0;
    sWdH2.clear();
    for (const QString &token : sWds.split(u',')) {
        const QString code = token.left(2).toUpper();
        // A token is a two-letter code, one separator and the value. H2 may hold several widths
        // and stays text until cSpr splits it. Unknown codes, and the empty token after a final
        // comma, are ignored.
        const QString value = token.mid(3);
        if (code == u"H2") {
            sWdH2 = value;
            continue;
        }
        float *member = code == u"H1"   ? &gWdH1
                        : code == u"V1" ? &gWdV1
                        : code == u"V2" ? &gWdV2
                        : code == u"E1" ? &gWdE1
                        : code == u"E2" ? &gWdE2
                        : code == u"S1" ? &gWdS1
                        : code == u"S2" ? &gWdS2
                                        : nullptr;
        if (member)
            *member = float(core::Val(value));
    }
}

// Sorts the data rows by a grid column; the same column again reverses the order. A new column
// starts ascending (1) among the keys and descending (2) among the values, so the largest values
// come first.
void zPvt::cSrt(std::int32_t nCL)
{
    if (!xSp)
        return;
    const std::int16_t order = nCL == nSrtCL ? (iSrtOd == 1 ? 2 : 1) : (nCL <= Y.iHd ? 1 : 2);
    spread::SpreadGrid &grid = *xSp;
    const int bottom = nBot();
    // With nothing but bottom rows there is nothing to sort.
    if (bottom >= grid.maxRows())
        return;
    if (nSrtCL > 0)
        grid.setSortIndicator(nSrtCL, 0);
    const int last = grid.maxRows() - bottom;
    // The bottom rows stay out of the sorted range. Equal cells are ordered by the last column,
    // the grand total, in the same direction.
    grid.sortRows(1, last, {{nCL, order == 1}, {grid.maxCols(), order == 1}});
    grid.setSortIndicator(nCL, order);
    iSrtOd = order;
    nSrtCL = nCL;
    // The key rows moved: find each row's array row again by its key cell.
    const int keys = vDtG.count1() - X.iHd - bottom;
    // Marks array rows already matched, so that rows showing the same key text each get a row of
    // their own.
    std::vector<bool> used(size_t(std::max(keys, 0)), false);
    // The map is indexed by grid row from 1, so entry 0 is unused. It holds array rows counted
    // from 1 after the headers, and 0 means that no match was found.
    m_gridRows.assign(size_t(last) + 1, 0);
    for (int g = 1; g <= last; ++g) {
        const QString shown = core::CStr(grid.cellValue(1, g));
        for (int k = 0; k < keys; ++k) {
            if (!used[size_t(k)] && core::CStr(vDtG(X.iHd + k, 0)) == shown) {
                used[size_t(k)] = true;
                m_gridRows[size_t(g)] = k + 1;
                break;
            }
        }
    }
}

// Rows outside the map, such as the totals, were not moved by the sort and come back unchanged, as
// do all rows of an unsorted grid.
int zPvt::arrayRowOf(int gridRow) const
{
    if (gridRow >= 1 && size_t(gridRow) < m_gridRows.size() && m_gridRows[size_t(gridRow)] > 0)
        return m_gridRows[size_t(gridRow)];
    return gridRow;
}

// The reverse of arrayRowOf: searches the map and returns the row it was given when there is no
// entry.
int zPvt::gridRowOf(int arrayRow) const
{
    for (size_t g = 1; g < m_gridRows.size(); ++g) {
        if (m_gridRows[g] == arrayRow)
            return int(g);
    }
    return arrayRow;
}

// Builds a smaller table with rows and columns exchanged, without grand totals, and copies it to
// the clipboard. result(j, i) is column group j and data row i; index 0 holds the captions.
void zPvt::GetDtG(data::Array2D &result)
{
    const bool ym = yearByMonth();
    // Counts the column groups without the grand total: 9 columns with one key column and two
    // values give 8 / 2 - 1 = 3. A Y-M table has no total row to take off below.
    const int g = (vDtG.count2() - Y.iHd) / std::max<int>(iVl_S, 1) - 1;
    const int n = vDtG.count1() - X.iHd - (ym ? 0 : 1);
    if (vDtG.isEmpty() || g < 0 || n < 0) {
        result = data::Array2D();
        return;
    }
    result = data::Array2D(g + 1, n + 1);
    // Captions come from the last header row and the last key column, so a name is used in place
    // of its key where the axis has one.
    for (int j = 1; j <= g; ++j)
        result(j, 0) = vDtG(X.iHd - 1, Y.iHd + (j - 1) * iVl_S);
    for (int i = 1; i <= n; ++i) {
        result(0, i) = vDtG(i + X.iHd - 1, Y.iHd - 1);
        // Takes the last column of the group, which is the value itself; the first column of a
        // pair may hold a ratio.
        for (int j = 1; j <= g; ++j)
            result(j, i) = vDtG(i + X.iHd - 1, Y.iHd + (j - 1) * iVl_S + iVl_S - 1);
    }
    // cDat writes the bucket caption into the first header row and first column. With names the
    // captions are taken from elsewhere, so it is set again here.
    if (X.bOth)
        result(g, 0) = QStringLiteral("その他");
    if (Y.bOth)
        result(0, n) = QStringLiteral("その他");
    QString text;
    for (int j = 0; j <= g; ++j) {
        for (int i = 0; i <= n; ++i)
            text += core::CStr(result(j, i)) + u'\t';
        text += u'\r';
    }
    Sys::syClpTx(text);
}

// Turns a grid cell into the keys of its column and row. For a key column both outputs are left as
// they came.
void zPvt::GetCellKey(std::int32_t nCL, std::int32_t nRw, QString &sKyC, QString &sKyR) const
{
    if (nCL <= Y.iHd)
        return;
    const int step = std::max<int>(iVl_S, 1);
    const int offset = nCL - Y.iHd - 1;
    const int arrayRow = arrayRowOf(nRw);
    if (X.sKnd == u"LNK") {
        const int band = offset / step;
        // Columns after the last band are totals and belong to no condition, so both keys are
        // cleared.
        if (band >= int(vLnk.size())) {
            sKyC.clear();
            sKyR.clear();
            return;
        }
        // The condition is given for the first column of a band's group; a second column returns
        // an empty one.
        sKyC = offset % step == 0 ? vLnk[size_t(band)].condition : QString();
    } else {
        sKyC = X.sKyIx.keyAt(nCL - 1);
    }
    if (Y.sKnd == u"LNK") {
        if (arrayRow < 1 || arrayRow > int(vLnk.size())) {
            sKyC.clear();
            sKyR.clear();
            return;
        }
        sKyR = vLnk[size_t(arrayRow - 1)].condition;
    } else {
        // The key index counts array rows, headers included: with two header rows, data row 1 is
        // position 2.
        sKyR = Y.sKyIx.keyAt(arrayRow + X.iHd - 1);
    }
}

// The reverse of GetCellKey. Both keys are trimmed in the caller's strings, and a key that is not
// found leaves its position as it was.
void zPvt::GetCellPos(QString &sKyC, QString &sKyR, std::int32_t &nCL, std::int32_t &nRw) const
{
    sKyC = sKyC.trimmed();
    sKyR = sKyR.trimmed();
    if (X.sKnd == u"LNK") {
        for (size_t b = 0; b < vLnk.size(); ++b) {
            if (vLnk[b].condition.trimmed() == sKyC) {
                // First column of the band's group: the second band (b = 1) with two values and
                // one key column is 1 * 2 + 1 + 1 = 4.
                nCL = std::int32_t(b) * std::max<int>(iVl_S, 1) + 1 + Y.iHd;
                break;
            }
        }
    } else if (const int at = X.sKyIx.position(sKyC); at >= 0) {
        nCL = at + 1;
    }
    if (Y.sKnd == u"LNK") {
        for (size_t b = 0; b < vLnk.size(); ++b) {
            if (vLnk[b].condition.trimmed() == sKyR) {
                // Goes through the sort map, because the grid may show the row at another place
                // than the array.
                nRw = gridRowOf(int(b) + 1);
                break;
            }
        }
    } else if (const int at = Y.sKyIx.position(sKyR); at >= 0) {
        nRw = gridRowOf(at + 1 - X.iHd);
    }
}

}  // namespace search
