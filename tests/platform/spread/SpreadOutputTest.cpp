// Output other programs read: the clip text through Python's csv module, the HTML export
// through xmllint, printed pages through the PDF tools.
#include "SpreadTestSupport.h"

#include "platform/spread/GridPrinter.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace spreadtest;

namespace {

// What a program printed; found is false when it is not installed.
struct ProgramRun {
    // False until the program is found on the search path, so a test can skip on a machine without
    // the tool instead of failing. Callers look at this before they trust exitCode, out or err.
    bool found = false;
    // Stays -1 only in the result returned early for a missing program; after a start it is
    // overwritten with the process's own code.
    int exitCode = -1;
    QString out, err;
};

// Blocks until the program ends or the waiting limit runs out, then hands back both output streams
// decoded as UTF-8. The input is passed whole on standard input; programs that take a file path
// get none.
ProgramRun run(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    ProgramRun result;
    if (QStandardPaths::findExecutable(program).isEmpty())
        return result;
    result.found = true;
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Gives the child its end of file. The Python script reads standard input to the end before it
    // parses anything, so with the channel left open it would wait until the limit runs out.
    process.closeWriteChannel();
    process.waitForFinished(testing_support::waitCeilingMs());
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A grid with captions, awkward texts, Japanese, a span and typed cells.
// The printer's pages as a PDF file in the folder; the file's path.
QString printedPdf(const GridPrinter &printer, const QTemporaryDir &dir)
{
    // The name is fixed, so a second print into the same folder uses the same file. The caller
    // must keep the QTemporaryDir alive while it uses the path, because the folder is deleted with
    // that object.
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_EQ(printer.print(pdf).state, platform::win::PrintTarget::Ready);
    return path;
}

// Both tests that use this depend on its shape: four columns, two caption rows, and three rows of
// which the third stays empty. Changing the counts changes the row and field numbers the tests
// read.
void fillSample(SpreadGrid &grid)
{
    grid.setMaxCols(4);
    grid.setMaxRows(3);
    grid.setColHeaderRows(2);
    grid.setHeaderText(1, 0, QStringLiteral("氏名"));
    grid.setHeaderText(2, 0, QStringLiteral("連絡先"));
    // Column 2, row 0, two columns wide, one row high: the upper caption runs over the two lower
    // ones, and the HTML test looks for it as a th with colspan 2.
    grid.addSpan(2, 0, 2, 1);
    grid.setHeaderText(2, -999, QStringLiteral("電話"));
    grid.setHeaderText(3, -999, QStringLiteral("メモ"));
    grid.setHeaderText(4, 0, QStringLiteral("金額"));
    CellStyle money;
    money.type = CellType::Number;
    money.separator = true;
    grid.setStyle({4, kAll, 4, kAll}, money);
    grid.setText(1, 1, QStringLiteral("山田 太郎"));
    grid.setText(2, 1, QStringLiteral("03-1234-5678"));
    // The line break sits inside one cell, so the clip text must quote the field; unquoted, a
    // reader would take it for the start of the next record.
    grid.setText(3, 1, QStringLiteral("two\nlines"));
    grid.setText(4, 1, QStringLiteral("12345"));
    // Holds a tag and something that already looks like an entity. The export must escape both as
    // plain text, so the ampersand of &amp; is itself escaped and the bytes read &amp;amp;.
    grid.setText(1, 2, QStringLiteral("髙橋 <b>&amp;"));
    grid.setText(3, 2, QStringLiteral("tab\there \"q\""));
    grid.setText(4, 2, QStringLiteral("-5"));
}

}  // namespace

TEST(SpreadOutput, copiedTextReadsBackCellByCellWithPythonsCsvModule)
{
    GridFixture f;
    fillSample(f.grid);
    // The script decodes the bytes itself, so the result does not hang on the machine's locale,
    // and newline='' leaves the line breaks as they are for the csv module. json.dumps writes
    // non-ASCII characters as escapes, which keeps the way back independent of the console
    // encoding too.
    const QString script = QStringLiteral(
        "import csv, io, json, sys\n"
        "text = sys.stdin.buffer.read().decode('utf-8')\n"
        "print(json.dumps(list(csv.reader(io.StringIO(text, newline=''), dialect='excel-tab'))))\n");
    const ProgramRun python = run(QStringLiteral("python3"), {QStringLiteral("-c"), script}, f.grid.tableText().toUtf8());
    if (!python.found)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(python.exitCode, 0) << python.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.out.toUtf8()).array();
    // Two caption rows and three grid rows; the empty third row must still come out as a record.
    ASSERT_EQ(rows.size(), 5);
    // Counts from 0 and includes the headers: records 0 and 1 are captions and field 0 is the row
    // header, so grid column 4, row 1 is cell(2, 4).
    const auto cell = [&](int row, int col) { return rows[row].toArray()[col].toString(); };
    EXPECT_EQ(cell(0, 1), QStringLiteral("氏名"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("電話"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("two\nlines"));
    // The copy carries the shown text, not the stored number: 12345 comes with its separator.
    EXPECT_EQ(cell(2, 4), QStringLiteral("12,345"));
    EXPECT_EQ(cell(3, 1), QStringLiteral("髙橋 <b>&amp;"));
    EXPECT_EQ(cell(3, 3), QStringLiteral("tab\there \"q\""));
    for (const QJsonValue &row : rows)
        EXPECT_EQ(row.toArray().size(), 5);
}

TEST(SpreadOutput, theHtmlExportIsValidUtf8HtmlWithSpansAndTexts)
{
    GridFixture f;
    fillSample(f.grid);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.html"));
    ASSERT_TRUE(f.grid.exportHtml({1, 1, 4, 2}, path));
    // With --noout xmllint prints no document, so anything on its error stream is a complaint
    // about the markup.
    const ProgramRun lint = run(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    if (!lint.found)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(lint.exitCode, 0);
    EXPECT_TRUE(lint.err.isEmpty()) << lint.err.toStdString();
    // The third tr is grid row 1, as two caption rows come before it. The union comes back in
    // document order, one text per line, hence the caption first and the name second.
    const ProgramRun texts = run(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--xpath"),
                                                      QStringLiteral("//th[@colspan='2']/text() | //tr[3]/td[1]/text()"), path});
    EXPECT_EQ(texts.out.trimmed(), QStringLiteral("連絡先\n山田 太郎"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the raw bytes, because a parser would have turned the entities back into characters
    // and hidden a missing escape.
    const QByteArray page = file.readAll();
    EXPECT_TRUE(page.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(page.contains("髙橋 &lt;b&gt;&amp;amp;"));

}

TEST(SpreadOutput, aPrintedGridHasThePagesItCountedWithItsTexts)
{
    GridFixture f(6, 120);
    SpreadGrid &grid = f.grid;
    // The width alone would not spread the columns over pages, since a column prints only as wide
    // as its caption and values need. That is why each value below is padded to 28 characters.
    grid.setColWidth(kAll, 30);
    grid.setHeaderText(1, 0, QStringLiteral("見出し"));
    for (int r = 1; r <= grid.maxRows(); ++r)
        for (int c = 1; c <= grid.maxCols(); ++c)
            grid.setText(c, r, QStringLiteral("R%1C%2").arg(r).arg(c).leftJustified(28, u'x'));
    PrintOptions options;
    options.header = QStringLiteral("顧客一覧");
    options.footer = QStringLiteral("Print Out : 2026/12/12");
    GridPrinter printer(grid, options);
    // Six columns of 30 characters do not fit A4's width, 120 rows not its height.
    ASSERT_GT(printer.pageCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(printer.print(pdf).state, platform::win::PrintTarget::Ready);

    const ProgramRun info = run(QStringLiteral("pdfinfo"), {path});
    if (!info.found)
        GTEST_SKIP() << "pdfinfo is not installed";
    // The number is closed by the line end, so a count of 1 does not match 12. The count the
    // printer gave before printing must be the one in the file.
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(printer.pageCount()))))
        << info.out.toStdString();
    const ProgramRun first = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                        QStringLiteral("1"), path, QStringLiteral("-")});
    EXPECT_TRUE(first.out.contains(QStringLiteral("顧客一覧")));
    EXPECT_TRUE(first.out.contains(QStringLiteral("見出し")));
    EXPECT_TRUE(first.out.contains(QStringLiteral("R1C1")));
    EXPECT_TRUE(first.out.contains(QStringLiteral("Print Out : 2026/12/12")));
    // Down, then across: page 2 goes on with the rows of the first columns.
    const ProgramRun second = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                         QStringLiteral("2"), path, QStringLiteral("-")});
    EXPECT_TRUE(second.out.contains(QStringLiteral("C1"))) << second.out.toStdString();
    // Column numbers stop at 6, so C1 above means column 1, and R1C1 means row 1 alone: R11C1 does
    // not contain it. Together they show that page 2 holds column 1 further down.
    EXPECT_FALSE(second.out.contains(QStringLiteral("R1C1")));
}

TEST(SpreadOutput, pageOrderAndRangeChooseWhichCellsEachPageHolds)
{
    GridFixture f(6, 120);
    SpreadGrid &grid = f.grid;
    grid.setColWidth(kAll, 30);
    for (int r = 1; r <= grid.maxRows(); ++r)
        for (int c = 1; c <= grid.maxCols(); ++c)
            grid.setText(c, r, QStringLiteral("R%1C%2").arg(r).arg(c).leftJustified(28, u'x'));
    PrintOptions options;
    options.order = PrintOptions::PageOrder::AcrossThenDown;
    // Only page 2 is printed, so the file has a single page and pdftotext can read it whole,
    // without a page range.
    options.firstPage = 2;
    options.lastPage = 2;
    QTemporaryDir dir;
    const QString path = printedPdf(GridPrinter(grid, options), dir);
    const ProgramRun text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!text.found)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.out.contains(QStringLiteral("R1C6"))) << "across first: page 2 holds row 1's last columns";
    EXPECT_FALSE(text.out.contains(QStringLiteral("R1C1")));
    const ProgramRun info = run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
}

// A column as wide as a window is printed as wide as its caption and values need, so that a
// list's columns share a page instead of one wide column taking half of it; a value with a line
// break or too long for its column grows its row and prints whole.
TEST(SpreadOutput, columnsPrintAsWideAsTheirValuesAndRowsAsHighAsTheirLines)
{
    GridFixture f(6, 3);
    SpreadGrid &grid = f.grid;
    grid.setColWidth(kAll, 60);
    for (int c = 1; c <= grid.maxCols(); ++c) {
        grid.setHeaderText(c, 0, QStringLiteral("項目%1").arg(c));
        for (int r = 1; r <= grid.maxRows(); ++r)
            grid.setText(c, r, QStringLiteral("値%1-%2").arg(r).arg(c));
    }
    grid.setText(2, 2, QStringLiteral("北海道札幌市\n中央区北一条西"));
    // Six characters of width for an eleven-character text: the value has to wrap over several
    // lines and make its row higher.
    grid.setColWidth(3, 6);
    grid.setText(3, 3, QStringLiteral("とても長い勤務先の名前"));
    PrintOptions options;
    GridPrinter printer(grid, options);
    EXPECT_EQ(printer.pageCount(), 1) << "six short columns fit one page";

    QTemporaryDir dir;
    // -raw keeps the order in which the text was drawn, so the wrapped lines of one cell follow
    // each other instead of being mixed with the neighbouring columns.
    const ProgramRun text = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), printedPdf(printer, dir), QStringLiteral("-")});
    if (!text.found)
        GTEST_SKIP() << "pdftotext is not installed";
    for (const QString &whole : {QStringLiteral("項目6"), QStringLiteral("値1-6"), QStringLiteral("中央区北一条西")})
        EXPECT_TRUE(text.out.contains(whole)) << whole.toStdString() << "\n" << text.out.toStdString();
    // The wrapped value comes back in pieces with line breaks between them; joined again, it must
    // be complete, with no character lost where it was broken.
    QString joined = text.out;
    joined.remove(u'\n');
    joined.remove(u' ');
    EXPECT_TRUE(joined.contains(QStringLiteral("とても長い勤務先の名前"))) << text.out.toStdString();
}
