// The result in the grid: captions, formats, widths, sorting, the compact result and its
// clipboard text, and the keys of every cell.
#include "tests/search/PivotFixture.h"
#include "tests/support/PythonCsv.h"

#include "core/Convert.h"


namespace pivot_test {
namespace {

using platform::spread::kHeader;
using search::zPvt;

// Checks what a finished run looks like in the grid and what can be read back from it, from
// captions, formats and widths to the clipboard text and the keys of a cell. A test calls define()
// and then runAndFill(), which lets cDat() compute the result and cSpr() write it to grid. Both
// steps work on the fixture's pvt and grid, so a second run in the same test meets the columns
// left by the first. Grid columns and rows count from 1, while the arrays count from 0.
class PivotGridTest : public PivotTest {
protected:
    void runAndFill(const QString &where = QString())
    {
        // Starts as false, so cDat() has to report success; after a failed run the assertion
        // returns before cSpr() and the grid is not filled.
        bool ok = false;
        pvt->cDat(where, ok);
        ASSERT_TRUE(ok);
        pvt->cSpr();
    }
    QString shown(int col, int row) const { return grid->text(col, row); }
};

TEST_F(PivotGridTest, compactResultOfThreeRowsByFourColumnsGoesToTheClipboardAsTabbedLines)
{
    define("Select saR, saC, Sum(nkV) From tPv", "a,b,c", "w,x,y,z");
    runAndFill();
    data::Array2D compact;
    pvt->GetDtG(compact);
    ASSERT_EQ(compact.count1(), 5);  // empty corner and four groups
    ASSERT_EQ(compact.count2(), 4);  // caption and three rows
    EXPECT_EQ(core::CStr(compact(2, 0)), QStringLiteral("Ex"));  // the last header row: names
    EXPECT_EQ(core::CStr(compact(0, 3)), QStringLiteral("c"));
    EXPECT_DOUBLE_EQ(core::CDbl(compact(2, 1)), 10);  // a under x
    EXPECT_EQ(ui.clipboard.count(u'\r'), 5);
    EXPECT_FALSE(ui.clipboard.contains(u'\n'));

    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(ui.clipboard);
    if (!rows)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(rows->size(), 5);
    for (int j = 0; j < 5; ++j) {
        const QStringList &fields = (*rows)[j];
        ASSERT_EQ(fields.size(), 5) << fields.join(u'|').toStdString();  // four fields and the trailing TAB's empty one
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fields[i], core::CStr(compact(j, i)));
    }
}

TEST_F(PivotGridTest, everyKeyedCellGivesItsKeysAndTheKeysGiveTheCellBack)
{
    for (const bool pair : {false, true}) {
        SCOPED_TRACE(pair);
        define(pair ? "Select saR, saC, Sum(nkV), Sum(nkW) From tPv" : "Select saR, saC, Sum(nkV) From tPv", "TOP 3",
               "x,y,その他");
        runAndFill();
        int keyed = 0;
        for (int col = 1; col <= grid->maxCols(); ++col) {
            for (int row = 1; row <= grid->maxRows(); ++row) {
                QString keyC, keyR;
                pvt->GetCellKey(col, row, keyC, keyR);
                // Totals and the second column of a pair lack a key and are skipped, so both
                // rounds count the same 12 cells.
                if (keyC.isEmpty() || keyR.isEmpty())
                    continue;
                ++keyed;
                std::int32_t foundCol = 0, foundRow = 0;
                pvt->GetCellPos(keyC, keyR, foundCol, foundRow);
                EXPECT_EQ(foundCol, col) << keyC.toStdString();
                EXPECT_EQ(foundRow, row) << keyR.toStdString();
            }
        }
        // 3 key rows and the other row by 2 key groups and the other group.
        EXPECT_EQ(keyed, 4 * 3);
        QString keyC, keyR;
        // Column 3 is y with one value, but with two it is the second column of x.
        pvt->GetCellKey(3, 1, keyC, keyR);
        EXPECT_EQ(keyC, pair ? QString() : QStringLiteral("y"));
        pvt->GetCellKey(2, 4, keyC, keyR);
        EXPECT_EQ(keyR, QStringLiteral("ALL"));  // the other row follows the key rows
        keyC = QStringLiteral("X");
        keyR = QStringLiteral(" B ");
        std::int32_t col = 0, row = 0;
        // Keys match in either letter case and with blanks around them; keyR comes back trimmed,
        // so the caller's argument is changed.
        pvt->GetCellPos(keyC, keyR, col, row);
        EXPECT_EQ(col, 2);
        EXPECT_EQ(row, pair ? 3 : 2);  // two values rank by the second: c 6, then a and b tie at 4
        EXPECT_EQ(keyR, QStringLiteral("B"));
    }
}

TEST_F(PivotGridTest, bandColumnsWithTwoValuesReportTheirBandOnTheFirstColumnOfEachPair)
{
    define("Select saR, nkV, Sum(nkV), Sum(nkW) From tPv", "ALL", "LNK 2,7");
    runAndFill();
    QString keyC, keyR;
    pvt->GetCellKey(4, 1, keyC, keyR);  // second band's first column
    EXPECT_EQ(keyC, QStringLiteral("( nkV>=2 And nkV<7 )"));
    pvt->GetCellKey(5, 1, keyC, keyR);
    EXPECT_TRUE(keyC.isEmpty());
    std::int32_t col = 0, row = 0;
    keyC = QStringLiteral("( nkV>=7 )");
    keyR = QStringLiteral("b");
    pvt->GetCellPos(keyC, keyR, col, row);
    EXPECT_EQ(col, 6);
}

TEST_F(PivotGridTest, sortingMovesKeyRowsOnlyAndTogglesFromTheFirstOrder)
{
    define("Select saR, saC, Sum(nkV) From tPv", "TOP 4", "ALL");
    runAndFill();
    const int rows = grid->maxRows();
    const QString otherRow = shown(1, rows - 1), totalRow = shown(1, rows);
    // The key index gives the array column, counted from 0, and the grid counts from 1: y is 3
    // after w and x, so this is column 4.
    const int xCol = pvt->X.sKyIx.position("y") + 1;
    pvt->cSrt(xCol);  // a value column: descending first
    QStringList order;
    // Stops before the last two rows, other and total, which stay out of the sort.
    for (int r = 1; r <= rows - 2; ++r)
        order << shown(1, r);
    // y: a 7.5, d 3, b and c none (blank last, then by row total: b 15, c 8).
    EXPECT_EQ(order.join(u','), QStringLiteral("a,d,b,c"));
    EXPECT_EQ(shown(1, rows - 1), otherRow);
    EXPECT_EQ(shown(1, rows), totalRow);
    // The cell keys follow their rows.
    QString keyC, keyR;
    pvt->GetCellKey(xCol, 2, keyC, keyR);
    EXPECT_EQ(keyR, QStringLiteral("d"));
    std::int32_t col = 0, row = 0;
    pvt->GetCellPos(keyC, keyR, col, row);
    EXPECT_EQ(row, 2);

    // Sorting the same column again turns the order round: d with 3 now precedes a with 7.5, and
    // the keys without a value still do not come first.
    pvt->cSrt(xCol);
    EXPECT_EQ(shown(1, 1), QStringLiteral("d"));
    pvt->cSrt(1);  // a key column: ascending first
    EXPECT_EQ(pvt->iSrtOd, 1);
    EXPECT_EQ(shown(1, 1), QStringLiteral("a"));
}

TEST_F(PivotGridTest, pairsShowTheCalculatedColumnInBlueUnderJoinedCaptions)
{
    define("Select saR, saC, Sum(nkV), Sum(nkW) From tPv", "ALL", "w,x", "3:0.0%", "金額");
    runAndFill();
    EXPECT_EQ(grid->colHeaderRows(), 2);
    EXPECT_EQ(grid->headerText(2, kHeader), QStringLiteral("w"));
    // Mode 3 supplies its own caption for the calculated first column, so the single caption in
    // the definition goes to the second.
    EXPECT_EQ(grid->headerText(2, kHeader + 1), QStringLiteral("ｼｪｱ →"));
    EXPECT_EQ(grid->headerText(3, kHeader + 1), QStringLiteral("金額"));
    const auto first = grid->style(2, 1), second = grid->style(3, 1);
    EXPECT_EQ(first.type, platform::spread::CellType::Percent);
    EXPECT_EQ(first.decimals, 1);
    EXPECT_EQ(first.fore, 80u | 80u << 8 | 170u << 16);
    EXPECT_EQ(second.type, platform::spread::CellType::Number);
    EXPECT_EQ(second.fore, 0u);
    // The array keeps the fraction; the cell shows it as a percentage.
    const int a = pvt->Y.sKyIx.position("a");
    // With one header row the array row of a equals its grid row, while columns shift by one: the
    // total group's first column is count2() - 2 in the array and count2() - 1 in the grid. The
    // row total's share of itself is 1.
    EXPECT_DOUBLE_EQ(core::CDbl(pvt->vDtG(a, pvt->vDtG.count2() - 2)), 1);
    EXPECT_EQ(shown(pvt->vDtG.count2() - 1, a), QStringLiteral("100.0%"));
}

TEST_F(PivotGridTest, aLaterRunWithMoreColumnsInsertsThemAfterTheRowHeaders)
{
    define("Select saR, saC, Sum(nkV) From tPv", "ALL", "ALL");
    runAndFill(QStringLiteral("saC In ('x','y')"));
    EXPECT_EQ(grid->maxCols(), 1 + 2 + 1);
    runAndFill();
    EXPECT_EQ(grid->maxCols(), 1 + 4 + 1);
    // w, x, y and z take columns 2 to 5, so z needs a column the narrower run did not have, with
    // caption, name and number format.
    EXPECT_EQ(grid->headerText(5, kHeader), QStringLiteral("z"));
    EXPECT_EQ(grid->headerText(5, kHeader + 1), QStringLiteral("Zed"));
    EXPECT_EQ(grid->style(5, 1).type, platform::spread::CellType::Number);
    runAndFill(QStringLiteral("saC = 'w'"));
    EXPECT_EQ(grid->maxCols(), 1 + 1 + 1);
}

TEST_F(PivotGridTest, widthSpecsRoundTrip)
{
    define("Select saR, saC, Sum(nkV), Sum(nkW) From tPv", "ALL", "x,y,その他", "", "",
           "Select saColName From tCol Where saC = '?'");
    runAndFill();
    // Column 1 is the first row header and, after the name column, column 3 is the first value
    // column of x; their widths come back as H1 and V1.
    grid->setColWidth(1, 0.5);
    grid->setColWidth(3, 12.5);
    const QString text = pvt->GetCols();
    QStringList codes;
    for (const QString &token : text.split(u',', Qt::SkipEmptyParts))
        codes << token.left(2);
    EXPECT_EQ(codes.join(u','), QStringLiteral("H1,H2,V1,V2,E1,E2,S1,S2"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("H1:.5,H2:15.0,V1:12.5,"))) << text.toStdString();

    // Codes are accepted in lower case and the unknown XX is passed over; codes left out read as 0
    // or as an empty text.
    pvt->ColsPv(QStringLiteral("h1:9,V1:12.5,XX:3,"));
    EXPECT_FLOAT_EQ(pvt->gWdH1, 9);
    EXPECT_FLOAT_EQ(pvt->gWdV1, 12.5);
    EXPECT_FLOAT_EQ(pvt->gWdS1, 0);
    EXPECT_TRUE(pvt->sWdH2.isEmpty());

    pvt->ColsPv(text);
    runAndFill();
    EXPECT_EQ(pvt->GetCols(), text);
    EXPECT_DOUBLE_EQ(grid->colWidth(5), 12.5);  // every key's first value column
}

TEST_F(PivotGridTest, yearByMonthCaptionsReadAsAsciiDigitsAfterNfkc)
{
    define("Select saDy, Sum(nkV) From tPv", "Y-M:09,10,", "");
    runAndFill();
    // Column 1 is the year, so month 12 is column 13. NFKC folds the full-width digits of the
    // captions to ASCII before the comparison.
    EXPECT_EQ(grid->headerText(13, kHeader).normalized(QString::NormalizationForm_KC), QStringLiteral("12 月"));
    EXPECT_EQ(shown(1, 2).normalized(QString::NormalizationForm_KC), QStringLiteral("10 年"));
    data::Array2D compact;
    pvt->GetDtG(compact);
    EXPECT_EQ(compact.count1(), 13);  // the year total is left out
    EXPECT_EQ(compact.count2(), 3);   // both years stay
}

}  // namespace
}  // namespace pivot_test
