// What the rich-text and Word 2007 writers make, read by other programs: LibreOffice (text,
// fonts, tables and links in its ODT, headers in its PDF), unrtf for the rich text and xmllint
// for every XML part of the package. A missing program makes its test skip with a clear message.
#include "OtherFormats.h"
#include "OutsideTools.h"
#include "WordFixtures.h"
#include "platform/wordfile/ZipPackage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Writes two sample documents in both formats, has other programs convert or read the files, and
// compares what those programs saw with what was put in. The suite's set-up writes the files and
// queues the conversions before LibreOffice runs, and the parameterised tests then only read the
// results for their own format. The tests for unrtf and xmllint write their own files and do not
// need that set-up. These lines are shared by the sample and the expectations, so a change here
// reaches both.
const QStringList BodyLines = {u"こんにちは、世界。①～髙 ｱｲｳ"_s, u"Latin and 明朝"_s, u"Body1"_s, u"Body2"_s};

// Text, two fonts, a table, a link and a tag, a header and footer of every and of the first page,
// and two page breaks.
Document sample()
{
    Document document;
    document.body.blocks.emplace_back(para(BodyLines[0]));
    // The Latin and the East Asian font differ on purpose: a writer that stored one name for both
    // scripts would pass with the first paragraph, where they are the same, but not with this one.
    CharFormat arial = msGothic();
    arial.font = u"Arial"_s;
    arial.eastAsianFont = u"ＭＳ 明朝"_s;
    document.body.blocks.emplace_back(para(BodyLines[1], arial));
    Table table;
    // The rows become 左1 and 右1, then 左2 and 右2, so each cell has a text of its own and a swapped
    // cell or row shows in the text comparison.
    for (const QString &row : {u"1"_s, u"2"_s})
        table.rows.push_back(TableRow{{cell(para(u"左"_s + row), 2000), cell(para(u"右"_s + row), 3000)}, 0});
    document.body.blocks.emplace_back(table);
    Paragraph links = para(u"リンク "_s);
    // The two kinds of field differ in their target: type 1 carries a full address, while type 2
    // carries a bare name that is expected back as "#TG_7", a link within the document.
    links.content.emplace_back(markedField(1, u"http://example.com/a"_s, {TextRun{u"例"_s, linkFormat()}}));
    links.content.emplace_back(TextRun{u" "_s, msGothic()});
    links.content.emplace_back(markedField(2, u"TG_7"_s, {TextRun{u"タグ"_s, linkFormat()}}));
    document.body.blocks.emplace_back(links);
    // Two paragraphs start a new page, which makes the three pages that the PDF test goes through.
    ParaFormat breakBefore;
    breakBefore.pageBreakBefore = true;
    document.body.blocks.emplace_back(para(BodyLines[2], msGothic(), breakBefore));
    document.body.blocks.emplace_back(para(BodyLines[3], msGothic(), breakBefore));
    // The first page gets a header but no footer of its own. Having its own set, it does not fall
    // back on the footer of the other pages, so page 1 is expected to show none.
    document.headersFooters[HeaderFirstPage].blocks = {para(u"HeadFirst"_s)};
    document.headersFooters[HeaderEveryPage].blocks = {para(u"HeadEvery"_s)};
    document.headersFooters[FooterEveryPage].blocks = {para(u"FootEvery"_s)};
    return document;
}

// A 1x2 table holding a 1x2 table that holds a 1x1 one, each after a paragraph of its cell.
Document nestedTables()
{
    // Makes a table of one row whose cells hold the prefix and the column number: "内" with two
    // columns gives 内0 and 内1.
    auto table = [](const QString &prefix, int columns) {
        TableRow row;
        for (int c = 0; c < columns; ++c)
            row.cells.push_back(cell(para(prefix + QString::number(c)), 1500));
        return Table{{row}};
    };
    Table deepest = table(u"深"_s, 1);
    // The tables are filled from the inside out, because each one is put whole into the next. The
    // 1 is the number of the cell's paragraphs that come before the table, so each table stands
    // between the cell's first paragraph and the one added here.
    Table inner = table(u"内"_s, 2);
    inner.rows[0].cells[1].paragraphs.push_back(para(u"内後"_s));
    inner.rows[0].cells[1].tables = {{1, deepest}};
    Table outer = table(u"外"_s, 2);
    outer.rows[0].cells[0].paragraphs.push_back(para(u"外後"_s));
    outer.rows[0].cells[0].tables = {{1, inner}};
    Document document = oneParagraph(u"前"_s);
    document.body.blocks.emplace_back(outer);
    document.body.blocks.emplace_back(para(u"後"_s));
    return document;
}

// GoogleTest calls SetUpTestSuite once for all parameters of the instantiation, and GetParam()
// cannot be used there. So the set-up loops over the formats itself, and the directory and the
// batch are static members that the tests of both formats share.
class OtherFormatOutside : public testing::TestWithParam<Codec> {
protected:
    // Every format's sample and nested tables written, then converted by one LibreOffice start per
    // filter.
    static void SetUpTestSuite()
    {
        // The directory comes first, since the paths of the files to convert are made from it.
        s_dir = std::make_unique<QTemporaryDir>();
        s_office = std::make_unique<OfficeBatch>();
        for (const Codec &codec : otherFormats()) {
            const QString extension = QLatin1String(codec.name);
            const QString samplePath = s_dir->filePath(fileName(u"sample"_s, codec, extension));
            const QString nestedPath = s_dir->filePath(fileName(u"nested"_s, codec, extension));
            writeFile(samplePath, codec.write(sample()));
            writeFile(nestedPath, codec.write(nestedTables()));
            // The sample is needed as text, ODT and PDF, the nested tables only as ODT. Each
            // conversion has to be added before run() below.
            s_office->add(TextFilter, samplePath);
            s_office->add(u"odt"_s, samplePath);
            s_office->add(u"odt"_s, nestedPath);
            s_office->add(u"pdf"_s, samplePath);
        }
        // The results go into the directory of the sources, which is where path() looks for them.
        s_office->run(s_dir->path());
    }

    static void TearDownTestSuite()
    {
        s_office.reset();
        // Destroying the QTemporaryDir deletes the sources and the conversions with it, so this
        // has to wait until the last test has read them.
        s_dir.reset();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // The file is closed and flushed when it goes out of scope, so the bytes are on disk
        // before LibreOffice is started.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // "sample-rtf.rtf", "nested-rtf.odt": each format's files and conversions have names of their own.
    static QString fileName(const QString &document, const Codec &codec, const QString &extension)
    {
        // LibreOffice keeps the base name of a file and changes only the extension. Without the
        // format in the base name, sample.rtf and sample.docx would both become sample.odt and one
        // would overwrite the other.
        return u"%1-%2.%3"_s.arg(document, QLatin1String(codec.name), extension);
    }
    QString path(const QString &extension, const QString &document = u"sample"_s) const
    {
        return s_dir->filePath(fileName(document, GetParam(), extension));
    }

    // Skips without LibreOffice; fails when the suite's conversion to the filter did not run.
    static void requireConverted(const QString &filter)
    {
        requireProgram(u"soffice"_s);
        // GTEST_SKIP returns only from the function it stands in, so the skipped state has to be
        // asked for here before the conversion is asserted.
        if (!testing::Test::IsSkipped()) {
            ASSERT_TRUE(s_office->converted(filter)) << "LibreOffice did not convert to " << filter.toStdString();
        }
    }

    static void requireProgram(const QString &name)
    {
        if (findProgram(name).isEmpty())
            GTEST_SKIP() << name.toStdString() << " is not installed (a test-only package of scripts/packages.txt)";
    }

    // LibreOffice takes the extension before the colon and the export filter with its encoding
    // after it. The result is therefore found as path("txt"), while converted() is asked with this
    // whole string.
    static inline const QString TextFilter = u"txt:Text (encoded):UTF8"_s;
    static std::unique_ptr<QTemporaryDir> s_dir;
    static std::unique_ptr<OfficeBatch> s_office;
};

std::unique_ptr<QTemporaryDir> OtherFormatOutside::s_dir;
std::unique_ptr<OfficeBatch> OtherFormatOutside::s_office;

QString readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, which then fails the comparison with the
    // expected lines.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST_P(OtherFormatOutside, LibreOfficeReadsTheTextAndTheTable)
{
    requireConverted(TextFilter);
    const QStringList lines = normalisedText(readText(path(u"txt"_s))).split(u'\n');
    // Each cell is a line of its own, row by row. A link gives only the text it shows, not its
    // address, and no header or footer lines are expected.
    QStringList expected = {BodyLines[0], BodyLines[1], u"左1"_s, u"右1"_s, u"左2"_s, u"右2"_s, u"リンク 例 タグ"_s,
                            BodyLines[2], BodyLines[3]};
    EXPECT_EQ(lines, expected);
}

TEST_P(OtherFormatOutside, LibreOfficeSeesFontNamesTablesAndLinks)
{
    requireConverted(u"odt"_s);
    const std::vector<OdtParagraph> paragraphs = readOdt(path(u"odt"_s));
    // The first two paragraphs are indexed below, so a shorter list has to end the test here.
    ASSERT_GE(paragraphs.size(), 2u);
    // Takes the fonts from the first span with visible text, because a span of blanks may carry
    // another font. Without such a span both names are empty and the comparison fails.
    auto fonts = [](const OdtParagraph &p) {
        for (const OdtSpan &span : p.spans)
            if (!span.text.trimmed().isEmpty())
                return std::make_pair(span.attributes.value(u"style:font-name"_s), span.attributes.value(u"style:font-name-asian"_s));
        return std::make_pair(QString(), QString());
    };
    EXPECT_EQ(fonts(paragraphs[0]), std::make_pair(u"ＭＳ Ｐゴシック"_s, u"ＭＳ Ｐゴシック"_s));
    EXPECT_EQ(fonts(paragraphs[1]), std::make_pair(u"Arial"_s, u"ＭＳ 明朝"_s));
    EXPECT_EQ(readOdtCellCount(path(u"odt"_s)), 4);
    const std::vector<OdtLink> links = readOdtLinks(path(u"odt"_s));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(std::make_pair(links[0].href, links[0].text), std::make_pair(u"http://example.com/a"_s, u"例"_s));
    EXPECT_EQ(std::make_pair(links[1].href, links[1].text), std::make_pair(u"#TG_7"_s, u"タグ"_s));
}

TEST_P(OtherFormatOutside, LibreOfficeSeesTablesInsideCells)
{
    requireConverted(u"odt"_s);
    const QString odt = path(u"odt"_s, u"nested"_s);
    EXPECT_EQ(readOdtTableDepth(odt), 3);
    // The cells of all three tables count, including those that hold another table: two of the
    // outer, two of the inner and one of the deepest.
    EXPECT_EQ(readOdtCellCount(odt), 2 + 2 + 1);
    QStringList texts;
    for (const OdtParagraph &p : readOdt(odt))
        if (!p.text.isEmpty())
            texts.push_back(p.text);
    // The order shows where each table stands: 深0 comes between 内1 and 内後 of its cell, and the
    // whole inner table between 外0 and 外後, before the outer table's second cell.
    EXPECT_EQ(texts, (QStringList{u"前"_s, u"外0"_s, u"内0"_s, u"内1"_s, u"深0"_s, u"内後"_s, u"外後"_s, u"外1"_s, u"後"_s}));
}

TEST_P(OtherFormatOutside, PdfPagesShowTheirHeaderAndFooter)
{
    requireProgram(u"pdftotext"_s);
    requireConverted(u"pdf"_s);
    for (int page = 1; page <= 3; ++page) {
        // The same number as first and last page limits the output to that page, and "-" sends it
        // to standard output, where runProgram picks it up.
        const std::optional<QByteArray> out = runProgram(findProgram(u"pdftotext"_s),
            {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), path(u"pdf"_s), u"-"_s});
        ASSERT_TRUE(out.has_value());
        const QString text = QString::fromUtf8(*out);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text.contains(u"HeadFirst"_s), page == 1);
        EXPECT_EQ(text.contains(u"HeadEvery"_s), page > 1);
        EXPECT_EQ(text.contains(u"FootEvery"_s), page > 1);
    }
}

TEST(OtherFormatOutsideReaders, UnrtfReadsTheRichText)
{
    if (findProgram(u"unrtf"_s).isEmpty())
        GTEST_SKIP() << "unrtf is not installed (a test-only package of scripts/packages.txt)";
    QTemporaryDir dir;
    const QString file = dir.filePath(u"sample.rtf"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(RtfWriter::write(sample()));
    // Closing writes out what the QFile still buffers; unrtf would otherwise find the file empty
    // or cut short.
    out.close();
    const std::optional<QByteArray> text = runProgram(findProgram(u"unrtf"_s), {u"--text"_s, file});
    ASSERT_TRUE(text.has_value());
    // unrtf knows no CP932 and shows no headers: the Latin text in its order is what it can check.
    const QString read = QString::fromUtf8(*text);
    // indexOf gives -1 for text that is not there, which is less than any position found. This
    // line alone would therefore pass with "Latin and" missing, and the loop below is what makes
    // sure that each text is present.
    EXPECT_LT(read.indexOf(u"Latin and"_s), read.indexOf(u"Body1"_s));
    for (const QString &line : {u"Latin and"_s, u"Body1"_s, u"Body2"_s})
        EXPECT_TRUE(read.contains(line)) << line.toStdString() << " in\n" << read.toStdString();
}

TEST(OtherFormatOutsideReaders, EveryXmlPartOfThePackagePassesXmllint)
{
    if (findProgram(u"xmllint"_s).isEmpty())
        GTEST_SKIP() << "xmllint is not installed (libxml2-utils in scripts/packages.txt)";
    Document document = sample();
    // The picture adds an image part and its relationship, so the document part and its
    // relationships are also checked with drawing markup in them.
    Paragraph pictured = para(u"絵 "_s);
    pictured.content.emplace_back(picture(u"png"_s, encodedImage("PNG", 40, 20), 1440, 720));
    document.body.blocks.emplace_back(pictured);
    ZipPackage package;
    ASSERT_TRUE(package.open(DocxWriter::write(document), nullptr));
    QTemporaryDir dir;
    int checked = 0;
    // The header and footer names are those the writer gives to the two headers and the one footer
    // of sample(). If the sample gets others, this list has to follow, because a name that is not
    // found ends the test.
    for (const QString &name : {u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"word/document.xml"_s,
                                u"word/_rels/document.xml.rels"_s, u"word/header1.xml"_s, u"word/header2.xml"_s,
                                u"word/footer4.xml"_s}) {
        const auto part = package.part(name);
        ASSERT_TRUE(part.has_value()) << name.toStdString();
        // Part names contain slashes and would need subdirectories, so the files are simply
        // numbered: 0.xml, 1.xml and so on.
        const QString file = dir.filePath(QString::number(checked++) + u".xml"_s);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*part);
        out.close();
        // With --noout xmllint only parses and does not print the document, so the check rests on
        // whether runProgram returns a value.
        const std::optional<QByteArray> result = runProgram(findProgram(u"xmllint"_s), {u"--noout"_s, file});
        EXPECT_TRUE(result.has_value()) << name.toStdString() << " is not well-formed XML";
    }
}

// The format's name becomes the end of the test's name. GoogleTest requires these to be unique and
// made of letters, digits and underscores, which a new entry in otherFormats() has to respect.
INSTANTIATE_TEST_SUITE_P(Formats, OtherFormatOutside, testing::ValuesIn(otherFormats()),
                         [](const testing::TestParamInfo<Codec> &param) { return std::string(param.param.name); });

}  // namespace
