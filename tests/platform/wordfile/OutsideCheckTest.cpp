// What the writer makes, read by the programs users open it with: LibreOffice (text, formatting
// in its ODT, pages in its PDF), the text extractors and an independent compound-file reader.
#include "ModelPrinter.h"
#include "OutsideTools.h"
#include "WordFixtures.h"
#include "platform/wordfile/CompoundFile.h"
#include "platform/wordfile/WordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace wordtest;
using namespace Qt::StringLiterals;

// Writes a set of sample documents with WordFile::save, hands them to other programs and compares
// what those see with what was written. The suite's setup does the slow part once: it fills a
// temporary directory, then has LibreOffice convert all the files in one batch, and the tests read
// the results from there. The directory and the batch are the state the tests share, so a new
// sample has to be written and added before the batch runs. The tables and lists the documents are
// built from mostly serve as the expectations too, matched by position, so their order matters.
const QStringList TextLines = {
    u"こんにちは、世界。日本語の文章です。"_s,
    u"ｱｲｳｴｵ ﾊﾟﾋﾟﾌﾟ 半角カナ"_s,
    u"ABC あいう 123 漢字 ①～髙"_s,
    u"tab\tseparated"_s,
};

// One paragraph for each line, in the order of TextLines, then the paragraph with the break.
// expectedText() spells out the same sequence and has to change along with it.
Document textDocument()
{
    Document document;
    for (const QString &line : TextLines)
        document.body.blocks.emplace_back(para(line));
    // A line break inside a paragraph reads as a line of its own.
    document.body.blocks.emplace_back(para(u"前の行\x0b次の行"_s));
    return document;
}

QString expectedText()
{
    // Both this and the converted text pass through normalisedText, so differences it evens out do
    // not count.
    return normalisedText(TextLines.join(u'\n') + u"\n前の行\n次の行"_s);
}

// Reduces a text to its characters in order: simplified() turns tabs and line ends into single
// blanks, and those are then removed. "tab\tseparated" becomes "tabseparated", whichever kind of
// space an extractor puts there.
QString words(const QString &text)
{
    return normalisedText(text).simplified().remove(u' ');
}

// One paragraph of formats.doc with its formatting. The same value is used to write the paragraph
// and, later, to check what LibreOffice made of it.
struct FormatCase {
    QString text;
    CharFormat character;
    ParaFormat paragraph;
};

// The presets come first, then two mixed cases for what should be covered besides. The test pairs
// cases with paragraphs by index, so each case must give exactly one paragraph.
std::vector<FormatCase> formatCases()
{
    std::vector<FormatCase> cases;
    for (const Preset &preset : presets())
        cases.push_back({QString::fromUtf8(preset.name) + u" の書式"_s, preset.character(), preset.paragraph()});
    CharFormat italic = msGothic();
    italic.italic = true;
    // Two different fonts, and a text in both scripts, so a font used for the wrong script shows.
    italic.font = u"Arial"_s;
    italic.eastAsianFont = u"ＭＳ 明朝"_s;
    ParaFormat centred;
    centred.alignment = Alignment::Center;
    cases.push_back({u"italic 斜体 centred"_s, italic, centred});
    CharFormat underlined = msGothic();
    underlined.underline = true;
    underlined.color = 0x0000FF;
    ParaFormat indented;
    indented.leftIndent = 720;
    indented.rightIndent = 360;
    // With a left indent of 720 the first line starts at 480. Left, right and first-line values
    // all differ, so none can pass for another.
    indented.firstLineIndent = -240;
    indented.alignment = Alignment::Justify;
    cases.push_back({u"underlined 下線 indented"_s, underlined, indented});
    return cases;
}

// A field's type and data as written, and what must be read back from the converted file.
struct LinkCase {
    int type;
    QString data;
    QString caption;
    QString href;  // as LibreOffice shows the target
};

// Type 1 data comes back as the address, type 2 data as an anchor with # before it. In the last
// two cases the quote marks turn into percent codes of their UTF-8 bytes, %22 for the straight one
// and %E2%80%9D for the curly one, while blanks and kana stay as they are.
std::vector<LinkCase> linkCases()
{
    return {
        {1, u"http://example.com/名簿?id=1"_s, u"リンク"_s, u"http://example.com/名簿?id=1"_s},
        {1, u"@"_s, u"[FD]"_s, u"../@"_s},  // LibreOffice keeps a bare name relative to the document
        {2, u"TG_12"_s, u"タグ"_s, u"#TG_12"_s},
        {2, u"TG_A_15"_s, u"組タグ"_s, u"#TG_A_15"_s},
        {2, u"TP_ヒント_です"_s, u"ツールチップ"_s, u"#TP_ヒント_です"_s},
        // Data holding quote marks is read whole: LibreOffice gives the address in its URI form.
        {1, u"https://example.com/a?b=\"c\""_s, u"引用"_s, u"https://example.com/a?b=%22c%22"_s},
        {2, u"TP_言う \"はい\" と”"_s, u"引用ヒント"_s, u"#TP_言う %22はい%22 と%E2%80%9D"_s},
    };
}

// One paragraph with one field for each case, so the n-th link in the converted file belongs to
// the n-th case.
Document linkDocument()
{
    Document document;
    for (const LinkCase &c : linkCases()) {
        Paragraph p = para(u"前 "_s);
        p.content.emplace_back(markedField(c.type, c.data, {TextRun{c.caption, linkFormat()}}));
        p.content.emplace_back(TextRun{u" 後"_s, msGothic()});
        document.body.blocks.emplace_back(p);
    }
    return document;
}

// Three pages under every kind of header and footer: the first page shows the first-page ones.
Document headerDocument()
{
    Document document;
    ParaFormat breakBefore;
    breakBefore.pageBreakBefore = true;
    // Only pages 2 and 3 get the break, which leaves one paragraph on each page. The Latin word
    // with the page number, such as Body2, is what the PDF test searches for.
    for (int page = 1; page <= 3; ++page)
        document.body.blocks.emplace_back(para(u"本文 Body%1"_s.arg(page), msGothic(), page > 1 ? breakBefore : ParaFormat{}));
    // Each of the four texts starts with a Latin word that none of the others contains, so a
    // search in a page's text tells them apart.
    document.headersFooters[HeaderEveryPage].blocks = {para(u"HeadEvery 各頁"_s)};
    document.headersFooters[HeaderFirstPage].blocks = {para(u"HeadFirst 先頭"_s)};
    document.headersFooters[FooterEveryPage].blocks = {para(u"FootEvery 各頁"_s)};
    document.headersFooters[FooterFirstPage].blocks = {para(u"FootFirst 先頭"_s)};
    return document;
}

// Two pictures of different formats in one paragraph, with text between. The test expects their
// frames in this order, PNG first.
Document pictureDocument()
{
    Document document;
    Paragraph p = para(u"絵 "_s);
    p.content.emplace_back(picture(u"png"_s, encodedImage("PNG", 40, 20), 1440, 720));
    p.content.emplace_back(TextRun{u" と "_s, msGothic()});
    p.content.emplace_back(picture(u"jpeg"_s, encodedImage("JPEG", 30, 30), 2160, 2160));
    document.body.blocks.emplace_back(p);
    return document;
}

// A table of two rows of 30 cells: more than a page of paragraph properties holds for a row.
constexpr int WideColumns = 30;

// The column is padded to two digits, as in w1c03. Without that, w1c1 would also be found inside
// w1c10, and a search for a cell's text could stop at the wrong cell.
QString wideCellText(int row, int column)
{
    return u"w%1c%2"_s.arg(row).arg(column, 2, 10, QChar(u'0'));
}

Document wideDocument()
{
    Table grid;
    for (int r = 1; r <= 2; ++r) {
        TableRow row;
        // Thirty cells of 300 twips make a row of 9000, which is 6.25 inches.
        for (int c = 1; c <= WideColumns; ++c)
            row.cells.push_back(cell(para(wideCellText(r, c)), 300));
        grid.rows.push_back(row);
    }
    Document document = oneParagraph(u"表の前"_s);
    document.body.blocks.emplace_back(grid);
    document.body.blocks.emplace_back(para(u"表の後"_s));
    return document;
}

// The texts of wideDocument() in reading order: row by row, between the paragraphs before and
// after the table, 62 in all. Loops and bounds must match the ones there.
QStringList wideTexts()
{
    QStringList texts{u"表の前"_s};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= WideColumns; ++c)
            texts << wideCellText(r, c);
    return texts << u"表の後"_s;
}

// Holds the written files and their conversions for the whole suite. Everything is static because
// the setup runs once, before any test object exists.
class WordOutside : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Has to come first: path(), and through it every write below, asks this directory for its
        // file names.
        s_dir = std::make_unique<QTemporaryDir>();
        write(u"text.doc"_s, textDocument());
        Document formats;
        for (const FormatCase &c : formatCases())
            formats.body.blocks.emplace_back(para(c.text, c.character, c.paragraph));
        write(u"formats.doc"_s, formats);
        Document table = oneParagraph(u"表の前"_s);
        Table grid;
        // The row's digit becomes part of each text, 左1 and 右1 and then 左2 and 右2, so the order of
        // cells can be checked as well as their presence.
        for (const QString &row : {u"1"_s, u"2"_s})
            grid.rows.push_back(TableRow{{cell(para(u"左"_s + row), 2000), cell(para(u"右"_s + row), 3000)}, 0});
        table.body.blocks.emplace_back(grid);
        table.body.blocks.emplace_back(para(u"表の後"_s));
        write(u"table.doc"_s, table);
        Table inner;
        inner.rows.push_back(TableRow{{cell(para(u"内一"_s), 1000), cell(para(u"内二"_s), 1000)}, 0});
        inner.rows.push_back(TableRow{{cell(para(u"内三"_s), 1000), cell(para(u"内四"_s), 1000)}, 0});
        TableCell holder = cell(para(u"外一"_s), 3000);
        holder.paragraphs.push_back(para(u"外二"_s));
        // Position 1 puts the inner table between 外一 and 外二. Two outer and four inner cells make
        // the six, at depth two, that the table test expects.
        holder.tables = {{1, inner}};
        Document nested = oneParagraph(u"表の前"_s);
        nested.body.blocks.emplace_back(Table{{TableRow{{holder, cell(para(u"外右"_s), 2000)}, 0}}});
        nested.body.blocks.emplace_back(para(u"表の後"_s));
        write(u"nested.doc"_s, nested);
        write(u"wide.doc"_s, wideDocument());
        for (const Paper &paper : papers()) {
            for (bool landscape : {false, true}) {
                Document document;
                document.body.blocks.emplace_back(para(u"一頁目"_s));
                // The break forces a second page whatever the paper, so the page count in the PDF
                // test is 2 for every file.
                ParaFormat breakBefore;
                breakBefore.pageBreakBefore = true;
                document.body.blocks.emplace_back(para(u"二頁目"_s, msGothic(), breakBefore));
                document.page() = paper.page(landscape);
                write(pageFile(paper, landscape), document);
            }
        }
        write(u"links.doc"_s, linkDocument());
        write(u"headers.doc"_s, headerDocument());
        write(u"pictures.doc"_s, pictureDocument());
        Document framed = oneParagraph(u"本文"_s);
        ParaFormat inFrame;
        // The 3000 is the frame's width in twips, which the frame test looks up. Both positions
        // are measured from the page's edge, one inch (1440) each way.
        inFrame.frame = TextFrame{1440, 1440, TextFrame::From::Page, TextFrame::From::Page, 3000, 0, 0, 0, true};
        framed.body.blocks.emplace_back(para(u"枠の中"_s, msGothic(), inFrame));
        framed.body.blocks.emplace_back(para(u"枠の後"_s));
        write(u"frame.doc"_s, framed);
        ParaFormat boxed;
        // Only top and bottom are set, so the test can also check that no line appears at the
        // left; the paragraph without borders ahead of it serves as the comparison.
        boxed.borderTop = boxed.borderBottom = Border{12, 0x000080};
        Document bordered = oneParagraph(u"罫線なし"_s);
        bordered.body.blocks.emplace_back(para(u"上下罫線"_s, msGothic(), boxed));
        write(u"borders.doc"_s, bordered);

        // Every file added from here on has been written above. A document missing from these
        // lists leaves no converted file for a test to open.
        s_office = std::make_unique<OfficeBatch>();
        s_office->add(TextFilter, path(u"text.doc"_s));
        for (const QString &name : {u"formats"_s, u"table"_s, u"nested"_s, u"wide"_s, u"links"_s, u"pictures"_s, u"frame"_s,
                                    u"borders"_s})
            s_office->add(u"odt"_s, path(name + u".doc"_s));
        s_office->add(u"pdf"_s, path(u"headers.doc"_s));
        for (const Paper &paper : papers())
            for (bool landscape : {false, true})
                s_office->add(u"pdf"_s, path(pageFile(paper, landscape)));
        // One run for all the files; the results go into the same directory, where path() finds
        // them under the document's name with a new ending.
        s_office->run(s_dir->path());
    }

    static void TearDownTestSuite()
    {
        // The batch is released before the directory, whose destructor deletes all the files.
        s_office.reset();
        s_dir.reset();
    }

    // Skips without LibreOffice; fails when the suite's conversion to the filter did not run.
    static void requireConverted(const QString &filter)
    {
        requireProgram(u"soffice"_s);
        // GTEST_SKIP leaves only the function it stands in, so control returns here after a skip.
        // Asking for the state keeps a missing program from being reported as a failed conversion
        // as well.
        if (!testing::Test::IsSkipped()) {
            ASSERT_TRUE(s_office->converted(filter)) << "LibreOffice did not convert to " << filter.toStdString();
        }
    }

    static QString path(const QString &name) { return s_dir->filePath(name); }
    // Setup and tests both get the name from here, so the file that is written, converted and
    // opened is the same one.
    static QString pageFile(const Paper &paper, bool landscape)
    {
        return QString::fromLatin1(paper.name) + (landscape ? u"-landscape.doc"_s : u"-portrait.doc"_s);
    }

    // Saves the document under its name in the suite's directory. The file is flushed and closed
    // when it goes out of scope, so it is complete by the time the converters start.
    static void write(const QString &name, const Document &document)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WordFile::save(document));
    }

    // A file that cannot be opened gives an empty text, which then shows as a failed comparison in
    // the caller.
    static QString readFile(const QString &name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The text an extractor gives for one of the written files; nullopt when it is not installed.
    static std::optional<QString> extractText(const QString &program, const QString &name)
    {
        const QString found = findProgram(program);
        if (found.isEmpty())
            return std::nullopt;
        // Unlike the other two, wvText writes to a file named as its second argument, so its text
        // is fetched from there afterwards.
        const QString wvOut = path(name + u".wv.txt"_s);
        QStringList arguments;
        // Antiword and catdoc have to be told to give UTF-8; the result is decoded as such below.
        if (program == u"antiword"_s)
            arguments = {u"-m"_s, u"UTF-8.txt"_s, path(name)};
        else if (program == u"catdoc"_s)
            arguments = {u"-d"_s, u"utf-8"_s, path(name)};
        else
            arguments = {path(name), wvOut};
        const std::optional<QByteArray> out = runProgram(found, arguments);
        EXPECT_TRUE(out.has_value()) << program.toStdString();
        // A program that is installed but fails has already been reported above. An empty text
        // rather than nullopt keeps the caller from taking it for one that is not there.
        if (!out)
            return QString();
        return program == u"wvText"_s ? readFile(name + u".wv.txt"_s) : QString::fromUtf8(*out);
    }

    // Marks the running test as skipped when the program cannot be found. GTEST_SKIP returns
    // without a value, so the function has to be void.
    static void requireProgram(const QString &name)
    {
        if (findProgram(name).isEmpty())
            GTEST_SKIP() << name.toStdString() << " is not installed (a test-only package of scripts/packages.txt)";
    }

    // Has the form LibreOffice takes for a conversion: file ending, filter name, options. The same
    // string identifies the conversion in add() and in requireConverted(), so both must use this
    // constant.
    static inline const QString TextFilter = u"txt:Text (encoded):UTF8"_s;
    static std::unique_ptr<QTemporaryDir> s_dir;
    static std::unique_ptr<OfficeBatch> s_office;
};

std::unique_ptr<QTemporaryDir> WordOutside::s_dir;
std::unique_ptr<OfficeBatch> WordOutside::s_office;

TEST_F(WordOutside, LibreOfficeReadsTheTextAsWritten)
{
    requireConverted(TextFilter);
    // The ending txt comes from the first part of the filter; the file is the converted text.doc.
    EXPECT_EQ(normalisedText(readFile(u"text.txt"_s)), expectedText());
}

TEST_F(WordOutside, TextExtractorsReadTheTextAsWritten)
{
    // Counts the extractors that gave an answer, so one missing program is passed over and the
    // test is skipped only when none is there.
    int ran = 0;
    for (const QString &program : {u"antiword"_s, u"catdoc"_s, u"wvText"_s}) {
        const std::optional<QString> text = extractText(program, u"text.doc"_s);
        if (!text)
            continue;
        // The extractors lay text out as they like: tabs become blanks, and wvText without a text
        // browser joins the lines of a paragraph; the words and their order must stay.
        EXPECT_EQ(words(*text), words(expectedText())) << program.toStdString();
        ++ran;
    }
    if (ran == 0)
        GTEST_SKIP() << "none of antiword, catdoc, wvText is installed";
}

TEST_F(WordOutside, LibreOfficeSeesFontsSizesStylesColoursAlignmentAndIndents)
{
    requireConverted(u"odt"_s);
    const std::vector<OdtParagraph> paragraphs = readOdt(path(u"formats.odt"_s));
    const std::vector<FormatCase> cases = formatCases();
    // Fatal, since the loop uses one index for both lists.
    ASSERT_EQ(paragraphs.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FormatCase &c = cases[i];
        const OdtParagraph &p = paragraphs[i];
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(p.text, c.text);
        // LibreOffice may split a run by script; every part carries the run's formatting.
        ASSERT_FALSE(p.spans.empty());
        for (const OdtSpan &span : p.spans) {
            if (span.text.trimmed().isEmpty())
                continue;  // a blank between scripts takes the fonts LibreOffice chooses for it
            SCOPED_TRACE(span.text.toStdString());
            const QMap<QString, QString> &a = span.attributes;
            const CharFormat &f = c.character;
            EXPECT_EQ(a.value(u"style:font-name"_s), f.font);
            // An empty East Asian font means that the main font serves both scripts.
            EXPECT_EQ(a.value(u"style:font-name-asian"_s), f.eastAsianFont.isEmpty() ? f.font : f.eastAsianFont);
            // Half points become points without losing the half: 37 gives 18.5pt, and 20 gives
            // 10pt.
            EXPECT_EQ(a.value(u"fo:font-size"_s), u"%1pt"_s.arg(f.halfPoints / 2.0));
            // Comparing truth values checks both directions: bold that appears where none was
            // written fails too.
            EXPECT_EQ(a.value(u"fo:font-weight"_s) == u"bold", f.bold);
            EXPECT_EQ(a.value(u"fo:font-style"_s) == u"italic", f.italic);
            EXPECT_EQ(a.value(u"style:text-underline-style"_s, u"none"_s) != u"none", f.underline);
            // Expected of every run, since no case sets a language.
            EXPECT_EQ(a.value(u"style:language-asian"_s), u"ja"_s);
            EXPECT_EQ(a.value(u"style:country-asian"_s), u"JP"_s);
            // Checked only where a colour is set; without one, the choice is LibreOffice's. The
            // number is padded to six lower-case hex digits, so 0x0000FF reads #0000ff.
            if (f.color) {
                EXPECT_EQ(a.value(u"fo:color"_s), u"#%1"_s.arg(*f.color, 6, 16, QChar(u'0')));
            }
            if (f.background) {
                EXPECT_EQ(a.value(u"fo:background-color"_s), u"#%1"_s.arg(*f.background, 6, 16, QChar(u'0')));
            }
        }
        const ParaFormat &pf = c.paragraph;
        // ODF says start and end where the model says left and right. A paragraph without the
        // attribute counts as start.
        static const QMap<Alignment, QString> align = {{Alignment::Left, u"start"_s}, {Alignment::Center, u"center"_s},
                                                       {Alignment::Right, u"end"_s}, {Alignment::Justify, u"justify"_s}};
        EXPECT_EQ(p.attributes.value(u"fo:text-align"_s, u"start"_s), align.value(pf.alignment));
        // A missing attribute counts as zero. The two twips of tolerance take up the rounding when
        // lengths are turned into other units and back.
        EXPECT_NEAR(odfTwips(p.attributes.value(u"fo:margin-left"_s, u"0in"_s)), pf.leftIndent, 2);
        EXPECT_NEAR(odfTwips(p.attributes.value(u"fo:margin-right"_s, u"0in"_s)), pf.rightIndent, 2);
        EXPECT_NEAR(odfTwips(p.attributes.value(u"fo:text-indent"_s, u"0in"_s)), pf.firstLineIndent, 2);
        EXPECT_NEAR(odfTwips(p.attributes.value(u"fo:margin-top"_s, u"0in"_s)), pf.spaceBefore, 2);
        EXPECT_NEAR(odfTwips(p.attributes.value(u"fo:margin-bottom"_s, u"0in"_s)), pf.spaceAfter, 2);
        // Zero means that no exact spacing was set, so there is nothing to compare.
        if (pf.exactLineSpacing) {
            EXPECT_NEAR(odfTwips(p.attributes.value(u"fo:line-height"_s)), pf.exactLineSpacing, 2);
        }
    }
}

// A plain table, and one inside a cell of another.
TEST_F(WordOutside, LibreOfficeReadsTablesCellByCell)
{
    requireConverted(u"odt"_s);
    // The texts are in reading order, with an inner table's cells at the place where it stands in
    // its cell. Cells are counted over all depths, and a table with none inside it has depth 1.
    struct Case {
        QString name;
        QStringList texts;
        int cells;
        int depth;
    };
    const Case cases[] = {
        {u"table"_s, {u"表の前"_s, u"左1"_s, u"右1"_s, u"左2"_s, u"右2"_s, u"表の後"_s}, 4, 1},
        {u"nested"_s, {u"表の前"_s, u"外一"_s, u"内一"_s, u"内二"_s, u"内三"_s, u"内四"_s, u"外二"_s, u"外右"_s, u"表の後"_s}, 6, 2},
        {u"wide"_s, wideTexts(), 2 * WideColumns, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString odt = path(c.name + u".odt"_s);
        QStringList texts;
        // Empty paragraphs are left out, so only those with text have to match in number and
        // order.
        for (const OdtParagraph &p : readOdt(odt))
            if (!p.text.isEmpty())
                texts << p.text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(readOdtCellCount(odt), c.cells);
        EXPECT_EQ(readOdtTableDepth(odt), c.depth);
    }
}

TEST_F(WordOutside, TextExtractorsSeeTheCellTexts)
{
    const std::pair<QString, QStringList> files[] = {
        {u"table.doc"_s, {u"表の前"_s, u"左1"_s, u"右1"_s, u"左2"_s, u"右2"_s, u"表の後"_s}},
        {u"wide.doc"_s, wideTexts()},
    };
    int ran = 0;
    for (const QString &program : {u"antiword"_s, u"wvText"_s}) {
        for (const auto &[file, texts] : files) {
            const std::optional<QString> text = extractText(program, file);
            if (!text)
                continue;
            // Each search starts where the last text was found, so the texts must also appear in
            // the right order.
            qsizetype at = 0;
            for (const QString &cellText : texts) {
                const qsizetype where = text->indexOf(cellText, at);
                EXPECT_GE(where, 0) << program.toStdString() << " misses " << cellText.toStdString() << " in "
                                    << file.toStdString() << ": " << text->toStdString();
                // A text that is missing gives -1; the maximum keeps the last good place, so the
                // following texts are still searched for in order.
                at = std::max(at, where);
            }
            ++ran;
        }
    }
    if (ran == 0)
        GTEST_SKIP() << "neither antiword nor wvText is installed";
}

TEST_F(WordOutside, LibreOfficeSeesLinkTargetsTagsAndTooltipsAsAnchors)
{
    requireConverted(u"odt"_s);
    const std::vector<OdtLink> links = readOdtLinks(path(u"links.odt"_s));
    const std::vector<LinkCase> cases = linkCases();
    // Also fails when a field is split into two links or loses its link altogether; the loop
    // relies on equal lengths.
    ASSERT_EQ(links.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(links[i].href, cases[i].href);
        EXPECT_EQ(links[i].text, cases[i].caption);
    }
}

TEST_F(WordOutside, LibreOfficeShowsPicturesInTheirSize)
{
    requireConverted(u"odt"_s);
    const std::vector<OdtFrame> frames = readOdtFrames(path(u"pictures.odt"_s));
    ASSERT_EQ(frames.size(), 2u);
    // The sizes are those given to picture(), not the 40 by 20 of the image itself. Three twips
    // are allowed for rounding.
    EXPECT_NEAR(frames[0].width, 1440, 3);
    EXPECT_NEAR(frames[0].height, 720, 3);
    EXPECT_NEAR(frames[1].width, 2160, 3);
    EXPECT_NEAR(frames[1].height, 2160, 3);
}

TEST_F(WordOutside, LibreOfficeShowsATextFrameOfItsWidth)
{
    requireConverted(u"odt"_s);
    const std::vector<OdtFrame> frames = readOdtFrames(path(u"frame.odt"_s));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0].width, 3000, 3);
    QStringList texts;
    for (const OdtParagraph &p : readOdt(path(u"frame.odt"_s)))
        texts << p.text;
    // The frame's paragraph sits inside the paragraph that anchors it.
    EXPECT_TRUE(texts.join(u'|').contains(u"枠の中"_s)) << texts.join(u'|').toStdString();
}

TEST_F(WordOutside, LibreOfficeSeesParagraphBorders)
{
    requireConverted(u"odt"_s);
    const std::vector<OdtParagraph> paragraphs = readOdt(path(u"borders.odt"_s));
    ASSERT_EQ(paragraphs.size(), 2u);
    // Asks for the side's own attribute first, then for the one ODF uses when all four sides are
    // alike, and takes none if both are missing.
    auto line = [](const OdtParagraph &p, const char *side) {
        return p.attributes.value(u"fo:border-"_s + QLatin1String(side), p.attributes.value(u"fo:border"_s, u"none"_s));
    };
    EXPECT_EQ(line(paragraphs[0], "top"), u"none"_s);
    // 12 eighths of a point are 1.5 points, in navy.
    EXPECT_TRUE(line(paragraphs[1], "top").contains(u"#000080"_s)) << line(paragraphs[1], "top").toStdString();
    EXPECT_TRUE(line(paragraphs[1], "bottom").contains(u"#000080"_s));
    // Shows that the lines at top and bottom did not become a box around the paragraph.
    EXPECT_EQ(line(paragraphs[1], "left"), u"none"_s);
}

TEST_F(WordOutside, PdfPagesShowTheirHeaderAndFooter)
{
    requireProgram(u"pdftotext"_s);
    requireConverted(u"pdf"_s);
    for (int page = 1; page <= 3; ++page) {
        // Equal first and last page numbers limit the output to one page, and the dash sends it to
        // standard output.
        const std::optional<QByteArray> out = runProgram(findProgram(u"pdftotext"_s),
            {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), path(u"headers.pdf"_s), u"-"_s});
        ASSERT_TRUE(out.has_value());
        const QString text = QString::fromUtf8(*out);
        SCOPED_TRACE(text.toStdString());
        const bool first = page == 1;
        EXPECT_TRUE(text.contains(u"Body%1"_s.arg(page)));
        // Each check holds in both directions: page 1 must show the first-page texts and not the
        // others, and pages 2 and 3 the reverse.
        EXPECT_EQ(text.contains(u"HeadFirst"_s), first);
        EXPECT_EQ(text.contains(u"FootFirst"_s), first);
        EXPECT_EQ(text.contains(u"HeadEvery"_s), !first);
        EXPECT_EQ(text.contains(u"FootEvery"_s), !first);
    }
}

TEST_F(WordOutside, PdfPagesHaveTheWrittenSizeAndCount)
{
    requireProgram(u"pdfinfo"_s);
    requireConverted(u"pdf"_s);
    static const QRegularExpression sizeLine(u"Page size:\\s+([0-9.]+) x ([0-9.]+) pts"_s);
    static const QRegularExpression pagesLine(u"Pages:\\s+([0-9]+)"_s);
    for (const Paper &paper : papers()) {
        for (bool landscape : {false, true}) {
            const QString pdf = path(pageFile(paper, landscape)).replace(u".doc"_s, u".pdf"_s);
            SCOPED_TRACE(pdf.toStdString());
            const std::optional<QByteArray> info = runProgram(findProgram(u"pdfinfo"_s), {pdf});
            ASSERT_TRUE(info.has_value());
            const QString text = QString::fromUtf8(*info);
            const QRegularExpressionMatch size = sizeLine.match(text);
            ASSERT_TRUE(size.hasMatch()) << text.toStdString();
            // Gives the measures as turned for landscape, so width and height are compared in the
            // order in which pdfinfo prints them.
            const PageSetup page = paper.page(landscape);
            // Twentieths of a point become points, so 1440 gives 72. One point of tolerance covers
            // the rounding on the way.
            EXPECT_NEAR(size.captured(1).toDouble(), page.width / 20.0, 1.0);
            EXPECT_NEAR(size.captured(2).toDouble(), page.height / 20.0, 1.0);
            EXPECT_EQ(pagesLine.match(text).captured(1), u"2"_s);
        }
    }
}

TEST_F(WordOutside, AnIndependentReaderFindsTheContainerConsistent)
{
    // A distribution's olefile package installs for the system's own interpreter, so that one is
    // preferred to another python3 found elsewhere.
    const QString python = QFileInfo::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : findProgram(u"python3"_s);
    // Importing the module is the whole test: the command fails if either Python or olefile is
    // missing.
    const std::optional<QByteArray> probe = runProgram(python, {u"-c"_s, u"import olefile"_s});
    if (!probe)
        GTEST_SKIP() << "python3-olefile is not installed";
    // Makes olefile raise an error for defects from the given level up, which ends the script
    // without a usable result. Otherwise it prints one JSON object that maps each stream's path to
    // its size. The script's lines start at the margin because Python would reject the C++
    // indentation.
    const QString script = uR"(import json, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
print(json.dumps({'/'.join(e): ole.get_size('/'.join(e)) for e in ole.listdir()}))
)"_s;
    for (const QString &name : {u"text.doc"_s, u"formats.doc"_s}) {
        const std::optional<QByteArray> out = runProgram(python, {u"-c"_s, script, path(name)});
        ASSERT_TRUE(out.has_value()) << name.toStdString();
        const QJsonObject streams = QJsonDocument::fromJson(*out).object();
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString reason;
        // Our own reader opens the same bytes, so the two can be compared stream by stream.
        const auto ours = CompoundFile::read(file.readAll(), &reason);
        ASSERT_TRUE(ours.has_value()) << reason.toStdString();
        // Exactly these two streams and no others; QJsonObject returns its keys sorted, so the
        // expected list must be in that order.
        ASSERT_EQ(streams.keys(), QStringList({u"1Table"_s, u"WordDocument"_s}));
        for (const QString &stream : streams.keys())
            EXPECT_EQ(streams.value(stream).toInt(), ours->stream(stream).size()) << stream.toStdString();
    }
}

}  // namespace
