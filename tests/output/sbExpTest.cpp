// The export window on working copies of small grids: the adaptations by view kind, the header
// rows made data rows, deleting, sorting, the files written (read back by xmllint, Python's csv
// and openpyxl), the overwrite question, the clipboard and the export folder.
#include "output/sbExp.h"

#include "tests/data/DataTestSupport.h"
#include "tests/output/OutputTestSupport.h"
#include "tests/output/PrintFixtures.h"
#include "tests/support/FullDisk.h"

#include "platform/spread/SpreadGrid.h"
#include "platform/spread/SpreadTypes.h"

#include "core/Codepage.h"
#include "core/Sys.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

#include <optional>

#include <unistd.h>

namespace {

using output_test::fillGrid;
using platform::spread::SpreadGrid;

// The active sheet of a workbook as openpyxl reads it: JSON rows of CELL, a Python expression
// over the cell `c`; empty when the script fails.
QString workbookRows(const QString &python, const QString &book, const QString &cell)
{
    const QString script = QStringLiteral("import json, sys, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                          "print(json.dumps([[%1 for c in row] for row in ws.iter_rows()], ensure_ascii=False))\n")
                               .arg(cell);
    QByteArray json;
    if (output_test::run(python, {QStringLiteral("-c"), script, book}, &json) != 0)
        return QString();
    // Drops the line end that print adds. The blanks after commas in the expected texts come from
    // json.dumps.
    return QString::fromUtf8(json).trimmed();
}

// Holds an export window whose file dialog is replaced: each question is recorded in `asked` and
// answered with `answer`, where an empty text stands for Cancel. A test sets `answer`, calls a
// menu command and then looks at the file, the label and the messages.
class ExportWindow : public testing::Test {
protected:
    ExportWindow()
    {
        // The brackets are there on purpose: the proposed file name must replace them.
        Sys::sActJob = QStringLiteral("個人(一覧)");
        window.setFileAsker([this](const QString &title, const QString &file, const QString &filter) {
            asked << (title + u'|' + file + u'|' + filter);
            return answer;
        });
    }
    // Static, so it has to be cleared for the tests that follow.
    ~ExportWindow() override { Sys::sActJob.clear(); }

    // The row texts of the working grid, cells joined by "|".
    QStringList rows() const
    {
        // Grid rows and columns count from 1. Hidden rows are read like others, so a row missing
        // here has really left the working copy.
        QStringList out;
        for (int r = 1; r <= window.vSpr->maxRows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= window.vSpr->maxCols(); ++c)
                cells << window.vSpr->text(c, r);
            out << cells.join(u'|');
        }
        return out;
    }

    // Declared before the window, so the data folder exists when the window is built and is still
    // there when it is destroyed.
    data_test::DataFolder folder;
    output::sbExp window;
    QTemporaryDir dir;
    QString answer;
    QStringList asked;
};

// An editable table: three row-state columns, then the data, under a two-row header.
void editableTable(SpreadGrid &grid)
{
    // Column 5 becomes a number column, but fillGrid starts that style at row 2, so the first
    // person's 20 sits in a plain cell.
    fillGrid(grid, {{QStringLiteral("*"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("鈴木"), QStringLiteral("20")},
                    {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("山田"), QStringLiteral("3")}},
             {5});
    grid.setColHeaderRows(2);
    // Header rows have their own numbers: -1000 is the top one and -999 the one below it.
    grid.setHeaderText(4, -1000, QStringLiteral("氏名"));
    grid.setHeaderText(5, -1000, QStringLiteral("点数"));
    grid.setHeaderText(4, -999, QStringLiteral("漢字"));
    grid.setHeaderText(5, -999, QStringLiteral("数"));
}

// Kind "Fe" drops the first three columns, so five become two, and turns the two header rows into
// rows 1 and 2; the people move down to rows 3 and 4.
TEST_F(ExportWindow, AnEditableTableLosesItsStateColumnsAndItsHeaderBecomesSilverRows)
{
    SpreadGrid source;
    editableTable(source);
    window.load(source, QStringLiteral("Fe"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("氏名|点数"), QStringLiteral("漢字|数"), QStringLiteral("鈴木|20"),
                                   QStringLiteral("山田|3")}));
    // One header row remains above the converted rows; the sorting test clicks on the rows below
    // it.
    EXPECT_EQ(window.vSpr->colHeaderRows(), 1);
    EXPECT_EQ(window.vSpr->backColor(1, 1), 0xC0C0C0u);
    EXPECT_EQ(window.vSpr->hAlign(2, 2), int(platform::spread::HAlign::Center));
    // Row 3 is the first real data row and must not take the silver of the former header.
    EXPECT_EQ(window.vSpr->backColor(1, 3), 0xFFFFFFu);
    // The view's own grid is never touched.
    EXPECT_EQ(source.maxCols(), 5);
    EXPECT_EQ(source.colHeaderRows(), 2);
    EXPECT_EQ(source.text(4, 1), QStringLiteral("鈴木"));
}

// The span lies on header row -1000, two columns wide, and must arrive on data row 1 with the same
// column and size.
TEST_F(ExportWindow, AHeaderSpanBecomesASpanOfTheFormerHeaderRow)
{
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
    source.setColHeaderRows(2);
    source.setHeaderText(1, -1000, QStringLiteral("連絡先"));
    source.addSpan(1, -1000, 2, 1);
    source.setHeaderText(1, -999, QStringLiteral("電話"));
    source.setHeaderText(2, -999, QStringLiteral("FAX"));
    window.load(source, QStringLiteral("Fs"));
    // Asked at column 2, which the span covers but does not start in; the result must still name
    // column 1 as its start.
    const platform::spread::Span *span = window.vSpr->model().spanAt(2, 1);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ((std::array<int, 4>{span->col, span->row, span->cols, span->rows}), (std::array<int, 4>{1, 1, 2, 1}));
    EXPECT_EQ(window.vSpr->text(1, 1), QStringLiteral("連絡先"));
    EXPECT_EQ(window.vSpr->text(2, 2), QStringLiteral("FAX"));
    // The text has moved, not been copied: the old header cell is empty.
    EXPECT_EQ(window.vSpr->headerText(1, -1000), QString());
}

// Shows what the kind decides: "Rt" keeps rows and colours, "ZZ" keeps the rows but turns the
// background white, and "Fs" adds the header as a silver first row without dropping columns.
TEST_F(ExportWindow, KindsAdaptTheCopy)
{
    struct Case {
        QString kind;
        QStringList rows;
        platform::spread::Color back;
    };
    const Case cases[] = {
        {QStringLiteral("Rt"), {QStringLiteral("a|b|c"), QStringLiteral("1|2|3")}, 0x123456},
        {QStringLiteral("ZZ"), {QStringLiteral("a|b|c"), QStringLiteral("1|2|3")}, 0xFFFFFF},
        {QStringLiteral("Fs"), {QStringLiteral("H1|H2|H3"), QStringLiteral("a|b|c"), QStringLiteral("1|2|3")}, 0xC0C0C0},
    };
    for (const Case &c : cases) {
        SpreadGrid source;
        fillGrid(source, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
        for (int col = 1; col <= 3; ++col)
            source.setHeaderText(col, -1000, QStringLiteral("H%1").arg(col));
        platform::spread::CellStyle look;
        look.back = 0x123456;
        // The background is given to the whole source, so cell (1, 1) tells whether the copy kept
        // it, whitened it or covered it with a header row.
        source.setStyle({-1, -1, -1, -1}, look);
        window.load(source, c.kind);
        EXPECT_EQ(rows(), c.rows) << c.kind.toStdString();
        EXPECT_EQ(window.vSpr->backColor(1, 1), c.back) << c.kind.toStdString();
    }
}

TEST_F(ExportWindow, ClicksOnTheHeaderRowSortAscendingThenDescendingBelowTheHeaderRows)
{
    SpreadGrid source;
    editableTable(source);
    // Replaces the two people with three rows to sort; the two-row header set up by editableTable
    // stays.
    fillGrid(source, {{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("b"), QStringLiteral("2")},
                      {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("a"), QStringLiteral("3")},
                      {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("c"), QStringLiteral("1")}},
             {5});
    window.load(source, QStringLiteral("Fe"));
    const QStringList header{QStringLiteral("氏名|点数"), QStringLiteral("漢字|数")};
    // The two orders differ from each other and from the starting order, so a click without effect
    // cannot pass for a sort.
    const QStringList unsorted = header + QStringList{QStringLiteral("b|2"), QStringLiteral("a|3"), QStringLiteral("c|1")};
    const QStringList ascending = header + QStringList{QStringLiteral("a|3"), QStringLiteral("b|2"), QStringLiteral("c|1")};
    const QStringList descending = header + QStringList{QStringLiteral("c|1"), QStringLiteral("b|2"), QStringLiteral("a|3")};
    window.Click(1, 2);  // not the header row: nothing
    EXPECT_EQ(rows(), unsorted);
    // Click takes column, then row. Row 1 is the one that reacts, and the former header rows must
    // stay on top through every sort.
    window.Click(1, 1);
    EXPECT_EQ(rows(), ascending);
    // nSrtCol remembers the column last sorted ascending. A click on that column sorts descending
    // and sets it back to 0, so the third click sorts ascending again.
    EXPECT_EQ(window.nSrtCol, 1);
    window.Click(1, 1);
    EXPECT_EQ(rows(), descending);
    EXPECT_EQ(window.nSrtCol, 0);
    window.Click(1, 1);
    EXPECT_EQ(rows(), ascending);
}

TEST_F(ExportWindow, TheEditMenuDeletesTheSelectedColumnsAndRows)
{
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                      {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}});
    window.load(source, QStringLiteral("Rt"));
    // Blocks are column, row, column, row: this one covers columns 2 and 3 but just row 1, and
    // still the columns go as a whole.
    window.vSpr->selectBlock({2, 1, 3, 1});
    window.mnEdt_Click(0);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("4")}));
    // A single cell in row 2; the row command removes that entire row, the one holding "1".
    window.vSpr->selectBlock({1, 2, 1, 2});
    window.mnEdt_Click(1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("a"), QStringLiteral("4")}));
    // The source keeps its three columns, since the deletions work on the copy.
    EXPECT_EQ(source.maxCols(), 3);
}

TEST_F(ExportWindow, CsvOfAnEditableTableWritesTheFormerHeaderAsQuotedLines)
{
    SpreadGrid source;
    editableTable(source);
    window.load(source, QStringLiteral("Fe"));
    answer = dir.filePath(QStringLiteral("out.csv"));
    // In menu 2 item 4 writes CSV; the other tests use 0 for the workbook, 1 for the page, 3 for
    // XML, and 6 and 7 for the clipboard.
    window.fnMenu(2, 4);
    // Row 2 holds header text, so every column counts as text.
    EXPECT_EQ(output_test::readBytes(answer),
              core::cp932::encode(QStringLiteral("\"氏名\",\"点数\"\r\n\"漢字\",\"数\"\r\n\"鈴木\",\"20\"\r\n\"山田\",\"3\"\r\n")));
    EXPECT_EQ(window.Label1->text(), answer + QStringLiteral(" に出力しました"));
    // The folder of the chosen file becomes the export folder, with a slash at its end.
    EXPECT_EQ(window.sExpFld, dir.path() + u'/');
    ASSERT_EQ(asked.size(), 1);
    // The question came before that change, so it still proposes Doc. The brackets of 個人(一覧) have
    // become blanks, which leaves one before ".csv".
    EXPECT_EQ(asked[0], QStringLiteral("CSV|") + folder.path(QStringLiteral("Doc/")) + QStringLiteral("個人 一覧 .csv|CSV区切ﾃｷｽﾄ(*.CSV)|*.CSV"));
    // The window must still have its row headers once the export is done.
    EXPECT_TRUE(window.vSpr->rowHeaderCols() > 0);
}

TEST_F(ExportWindow, CancellingWritesNothingAndAnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("a")}, {QStringLiteral("1")}});
    window.load(source, QStringLiteral("Rt"));
    answer.clear();
    // An old result in the label must vanish even when the user cancels, or it would seem to
    // belong to the cancelled export.
    window.Label1->setText(QStringLiteral("before"));
    window.fnMenu(2, 4);
    EXPECT_EQ(window.Label1->text(), QString());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_GT(window.vSpr->rowHeaderCols(), 0);

    answer = dir.filePath(QStringLiteral("old.xml"));
    output_test::writeBytes(answer, "old");
    // Answers the overwrite question with No; the file must keep its three bytes, and a message
    // must have been shown.
    folder.ui.refuse = true;
    window.fnMenu(2, 3);
    EXPECT_EQ(output_test::readBytes(answer), QByteArray("old"));
    ASSERT_FALSE(folder.ui.messages.empty());
    // The same command with Yes replaces the file, so it was the answer alone that held it back.
    folder.ui.refuse = false;
    window.fnMenu(2, 3);
    EXPECT_TRUE(output_test::readBytes(answer).startsWith("<?xml"));
}

TEST_F(ExportWindow, HtmlPassesXmllintAndHoldsTheDataArea)
{
    if (!output_test::have(QStringLiteral("xmllint")))
        GTEST_SKIP() << "xmllint is not installed";
    SpreadGrid source;
    editableTable(source);
    window.load(source, QStringLiteral("Fe"));
    answer = dir.filePath(QStringLiteral("out.htm"));
    window.fnMenu(2, 1);
    ASSERT_TRUE(QFileInfo::exists(answer));
    // Checks that xmllint's HTML parser accepts the page; --noout keeps it from printing the
    // document.
    EXPECT_EQ(output_test::run(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), answer}), 0);
    // The page is written in CP932, so it is decoded before the search. The texts looked for come
    // from both former header rows and the last data row.
    const QString page = core::cp932::decode(output_test::readBytes(answer));
    for (const QString &text : {QStringLiteral("氏名"), QStringLiteral("漢字"), QStringLiteral("山田")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();
}

TEST_F(ExportWindow, TheWorkbookKeepsCellsAndTheirTypes)
{
    const QString python = output_test::pythonWithOpenpyxl();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("氏名"), QStringLiteral("金額"), QStringLiteral("生年月日")},
                      {QStringLiteral("山田"), QStringLiteral("1234.5"), QStringLiteral("2001/02/03")}},
             {2});
    platform::spread::CellStyle date;
    date.type = platform::spread::CellType::Date;
    // The style covers the one cell below the heading, so the heading in row 1 stays text.
    source.setStyle({3, 2, 3, 2}, date);
    // The text is entered again now that the cell has the Date type.
    source.setText(3, 2, QStringLiteral("2001/02/03"));
    window.load(source, QStringLiteral("Rt"));
    answer = dir.filePath(QStringLiteral("book.xlsx"));
    window.fnMenu(2, 0);
    ASSERT_TRUE(QFileInfo::exists(answer));
    // Type names are compared along with values: an amount or date written as text would look
    // right in the sheet but come back here as "str".
    EXPECT_EQ(workbookRows(python, answer, QStringLiteral("type(c.value).__name__ + ':' + str(c.value)")),
              QStringLiteral("[[\"str:氏名\", \"str:金額\", \"str:生年月日\"], [\"str:山田\", \"float:1234.5\", \"datetime:2001-02-03 00:00:00\"]]"));
}

// A file that cannot be written (a read-only file, a full disk) is a failure the user hears of:
// never "…に出力しました", and an existing file is left whole. The full device is tried only
// without root's rights, which could replace it.
// A report's hidden pattern rows (rows 2 and 3 under its caption row) reach no export: CSV,
// XML, the page, the workbook and the clipboard hold the rows the user sees, and only those.
TEST_F(ExportWindow, NoExportCarriesAHiddenRow)
{
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("氏名"), QStringLiteral("住所")},
                      {QStringLiteral("隠れ型1"), QStringLiteral("隠れ")},
                      {QStringLiteral("隠れ型2"), QStringLiteral("隠れ")},
                      {QStringLiteral("山田"), QStringLiteral("東京")},
                      {QStringLiteral("隠れ末"), QStringLiteral("隠れ")}});
    // Two hidden rows in a row and one at the very end cover the places where skipping is easily
    // off by one; rows 1 and 4 remain.
    for (const int row : {2, 3, 5})
        source.setRowHidden(row, true);
    window.load(source, QStringLiteral("Rt"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("氏名|住所"), QStringLiteral("山田|東京")}));
    EXPECT_EQ(source.maxRows(), 5) << "the view's own grid keeps its rows";

    const QString python = output_test::pythonWithOpenpyxl();
    const struct {
        int item;
        const char *file;
    } exports[] = {{0, "book.xlsx"}, {1, "page.htm"}, {3, "data.xml"}, {4, "data.csv"}};
    for (const auto &e : exports) {
        SCOPED_TRACE(e.file);
        // Without openpyxl the workbook alone is passed over; the other formats need no outside
        // reader.
        if (e.item == 0 && python.isEmpty())
            continue;
        answer = dir.filePath(QString::fromLatin1(e.file));
        window.fnMenu(2, e.item);
        const QString written = e.item == 0 ? workbookRows(python, answer, QStringLiteral("str(c.value)"))
                                            : core::cp932::decode(output_test::readBytes(answer));
        // The visible row is looked for first, since an empty or failed export would also contain
        // no hidden text.
        EXPECT_TRUE(written.contains(QStringLiteral("山田"))) << written.toStdString();
        EXPECT_FALSE(written.contains(QStringLiteral("隠れ"))) << written.toStdString();
    }
    // Item 7 copies the table without its first row.
    window.fnMenu(2, 7);
    EXPECT_FALSE(folder.ui.clipboard.contains(QStringLiteral("隠れ"))) << folder.ui.clipboard.toStdString();
}

// Tries the four file formats against targets that cannot be written and expects the same three
// things from each: the label, a message and the old content untouched.
TEST_F(ExportWindow, AFileThatCannotBeWrittenIsReportedAndLeftWhole)
{
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("氏名")}, {QStringLiteral("山田")}});
    window.load(source, QStringLiteral("Rt"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    const QString existing = dir.filePath(QStringLiteral("existing"));
    ASSERT_TRUE(output_test::writeBytes(locked, "old"));
    ASSERT_TRUE(output_test::writeBytes(existing, "old"));
    // Root writes past permission bits: an immutable file stands for a read-only one there.
    const bool readOnly = geteuid() == 0
                              ? output_test::run(QStringLiteral("chattr"), {QStringLiteral("+i"), locked}) == 0
                              : QFile::setPermissions(locked, QFile::ReadOwner);
    struct Target {
        QString path;
        bool fullDisk;
    };
    // The existing file is an ordinary writable one; what fails for it is the simulated full disk.
    std::vector<Target> targets{{existing, true}};
    // Where the file could not be locked, for example because chattr is refused, this target is
    // left out rather than failing the test.
    if (readOnly)
        targets.push_back({locked, false});
    // This device can be opened, but every write to it fails for lack of space.
    if (geteuid() != 0 && QFileInfo(QStringLiteral("/dev/full")).exists())
        targets.push_back({QStringLiteral("/dev/full"), false});
    for (const int item : {0, 1, 3, 4}) {
        for (const Target &target : targets) {
            SCOPED_TRACE(target.path.toStdString() + " " + std::to_string(item));
            answer = target.path;
            folder.ui.messages.clear();
            folder.ui.refuse = false;  // "Yes" to replacing it
            {
                // The full disk must end with the inner block: the checks and the next targets
                // need normal file access.
                std::optional<testing_support::FullDisk> full;
                if (target.fullDisk)
                    full.emplace(4);
                window.fnMenu(2, item);
            }
            EXPECT_EQ(window.Label1->text(), target.path + QStringLiteral(" に出力できませんでした"));
            ASSERT_FALSE(folder.ui.messages.empty());
            // The last message is the one that counts, as the question about replacing the file
            // may come before it.
            EXPECT_TRUE(folder.ui.messages.back().message.startsWith(target.path + QStringLiteral(" に出力できませんでした")));
            // The device has no old content to compare, and reading it yields endless zero bytes.
            if (target.path != QStringLiteral("/dev/full")) {
                EXPECT_EQ(output_test::readBytes(target.path), QByteArray("old"));
            }
        }
    }
    // The temporary folder could not delete the file while it is immutable.
    if (geteuid() == 0 && readOnly)
        output_test::run(QStringLiteral("chattr"), {QStringLiteral("-i"), locked});
}

// A cell longer than a workbook cell holds is cut to that length with a warning; openpyxl reads
// the cut text, the cells after it and the next row.
TEST_F(ExportWindow, AWorkbookCellLongerThanACellHoldsIsCutWithAWarning)
{
    const QString python = output_test::pythonWithOpenpyxl();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    SpreadGrid source;
    // 40000 characters in all, well past the 32767 that a workbook cell holds.
    const QString longText = QString(39999, u'長') + u'x';
    fillGrid(source, {{QStringLiteral("備考"), QStringLiteral("次")}, {longText, QStringLiteral("後")}, {QStringLiteral("短"), QStringLiteral("")}});
    window.load(source, QStringLiteral("Rt"));
    answer = dir.filePath(QStringLiteral("long.xlsx"));
    window.fnMenu(2, 0);
    // A cut cell still counts as a successful export; the warning comes as a separate message.
    EXPECT_EQ(window.Label1->text(), answer + QStringLiteral(" に出力しました"));
    ASSERT_FALSE(folder.ui.messages.empty());
    EXPECT_TRUE(folder.ui.messages.back().message.contains(QStringLiteral("32767"))) << folder.ui.messages.back().message.toStdString();
    // Lengths per cell: the long one is cut to 32767, its neighbour and the next row are intact,
    // and the empty cell, which openpyxl reads as None, counts as 0.
    EXPECT_EQ(workbookRows(python, answer, QStringLiteral("len(c.value) if c.value else 0")),
              QStringLiteral("[[2, 1], [32767, 1], [1, 0]]"));
}

TEST_F(ExportWindow, TheClipboardTakesTheTableWithOrWithoutItsHeaderRow)
{
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("1"), QStringLiteral("2")}});
    window.load(source, QStringLiteral("Rt"));
    window.fnMenu(2, 6);
    // Cells are parted by tabs, and each row ends with CR LF, the last one too. Item 6 includes
    // the heading row, item 7 leaves it out.
    EXPECT_EQ(folder.ui.clipboard, QStringLiteral("a\tb\r\n1\t2\r\n"));
    window.fnMenu(2, 7);
    EXPECT_EQ(folder.ui.clipboard, QStringLiteral("1\t2\r\n"));
    ASSERT_FALSE(folder.ui.messages.empty());
    EXPECT_EQ(folder.ui.messages.back().message, QStringLiteral("表のﾃﾞ-ﾀ-をｸﾘｯﾌﾟﾎﾞ-ﾄﾞに貼り付けました"));
}

TEST_F(ExportWindow, TheExportFolderComesFromTheSettingWhenItExistsAndIsForgottenOnClose)
{
    SpreadGrid source;
    fillGrid(source, {{QStringLiteral("a")}});
    // An existing folder is taken and given a closing slash; a missing one and an empty setting
    // both fall back to the data folder's Doc.
    const struct {
        QString setting;
        QString folder;
    } cases[] = {
        {dir.path(), dir.path() + u'/'},
        {dir.filePath(QStringLiteral("missing")), folder.path(QStringLiteral("Doc/"))},
        {QString(), folder.path(QStringLiteral("Doc/"))},
    };
    for (const auto &c : cases) {
        // The setting has to be in place before load, which works out the folder anew on each
        // opening.
        output_test::setUserSettings(QStringLiteral("saWrkPth:") + c.setting + u';');
        window.load(source, QString());
        EXPECT_EQ(window.sExpFld, c.folder) << c.setting.toStdString();
    }
    window.close();
    EXPECT_EQ(window.sExpFld, QString());
    // The settings live in one shared instance, so they are emptied for the tests that follow.
    output_test::setUserSettings(QString());
}

}  // namespace
