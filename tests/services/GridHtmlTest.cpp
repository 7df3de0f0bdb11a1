/*
 * Turns grids into HTML with zClt::HsGtTx and checks the page by exact fragments and through
 * xmllint, which must read it without complaint. Most tests fill a FakeGrid, pass it in with or
 * without a mode text, and search the page that comes back; the last one does so with the real
 * SpreadGrid. A_CngSyClr changes colours in the grid itself, so its tests read the fake's looks
 * and buttons afterwards. The title comes from the global Sys::sActJob, which the fixture sets
 * before each test and restores after it.
 */
#include "data/zClt.h"

#include "platform/spread/GridCells.h"
#include "platform/spread/SpreadGrid.h"

#include "core/Codepage.h"
#include "core/XmlText.h"
#include "core/Convert.h"
#include "core/Sys.h"
#include "tests/support/Waits.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::spread::GridCells;

// A grid whose cells all look alike unless a test says otherwise; header cells are addressed
// from -1000 as in the control.
class FakeGrid final : public GridCells {
public:
    // The defaults apply to a cell without an entry in looks, so untouched cells share one look
    // and one CSS class. Colours are blue-green-red: 0x0000FF is red.
    struct Look {
        QString font = QStringLiteral("ＭＳ ゴシック");
        double size = 9;
        Color fore = 0;
        Color back = 0xFFFFFF;
        int h = Left, v = Middle;
        int type = Edit;
    };

    int maxCols() const override { return cols; }
    void setMaxCols(int count) override { cols = count; }
    int maxRows() const override { return rows; }
    void setMaxRows(int count) override { rows = count; }
    void setText(int col, int row, const QString &text) override { texts[{col, row}] = text; }
    // Kept apart from the text, since an amount may be shown as "-1,200" while its value is
    // "-1200".
    void setValue(int col, int row, const core::Variant &value) override { values[{col, row}] = core::CStr(value); }
    // Pasted blocks are ignored here; tests on the fake fill texts directly.
    void setBlockText(int, int, const QString &) override {}
    void setColumnHeader(int col, const QString &caption) override { texts[{col, -1000}] = caption; }
    bool redraw() const override { return true; }
    void setRedraw(bool) override {}

    int rowHeaderCols() const override { return headerCols; }
    int colHeaderRows() const override { return headerRows; }
    // Column 0 is another name for the first header column, whose width is kept under -1000.
    // Setting widths[-1000] to 0 therefore hides the header column whichever way it is asked for.
    // Row heights below work alike.
    double colWidth(int col) const override { return widths.value(col == 0 ? -1000 : col, 60); }
    double rowHeight(int row) const override { return heights.value(row == 0 ? -1000 : row, 15); }
    bool colHidden(int col) const override { return hiddenCols.contains(col); }
    // Answers true for a cell inside a span that is not its anchor, and then leaves span alone.
    // Otherwise span receives the area that starts at the cell, 1 by 1 if none does. With a span
    // of 2 columns and 1 row at (1, 1), cell (2, 1) is covered, while (1, 1) returns false and a
    // width of 2.
    bool isCovered(int col, int row, Span &span) const override
    {
        for (auto it = spans.cbegin(); it != spans.cend(); ++it) {
            const Span &s = it.value();
            // The end is exclusive: an anchor in column 1 with 2 columns takes in columns 1 and 2,
            // not 3.
            const bool inside = col >= s.anchorCol && col < s.anchorCol + s.cols && row >= s.anchorRow
                                && row < s.anchorRow + s.rows;
            if (inside && (col != s.anchorCol || row != s.anchorRow))
                return true;
        }
        span = spans.value({col, row}, Span{col, row, 1, 1});
        return false;
    }
    QString headerText(int col, int row) const override { return texts.value({col, row}); }
    int cellType(int col, int row) const override { return look(col, row).type; }
    int hAlign(int col, int row) const override { return look(col, row).h; }
    int vAlign(int col, int row) const override { return look(col, row).v; }
    QString fontName(int col, int row) const override { return look(col, row).font; }
    double fontSize(int col, int row) const override { return look(col, row).size; }
    Color foreColor(int col, int row) const override { return look(col, row).fore; }
    Color backColor(int col, int row) const override { return look(col, row).back; }
    bool locked(int col, int row) const override { return lockedCells.contains({col, row}); }
    QString text(int col, int row) const override { return texts.value({col, row}); }
    QString value(int col, int row) const override { return values.value({col, row}); }
    bool negativeRed() const override { return negativesRed; }
    // The [] operator first adds a default look if the cell has none, so its other properties keep
    // the defaults.
    void setForeColor(int col, int row, Color color) override { looks[{col, row}].fore = color; }
    void setBackColor(int col, int row, Color color) override { looks[{col, row}].back = color; }
    // Recorded apart from looks, so a test can tell a recoloured button from a recoloured cell.
    void setButtonColors(int col, int row, Color face, Color text) override { buttons[{col, row}] = {face, text}; }

    // value() hands out a default look without adding an entry.
    Look look(int col, int row) const { return looks.value({col, row}); }

    int cols = 0, rows = 0, headerCols = 1, headerRows = 1;
    bool negativesRed = false;
    QMap<int, double> widths, heights;
    QList<int> hiddenCols;
    // Keys are column first, then row, like the arguments of the methods. Header captions share
    // texts with the cells, under column or row -1000.
    QMap<QPair<int, int>, QString> texts, values;
    QMap<QPair<int, int>, Look> looks;
    QMap<QPair<int, int>, Span> spans;
    QList<QPair<int, int>> lockedCells;
    QMap<QPair<int, int>, QPair<Color, Color>> buttons;
};

class GridPage : public testing::Test {
protected:
    // The initializer list runs before the body, so the former job name is saved before it is
    // overwritten.
    GridPage() : m_job(Sys::sActJob) { Sys::sActJob = QStringLiteral("住所一覧"); }
    ~GridPage() override { Sys::sActJob = m_job; }

    // The page as the caller writes it, in CP932, read by xmllint: its complaints, and the
    // text of an XPath expression.
    QString xmllint(const QString &page, const QString &xpath = QString())
    {
        const QString path = m_dir.filePath(QStringLiteral("page.html"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The page's meta declares windows-31j, so the bytes must be CP932 or xmllint would decode
        // Japanese text wrongly.
        file.write(core::cp932::encode(page));
        // Closing flushes the page to disk before the other process opens it.
        file.close();
        QProcess lint;
        // Selects the HTML parser; as XML, the unclosed meta element would be an error.
        QStringList arguments{QStringLiteral("--html")};
        // Without an XPath expression --noout keeps xmllint from printing the document, so a valid
        // page gives an empty result, which is what the tests compare with.
        if (xpath.isEmpty())
            arguments << QStringLiteral("--noout");
        else
            arguments << QStringLiteral("--xpath") << xpath;
        lint.start(QStringLiteral("xmllint"), arguments << path);
        EXPECT_TRUE(lint.waitForFinished(testing_support::waitCeilingMs()));
        const QString complaints = QString::fromUtf8(lint.readAllStandardError());
        // Checked on every call, so a test that only asks for an XPath value also checks that the
        // page is valid.
        EXPECT_TRUE(complaints.isEmpty()) << complaints.toStdString();
        QString output = QString::fromUtf8(lint.readAllStandardOutput());
        // Removes the single line end xmllint puts after its result, and no more, so line ends of
        // the text itself stay.
        if (output.endsWith(u'\n'))
            output.chop(1);
        return output;
    }

    // A grid of 3 columns and 3 rows with one header row and one header column.
    FakeGrid smallGrid()
    {
        FakeGrid grid;
        grid.cols = 3;
        grid.rows = 3;
        for (int c = 1; c <= 3; ++c)
            grid.texts[{c, -1000}] = QStringLiteral("列%1").arg(c);
        for (int r = 1; r <= 3; ++r) {
            grid.texts[{-1000, r}] = QString::number(r);
            // The text names the column first: "3-1" stands in column 3, row 1.
            for (int c = 1; c <= 3; ++c)
                grid.texts[{c, r}] = QStringLiteral("%1-%2").arg(c).arg(r);
        }
        return grid;
    }

    // The shared instance, not an object per test as in the file tests.
    zClt &clt = zClt::instance();

private:
    QString m_job;
    QTemporaryDir m_dir;
};

TEST_F(GridPage, AGridWithoutRowsAndWithHiddenHeadersIsTheHeadAndAnEmptyTable)
{
    FakeGrid grid;
    // A header column of width 0 and a header row of height 0 are hidden. As there are no cells
    // either, no T class is written, yet the H00 rule for headers is still there. The whole page
    // is compared, so this test also fixes its spacing and line breaks.
    grid.widths[-1000] = 0;
    grid.heights[-1000] = 0;
    EXPECT_EQ(clt.HsGtTx(grid),
              QStringLiteral("<html>\n<head>\n"
                             "<meta http-equiv='Content-Type' content='text/html; charset=windows-31j'>\n"
                             "<title>住所一覧</title>\n"
                             "<style>\n"
                             "    .H00 {Color: #000000; background-color: #F0F0F0; Font-Family: ＭＳ Ｐゴシック; "
                             "Font-Size:9pt; text-align: center; vertical-align: middle}\n"
                             "</style>\n"
                             "</head>\n"
                             "<table border='1' cellpadding='0' cellspacing='0' "
                             "style='border-collapse:collapse;width:100%'>\n"
                             "</table>\n</html>"));
}

TEST_F(GridPage, HeadersSpansLooksAndRedNegativesMakeOneValidPage)
{
    FakeGrid grid = smallGrid();
    grid.spans[{1, 1}] = {1, 1, 2, 1};  // 1-1 covers 2-1
    // The header of row 2 reaches down over row 3, which then gets no header cell of its own.
    grid.spans[{-1000, 2}] = {-1000, 2, 1, 2};
    grid.looks[{3, 1}].h = GridCells::Center;  // a second look
    // The same look as the cell in row 1, so it must share that cell's class and not receive a new
    // one.
    grid.looks[{3, 2}] = grid.looks[{3, 1}];
    grid.looks[{3, 3}].back = 0x0000FF;       // red background, a third look
    grid.looks[{3, 3}].type = GridCells::Currency;
    grid.texts[{3, 3}] = QStringLiteral("-1,200");
    grid.values[{3, 3}] = QStringLiteral("-1200");
    // The cell type is no part of the look written to CSS: this currency cell still gets T01
    // below.
    grid.looks[{2, 3}].type = GridCells::Currency;
    grid.texts[{2, 3}] = QStringLiteral("0");
    grid.values[{2, 3}] = QStringLiteral("0");
    grid.texts[{1, 2}] = QStringLiteral("髙橋 ①");
    grid.negativesRed = true;

    const QString page = clt.HsGtTx(grid);
    // The default row height of 15 is written as 22.
    EXPECT_TRUE(page.contains(QStringLiteral("    <tr height='22'>\n"
                                             "        <th Class='H00'>列1</th>\n"
                                             "        <th Class='H00'>列2</th>\n"
                                             "        <th Class='H00'>列3</th>\n"
                                             "    </tr>\n")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("        <th Class='H00'>1</th>\n"
                                             "        <td Class='T01' colspan='2'>1-1</td>\n"
                                             "        <td Class='T02'>3-1</td>\n")))
        << "the covered cell is left out; classes are numbered column by column";
    EXPECT_TRUE(page.contains(QStringLiteral("<th Class='H00' rowspan='2'>2</th>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td Class='T01'>0</td>"))) << "a zero amount is not red";
    // The red of a negative amount is an inline style on top of the class, so it adds no class.
    EXPECT_TRUE(page.contains(QStringLiteral("<td Class='T03' style='color: #FF0000' >-1,200</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral(".T01 {Color: #000000; background-color: #FFFFFF; Font-Family: ＭＳ ゴシック; "
                                             "Font-Size:9pt; text-align: left; vertical-align: middle}")));
    EXPECT_TRUE(page.contains(QStringLiteral(".T02 {Color: #000000; background-color: #FFFFFF; Font-Family: ＭＳ ゴシック; "
                                             "Font-Size:9pt; text-align: center; vertical-align: middle}")));
    EXPECT_TRUE(page.contains(QStringLiteral(".T03 {Color: #000000; background-color: #FF0000;")))
        << "the grid's blue-green-red is written red first";
    // The grid has three different looks, hence three classes and no fourth.
    EXPECT_FALSE(page.contains(QStringLiteral(".T04")));
    EXPECT_EQ(page.count(QStringLiteral("<tr ")), 4);

    EXPECT_EQ(xmllint(page), QString());
    // The header row is tr[1], so tr[3] is grid row 2, and td[1] skips the row header, which is a
    // th. The space comes back as U+00A0 because it is written as &nbsp;.
    EXPECT_EQ(xmllint(page, QStringLiteral("string(//tr[3]/td[1])")), QStringLiteral("髙橋\u00A0①"))
        << "the bytes are what the meta says";
    // Nine cells less the covered one.
    EXPECT_EQ(xmllint(page, QStringLiteral("count(//td)")), QStringLiteral("8"));
}

TEST_F(GridPage, CellTextIsEscapedOnce)
{
    struct Case {
        const char16_t *text, *cell;
    };
    // A ready-made "&amp;" is plain text and has its ampersand escaped again. CP932 has no 😀, so
    // it becomes a numeric reference, while ∀ exists there and is written as it is.
    for (const Case &c : {Case{u"a b", u"a&nbsp;b"}, Case{u"1/2", u"&nbsp;1/2"},
                          Case{u"a&<b>\"", u"a&amp;&lt;b&gt;&quot;"}, Case{u"&amp;", u"&amp;amp;"},
                          Case{u"😀∀", u"&#x1f600;∀"}}) {
        FakeGrid grid;
        grid.cols = grid.rows = 1;
        // No header cells, so the page holds a single cell and its class is T01.
        grid.headerCols = grid.headerRows = 0;
        grid.texts[{1, 1}] = QString::fromUtf16(c.text);
        const QString page = clt.HsGtTx(grid);
        const QString cell = QStringLiteral("<td Class='T01'>") + QString::fromUtf16(c.cell) + QStringLiteral("</td>");
        EXPECT_TRUE(page.contains(cell)) << page.toStdString();
    }
}

// Whatever a job name, a header, a cell or a font name holds, the page keeps its shape: one
// title, one style element, no element of the text's own, and nothing XML forbids.
TEST_F(GridPage, HostileTextsStayTextEverywhereOnThePage)
{
    // The texts hold tags, closing title and style tags, colons, CSS braces, quotes, an entity,
    // and characters XML 1.0 does not allow, such as ESC, NUL, U+FFFE and half a surrogate pair.
    const QStringList hostile = {
        QStringLiteral("<script>alert(1)</script>"),
        QStringLiteral("</title><script>x</script>"),
        QStringLiteral("Arial:12:0:0:L:T"),
        QStringLiteral("a}</style><script>x</script><style>"),
        QStringLiteral("ESC\u001b BEL\u0007 NUL") + QChar(u'\0') + QStringLiteral(" \uFFFE ") + QChar(char16_t(0xD800)),
        QStringLiteral("\"'&amp;"),
        QStringLiteral("ＭＳ ゴシック; } body {display:none"),
    };
    for (const QString &text : hostile) {
        SCOPED_TRACE(text.toStdString());
        Sys::sActJob = text;
        // The text goes to four places with different rules: the title through sActJob, a header,
        // a cell, and a font name inside the style element.
        FakeGrid grid = smallGrid();
        grid.texts[{1, -1000}] = text;
        grid.texts[{2, 2}] = text;
        grid.looks[{3, 3}].font = text;
        const QString page = clt.HsGtTx(grid);
        // None of the texts holds a complete surrogate pair, so any surrogate found in the page is
        // half of one.
        for (const QChar c : page)
            EXPECT_FALSE(core::xmltext::isForbidden(c, c.isSurrogate())) << "U+" << std::hex << int(c.unicode());
        EXPECT_EQ(xmllint(page), QString());
        EXPECT_EQ(xmllint(page, QStringLiteral("count(//script)")), QStringLiteral("0"));
        EXPECT_EQ(xmllint(page, QStringLiteral("count(//style)")), QStringLiteral("1"));
        // The parser undoes the escaping, so apart from the forbidden characters the title must
        // come back exactly as it was set.
        EXPECT_EQ(xmllint(page, QStringLiteral("string(//title)")), core::xmltext::withoutForbidden(text));
        const QString style = xmllint(page, QStringLiteral("string(//style)"));
        // Three rules are expected: H00, T01 for the default look and T02 for the cell with its
        // own font. A brace let through from the font name would raise the count.
        EXPECT_EQ(style.count(u'{'), 3) << style.toStdString();
        EXPECT_EQ(style.count(u'}'), 3) << style.toStdString();
    }
}

TEST_F(GridPage, ExportLeavesHeadersOutAndTakesGreyCentredCellsNearTheCornerForHeaders)
{
    FakeGrid grid;
    grid.cols = 6;
    grid.rows = 5;
    // Two cells with the same look, grey and centred both ways, differ only in their row. Row 2 is
    // close enough to the corner to pass for a header, row 5 is not.
    for (int row : {2, 5}) {
        grid.looks[{6, row}].h = GridCells::Center;
        grid.looks[{6, row}].v = GridCells::Middle;
        grid.looks[{6, row}].back = 0xC0C0C0;
        grid.texts[{6, row}] = QStringLiteral("見出し");
    }
    grid.texts[{-1000, 1}] = QStringLiteral("row header");
    // The mode is a variable because HsGtTx takes it by reference and may change it.
    QString mode = QStringLiteral("exp");
    const QString page = clt.HsGtTx(grid, mode);
    EXPECT_FALSE(page.contains(QStringLiteral("<th"))) << "no header row or column in export";
    // Such a cell gets the header's class but remains a td, so it does not conflict with the check
    // for "<th" above.
    EXPECT_TRUE(page.contains(QStringLiteral("<td Class='H00'>見出し</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td Class='T02'>見出し</td>"))) << "row 5 is too far down";
    // Five grid rows and no header row.
    EXPECT_EQ(page.count(QStringLiteral("<tr ")), 5);
    EXPECT_EQ(xmllint(page), QString());
}

TEST_F(GridPage, ARowRangeAndTheGraphPlaceholders)
{
    FakeGrid grid = smallGrid();
    grid.rows = 5;
    grid.heights[4] = 0;  // hidden
    // The part after the dot limits the page to rows 2 to 4; the part before it is the mode.
    QString mode = QStringLiteral("FGR.2-4");
    const QString page = clt.HsGtTx(grid, mode);
    EXPECT_EQ(mode, u"FGR") << "the range is taken off the caller's text";
    // In this mode a placeholder takes the place of the job name.
    EXPECT_TRUE(page.contains(QStringLiteral("<title>|TITLE|</title>")));
    EXPECT_EQ(page.count(QStringLiteral("<tr ")), 3) << "the header row, rows 2 and 3; row 4 is hidden";
    EXPECT_FALSE(page.contains(QStringLiteral("1-1")));
    // The graph placeholder stands at the end of the header row, and the count below shows that
    // the data rows do not repeat it.
    EXPECT_TRUE(page.contains(QStringLiteral("<th Class='H00'>列3</th>\n|GRAPH|\n    </tr>\n"))) << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("|GRAPH|")), 1);

    // In this mode the placeholder comes inside the table but before its first row.
    mode = QStringLiteral("FGB");
    const QString table = clt.HsGtTx(grid, mode);
    EXPECT_TRUE(table.contains(QStringLiteral("width:100%'>\n|GRAPH|    <tr height")));
}

TEST_F(GridPage, SystemColoursAreWrittenAsTheDesktopShowsThem)
{
    FakeGrid grid;
    grid.cols = grid.rows = 1;
    grid.headerCols = grid.headerRows = 0;
    grid.looks[{1, 1}].type = GridCells::Edit;
    // Grey and locked together are what A_CngSyClr looks for; the recolouring test below takes
    // these conditions away one at a time.
    grid.looks[{1, 1}].back = 0xC0C0C0;
    grid.lockedCells << qMakePair(1, 1);
    clt.A_CngSyClr(grid);
    // The high bit marks a Windows system colour, with its index in the low bits, not a
    // blue-green-red value.
    EXPECT_EQ(grid.look(1, 1).back, 0x80000000u);
    EXPECT_EQ(grid.look(1, 1).fore, 0x80000012u);
    const QString page = clt.HsGtTx(grid);
    // Written out digit by digit, such a number would begin with #80000, which is no CSS colour;
    // HsGtTx has to look up the actual colour.
    EXPECT_FALSE(page.contains(QStringLiteral("#80000"))) << page.toStdString();
    EXPECT_EQ(xmllint(page), QString());
}

TEST_F(GridPage, RecolouringSkipsHiddenColumnsAndTouchesOnlyGreyProtectedCellsAndButtons)
{
    FakeGrid grid;
    grid.cols = 4;
    grid.rows = 1;
    // All four columns start out grey and locked. Column 1 stays so, 2 is hidden, 3 becomes a
    // button and 4 is unlocked, so each differs from column 1 in one point.
    for (int c = 1; c <= 4; ++c) {
        grid.looks[{c, 1}].back = 0xC0C0C0;
        grid.lockedCells << qMakePair(c, 1);
    }
    grid.hiddenCols << 2;
    grid.looks[{3, 1}].type = GridCells::Button;
    grid.lockedCells.removeAll(qMakePair(4, 1));
    clt.A_CngSyClr(grid);
    EXPECT_EQ(grid.look(1, 1).back, 0x80000000u);
    EXPECT_EQ(grid.look(2, 1).back, 0xC0C0C0u) << "hidden column";
    // A button is recoloured through setButtonColors, with the face first and the text second.
    EXPECT_EQ(grid.buttons.value({3, 1}), qMakePair(0x80000000u, 0x80000012u));
    EXPECT_EQ(grid.look(4, 1).back, 0xC0C0C0u) << "an unprotected cell keeps its colour";

    // Turned grey again so that the second call would have something to change if it ignored its
    // first column of 3.
    grid.looks[{1, 1}].back = 0xC0C0C0;
    clt.A_CngSyClr(grid, 3);
    EXPECT_EQ(grid.look(1, 1).back, 0xC0C0C0u) << "columns before the first one given stay";
}

}  // namespace

// The same page from the real grid control: its captions, spans, looks and hidden rows as the
// control reports them.
TEST_F(GridPage, TheGridControlWritesAValidPage)
{
    platform::spread::SpreadGrid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(3);
    // Two header rows, addressed as -1000 and -999.
    grid.setColHeaderRows(2);
    grid.setColumnHeader(1, QStringLiteral("氏名"));
    grid.setColumnHeader(2, QStringLiteral("連絡先"));
    // Row 0 means the first header row here, so 連絡先 stretches over columns 2 and 3.
    grid.addSpan(2, 0, 2, 1);
    grid.setHeaderText(2, -999, QStringLiteral("電話"));
    platform::spread::CellStyle money;
    money.type = platform::spread::CellType::Number;
    // Sets the thousands separator, which is why -1200 pasted below appears as -1,200.
    money.separator = true;
    grid.setStyle({3, -1, 3, -1}, money);
    grid.setNegativeRed(true);
    // Tabs separate columns and line ends separate rows, starting at column 1, row 1, so this
    // fills all three rows.
    grid.setBlockText(1, 1, QStringLiteral("髙橋\t03-1234\t-1200\r\n隠す\tx\t1\r\n佐藤\t\t5"));
    grid.setRowHidden(2, true);
    // The arguments are column 1, row 3, and the colour is red in blue-green-red order.
    grid.setBackColor(1, 3, 0x0000FF);

    const QString page = clt.HsGtTx(grid);
    EXPECT_EQ(xmllint(page), QString());
    EXPECT_TRUE(page.contains(QStringLiteral("<th Class='H00' colspan='2'>連絡先</th>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<th Class='H00'>電話</th>")));
    EXPECT_TRUE(page.contains(QStringLiteral("style='color: #FF0000' >-1,200</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("background-color: #FF0000;"))) << "row 3's red cell";
    EXPECT_FALSE(page.contains(QStringLiteral("隠す"))) << "a hidden row is left out";
    // Two header rows come first, so tr[3] is grid row 1.
    EXPECT_EQ(xmllint(page, QStringLiteral("string(//tr[3]/td[1])")), QStringLiteral("髙橋"));
}
