// The CSV and XML bytes of the grid export, read back by the programs users open them with:
// iconv and Python's csv module for CSV, xmllint for XML.
#include "output/ExportText.h"

#include "tests/output/OutputTestSupport.h"
#include "tests/output/PrintFixtures.h"

#include "core/Codepage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using output_test::fillGrid;
using platform::spread::SpreadGrid;

// Expected bytes come from the project's own encoder, so comparing with them checks the layout of
// the export; the encoding itself is checked where iconv decodes the bytes.
QByteArray sj(const QString &text)
{
    return core::cp932::encode(text);
}

// The rows Python's csv module reads from the file after iconv turned it from CP932.
QList<QStringList> csvRows(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    output_test::writeBytes(path, bytes);
    QByteArray json;
    // check=True turns a byte sequence iconv refuses into a failed script. keepends=True keeps the
    // line break inside a quoted field; without it the two lines of such a cell would be joined.
    const QString script = QStringLiteral(
        "import csv, json, subprocess, sys\n"
        "text = subprocess.run(['iconv', '-f', 'CP932', '-t', 'UTF-8', sys.argv[1]], check=True, capture_output=True).stdout.decode()\n"
        "print(json.dumps(list(csv.reader(text.splitlines(keepends=True)))))\n");
    // A failure here does not end the function: the rows stay empty and the caller's comparison
    // fails as well.
    EXPECT_EQ(output_test::run(QStringLiteral("python3"), {QStringLiteral("-c"), script, path}, &json), 0);
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(json).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

TEST(CsvExport, WritesTheCellsSpreadsheetsAndPythonReadBack)
{
    if (!output_test::have(QStringLiteral("python3")) || !output_test::have(QStringLiteral("iconv")))
        GTEST_SKIP() << "python3 and iconv are needed";
    SpreadGrid grid;
    // The last argument lists the number columns, counted from 1: 金額 and 点. Their values come out
    // with thousands separators, so 1234 is written as 1,234 and then needs quotes, while 5 does
    // not.
    fillGrid(grid,
             {{QStringLiteral("氏名"), QStringLiteral("金額"), QStringLiteral("備考"), QStringLiteral("点")},
              {QStringLiteral("山田, 太郎"), QStringLiteral("1234"), QStringLiteral("彼は\"友\"です"), QStringLiteral("5")},
              {QStringLiteral("鈴木"), QStringLiteral("-50000"), QStringLiteral("一行目\n二行目"), QStringLiteral("")},
              {QStringLiteral("髙橋①～"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}},
             {2, 4});
    // The column count comes before the row count, which a square grid does not show.
    const output::ExportBytes csv = output::csvBytes(grid, 4, 4);
    EXPECT_FALSE(csv.lacked);
    const QList<QStringList> rows = csvRows(csv.bytes);
    const QList<QStringList> expected{
        {QStringLiteral("氏名"), QStringLiteral("金額"), QStringLiteral("備考"), QStringLiteral("点")},
        {QStringLiteral("山田, 太郎"), QStringLiteral("1,234"), QStringLiteral("彼は\"友\"です"), QStringLiteral("5")},
        // The empty number cell at the end is dropped with its comma.
        {QStringLiteral("鈴木"), QStringLiteral("-50,000"), QStringLiteral("一行目\n二行目")},
        {QStringLiteral("髙橋①～"), QStringLiteral(""), QStringLiteral("")},
    };
    EXPECT_EQ(rows, expected);
    // Number fields are quoted only where they must be; every line ends CR LF, the last too.
    EXPECT_TRUE(csv.bytes.contains(sj(QStringLiteral("\"山田, 太郎\",\"1,234\",\"彼は\"\"友\"\"です\",5\r\n"))));
    // The three empty cells of the last row differ: the number in column 2 leaves nothing between
    // its commas, the text in column 3 is a pair of quotes, and the number in column 4 goes
    // together with its comma.
    EXPECT_TRUE(csv.bytes.endsWith(sj(QStringLiteral("\"髙橋①～\",,\"\"\r\n"))));
}

// Each case compares the whole output, so a stray blank, comma or line end fails it.
TEST(CsvExport, EdgeCases)
{
    struct Case {
        const char *name;
        QList<QStringList> rows;
        // Column numbers counted from 1: {2} makes B a number column, and an empty list leaves
        // them all text.
        QList<int> numbers;
        QByteArray expected;
    };
    const Case cases[] = {
        {"one row gives the header line only", {{QStringLiteral("A"), QStringLiteral("B")}}, {}, "\"A\",\"B\"\r\n"},
        {"blanks beside a number field go, inside quotes they stay",
         {{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral(" x "), QStringLiteral("7")}},
         {2},
         "\"A\",\"B\"\r\n\" x \",7\r\n"},
        {"a row of empty numbers is an empty line",
         {{QStringLiteral("N")}, {QStringLiteral("")}},
         {1},
         "\"N\"\r\n\r\n"},
        {"a text column is decided by row 2",
         {{QStringLiteral("N")}, {QStringLiteral("text")}},
         {},
         "\"N\"\r\n\"text\"\r\n"},
    };
    for (const Case &c : cases) {
        SpreadGrid grid;
        fillGrid(grid, c.rows, c.numbers);
        EXPECT_EQ(output::csvBytes(grid, grid.maxCols(), grid.maxRows()).bytes, c.expected) << c.name;
    }
}

// The emoji takes two UTF-16 units in a QString but gives a single 〓. CSV has no way to write a
// reference, so the character is lost and the flag reports it.
TEST(CsvExport, ACharacterTheCodePageLacksBecomesGetaWithAWarningFlag)
{
    SpreadGrid grid;
    fillGrid(grid, {{QStringLiteral("A")}, {QStringLiteral("x😀y")}});
    const output::ExportBytes csv = output::csvBytes(grid, 1, 2);
    EXPECT_TRUE(csv.lacked);
    EXPECT_EQ(csv.bytes, sj(QStringLiteral("\"A\"\r\n\"x〓y\"\r\n")));
}

TEST(XmlExport, ElementNamesAreFullWidthAndValid)
{
    struct Case {
        QString header;
        // Shows up in the name only when the header leaves nothing usable, as in the cases for
        // columns 4 and 5.
        int col;
        QString name;
    };
    // A run of unusable characters gives one ＿ and none at the end: in "Name (kana)" the blank and
    // the opening bracket become one, and the closing bracket vanishes. A line break goes without
    // a trace. ｶ and its separate voicing mark join into ガ. The full-width ＜ ＞ ＆ may stay, since
    // they are not markup.
    const Case cases[] = {
        {QStringLiteral("Name (kana)"), 1, QStringLiteral("Ｎａｍｅ＿ｋａｎａ")},
        {QStringLiteral("ﾌﾘｶﾞﾅ"), 2, QStringLiteral("フリガナ")},
        {QStringLiteral("郵便\n番号"), 3, QStringLiteral("郵便番号")},
        {QStringLiteral(""), 4, QStringLiteral("列4")},
        {QStringLiteral("()"), 5, QStringLiteral("列5")},
        {QStringLiteral("住所　1"), 6, QStringLiteral("住所＿１")},
        {QStringLiteral("a<b>&c"), 7, QStringLiteral("ａ＜ｂ＞＆ｃ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(output::xmlElementName(c.header, c.col), c.name) << c.header.toStdString();
}

// Row 1 supplies the element names and each later row a DATA element; the empty third header
// becomes 列3. The root takes its name from the last argument.
TEST(XmlExport, WellFormedWithTheDeclarationAndEscapedTexts)
{
    if (!output_test::have(QStringLiteral("xmllint")))
        GTEST_SKIP() << "xmllint is not installed";
    SpreadGrid grid;
    fillGrid(grid,
             {{QStringLiteral("氏名"), QStringLiteral("Memo (1)"), QStringLiteral("")},
              {QStringLiteral("山田"), QStringLiteral("a < b & c > d"), QStringLiteral("x")},
              {QStringLiteral("鈴木"), QStringLiteral(""), QStringLiteral("y")}});
    const output::ExportBytes xml = output::xmlBytes(grid, 3, 3, QStringLiteral("個人台帳"));
    EXPECT_FALSE(xml.lacked);
    EXPECT_TRUE(xml.bytes.startsWith("<?xml version='1.0' encoding='Shift-JIS' ?>\r\n"));
    // Only values need escaping, as markup characters in names have already become full-width.
    EXPECT_TRUE(xml.bytes.contains(sj(QStringLiteral("\t<DATA>\r\n\t  <氏名>山田</氏名>\r\n\t  <Ｍｅｍｏ＿１>a &lt; b &amp; c &gt; d</Ｍｅｍｏ＿１>\r\n\t  <列3>x</列3>\r\n\t</DATA>\r\n"))));
    EXPECT_TRUE(xml.bytes.endsWith(sj(QStringLiteral("</個人台帳>\r\n"))));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    output_test::writeBytes(path, xml.bytes);
    // With --noout xmllint prints no document, and exit code 0 means that it parsed the file.
    EXPECT_EQ(output_test::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);
}

// The header row holds names and no data, so one row leaves an empty root.
TEST(XmlExport, AGridOfOneRowGivesTheRootOnlyAndLackedCharactersAreReferences)
{
    SpreadGrid grid;
    fillGrid(grid, {{QStringLiteral("A")}});
    EXPECT_EQ(output::xmlBytes(grid, 1, 1, QStringLiteral("Job")).bytes,
              QByteArray("<?xml version='1.0' encoding='Shift-JIS' ?>\r\n<Job>\r\n</Job>\r\n"));
    fillGrid(grid, {{QStringLiteral("A")}, {QStringLiteral("x😀")}});
    const output::ExportBytes xml = output::xmlBytes(grid, 1, 2, QStringLiteral("Job"));
    EXPECT_TRUE(xml.lacked);
    // One reference stands for the whole code point U+1F600, not one for each UTF-16 half. The
    // flag is set even so, because the code page lacks the character.
    EXPECT_TRUE(xml.bytes.contains(sj(QStringLiteral("<Ａ>x&#x1f600;</Ａ>"))));
}

// Every character the export writes is one that readers of the declared Shift-JIS take: a look-
// alike takes the code page's form, a name holds no reference, a value's character outside
// JIS X 0208 is a reference. xmllint reads the file with its declaration as written.
TEST(XmlExport, NamesAndValuesKeepToTheDeclaredShiftJis)
{
    if (!output_test::have(QStringLiteral("xmllint")) || !output_test::have(QStringLiteral("iconv")))
        GTEST_SKIP() << "xmllint and iconv are needed";
    SpreadGrid grid;
    // The header 〜 is a look-alike and takes the form ～. A name cannot hold a reference, so ①
    // turns into ＿ there.
    fillGrid(grid, {{QStringLiteral("開始〜終了"), QStringLiteral("①番"), QStringLiteral("住所")},
                    {QStringLiteral("髙橋"), QStringLiteral("﨑"), output_test::kLookAlikes}});
    const output::ExportBytes xml = output::xmlBytes(grid, 3, 2, QStringLiteral("名簿"));
    // 髙 and 﨑 exist in CP932, though not in JIS X 0208, so they are written as references without
    // setting the flag; the emoji of the test above, missing from CP932 too, sets it.
    EXPECT_FALSE(xml.lacked);
    // Decoded before the comparison, so the checks below read as text and a failure prints
    // legibly.
    const QString text = output_test::fromCp932(xml.bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("<開始～終了>&#x9ad9;橋</開始～終了>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<＿番>&#xfa11;</＿番>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<住所>") + output_test::kLookAlikesWritten + QStringLiteral("</住所>")))
        << text.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    output_test::writeBytes(path, xml.bytes);
    EXPECT_EQ(output_test::run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);
}

// The same look-alikes as in the XML test must give the same written forms here. Replacing one by
// the code page's form counts as no loss, so the flag stays false, unlike for a character that
// becomes 〓.
TEST(CsvExport, LookAlikesTakeTheCodePagesFormsWithoutAWarning)
{
    if (!output_test::have(QStringLiteral("iconv")))
        GTEST_SKIP() << "iconv is needed";
    SpreadGrid grid;
    fillGrid(grid, {{QStringLiteral("住所")}, {output_test::kLookAlikes}});
    const output::ExportBytes csv = output::csvBytes(grid, 1, 2);
    EXPECT_FALSE(csv.lacked);
    EXPECT_EQ(output_test::fromCp932(csv.bytes),
              QStringLiteral("\"住所\"\r\n\"") + output_test::kLookAlikesWritten + QStringLiteral("\"\r\n"));
}

}  // namespace
