// Rows, widths, spans, clipboard texts and range operations through the helper.
#include "grids/zSpr.h"
#include "services/LookupDialogs.h"

#include "core/Sys.h"

#include "tests/platform/spread/SpreadTestSupport.h"
#include "tests/support/FakeUiHost.h"
#include "tests/support/PythonCsv.h"

#include "core/Convert.h"


#include <gtest/gtest.h>

using namespace spreadtest;
using grids::zSpr;

namespace {

struct Bound {
    explicit Bound(int kind = 11, int cols = 4, int rows = 5) : f(cols, rows) { spr.cOn(&f.grid, std::int16_t(kind)); }
    // Column 1 holds "k1".."kN", column 3 the numbers given.
    void fill(const std::vector<int> &numbers)
    {
        // Rows are filled from 1 on, and a list shorter than the grid leaves the rows below it
        // empty.
        for (int row = 1; row <= int(numbers.size()); ++row) {
            f.grid.setText(1, row, QStringLiteral("k%1").arg(row));
            f.grid.setValue(3, row, double(numbers[size_t(row - 1)]));
        }
    }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 1; row <= f.grid.maxRows(); ++row)
            texts << f.grid.text(col, row);
        return texts;
    }
    GridFixture f;
    zSpr spr;
};

// Parses a text as Python's csv module reads a spreadsheet's tab-separated copy.
std::optional<QString> pythonRows(const QString &text)
{
    // Joins cells with "/" and rows with "|", so rows a, b and c, d give "a/b|c/d". No result
    // means that Python could not be used, which the caller must keep apart from a wrong text.
    const std::optional<QList<QStringList>> rows = testing_support::readTabTextWithPython(text);
    if (!rows)
        return std::nullopt;
    QStringList joined;
    for (const QStringList &row : *rows)
        joined << row.join(u'/');
    return joined.join(u'|');
}

}  // namespace

TEST(zSprRows, sortingTheSameColumnAgainReversesAndKeepsTheBottomRowsOut)
{
    Bound b;
    b.fill({3, 1, 2, 5, 0});
    // The last argument keeps that many bottom rows out of the sort. With 1, the 0 in row 5 stays
    // at the bottom while 3, 1, 2, 5 are put in order.
    b.spr.SrtRw(3, 1, 1);
    EXPECT_EQ(b.column(3), (QStringList{"1", "2", "3", "5", "0"}));
    b.spr.SrtRw(3, 1, 1);
    EXPECT_EQ(b.column(3), (QStringList{"5", "3", "2", "1", "0"}));
    b.spr.SrtRw(3, 1, 1);
    EXPECT_EQ(b.column(3), (QStringList{"1", "2", "3", "5", "0"}));
    // Sorting by column 1 makes the helper forget the direction used for column 3. Without this
    // step the next sort of column 3 would be a repeat and run downwards. That sort also leaves
    // out the bottom row count, so the 0 moves to the top.
    b.spr.SrtRw(1, 3);
    b.spr.SrtRw(3, 1);  // after another column: ascending
    EXPECT_EQ(b.column(3), (QStringList{"0", "1", "2", "3", "5"}));
    EXPECT_EQ(b.f.grid.backColor(2, 4), 0x80000010u);
}

TEST(zSprRows, markingTheCurrentRowMovesTheMarkerAndSkipsTheMarkedRow)
{
    Bound b;
    b.f.grid.setActiveCell(1, 1);
    int row = 3;
    int col = 0;
    // The column is given as 0 and comes back as 1, the active column. The row is marked by its
    // background, made active and remembered in nTmpRow.
    b.spr.ChckRw(row, col);
    EXPECT_EQ(b.f.grid.backColor(2, 3), 0x80000002u);
    EXPECT_EQ(b.f.grid.activeRow(), 3);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(b.spr.nTmpRow, 3);
    // Only one row carries the mark: marking row 4 gives row 3 its normal background back.
    row = 4;
    b.spr.ChckRw(row, col);
    EXPECT_EQ(b.f.grid.backColor(2, 3), 0x80000010u);
    EXPECT_EQ(b.f.grid.backColor(2, 4), 0x80000002u);
    b.f.grid.setActiveCell(3, 2);  // moved by the user: the marked row stays 4
    row = 4;
    col = 3;
    b.spr.ChckRw(row, col);
    EXPECT_EQ(b.f.grid.activeRow(), 2);
    // Row -1 takes the mark away without setting a new one, and the remembered row goes back to 0.
    row = -1;
    b.spr.ChckRw(row, col);
    EXPECT_EQ(b.f.grid.backColor(2, 4), 0x80000010u);
    EXPECT_EQ(b.spr.nTmpRow, 0);
}

TEST(zSprRows, theRequiredCheckCollectsErrorsAndRepaints)
{
    Bound b;
    const Color required = b.spr.nSprClr(QStringLiteral("Nep"));
    const Color missing = b.spr.nSprClr(QStringLiteral("Err"));
    // The background decides whether a cell is checked: Nep makes it required, while the Cep cell
    // further down is passed over although it is empty. A cell painted Err is still checked again,
    // which lets it return to Nep once filled.
    b.spr.BckClr(1, 1, 1, 5, required);
    // Spaces alone count as missing.
    b.f.grid.setText(1, 1, QStringLiteral("  "));
    bool error = false;
    b.spr.NllChk(error, 1, 1);
    EXPECT_TRUE(error);
    EXPECT_EQ(b.f.grid.backColor(1, 1), missing);
    b.f.grid.setText(1, 1, QStringLiteral("ok"));
    b.spr.NllChk(error, 1, 1);
    EXPECT_TRUE(error);  // never set back
    EXPECT_EQ(b.f.grid.backColor(1, 1), required);

    bool quiet = false;
    // The last argument asks for the result only: the empty cell is reported, but its colour
    // stays.
    b.spr.NllChk(quiet, 1, 2, true);
    EXPECT_TRUE(quiet);
    EXPECT_EQ(b.f.grid.backColor(1, 2), required);
    bool optional = false;
    b.spr.BckClr(4, 4, 2, 2, b.spr.nSprClr(QStringLiteral("Cep")));
    b.spr.NllChk(optional, 4, 2);  // an optional cell is not checked
    EXPECT_FALSE(optional);
}

TEST(zSprRows, widthsRoundTripAsTextAndAreCapped)
{
    Bound b(11, 3, 1);
    b.f.grid.setColWidth(1, 12);
    b.f.grid.setColHidden(2, true);
    b.f.grid.setColWidth(3, 8.25);
    const QString widths = b.spr.GtClsWd();
    // Each column adds its width and a comma. The hidden column 2 adds an empty entry, and 8.25 is
    // rounded to one decimal, 8.3.
    EXPECT_EQ(widths, QStringLiteral("12,,8.3,"));
    // Other widths are set first, so the check can tell that StClsWd really brought the saved ones
    // back.
    b.f.grid.setColWidth(1, 3);
    b.f.grid.setColWidth(3, 3);
    b.spr.StClsWd(widths);
    EXPECT_EQ(b.f.grid.colWidth(1), 12);
    EXPECT_TRUE(b.f.grid.colHidden(2));
    EXPECT_DOUBLE_EQ(b.f.grid.colWidth(3), 8.3);

    Bound other(11, 3, 1);
    // On a grid whose column 2 was not hidden before, the empty entry sets that column's width to
    // 0.
    other.spr.StClsWd(widths);
    EXPECT_EQ(other.f.grid.colWidth(2), 0);
    // The list starts at column 2 here: 80 is capped to 50 for column 2, and .5 goes to column 3.
    // Reading from column 3 gives the same short form without a leading zero.
    other.spr.StClsWd(QStringLiteral("80,.5"), 2);
    EXPECT_EQ(other.f.grid.colWidth(2), 50);
    EXPECT_DOUBLE_EQ(other.f.grid.colWidth(3), 0.5);
    EXPECT_EQ(other.spr.GtClsWd(3), QStringLiteral(".5,"));
}

TEST(zSprRows, headerSpansFromSpecs)
{
    Bound b(11, 6, 2);
    // HdClSpn finds its column by field name, so the names must be given to columns 2 and 4 first.
    b.spr.StHideCl(2, QStringLiteral("sz氏名"));
    b.spr.StHideCl(4, QStringLiteral("in年齢"));
    // Without a count, the caption joins two columns, here 2 and 3. Column 2 starts the span and
    // so does not count as covered. The caption is the field name without its two-letter prefix.
    b.spr.HdClSpn(QStringLiteral("sz氏名"));
    GridCells::Span span;
    EXPECT_TRUE(b.f.grid.isCovered(3, 0, span));
    EXPECT_FALSE(b.f.grid.isCovered(2, 0, span));
    EXPECT_EQ(span.cols, 2);
    EXPECT_EQ(b.f.grid.headerText(2, 0), QStringLiteral("氏名"));
    // A count of 0 also joins two columns, and the third part replaces the caption. The count of 3
    // further down widens the same span to columns 4 to 6.
    b.spr.HdClSpn(QStringLiteral("in年齢,0,年齢と性別"));
    EXPECT_TRUE(b.f.grid.isCovered(5, 0, span));
    EXPECT_EQ(b.f.grid.headerText(4, 0), QStringLiteral("年齢と性別"));
    b.spr.HdClSpn(QStringLiteral("in年齢,3"));
    EXPECT_TRUE(b.f.grid.isCovered(6, 0, span));
    b.spr.HdRmvSpn();
    EXPECT_FALSE(b.f.grid.isCovered(3, 0, span));
    EXPECT_FALSE(b.f.grid.isCovered(5, 0, span));

    // A grid set up again for other fields keeps none of the earlier caption joins; joins of
    // data cells are the fields' own business and stay.
    b.spr.HdClSpn(QStringLiteral("sz氏名"));
    // A span in data row 1 over columns 1 and 2, set beside the header span to show that a second
    // cOn removes only the latter.
    b.f.grid.addSpan(1, 1, 2, 1);
    b.spr.cOn(&b.f.grid, 11);
    EXPECT_FALSE(b.f.grid.isCovered(3, 0, span));
    EXPECT_TRUE(b.f.grid.isCovered(2, 1, span));
}

TEST(zSprRows, cellQueriesDefaultToTheActiveCell)
{
    Bound b;
    b.f.grid.setCellType({3, 2, 3, 2}, CellType::CheckBox);
    b.f.grid.setActiveCell(3, 2);
    int col = 0;
    int row = 0;
    EXPECT_EQ(b.spr.iGtCllTyp(col, row), 10);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 2);
    b.spr.StChckTxt(3, 2, QStringLiteral("済"));
    EXPECT_EQ(b.f.grid.style(3, 2).caption, QStringLiteral("済"));
    // Sets the column count and empties the rows. Kind 12, bound below, keeps one row instead.
    b.spr.RwClHd(7);
    EXPECT_EQ(b.f.grid.maxCols(), 7);
    EXPECT_EQ(b.f.grid.maxRows(), 0);
    Bound entry(12);
    entry.spr.RwClHd(3);
    EXPECT_EQ(entry.f.grid.maxRows(), 1);
}

TEST(zSprRows, rangeDeletesKeepOrDropTheSelectedRows)
{
    // Takes the clipboard texts and messages in place of the desktop, so it must exist before the
    // helper's range operations run.
    testing_support::FakeUiHost host;
    for (const bool outside : {true, false}) {
        Bound b(15);
        b.fill({1, 2, 3, 4, 5});
        // A block with kAll for its columns selects a whole row. The second call adds row 4 to the
        // selection instead of replacing row 2.
        b.f.grid.selectBlock({kAll, 2, kAll, 2});
        b.f.grid.selectBlock({kAll, 4, kAll, 4}, true);
        QString keys;
        b.spr.RwDelRng(outside ? QStringLiteral("範囲外削除") : QStringLiteral("範囲削除"), &keys);
        EXPECT_EQ(b.column(1), outside ? QStringList({"k2", "k4"}) : QStringList({"k1", "k3", "k5"}));
        // The keys are the column 1 texts of the deleted rows. With rows 2 and 4 selected,
        // deleting outside drops k1, k3 and k5, and deleting inside drops k2 and k4.
        EXPECT_EQ(keys, outside ? QStringLiteral("k1,k3,k5") : QStringLiteral("k2,k4"));
        EXPECT_TRUE(b.f.grid.redraw());
    }
    Bound none(15);
    none.fill({1, 2, 3});
    // With nothing selected, every row lies outside the selection, yet none may be deleted.
    // Drawing has to be on again after this early end as well.
    none.f.grid.clearSelection();
    none.spr.RwDelRng(QStringLiteral("範囲外削除"));
    EXPECT_EQ(none.f.grid.maxRows(), 5);
    EXPECT_TRUE(none.f.grid.redraw());
}

TEST(zSprRows, copiedRowsAndTablesParseAsSpreadsheetText)
{
    testing_support::FakeUiHost host;
    Bound b(15, 3, 5);
    b.fill({1, 2, 3, 4, 5});
    b.f.grid.setColumnHeader(1, QStringLiteral("番号"));
    b.f.grid.setColumnHeader(2, QStringLiteral("氏名|カナ"));
    // A tab and quotes inside a cell would break the row apart unless the copy quotes them. Python
    // must read them back as one cell.
    b.f.grid.setText(2, 4, QStringLiteral("a\tb \"c\""));
    // Row 4 is selected before row 2, but the copy follows the order in the grid, so k2 comes
    // first.
    b.f.grid.selectBlock({kAll, 4, kAll, 4});
    b.f.grid.selectBlock({kAll, 2, kAll, 2}, true);
    // Starts with a text to show that a copy, which deletes nothing, empties the key list.
    QString keys = QStringLiteral("x");
    b.spr.RwDelRng(QStringLiteral("範囲複写"), &keys);
    EXPECT_EQ(keys, QString());
    // Rows end in a carriage return alone, with no line feed in the text.
    EXPECT_FALSE(host.clipboard.contains(u'\n'));
    const std::optional<QString> rows = pythonRows(host.clipboard);
    // Skipping leaves the test here, so the table checks below are not run without Python either.
    if (!rows)
        GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(*rows, QStringLiteral("番号/氏名|カナ/C|k2//2|k4/a\tb \"c\"/4"));

    // This option is shared by the whole process and is set back to 0 at the end of the test.
    Sys::iClpOpt = 15;
    b.spr.HdClSpn(QString());  // an empty span list does nothing
    b.f.grid.setColumnHeader(2, QStringLiteral("氏名\nカナ"));
    b.spr.GtClp(QStringLiteral("Rs"));
    const QString table = host.clipboard;
    // The line break in the caption is left out, so 氏名 and カナ run together in the header row. Each
    // data row starts with its row number, and the header has an empty cell above it.
    EXPECT_FALSE(table.left(table.indexOf(u'\r')).contains(u'\n'));
    EXPECT_TRUE(pythonRows(table)->startsWith(QStringLiteral("/番号/氏名カナ/C|1/k1//1|")));
    b.spr.GtClp(QStringLiteral("Fe"));  // from column 4: past the last column
    EXPECT_EQ(host.messages.size(), 3u);
    Sys::iClpOpt = 0;
}

namespace {

// Registers itself while it lives and takes itself out again when destroyed, so no later test
// reaches a dead object. It answers with a chosen key or a cancel and notes where each dialog was
// to open.
class ListPlacementLookup : public services::LookupDialogs {
public:
    ListPlacementLookup() { services::setLookupDialogs(this); }
    ~ListPlacementLookup() override { services::setLookupDialogs(nullptr); }
    std::int16_t prepare(const QString &, const QString &, QString &, std::int16_t &, QString &, bool &,
                         bool &) override
    {
        return 1;
    }
    data::Array2D readyAnswer() override { return answer(QStringLiteral("last")); }
    bool show(std::int16_t kind, std::int32_t top, std::int32_t left, std::int32_t height, data::Array2D &given) override
    {
        // The kind comes first in the call but last in the record, so expected entries read top,
        // left, height, kind.
        shown.push_back({top, left, height, kind});
        if (cancel)
            return false;
        given = answer(key);
        return true;
    }
    static data::Array2D answer(const QString &key)
    {
        // The key goes into the second slot of the first dimension, which is where the test reads
        // the answer.
        data::Array2D values(2, 1);
        values(1, 0) = key;
        return values;
    }
    bool cancel = false;
    QString key;
    std::vector<std::array<int, 4>> shown;
};

}  // namespace

TEST(zSprRows, theCellLookupAnswersFromTheListOrTheDialogAtTheCell)
{
    Bound b;
    b.f.grid.resize(400, 300);
    b.f.grid.setActiveCell(2, 3);
    ListPlacementLookup lookup;
    data::Array2D answer;
    // The state is both request and result. With 2 going in, no dialog opens and the answer stays
    // empty, while 0 fetches the ready answer "last", also without a dialog.
    std::int16_t state = 2;
    b.spr.tbSnsho(7, state, QStringLiteral("A1"), 0, 0, answer);
    EXPECT_TRUE(lookup.shown.empty());
    EXPECT_EQ(answer.count1(), 0);

    state = 0;
    b.spr.tbSnsho(7, state, QStringLiteral("A1"), 0, 0, answer);
    EXPECT_EQ(core::CStr(answer(1, 0)), QStringLiteral("last"));

    int top = 0, left = 0, height = 0;
    b.spr.GtCllPs(top, left, height);
    EXPECT_GT(top, 0);
    EXPECT_GT(height, 0);
    // Results for a dialog opened over the current value A1: the same key gives 0, a different key
    // gives 1 and a cancel gives 2.
    const std::tuple<bool, const char *, int> cases[] = {{false, "A1", 0}, {false, "B2", 1}, {true, "A1", 2}};
    for (const auto &[cancel, key, expected] : cases) {
        lookup.cancel = cancel;
        lookup.key = QString::fromUtf8(key);
        // Set anew in each round because the call before has overwritten it with its result.
        state = 1;
        b.spr.tbSnsho(7, state, QStringLiteral("A1"), 100, 50, answer);
        EXPECT_EQ(state, expected) << key;
        // The dialog opens at the active cell's own position moved by the offsets 100 down and 50
        // right, with the cell's height passed along.
        EXPECT_EQ(lookup.shown.back(), (std::array<int, 4>{top + 100, left + 50, height, 7}));
    }
}

TEST(zSprRows, designCopiesCarryLooksAndRowHeights)
{
    Bound b;
    b.f.grid.setText(1, 1, QStringLiteral("x"));
    b.spr.BckClr(1, 1, 1, 1, 255);
    // Copies cell 1:1 to column 3, row 4, its text as well as its colour, and sets the target
    // row's height to 20.
    b.spr.DsgnCpy(1, 1, 1, 1, 3, 4, 20);
    EXPECT_EQ(b.f.grid.text(3, 4), QStringLiteral("x"));
    EXPECT_EQ(b.f.grid.backColor(3, 4), 255u);
    EXPECT_EQ(b.f.grid.rowHeight(4), 20);
    EXPECT_FALSE(b.spr.bNEvn);

    CellStyle box;
    box.type = CellType::CheckBox;
    box.caption = QStringLiteral("済");
    b.f.grid.setStyle({2, 1, 2, 1}, box);
    b.f.grid.setText(3, 1, QStringLiteral("18"));
    // Spreads the look of cell 2:1 over column 4, rows 2 to 3. With the last argument set, the row
    // height is read from the text of the cell to the right of the source, here "18".
    b.spr.DsgnCpyGt(2, 1, 4, 2, 4, 3, true);
    EXPECT_EQ(b.f.grid.cellType(4, 3), int(CellType::CheckBox));
    EXPECT_EQ(b.f.grid.style(4, 2).caption, QStringLiteral("済"));
    EXPECT_EQ(b.f.grid.rowHeight(3), 18);
    b.spr.DsgnCpyGt(1, 1, 4, 5, 4, 5);
    EXPECT_EQ(b.f.grid.backColor(4, 5), 255u);
    EXPECT_EQ(b.f.grid.fontName(4, 5), QStringLiteral("ＭＳ ゴシック"));
}
